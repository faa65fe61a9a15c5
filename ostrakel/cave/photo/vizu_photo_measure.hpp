// Pixels of a map image turned into metres, and how wrong such a length may be.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_image.hpp"
#include "ostrakel/cave/plan/vizu_photo_plan.hpp"

#include <span>

namespace ostrakel::VizuPhotoPlan {

/// Uncertainty of one tapped or traced position, pixels.
inline constexpr double tapErrPx = 3;

/// Metres per image pixel with its relative error (0.05 is 5 %).
struct Scale {
    double mPerPx = 0;
    double errRel = 0;
    Capture capture = Capture::photo;

    bool operator==(const Scale&) const = default;
};

/// floor(x + 0.5) clamped to the 32-bit range; 0 for a value that is not finite.
int ktRoundInt(double x);
/// One decimal, halves up, through the same clamp; 0 when 10·x is not finite.
double round1(double x);

/// The polyline's length in metres; 0 for fewer than two points.
double lengthM(std::span<const Px> line, const Scale& scale);
/// The scale error of the whole length and the placement error of each segment (a tap error
/// and half the drawn line's width at both ends), added in quadrature.
double lengthErrM(std::span<const Px> line, const Scale& scale, double lineWidthPx);

} // namespace ostrakel::VizuPhotoPlan
