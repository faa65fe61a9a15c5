// Pixels of a map image turned into metres, and how wrong such a length may be.
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

// Converts between image pixels and metres and estimates the error of the result. A scale bar
// gives metres per pixel with a relative error, which the length functions apply to a traced line.
// For a profile drawing, two axes take over: a distance becomes a pixel column, the line gives the
// row there, and the depth axis turns the row into metres. Rounding to one decimal is shared by
// these results and by the plan code.
int ktRoundInt(double x) {
    if (!std::isfinite(x)) {
        return 0;
    }
    return clampedInt(std::floor(x + 0.5), INT_MIN, INT_MAX, 0);
}

// Halves go up, also below zero: 0.25 gives 0.3 and -0.25 gives -0.2. A value that is not finite,
// or overflows when multiplied by ten, gives 0.
double round1(double x) {
    const double tenfold = 10 * x;
    if (!std::isfinite(tenfold)) {
        return 0;
    }
    return clampedInt(std::floor(tenfold + 0.5), INT_MIN, INT_MAX, 0) / 10.0;
}

double lengthM(std::span<const Px> line, const Scale& scale) {
    double sum = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        sum += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    }
    return sum * scale.mPerPx;
}

double lengthErrM(std::span<const Px> line, const Scale& scale, double lineWidthPx) {
    const double length = lengthM(line, scale);
    const double segments = line.empty() ? 0.0 : static_cast<double>(line.size() - 1);
    // The scale error grows with the length, the tapping error with the square root of the segment
    // count, so four segments carry twice the tapping error of one. The two are combined as
    // independent errors.
    return std::hypot(length * scale.errRel, 2 * std::sqrt(segments) *
                                                 std::hypot(tapErrPx, lineWidthPx / 2) *
                                                 scale.mPerPx);
}

} // namespace ostrakel::VizuPhotoPlan

namespace ostrakel::VizuPhotoPlan {

// The other methods divide by these spans without checking, so callers must test this first, as
// depthAt does.
bool Axis::valid() const {
    return std::isfinite(p1) && std::isfinite(v1) && std::isfinite(p2) && std::isfinite(v2) &&
           std::abs(p2 - p1) > 1e-9 && std::abs(v2 - v1) > 1e-9;
}

// With pixel 100 at value 0 and pixel 300 at value 40, pixel 200 gives 20; pixelOf is the inverse
// and turns 20 back into 200.
double Axis::at(double pixel) const {
    return v1 + (pixel - p1) * (v2 - v1) / (p2 - p1);
}

double Axis::pixelOf(double value) const {
    return p1 + (value - v1) * (p2 - p1) / (v2 - v1);
}

double Axis::perPx() const {
    return std::abs((v2 - v1) / (p2 - p1));
}

std::optional<Scale> scale(Px a, Px b, double rulerM, Capture capture) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
        return std::nullopt;
    }
    const double rulerPx = std::hypot(b.x - a.x, b.y - a.y);
    if (!std::isfinite(rulerM) || !(rulerM > 0) || rulerM > maxRulerM || !(rulerPx >= minRulerPx)) {
        return std::nullopt;
    }
    const double mPerPx = rulerM / rulerPx;
    if (!(mPerPx <= maxMPerPx)) {
        return std::nullopt;
    }
    const double perspective = [&] {
        switch (capture) {
        case Capture::scanned:
            return perspectiveScanned;
        case Capture::photo:
            return perspectivePhoto;
        }
        return perspectivePhoto;
    }();
    // Both ends of the bar are tapped, hence the root of two; dividing by the bar's pixel length
    // makes the error relative, so a longer bar gives a better scale.
    return Scale{mPerPx, tapErrPx * std::sqrt(2.0) / rulerPx + perspective, capture};
}

double lengthErrAt(std::span<const RoutePoint> route, std::size_t index, const Scale& scale) {
    // Covers the route from the entry up to and including `index`, so index 2 measures three
    // points; an index past the end takes the whole route.
    const std::size_t count = index < route.size() ? index + 1 : route.size();
    std::vector<Px> line;
    line.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        line.push_back(route[i].at);
    }
    return lengthErrM(line, scale, 0);
}

std::pair<double, double> toMetres(Px p, Px origin, const Scale& scale) {
    return {(p.x - origin.x) * scale.mPerPx, (p.y - origin.y) * scale.mPerPx};
}

std::optional<double> lineYAt(std::span<const Px> line, double x) {
    if (line.size() < 2) {
        return std::nullopt;
    }
    std::vector<Px> sorted(line.begin(), line.end());
    // Sorting lets a line traced from right to left work too. The sort is stable, so of points
    // sharing an x the one traced first supplies the y.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Px& a, const Px& b) { return a.x < b.x; });
    if (x < sorted.front().x - 1e-9 || x > sorted.back().x + 1e-9) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Px& q0 = sorted[i - 1];
        const Px& q1 = sorted[i];
        if (x <= q1.x + 1e-9) {
            if (q1.x - q0.x < 1e-9) {
                return q0.y;
            }
            return q0.y + (q1.y - q0.y) * (x - q0.x) / (q1.x - q0.x);
        }
    }
    return std::nullopt;
}

std::optional<double> depthAt(double distanceM, std::span<const Px> line, const Axis& horizontal,
                              const Axis& depth) {
    if (!horizontal.valid() || !depth.valid() || !std::isfinite(distanceM)) {
        return std::nullopt;
    }
    const auto y = lineYAt(line, horizontal.pixelOf(distanceM));
    if (!y) {
        return std::nullopt;
    }
    const double z = depth.at(*y);
    // A reading up to 0.05 m above the surface is taken as 0, so -0.03 gives 0 while -0.2 gives
    // nothing.
    if (!std::isfinite(z) || z < -0.05) {
        return std::nullopt;
    }
    return round1(std::max(z, 0.0));
}

double depthErrM(const Axis& depth, double lineWidthPx) {
    // Half the line's width counts as well, since a tap may land anywhere across the stroke.
    return round1(2 * std::hypot(tapErrPx, lineWidthPx / 2) * depth.perPx());
}

} // namespace ostrakel::VizuPhotoPlan
