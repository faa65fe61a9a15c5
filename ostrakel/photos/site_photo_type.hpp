// The file type of photo bytes, told by their leading bytes.
#pragma once

#include <optional>
#include <string_view>

namespace ostrakel {

enum class SitePhotoType { jpg, png, heic };

/// JPEG (FF D8 FF), PNG (its 8-byte signature) or HEIC (an "ftyp" box of one of the HEIF
/// brands at byte 4); nothing for anything else. Looks at 12 bytes at most.
std::optional<SitePhotoType> detectSitePhotoType(std::string_view bytes);

} // namespace ostrakel
