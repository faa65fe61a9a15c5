// Building, checking and measuring sampled dive profiles.
#include "ostrakel/divelog/dive_profile.hpp"

#include "ostrakel/divelog/dive_tanks.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

// Turns timed depth readings into parallel integer series, attaches tank tracks, and checks,
// measures and hashes the result. `from` filters and sorts the readings, samples them, thins the
// series to `maxSamples`, and hands out the profile only if `isValid` accepts it; `withTanks` runs
// the same check and falls back to the unchanged profile. The series share one index, so a step
// that drops a sample must drop it from each of them. The measuring methods work on the stored
// integers, not on the raw readings.
constexpr std::int64_t maxDepthCm = 40'000;
constexpr std::int64_t maxLoopCentibar = 400;
constexpr std::size_t maxSwitches = 200;
constexpr std::size_t maxEvents = 400;
constexpr std::int64_t tankStepS = 10;

// Searches for a neighbour that does not rise, so equal values fail too: 0, 5, 5 is refused. An
// empty list passes, so `isValid` tests for that itself.
bool strictlyIncreasing(const std::vector<std::int64_t>& values) {
    return std::adjacent_find(values.begin(), values.end(),
                              [](auto a, auto b) { return b <= a; }) == values.end();
}

// An absent series passes, but a present one needs exactly `count` values, so an empty vector does
// not stand for an absent one.
bool perSample(const std::optional<std::vector<std::int64_t>>& series, std::size_t count) {
    return !series || (series->size() == count &&
                       std::all_of(series->begin(), series->end(),
                                   [](std::int64_t v) { return v >= 0 && v <= maxLoopCentibar; }));
}

/// Positions 0, k, 2k, … below `n` and the last one; for the few counts where that would be
/// one more than the bound, the stride position just before the last gives way to it.
std::vector<std::size_t> thinned(std::size_t n) {
    std::vector<std::size_t> keep;
    // Rounded up so that the stride alone never yields more than `maxSamples` positions: 2401
    // samples give (2401 + 2399) / 2400 = 2 and keep 1201. `n` must be at least 1, because
    // `keep.back()` needs an element.
    const std::size_t k = (n + DiveProfile::maxSamples - 1) / DiveProfile::maxSamples;
    for (std::size_t i = 0; i < n; i += k) {
        keep.push_back(i);
    }
    if (keep.back() != n - 1) {
        // With 4800 samples the stride of 2 fills all 2400 places with 0 to 4798, so 4798 has to
        // go before 4799 can be added.
        if (keep.size() == DiveProfile::maxSamples) {
            keep.pop_back();
        }
        keep.push_back(n - 1);
    }
    return keep;
}

/// `keep` (sorted, first and last held) holding `deepest` too: it takes the place of the
/// nearer of the two kept neighbours that is neither the first nor the last.
void keepDeepest(std::vector<std::size_t>& keep, std::size_t deepest) {
    const auto after = std::lower_bound(keep.begin(), keep.end(), deepest);
    if (after == keep.end() || *after == deepest || after == keep.begin()) {
        return;
    }
    const auto before = after - 1;
    const bool beforeMovable = before != keep.begin();
    const bool afterMovable = after + 1 != keep.end();
    // Replacing a direct neighbour keeps the list sorted and its size unchanged. For a deepest 6
    // between 4 and 8 the distances tie and 4 goes; for a deepest 2 between 0 and 4, 4 goes, since
    // 0 is the first.
    if (beforeMovable && (!afterMovable || deepest - *before <= *after - deepest)) {
        *before = deepest;
    } else if (afterMovable) {
        *after = deepest;
    }
}

// Every index in `keep` must be below `values.size()`. Parallel series have to be cut with the
// same `keep`, or their samples no longer belong together.
template <class T> void keepOnly(std::vector<T>& values, const std::vector<std::size_t>& keep) {
    std::vector<T> out;
    out.reserve(keep.size());
    for (const auto i : keep) {
        out.push_back(values[i]);
    }
    values = std::move(out);
}

} // namespace

bool DiveGasSwitch::isValid() const {
    // The sum is formed only after both parts are known to lie within 0 to 100, so extreme values
    // cannot overflow it.
    return t >= 0 && o2 >= 0 && o2 <= 100 && he >= 0 && he <= 100 && o2 + he <= 100;
}

