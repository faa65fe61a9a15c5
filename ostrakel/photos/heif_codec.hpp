// Reading HEIF/HEIC photos, as phones take them, into the pictures the JPEG and PNG decoder
// gives.
#pragma once

#include "ostrakel/photos/image_codec.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrakel::HeifCodec {

/// HEIF pictures are decoded whole, several bytes a pixel, so they get a limit of their own
/// below the streamed formats': room for 48-megapixel phone cameras, while a small file that
/// claims a huge picture cannot make the decoder take gigabytes.
inline constexpr std::int64_t maxPixels = 50'000'000;
/// The longest side of any image in the file, phone panoramas included.
inline constexpr std::int64_t maxSide = 16'384;

/// What the primary image of a HEIF file tells before its pixels are decoded.
struct Header {
    /// As shown: after the file's own rotation, mirroring and crop.
    std::int64_t width = 0;
    std::int64_t height = 0;
    /// The TIFF data of the image's Exif block, empty when there is none. Its orientation tag
    /// is only a copy of the file's own transformations, which `decode` already applies.
    std::string exif;
};

/// Reads the primary image's header. Throws `ImageError`: `notImage` for bytes without a HEIF
/// file type, `malformed`, or `tooLarge` past `maxSide` or `maxPixels`.
Header readHeader(std::string_view bytes);

/// Decodes the primary image, turned and cropped as the file says, scaled down so that its
/// longer side is at most `maxPixel` (never enlarged); transparent parts lie over white.
/// Throws `CancellationError` when `token` is cancelled, `ImageError` for everything else.
ImageCodec::Picture decode(std::string_view bytes, std::int64_t maxPixel,
                           const CancellationToken& token = {});

} // namespace ostrakel::HeifCodec
