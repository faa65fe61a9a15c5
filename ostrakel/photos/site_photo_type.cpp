// The file type of photo bytes, told by their leading bytes.
#include "ostrakel/photos/site_photo_type.hpp"

#include <array>

namespace ostrakel {

// Compares the first bytes with the JPEG and PNG signatures, then looks for a HEIF brand, ignoring
// file names.
std::optional<SitePhotoType> detectSitePhotoType(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xD8\xFF")) {
        return SitePhotoType::jpg;
    }
    if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1A\n", 8))) {
        return SitePhotoType::png;
    }
    // The length check comes first so that both the box type at bytes 4 to 7 and the brand at 8 to
    // 11 are present.
    if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") {
        constexpr std::array<std::string_view, 7> brands{"heic", "heix", "mif1", "msf1",
                                                         "hevc", "heim", "heis"};
        for (const auto brand : brands) {
            if (bytes.substr(8, 4) == brand) {
                return SitePhotoType::heic;
            }
        }
    }
    return std::nullopt;
}

} // namespace ostrakel
