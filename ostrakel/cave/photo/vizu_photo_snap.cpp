// Moves a tap on a map image onto the drawn line beside it.
#include "ostrakel/cave/photo/vizu_photo_snap.hpp"

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrakel::VizuPhotoPlan {

Px snap(Px p, const Gray& image, int radius, int minContrast) {
    // These tests come before any rounding or pixel access, both of which rely on them.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !image.wellFormed() || radius < 0) {
        return p;
    }
    const std::int64_t r = std::min(radius, maxSnapRadius);
    // Window bounds in 64 bits: a tap far outside the image must not overflow them.
    const std::int64_t cx = ktRoundInt(p.x);
    const std::int64_t cy = ktRoundInt(p.y);
    const std::int64_t x0 = std::max<std::int64_t>(cx - r, 0);
    const std::int64_t x1 = std::min<std::int64_t>(cx + r, image.w - 1);
    const std::int64_t y0 = std::max<std::int64_t>(cy - r, 0);
    const std::int64_t y1 = std::min<std::int64_t>(cy + r, image.h - 1);
    // The square around the tap lies wholly off the image.
    if (x0 > x1 || y0 > y1) {
        return p;
    }
    // A histogram gives the median without keeping or sorting the disc's bytes.
    std::array<std::int64_t, 256> counts{};
    std::int64_t visited = 0;
    int bestValue = std::numeric_limits<int>::max();
    double bestDistance = std::numeric_limits<double>::max();
    std::int64_t bestX = 0;
    std::int64_t bestY = 0;
    const double rr = static_cast<double>(r);
    for (std::int64_t y = y0; y <= y1; ++y) {
        for (std::int64_t x = x0; x <= x1; ++x) {
            // The disc is centred on the rounded tap and includes its rim, so radius 0 still
            // visits one pixel.
            if (std::hypot(static_cast<double>(x - cx), static_cast<double>(y - cy)) > rr) {
                continue;
            }
            const int v = image.at(static_cast<int>(x), static_cast<int>(y));
            ++counts[static_cast<std::size_t>(v)];
            ++visited;
            // Ties are judged from the unrounded tap: at x = 10.4, equally dark pixels in columns
            // 9 and 11 of its row lie 1.4 and 0.6 away, and 11 wins.
            const double d = std::hypot(static_cast<double>(x) - p.x, static_cast<double>(y) - p.y);
            if (v < bestValue || (v == bestValue && d < bestDistance)) {
                bestValue = v;
                bestDistance = d;
                bestX = x;
                bestY = y;
            }
        }
    }
    // The square can touch the image where the disc does not: a tap at (-3,-3) with radius 3
    // reaches pixel (0,0) only with the square's corner, 4.24 away.
    if (visited == 0) {
        return p;
    }
    // For an even count this picks the upper of the two middle values: with 4 pixels the third
    // smallest. The counts add up to `visited`, so the loop below breaks before 256.
    const std::int64_t middle = visited / 2;
    int median = 0;
    for (std::int64_t seen = 0; median < 256; ++median) {
        seen += counts[static_cast<std::size_t>(median)];
        if (seen > middle) {
            break;
        }
    }
    // With median 200 and darkest pixel 150, a `minContrast` of 50 still moves the tap and 51
    // leaves it.
    if (median - bestValue < minContrast) {
        return p;
    }
    return Px{static_cast<double>(bestX), static_cast<double>(bestY)};
}

} // namespace ostrakel::VizuPhotoPlan
