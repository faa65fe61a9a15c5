// Scans without metadata.
#include "ostrakel/cert/scan_metadata.hpp"

#include "ostrakel/photos/exif_reader.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/profile/certificate_file_type.hpp"

#include <array>
#include <cstdint>

namespace ostrakel::ScanMetadata {

namespace {

// Removes metadata from the bytes of a scan, choosing the way by the detected type. A PNG is
// checked by the decoder and then copied chunk by chunk without the dropped types, so its
// compressed pixels are never re-encoded. A JPEG goes through decoding, turning and encoding
// instead, and other bytes are copied unchanged. The byte reader here checks no bounds: its caller
// must ensure that four bytes exist at the offset.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::string pngWithoutMetadata(std::string_view bytes) {
    constexpr std::array<std::string_view, 5> dropped{"eXIf", "tEXt", "zTXt", "iTXt", "tIME"};
    // The decoder checks the whole file first, so a broken one is refused, not passed on.
    (void)ImageCodec::readHeader(bytes);
    std::string out(bytes.substr(0, 8));
    std::size_t at = 8;
    // A PNG chunk takes 12 bytes besides its data: length, type and checksum, four each. Requiring
    // them here also keeps the subtraction below from wrapping.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndian32(bytes, at);
        // Compared by subtraction, so a huge length cannot overflow a sum. With 100 bytes and a
        // chunk at 33, 55 data bytes fit and 56 throw.
        if (length > bytes.size() - at - 12) {
            throw ImageError(ImageError::Kind::malformed, "PNG chunk runs past the end");
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::size_t whole = 12 + static_cast<std::size_t>(length);
        bool keep = true;
        for (const auto name : dropped) {
            keep = keep && type != name;
        }
        if (keep) {
            // The checksum covers only the chunk's own type and data, so a chunk copied whole
            // stays valid when its neighbours go.
            out.append(bytes.substr(at, whole));
        }
        at += whole;
        // Ends the copy at the closing chunk, which leaves out bytes appended after it.
        if (type == "IEND") {
            break;
        }
    }
    return out;
}

} // namespace

std::string stripped(std::string_view bytes) {
    const auto type = CertificateFiles::detect(bytes);
    if (type == CertificateFileType::png) {
        return pngWithoutMetadata(bytes);
    }
    if (type != CertificateFileType::jpg) {
        return std::string(bytes);
    }
    const auto header = ImageCodec::readHeader(bytes);
    auto picture = ImageCodec::decode(bytes, ImageCodec::maxSide);
    if (!header.exif.empty()) {
        // The turn has to reach the pixels before encoding, because the orientation tag is not
        // carried into the new JPEG.
        if (const auto turn = readExifFields(header.exif).orientation) {
            picture = ImageCodec::upright(std::move(picture), *turn);
        }
    }
    return ImageCodec::encodeJpeg(picture, 95);
}

} // namespace ostrakel::ScanMetadata
