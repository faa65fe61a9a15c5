// The recorded tissue pressures of a plan's profile thinned for drawing.
#include "ostrakel/docs/tissue_pressure_samples.hpp"

#include "ostrakel/model/profile_point.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace ostrakel {

std::string_view toString(TissuePressureGas gas) {
    switch (gas) {
    case TissuePressureGas::total:
        return "total";
    case TissuePressureGas::nitrogen:
        return "nitrogen";
    case TissuePressureGas::helium:
        return "helium";
    }
    return "total";
}

// Compares with what `toString` writes, so the two stay inverse. A new gas is recognised only once
// it is also in `allTissuePressureGases`.
std::optional<TissuePressureGas> tissuePressureGasFromString(std::string_view text) {
    for (auto gas : allTissuePressureGases) {
        if (toString(gas) == text) {
            return gas;
        }
    }
    return std::nullopt;
}

double TissuePressurePoint::value(std::size_t c, TissuePressureGas gas) const {
    // Both lists must reach `c` whichever gas is asked for, so a short helium list makes the
    // nitrogen value 0 as well.
    if (c >= n2.size() || c >= he.size()) {
        return 0;
    }
    switch (gas) {
    case TissuePressureGas::total:
        return n2[c] + he[c];
    case TissuePressureGas::nitrogen:
        return n2[c];
    case TissuePressureGas::helium:
        return he[c];
    }
    return 0;
}

