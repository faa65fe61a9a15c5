// Affine transforms of a backdrop picture onto a map view, from two calibration picks.
#include "ostrakel/cave/photo/vizu_backdrop.hpp"

#include <cmath>

namespace ostrakel::VizuBackdrop {

namespace {

// Builds the transform that lays a picture over a map view and moves it between world and drawing
// coordinates. Two pairs of picks go through plan or section to give an Affine, toMat flattens
// that to six numbers, and toWorld and toDrawing re-express the matrix for a given frame.
constexpr double pi = 3.141592653589793;

double radians(double degrees) {
    return degrees * pi / 180;
}

} // namespace

// Scales first, then rotates, then shifts. With scales 2 and 3 and 90 degrees, (1, 1) becomes (-3,
// 2) before the shift.
XY Affine::map(double x, double y) const {
    const double t = radians(rotDeg);
    return {std::cos(t) * sx * x - std::sin(t) * sy * y + tx,
            std::sin(t) * sx * x + std::cos(t) * sy * y + ty};
}

Mat Affine::toMat() const {
    const double t = radians(rotDeg);
    return {std::cos(t) * sx, std::sin(t) * sx, -std::sin(t) * sy, std::cos(t) * sy, tx, ty};
}

XY Mat::map(double x, double y) const {
    return {a * x + c * y + e, b * x + d * y + f};
}

std::optional<Affine> plan(XY p1, XY p2, XY q1, XY q2) {
    const double m = std::hypot(p2.first - p1.first, p2.second - p1.second);
    const double o = std::hypot(q2.first - q1.first, q2.second - q1.second);
    // Written so that lengths that are not numbers give no transform.
    if (!(m >= 1e-9) || !(o >= 1e-9)) {
        return std::nullopt;
    }
    const double s = o / m;
    const double rot = (std::atan2(q2.second - q1.second, q2.first - q1.first) -
                        std::atan2(p2.second - p1.second, p2.first - p1.first)) *
                       180 / pi;
    // Rotated and scaled without a shift first; the shift is then whatever still separates p1 from
    // q1. Picks (0, 0), (10, 0) onto (5, 5), (5, 25) give scale 2, 90 degrees and shift (5, 5).
    const Affine rotated{s, s, rot, 0, 0};
    const XY p1r = rotated.map(p1.first, p1.second);
    return Affine{s, s, rot, q1.first - p1r.first, q1.second - p1r.second};
}

std::optional<Affine> section(XY p1, XY p2, XY q1, XY q2) {
    const double dpx = p2.first - p1.first;
    const double dpy = p2.second - p1.second;
    const double dqx = q2.first - q1.first;
    const double dqy = q2.second - q1.second;
    for (double v : {dpx, dpy, dqx, dqy}) {
        if (!(std::fabs(v) >= 1e-9)) {
            return std::nullopt;
        }
    }
    // Scales keep their sign, so an axis running the other way is mirrored: picture y 100 to 50
    // onto depth 0 to 10 gives -0.2 and shift 20.
    const double sx = dqx / dpx;
    const double sy = dqy / dpy;
    return Affine{sx, sy, 0, q1.first - p1.first * sx, q1.second - p1.second * sy};
}

std::optional<Mat> toWorld(const Mat& m, const VizuHit::Frame& fr) {
    if (!(std::fabs(fr.sx) >= 1e-12) || !(std::fabs(fr.sy) >= 1e-12)) {
        return std::nullopt;
    }
    // Undoes toDrawing: each output row loses the frame's offset, then its scale. With offset 30
    // and scale 2, e = 130 becomes 50.
    return Mat{m.a / fr.sx, m.b / fr.sy,           m.c / fr.sx,
               m.d / fr.sy, (m.e - fr.ox) / fr.sx, (m.f - fr.oy) / fr.sy};
}

Mat toDrawing(const Mat& m, const VizuHit::Frame& fr) {
    return {m.a * fr.sx, m.b * fr.sy,         m.c * fr.sx,
            m.d * fr.sy, fr.ox + m.e * fr.sx, fr.oy + m.f * fr.sy};
}

} // namespace ostrakel::VizuBackdrop
