// The gray copy of a map picture that snapping and tracing read.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

class QImage;

namespace trevanor {

/// The picture drawn over opaque white, each pixel's luminance (299 R + 587 G + 114 B) / 1000.
/// A picture whose bitmap cannot be made gives black of the picture's size; an empty picture
/// gives an image of no pixels.
ostrakel::VizuPhotoPlan::Gray photoGray(const QImage& image);

} // namespace trevanor
