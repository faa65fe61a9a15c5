// Decoding of JPEG and PNG photos into pictures no larger than asked for, turning them upright,
// and writing JPEG files that carry nothing but the pixels.
#pragma once

#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// Bytes that cannot be read as a picture, or a picture that cannot be written.
class ImageError : public Error {
public:
    enum class Kind {
        notImage,     ///< neither JPEG nor PNG by the leading bytes
        malformed,    ///< the file's structure or data is broken or truncated
        tooLarge,     ///< more pixels, a longer side or more scans than a photo may have
        encodeFailed, ///< the JPEG writer failed
    };

    ImageError(Kind kind, const std::string& detail);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

namespace ImageCodec {

/// A picture must fit these to be decoded; its header alone is read up to `maxSide`.
inline constexpr std::int64_t maxSide = 32'768;
inline constexpr std::int64_t maxPixels = 120'000'000;
/// Interlaced PNG and progressive JPEG hold the whole picture in memory while decoding.
inline constexpr std::int64_t maxBufferedPixels = 40'000'000;
/// Progressive JPEG files with more scans than this are refused: each scan costs a pass.
inline constexpr int maxScans = 500;
/// The Exif data kept from a file; larger blocks are ignored.
inline constexpr std::size_t maxExifBytes = 1u << 20;

enum class Format { jpeg, png };

/// What the header of a picture tells, before any pixel is decoded.
struct Header {
    Format format = Format::jpeg;
    std::int64_t width = 0;  ///< as stored, before the orientation is applied
    std::int64_t height = 0; ///< as stored
    /// The TIFF data of the file's Exif block (after "Exif\0\0" in JPEG, the eXIf chunk in PNG);
    /// empty when there is none.
    std::string exif;
};

/// 8-bit RGB, rows top down, no padding.
struct Picture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> rgb;

    friend bool operator==(const Picture&, const Picture&) = default;
};

/// Reads the header of JPEG or PNG bytes. Throws `ImageError`: `notImage`, `malformed`, or
/// `tooLarge` for a side over `maxSide`.
Header readHeader(std::string_view bytes);

/// Decodes the picture scaled down so that its longer side is at most `maxPixel` (never
/// enlarged; `scaledSize` of the stored size), each pixel the mean of the pixels it covers;
/// transparent parts are laid over white. The orientation is not applied. A truncated file is
/// refused rather than shown half grey. Polls `token` while decoding and throws
/// `CancellationError` when it is cancelled; throws `ImageError` for everything else.
Picture decode(std::string_view bytes, std::int64_t maxPixel, const CancellationToken& token = {});

/// An RGB picture held whole (rows `stride` bytes apart) scaled down as `decode` scales, for
/// decoders that cannot hand over their rows one by one.
Picture shrink(const std::uint8_t* rgb, std::int64_t width, std::int64_t height, std::size_t stride,
               std::int64_t maxPixel);

/// The picture as shown for an Exif orientation (1 to 8; anything else leaves it as it is):
/// 2 mirrors, 3 turns half round, 4 flips, 5 transposes, 6 turns a quarter clockwise, 7
/// transverses, 8 turns a quarter anticlockwise.
Picture upright(Picture picture, int orientation);

/// A baseline JPEG of the picture at `quality` percent (1 to 100) with a JFIF header and no
/// other metadata. Throws `ImageError` `encodeFailed` for an empty or inconsistent picture.
std::string encodeJpeg(const Picture& picture, int quality);

} // namespace ImageCodec

} // namespace ostrakel
