// The linear mapping between a cave line's metres and the drawing units of a view.
#pragma once

namespace ostrakel::VizuHit {

/// The linear mapping between metres and drawing units.
struct Frame {
    double sx = 1; ///< drawing units per metre across
    double ox = 0;
    double sy = 1; ///< drawing units per metre down
    double oy = 0;

    double x(double metres) const { return metres * sx + ox; }
    double y(double metres) const { return metres * sy + oy; }
    /// Back to metres; 0 for a scale below 1e-12 in size.
    double invX(double v) const;
    double invY(double v) const;

    bool operator==(const Frame&) const = default;
};

} // namespace ostrakel::VizuHit