std::optional<DiveProfile> DiveProfile::from(std::span<const FITSample> samples, const Uuid& id,
                                             std::int64_t stepS, Date now) {
    // A depth or temperature that is not a finite number counts as not measured.
    std::vector<FITSample> kept;
    for (const auto& s : samples) {
        if (s.depthM && std::isfinite(*s.depthM) && std::isfinite(s.time.secondsSince2001)) {
            kept.push_back(s);
            if (kept.back().temperatureC && !std::isfinite(*kept.back().temperatureC)) {
                kept.back().temperatureC.reset();
            }
        }
    }
    if (kept.size() < 2) {
        return std::nullopt;
    }
    // Stable, so readings with the same time stay in input order, and that order decides which of
    // them is taken.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const FITSample& a, const FITSample& b) { return a.time < b.time; });

    DiveProfile p;
    p.id = id;
    p.start = kept.front().time;
    p.updatedAt = now;
    const auto firstTemp = std::find_if(
        kept.begin(), kept.end(), [](const FITSample& s) { return s.temperatureC.has_value(); });
    const bool hasTemp = firstTemp != kept.end();
    // Samples before the first known temperature get that first reading, and later ones without a
    // reading repeat the held one, so `c` gets one value per sample. With no temperature at all
    // `c` stays empty and the 0.0 is never stored.
    double heldTemp = hasTemp ? *firstTemp->temperatureC : 0.0;
    const std::int64_t step = std::max<std::int64_t>(stepS, 1);
    const Date finalTime = kept.back().time;
    // The deepest sample is kept whatever the step, so the profile's maximum is the logged one;
    // a reading beyond any valid depth is a fault of the log, not a maximum to keep.
    std::optional<std::size_t> deepest;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const double m = *kept[i].depthM;
        // The strict comparison keeps the earliest of equally deep samples.
        if (m * 100.0 <= static_cast<double>(maxDepthCm) &&
            (!deepest || m > *kept[*deepest].depthM)) {
            deepest = i;
        }
    }

    std::optional<std::int64_t> last;
    std::optional<std::size_t> deepestAt;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto& s = kept[i];
        const auto second = roundedInt64(s.time.secondsSince2001 - p.start.secondsSince2001);
        if (!second) {
            return std::nullopt;
        }
        const bool final = s.time == finalTime;
        // With a step of 10 and a reading every second, 0 and 10 are taken; a deepest reading at
        // 13 is taken early, and the next regular one is then 23. The final and the deepest sample
        // may break the step, but they too need a later second than the last one taken, or `t`
        // would not be strictly increasing.
        const bool take =
            !last || *second - *last >= step || ((final || i == deepest) && *second > *last);
        // The deepest sample within the second of the last one taken takes its place.
        const bool replace = !take && i == deepest && p.t.size() > 1;
        if (!take && !replace) {
            continue;
        }
        if (s.temperatureC) {
            heldTemp = *s.temperatureC;
        }
        const auto depth = roundedInt64(*s.depthM * 100.0);
        if (!depth) {
            return std::nullopt; // far beyond any valid depth
        }
        const auto tenths = roundedInt64(heldTemp * 10.0);
        if (hasTemp && !tenths) {
            return std::nullopt;
        }
        // The sample falls in the same second as the last one taken, so the time stays and only
        // depth and temperature are overwritten; the series keep equal lengths.
        if (replace) {
            p.d.back() = std::max<std::int64_t>(*depth, 0);
            if (hasTemp) {
                p.c.back() = *tenths;
            }
        } else {
            last = second;
            p.t.push_back(*second);
            // A reading slightly above the surface is stored as 0, because `isValid` refuses
            // negative depths.
            p.d.push_back(std::max<std::int64_t>(*depth, 0));
            if (hasTemp) {
                p.c.push_back(*tenths);
            }
        }
        if (i == deepest) {
            // A position in the stored series, not in `kept`, because the thinning works on the
            // stored series.
            deepestAt = p.t.size() - 1;
        }
    }
    if (p.t.size() > maxSamples) {
        auto keep = thinned(p.t.size());
        if (deepestAt) {
            keepDeepest(keep, *deepestAt);
        }
        keepOnly(p.t, keep);
        keepOnly(p.d, keep);
        if (hasTemp) {
            keepOnly(p.c, keep);
        }
    }
    // A stored reading deeper than 400 m makes the whole profile fail here; one that the step
    // skipped has no effect.
    if (!p.isValid()) {
        return std::nullopt;
    }
    return p;
}

DiveProfile DiveProfile::withTanks(const std::optional<std::vector<DiveTanks::Series>>& series,
                                   std::optional<std::int64_t> startMs) const {
    if (!series || series->empty()) {
        return *this;
    }
    if (!startMs) {
        startMs = start.roundedMillisecondsSince1970();
        if (!startMs) {
            return *this;
        }
    }
    DiveProfile out = *this;
    // New tracks replace the existing ones instead of joining them, and series that yield no track
    // clear `tanks`.
    auto tracks = DiveTanks::tracks(*series, *startMs, tankStepS);
    if (tracks.empty()) {
        out.tanks.reset();
    } else {
        out.tanks = std::move(tracks);
    }
    return out.isValid() ? out : *this;
}

