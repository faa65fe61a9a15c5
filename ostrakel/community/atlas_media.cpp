// Attachment types, fingerprints and metadata removal.
#include "ostrakel/community/atlas_media.hpp"

#include "ostrakel/photos/exif_gps.hpp"
#include "ostrakel/photos/jpeg_scrub.hpp"
#include "ostrakel/util/sha256.hpp"

#include <cstdint>

namespace ostrakel::AtlasMedia {

namespace {

// Tells attachment types by their leading bytes and produces copies without metadata.
// `stripMetadata` chooses the route from `mime`: JPEG and PNG go to the photo helpers, WebP is
// rebuilt here chunk by chunk, a PDF gives nothing, and bytes of an unknown type come back
// unchanged. The WebP and JPEG walks read through `mediaByte`, which makes each char unsigned for
// comparing and shifting but checks no bounds, so callers must first make sure that enough bytes
// remain.
unsigned mediaByte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The lowest byte comes first: 0A 01 00 00 reads as 10 + 256 = 266.
std::size_t littleEndian32(std::string_view bytes, std::size_t at) {
    return mediaByte(bytes, at) | (mediaByte(bytes, at + 1) << 8) |
           (mediaByte(bytes, at + 2) << 16) |
           (static_cast<std::size_t>(mediaByte(bytes, at + 3)) << 24);
}

void putLittleEndian32(std::string& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

std::optional<std::string> mime(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.starts_with("\xFF\xD8\xFF")) {
        return "image/jpeg";
    }
    if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1A\n", 8))) {
        return "image/png";
    }
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
        return "image/webp";
    }
    if (bytes.starts_with("%PDF-")) {
        return "application/pdf";
    }
    return std::nullopt;
}

std::string sha256(std::string_view bytes) {
    return sha256Hex(bytes);
}

std::optional<std::string> stripMetadata(std::string_view bytes) {
    const auto type = mime(bytes);
    if (!type) {
        return std::string(bytes);
    }
    if (*type == "image/jpeg") {
        return stripJpeg(bytes);
    }
    if (*type == "image/png") {
        return ExifGps::stripPng(bytes);
    }
    if (*type == "image/webp") {
        return stripWebp(bytes);
    }
    return std::nullopt; // a PDF keeps its document information and XMP streams anywhere
}

std::optional<std::string> stripJpeg(std::string_view bytes) {
    auto scrubbed = JpegScrub::scrub(bytes);
    if (!scrubbed) {
        return std::nullopt;
    }
    return std::move(scrubbed->bytes);
}

std::string stripWebp(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n < 12) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(n);
    out.append(bytes.substr(0, 12));
    std::size_t at = 12;
    std::optional<std::size_t> extendedFlags;
    while (n - at >= 8) {
        const std::string_view code = bytes.substr(at, 4);
        const std::size_t size = littleEndian32(bytes, at + 4);
        const bool metadata = code == "EXIF" || code == "XMP ";
        const std::size_t room = n - at - 8;
        // True for a chunk that claims more than is left, or one of odd size whose padding byte is
        // absent, as with size 5 and room 5. Such a tail is copied as it stands unless it is
        // metadata, and the walk ends.
        if (size > room || (size % 2 == 1 && size == room)) {
            if (!metadata) {
                out.append(bytes.substr(at));
            }
            at = n;
            break;
        }
        // Header, payload and the padding that keeps chunks at even lengths: size 5 takes 8 + 5 +
        // 1 = 14 bytes.
        const std::size_t whole = 8 + size + (size % 2);
        if (!metadata) {
            if (code == "VP8X" && size >= 1 && !extendedFlags) {
                // An offset into `out`, not `bytes`, since chunks dropped earlier shift everything
                // after them. The 8 skips the chunk's header to reach its first payload byte.
                extendedFlags = out.size() + 8;
            }
            out.append(bytes.substr(at, whole));
        }
        at += whole;
    }
    // Copies the last 1 to 7 bytes, too few for a chunk header. After a cut-off chunk `at` equals
    // `n`, so nothing is added twice.
    out.append(bytes.substr(at));
    if (extendedFlags) {
        // Bit 3 announces Exif data, bit 2 XMP; neither is left.
        out[*extendedFlags] = static_cast<char>(mediaByte(out, *extendedFlags) & ~0x0Cu);
    }
    // The size field leaves out its own first 8 bytes, so a bare 12-byte header stores 4. `out`
    // has at least 12 bytes here, so this cannot wrap.
    const std::size_t riff = out.size() - 8;
    putLittleEndian32(out, 4,
                      riff > 0xFFFF'FFFFu ? 0xFFFF'FFFFu : static_cast<std::uint32_t>(riff));
    return out;
}

bool jpegHasApp1(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::size_t at = 2;
    // A segment length can carry `at` past the end, so `at < n` must be tested before the unsigned
    // subtraction.
    while (at < n && n - at >= 4) {
        if (mediaByte(bytes, at) != 0xFF) {
            return false;
        }
        const unsigned code = mediaByte(bytes, at + 1);
        // A further 0xFF is fill before the marker code, so the walk moves one byte and looks
        // again.
        if (code == 0xFF) {
            at += 1;
        } else if (code == 0xD9 || code == 0xDA) {
            return false;
        } else if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2;
        } else if (code == 0xE1) {
            return true;
        } else {
            // The big-endian length counts its own two bytes but not the marker: a length of 16
            // moves on by 18.
            at += 2 + ((static_cast<std::size_t>(mediaByte(bytes, at + 2)) << 8) |
                       mediaByte(bytes, at + 3));
        }
    }
    return false;
}

} // namespace ostrakel::AtlasMedia
