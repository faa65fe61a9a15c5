// The linear mapping between a cave line's metres and the drawing units of a view.
#include "ostrakel/cave/plan/vizu_hit_frame.hpp"

#include <cmath>

namespace ostrakel::VizuHit {

double Frame::invX(double v) const {
    return std::abs(sx) < 1e-12 ? 0 : (v - ox) / sx;
}

double Frame::invY(double v) const {
    return std::abs(sy) < 1e-12 ? 0 : (v - oy) / sy;
}

} // namespace ostrakel::VizuHit
