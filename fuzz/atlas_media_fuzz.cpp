// Fuzz target: metadata removal from attachment files (JPEG, PNG, WebP and anything else).
#include "ostrakel/community/atlas_media.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)ostrakel::AtlasMedia::jpegHasApp1(bytes);
    const auto type = ostrakel::AtlasMedia::mime(bytes);
    const auto once = ostrakel::AtlasMedia::stripMetadata(bytes);
    if (!once) {
        return 0;
    }
    // Cleaning a cleaned file changes nothing, and never makes it larger than it was.
    const auto twice = ostrakel::AtlasMedia::stripMetadata(*once);
    if (!twice || *twice != *once || once->size() > bytes.size() ||
        ostrakel::AtlasMedia::mime(*once) != type) {
        std::abort();
    }
    if (type == "image/jpeg" && ostrakel::AtlasMedia::jpegHasApp1(*once)) {
        std::abort();
    }
    return 0;
}
