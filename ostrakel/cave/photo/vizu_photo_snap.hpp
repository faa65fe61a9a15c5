// Moves a tap on a map image onto the drawn line beside it.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

namespace ostrakel::VizuPhotoPlan {

/// The largest radius a snap searches; larger radii are cut to it, so one tap stays cheap.
inline constexpr int maxSnapRadius = 64;

/// The darkest pixel of the disc of `radius` around the rounded tap (the nearest to the tap
/// among equally dark ones, then the first row, then the first column) when it is at least
/// `minContrast` darker than the disc's median; otherwise, and for a tap that is not finite,
/// an empty disc or a malformed image, the tap unchanged.
Px snap(Px p, const Gray& image, int radius, int minContrast);

} // namespace ostrakel::VizuPhotoPlan