namespace {

bool validSample(const ProfilePoint& p, double lastTime) {
    constexpr auto n = TissuePressureSamples::compartments;
    if (!p.pN2 || !p.pHe || p.pN2->size() != n || p.pHe->size() != n) {
        return false;
    }
    // Finiteness is tested on its own because a NaN would pass both comparisons. A time equal to
    // the last one is accepted.
    if (!std::isfinite(p.timeMin) || p.timeMin < 0 || p.timeMin < lastTime) {
        return false;
    }
    for (std::size_t j = 0; j < n; ++j) {
        const double a = (*p.pN2)[j];
        const double b = (*p.pHe)[j];
        // The sum is checked too, since two finite values can overflow when added and the total is
        // drawn from that sum.
        if (!std::isfinite(a) || !std::isfinite(b) || a < 0 || b < 0 || !std::isfinite(a + b)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Works in three passes: valid samples are grouped into segments of profile positions, the
// positions to keep are collected in `kept`, and those samples are copied out with their segment
// number.
TissuePressureSamples TissuePressureSamples::make(const std::vector<ProfilePoint>& profile) {
    std::vector<std::vector<std::size_t>> segments;
    std::vector<std::size_t> current;
    double lastTime = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < profile.size(); ++i) {
        if (validSample(profile[i], lastTime)) {
            current.push_back(i);
            // Only a valid sample moves `lastTime`, and a gap does not reset it. Times 0, 5, 3, 6
            // drop the 3 and give segments {0, 5} and {6}. The times in `joined` therefore never
            // run backwards, which the binary search below relies on.
            lastTime = profile[i].timeMin;
        } else if (!current.empty()) {
            segments.push_back(std::move(current));
            // A moved-from vector has unspecified contents, so it is cleared before the next
            // segment fills it.
            current.clear();
        }
    }
    if (!current.empty()) {
        segments.push_back(std::move(current));
    }
    std::vector<std::size_t> joined;
    for (const auto& s : segments) {
        joined.insert(joined.end(), s.begin(), s.end());
    }
    const std::size_t n = joined.size();
    if (n == 0) {
        return {};
    }
    const double tFirst = profile[joined.front()].timeMin;
    const double tLast = profile[joined.back()].timeMin;
    // A single valid sample also ends here, as it spans no time.
    if (!(tLast > tFirst)) {
        return {};
    }
    // A set, so a segment of one sample counts its front and back once, and later picks of a kept
    // position add nothing.
    std::set<std::size_t> kept;
    for (const auto& s : segments) {
        kept.insert(s.front());
        kept.insert(s.back());
    }
    // Ends are not thinned: 161 segments of two samples have 322 ends, over the limit of 320, and
    // give an empty result.
    if (kept.size() > maxPoints) {
        return {};
    }
    if (n <= maxPoints) {
        kept.insert(joined.begin(), joined.end());
    } else {
        const std::size_t k = kept.size();
        const auto timeAt = [&](std::size_t index) { return profile[joined[index]].timeMin; };
        // Makes `maxPoints - k` picks at evenly spaced times strictly between the first and last.
        // With k = 2 these are 318 targets at i/319 of the span. Picks that coincide make the
        // result smaller than `maxPoints`.
        for (std::size_t i = 1; i + k <= maxPoints; ++i) {
            const double v = double(i) / double(maxPoints + 1 - k) * (tLast - tFirst) + tFirst;
            std::size_t lo = 0;
            std::size_t hi = n;
            // Finds the first index whose time is not before `v`; `lo` becomes `n` if there is
            // none.
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (timeAt(mid) < v) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            const std::size_t candidate = std::min(lo, n - 1);
            // Index 0 stays 0 instead of wrapping round below zero.
            const std::size_t earlier = std::max<std::size_t>(candidate, 1) - 1;
            // A tie goes to the earlier sample: for a target of 5 between times 4 and 6, the one
            // at 4 is taken.
            const bool takeEarlier =
                std::abs(timeAt(earlier) - v) <= std::abs(timeAt(candidate) - v);
            kept.insert(joined[takeEarlier ? earlier : candidate]);
        }
    }
    TissuePressureSamples result;
    // Walking the segments rather than `kept` supplies the segment number and still yields profile
    // order.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        for (std::size_t position : segments[s]) {
            if (kept.count(position) != 0) {
                const auto& p = profile[position];
                result.points.push_back(
                    {position, s, p.timeMin, p.pN2->toVector(), p.pHe->toVector()});
            }
        }
    }
    return result;
}

const TissuePressurePoint* TissuePressureSamples::nearest(std::optional<double> time) const {
    if (points.empty()) {
        return nullptr;
    }
    if (!time || !std::isfinite(*time)) {
        return &points.back();
    }
    const TissuePressurePoint* best = &points.front();
    double bestDistance = std::abs(best->time - *time);
    for (const auto& p : points) {
        const double d = std::abs(p.time - *time);
        // The strict comparison leaves the earlier point in place on a tie, since the points are
        // in time order.
        if (d < bestDistance) {
            best = &p;
            bestDistance = d;
        }
    }
    return best;
}

double TissuePressureSamples::maximum(TissuePressureGas gas) const {
    double top = 0;
    for (const auto& p : points) {
        for (std::size_t c = 0; c < compartments; ++c) {
            top = std::max(top, p.value(c, gas));
        }
    }
    return top;
}

namespace TissuePressureChart {

Band band(std::size_t compartment) {
    if (compartment <= 4) {
        return Band::fast;
    }
    return compartment <= 9 ? Band::medium : Band::slow;
}

double hue(std::size_t compartment) {
    // Compartment 5 gives 5/15 × 0.57 + 0.06 = 0.25. Indexes above 15 share the hue of 15, so the
    // result stays within 0.63.
    return double(std::min<std::size_t>(compartment, 15)) / 15.0 * 0.57 + 0.06;
}

double pressureTop(double maximum) {
    double top = 1.08 * maximum;
    // The margin can overflow for a huge finite maximum, which is then used without it. A NaN
    // maximum ends as 0.1, because `std::max` keeps its first argument when the comparison is
    // false.
    if (!std::isfinite(top)) {
        top = maximum;
    }
    return std::max(0.1, top);
}

double timeEnd(const TissuePressureSamples& samples) {
    // The last point has the largest time, as `make` keeps times from running back. The lower
    // bound gives the axis a length even without points.
    return std::max(0.01, samples.points.empty() ? 0.0 : samples.points.back().time);
}

} // namespace TissuePressureChart

} // namespace ostrakel
