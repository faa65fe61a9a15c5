// Pixels of a map image turned into metres, and how wrong such a length may be.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/caveplan/vizu_photo_image.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"

#include <optional>
#include <span>
#include <utility>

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

/// The scale of a ruler from `a` to `b` that is `rulerM` long; nothing for a position that is
/// not finite, a ruler under `minRulerPx` or over `maxRulerM`, or over `maxMPerPx`.
std::optional<Scale> scale(Px a, Px b, double rulerM, Capture capture);
/// The error of the distance from the first route point to the one at `index` (all of them
/// when the index lies beyond), taps only, no line width.
double lengthErrAt(std::span<const RoutePoint> route, std::size_t index, const Scale& scale);
/// Metres east and south of `origin`: image directions are kept.
std::pair<double, double> toMetres(Px p, Px origin, const Scale& scale);
/// The height of a profile line at column `x`; nothing outside its columns or for fewer than
/// two points.
std::optional<double> lineYAt(std::span<const Px> line, double x);
/// The depth at `distanceM` along a traced profile, one decimal; nothing when an axis is
/// unusable, the line does not reach that distance, or the line lies clearly above zero.
std::optional<double> depthAt(double distanceM, std::span<const Px> line, const Axis& horizontal,
                              const Axis& depth);
/// The error of a depth read off the profile: two placements of tap and half line width.
double depthErrM(const Axis& depth, double lineWidthPx);

} // namespace ostrakel::VizuPhotoPlan
