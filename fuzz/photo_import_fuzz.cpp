// Fuzz target: preparing outside picture bytes as trip photos (header, Exif, decoding at a
// reduced size, JPEG writing) and the thumbnail decode.
#include "ostrakel/photos/exif_gps.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/trips/photo_import.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool keepOriginal : {false, true}) {
        try {
            const auto prepared = PhotoImport::prepare(bytes, keepOriginal, false, "Europe/Berlin");
            if (prepared.data.size() > static_cast<std::size_t>(PhotoPolicy::maxBytes) ||
                prepared.latitude || prepared.longitude) {
                std::abort();
            }
            // What is stored reads back as a picture and carries no metadata left to remove.
            if (!keepOriginal) {
                const auto header = ImageCodec::readHeader(prepared.data);
                if (header.width != prepared.width || header.height != prepared.height ||
                    !header.exif.empty() || header.width > PhotoPolicy::maxSide ||
                    header.height > PhotoPolicy::maxSide) {
                    std::abort();
                }
            } else if (ExifGps::has(prepared.data)) {
                std::abort();
            }
        } catch (const PhotoError&) {
        } catch (const ImageError&) {
            std::abort(); // decoding errors must reach the caller as photo errors
        }
    }
    try {
        const auto picture = PhotoImport::render(bytes, 64);
        if (picture.width > 64 || picture.height > 64 || picture.width < 1 || picture.height < 1 ||
            picture.rgb.size() != static_cast<std::size_t>(picture.width * picture.height * 3)) {
            std::abort();
        }
    } catch (const ImageError&) {
    }
    return 0;
}