bool DiveProfile::isValid() const {
    if (t.empty() || t.size() > maxSamples || !strictlyIncreasing(t)) {
        return false;
    }
    if (d.size() != t.size() || !std::all_of(d.begin(), d.end(), [](std::int64_t v) {
            return v >= 0 && v <= maxDepthCm;
        })) {
        return false;
    }
    // Temperatures are either missing altogether or complete; a partly filled series could not be
    // paired with the times.
    if (!c.empty() && c.size() != t.size()) {
        return false;
    }
    if (!graphemesAtMost(source, 20)) {
        return false;
    }
    if (tanks && (tanks->size() > DiveTanks::maxTanks ||
                  !std::all_of(tanks->begin(), tanks->end(),
                               [](const DiveTank& tank) { return tank.isValid(); }))) {
        return false;
    }
    if (!perSample(sp, t.size()) || !perSample(po, t.size())) {
        return false;
    }
    // Unlike the sample times, switches may share a second: the order test only refuses a time
    // that goes back. The same holds for events.
    if (sw) {
        if (sw->size() > maxSwitches ||
            !std::all_of(sw->begin(), sw->end(), [](const auto& s) { return s.isValid(); }) ||
            !std::is_sorted(sw->begin(), sw->end(),
                            [](const auto& a, const auto& b) { return a.t < b.t; })) {
            return false;
        }
    }
    if (ev) {
        if (ev->size() > maxEvents ||
            !std::all_of(ev->begin(), ev->end(),
                         [](const auto& e) { return graphemesAtMost(e.k, 8); }) ||
            !std::is_sorted(ev->begin(), ev->end(),
                            [](const auto& a, const auto& b) { return a.t < b.t; })) {
            return false;
        }
    }
    return !dc || graphemesAtMost(*dc, 24);
}

double DiveProfile::maxDepthM() const {
    return d.empty() ? 0.0 : static_cast<double>(*std::max_element(d.begin(), d.end())) / 100.0;
}

double DiveProfile::durationMin() const {
    return t.empty() ? 0.0 : static_cast<double>(t.back()) / 60.0;
}

double DiveProfile::averageDepthM() const {
    // Only as far as both series reach, so a record read from outside cannot index past `d`.
    const std::size_t n = std::min(t.size(), d.size());
    // A series without any time span would divide by zero below.
    if (n < 2 || t[n - 1] == t[0]) {
        return maxDepthM();
    }
    double area = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The 200 is 2 for the mean of two depths times 100 for centimetres to metres. Depths 0,
        // 1000, 1000 at 0, 60, 120 s give 300 + 600 = 900, and over 120 s an average of 7.5 m.
        area += static_cast<double>(d[i] + d[i + 1]) * static_cast<double>(t[i + 1] - t[i]) / 200.0;
    }
    return area / static_cast<double>(t[n - 1] - t[0]);
}

std::optional<double> DiveProfile::minTempC() const {
    if (c.empty()) {
        return std::nullopt;
    }
    return static_cast<double>(*std::min_element(c.begin(), c.end())) / 10.0;
}

} // namespace ostrakel

namespace {

template <class T>
void hashOptionalList(std::size_t& seed, const std::optional<std::vector<T>>& values) {
    // The presence flag goes in first, because `==` tells an absent list from an empty one and the
    // hash input should differ as well.
    ostrakel::hashCombine(seed, values ? 1u : 0u);
    if (values) {
        ostrakel::hashList(seed, *values);
    }
}

} // namespace

std::size_t std::hash<ostrakel::DiveGasSwitch>::operator()(
    const ostrakel::DiveGasSwitch& gasSwitch) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(gasSwitch.t);
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(gasSwitch.o2));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(gasSwitch.he));
    return seed;
}

std::size_t
std::hash<ostrakel::DiveEvent>::operator()(const ostrakel::DiveEvent& event) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(event.t);
    ostrakel::hashCombine(seed, std::hash<std::string>{}(event.k));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(event.v));
    return seed;
}

std::size_t
std::hash<ostrakel::DiveProfile>::operator()(const ostrakel::DiveProfile& p) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    // Covers the same fields as the defaulted `==`, the optional ones included.
    std::size_t seed = std::hash<ostrakel::Uuid>{}(p.id);
    hashCombine(seed, hashDouble(p.start.secondsSince2001));
    ostrakel::hashList(seed, p.t);
    ostrakel::hashList(seed, p.d);
    ostrakel::hashList(seed, p.c);
    hashCombine(seed, std::hash<std::string>{}(p.source));
    hashCombine(seed, hashDouble(p.updatedAt.secondsSince2001));
    hashOptionalList(seed, p.tanks);
    hashOptionalList(seed, p.sp);
    hashOptionalList(seed, p.po);
    hashOptionalList(seed, p.sw);
    hashOptionalList(seed, p.ev);
    ostrakel::hashOptional(seed, p.dc);
    return seed;
}
