// Small synthetic map images: white paper with black drawn lines.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ostrakel::test {

inline VizuPhotoPlan::Gray paper(int w, int h, std::uint8_t gray = 255) {
    return VizuPhotoPlan::Gray{w, h,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), gray)};
}

/// A one-pixel line from (x0, y0) to (x1, y1), sampled finely enough to leave no gap.
inline void drawLine(VizuPhotoPlan::Gray& image, double x0, double y0, double x1, double y1,
                     std::uint8_t gray = 0) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length * 4));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        if (x >= 0 && x < image.w && y >= 0 && y < image.h) {
            image.px[static_cast<std::size_t>(y * image.w + x)] = gray;
        }
    }
}

} // namespace ostrakel::test
