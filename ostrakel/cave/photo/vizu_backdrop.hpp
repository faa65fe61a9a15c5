// Affine transforms of a backdrop picture onto a map view, from two calibration picks.
#pragma once

#include "ostrakel/cave/plan/vizu_hit_frame.hpp"

#include <optional>
#include <utility>

namespace ostrakel::VizuBackdrop {

using XY = std::pair<double, double>;

struct Mat;

/// (x, y) → (cos θ·sx·x − sin θ·sy·y + tx, sin θ·sx·x + cos θ·sy·y + ty), θ = rotDeg in radians,
/// counter-clockwise in a y-up sense.
struct Affine {
    double sx = 1;
    double sy = 1;
    double rotDeg = 0;
    double tx = 0;
    double ty = 0;

    XY map(double x, double y) const;
    Mat toMat() const;

    bool operator==(const Affine&) const = default;
};

/// (x, y) → (a·x + c·y + e, b·x + d·y + f).
struct Mat {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    XY map(double x, double y) const;

    bool operator==(const Mat&) const = default;
};

/// A similarity taking picture pick p1 to map point q1 and p2 to q2; nothing when either pair
/// lies closer than 1e-9.
std::optional<Affine> plan(XY p1, XY p2, XY q1, XY q2);
/// Independent scales along distance and depth, no rotation; nothing unless both pairs differ
/// by at least 1e-9 along both axes.
std::optional<Affine> section(XY p1, XY p2, XY q1, XY q2);

/// A matrix into drawing coordinates made into one into world coordinates; nothing for a frame
/// scale under 1e-12 in size.
std::optional<Mat> toWorld(const Mat& m, const VizuHit::Frame& frame);
Mat toDrawing(const Mat& m, const VizuHit::Frame& frame);

} // namespace ostrakel::VizuBackdrop
