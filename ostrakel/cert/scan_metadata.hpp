// Scans stripped of what a photo carries besides its pixels (place, time, camera) before they
// are stored and synced.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::ScanMetadata {

/// JPEG bytes are decoded, turned upright by their orientation and written anew with nothing
/// but the pixels; PNG bytes lose their text, time and Exif chunks (pixels untouched); other
/// bytes come back as they are. Throws `ImageError` for a JPEG or PNG that does not decode or
/// is too large to.
std::string stripped(std::string_view bytes);

} // namespace ostrakel::ScanMetadata
