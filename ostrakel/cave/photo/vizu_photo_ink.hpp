// The ink of a map image: which grays are drawn lines and text, and whether there are any.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

namespace ostrakel::VizuPhotoPlan {

/// Darkness below the image's median gray that makes ink, as the tracer counts it.
inline constexpr int inkContrast = 50;

/// The gray below which a pixel is ink: the image's median less `inkContrast`. An image that
/// does not hold its sizes has none (0).
int inkBelow(const Gray& image);

/// Whether the image shows nothing drawn: under one pixel in ten thousand is ink, or it does not
/// hold its sizes. A photo of blank paper, a wall or the lens cap.
bool looksBlank(const Gray& image);

} // namespace ostrakel::VizuPhotoPlan
