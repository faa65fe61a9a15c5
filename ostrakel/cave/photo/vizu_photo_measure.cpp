// Pixels of a map image turned into metres, and how wrong such a length may be.
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"

#include "ostrakel/util/numeric.hpp"

#include <climits>
#include <cmath>

namespace ostrakel::VizuPhotoPlan {

int ktRoundInt(double x) {
    if (!std::isfinite(x)) {
        return 0;
    }
    return clampedInt(std::floor(x + 0.5), INT_MIN, INT_MAX, 0);
}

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
    return std::hypot(length * scale.errRel, 2 * std::sqrt(segments) *
                                                 std::hypot(tapErrPx, lineWidthPx / 2) *
                                                 scale.mPerPx);
}

} // namespace ostrakel::VizuPhotoPlan
