// Fuzz target: the strict JPEG scrub of submission photos and its metadata test.
#include "ostrakel/community/vizu_atlas_photo.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)ostrakel::VizuAtlasSubmit::hasMetadata(bytes);
    const auto once = ostrakel::VizuAtlasSubmit::scrubJpeg(bytes);
    if (!once) {
        return 0;
    }
    const auto twice = ostrakel::VizuAtlasSubmit::scrubJpeg(once->bytes);
    if (!twice || twice->bytes != once->bytes || twice->width != once->width ||
        twice->height != once->height || once->bytes.size() > bytes.size() ||
        ostrakel::VizuAtlasSubmit::hasMetadata(once->bytes)) {
        std::abort();
    }
    return 0;
}
