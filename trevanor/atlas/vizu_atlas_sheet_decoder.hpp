// GIF and WebP map sheets decoded through Qt's image readers for the core's page reader.
#pragma once

#include "ostrakel/photos/image_codec.hpp"

#include <optional>
#include <string_view>

namespace trevanor {

/// GIF (first frame) or WebP bytes as an upright picture of at most 2048 pixels a side. The
/// declared size is checked first (200,000 pixels a side, 120,000,000 in all); any other kind
/// or a picture that does not decode gives nothing.
std::optional<ostrakel::ImageCodec::Picture> decodeSheetPicture(std::string_view bytes);

/// Hands `decodeSheetPicture` to the map-sheet page reader; called once at start.
void installSheetDecoder();

} // namespace trevanor
