// Removal of location and personal metadata from JPEG and PNG bytes, without decoding the
// picture.
#include "ostrakel/photos/exif_gps.hpp"

#include "ostrakel/photos/site_photo_type.hpp"

#include <algorithm>
#include <array>

namespace ostrakel::ExifGps {

namespace {

unsigned byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::size_t bigEndian16(std::string_view bytes, std::size_t at) {
    return (byteAt(bytes, at) << 8) | byteAt(bytes, at + 1);
}

std::size_t bigEndian32(std::string_view bytes, std::size_t at) {
    return (static_cast<std::size_t>(byteAt(bytes, at)) << 24) | (byteAt(bytes, at + 1) << 16) |
           (byteAt(bytes, at + 2) << 8) | byteAt(bytes, at + 3);
}

enum class SegmentAction { keep, drop, exif, jfif, refuse };

/// What becomes of a segment with a length. An allow-list: a segment is kept only when a viewer
/// needs it to show the picture as before, so metadata of a kind not named here is dropped too.
SegmentAction segmentAction(unsigned marker, std::string_view payload) {
    if (marker >= 0xE0 && marker <= 0xEF) {
        switch (marker) {
        case 0xE0:
            return payload.starts_with(std::string_view("JFIF\0", 5)) ? SegmentAction::jfif
                                                                      : SegmentAction::drop;
        case 0xE1:
            return payload.starts_with(std::string_view("Exif\0\0", 6)) ? SegmentAction::exif
                                                                        : SegmentAction::drop;
        case 0xE2:
            return payload.starts_with(std::string_view("ICC_PROFILE\0", 12)) ? SegmentAction::keep
                                                                              : SegmentAction::drop;
        case 0xEE:
            return payload.starts_with("Adobe") ? SegmentAction::keep : SegmentAction::drop;
        default:
            return SegmentAction::drop;
        }
    }
    if (marker == 0xFE) {
        return SegmentAction::drop; // comment
    }
    // Frame headers (baseline to lossless, arithmetic included), Huffman and arithmetic
    // conditioning tables, scan header, quantisation tables, line count, restart interval,
    // hierarchical progression, expansion, and the two JPEG-LS segments.
    const bool decoding = (marker >= 0xC0 && marker <= 0xCF && marker != 0xC8) ||
                          (marker >= 0xDA && marker <= 0xDF) || marker == 0xF7 || marker == 0xF8;
    return decoding ? SegmentAction::keep : SegmentAction::refuse;
}

/// A JFIF header without its thumbnail, which may show the picture as it was before an edit.
std::optional<std::string> jfifWithoutThumbnail(std::string_view payload) {
    // "JFIF\0", version (2), units (1), densities (2 + 2), thumbnail width and height (1 + 1).
    constexpr std::size_t header = 14;
    if (payload.size() < header) {
        return std::nullopt;
    }
    std::string segment("\xFF\xE0\x00\x10", 4);
    segment.append(payload.substr(0, header - 2));
    segment.append(2, '\0');
    return segment;
}

/// A fresh big-endian Exif segment holding only the orientation tag.
std::string orientationSegment(std::uint16_t orientation) {
    std::string segment("\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
                        "\x00\x00\x00\x00",
                        36);
    segment[28] = static_cast<char>(orientation >> 8);
    segment[29] = static_cast<char>(orientation & 0xFF);
    return segment;
}

/// Where the next marker after entropy-coded data starts (its FF); nothing when the data runs
/// to the end of the bytes.
std::optional<std::size_t> endOfEntropyData(std::string_view bytes, std::size_t from) {
    std::size_t at = from;
    while (true) {
        at = bytes.find('\xFF', at);
        if (at == std::string_view::npos || at + 1 >= bytes.size()) {
            return std::nullopt;
        }
        const unsigned next = byteAt(bytes, at + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2; // a stuffed FF, or a restart marker inside the scan
            continue;
        }
        return at;
    }
}

bool isChunkTypeByte(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// Ancillary chunks that change how the picture looks; every other ancillary chunk is dropped.
bool keepsAncillary(std::string_view type) {
    constexpr std::array<std::string_view, 16> kept{"tRNS", "cHRM", "gAMA", "iCCP", "sBIT", "sRGB",
                                                    "cICP", "mDCv", "cLLi", "bKGD", "hIST", "pHYs",
                                                    "sPLT", "acTL", "fcTL", "fdAT"};
    return std::find(kept.begin(), kept.end(), type) != kept.end();
}

} // namespace

std::optional<std::uint16_t> exifOrientation(std::string_view tiff) {
    if (tiff.size() < 8) {
        return std::nullopt;
    }
    const bool little = tiff.starts_with("II");
    if (!little && !tiff.starts_with("MM")) {
        return std::nullopt;
    }
    const auto r16 = [&](std::size_t at) -> std::size_t {
        return little ? (byteAt(tiff, at) | (byteAt(tiff, at + 1) << 8)) : bigEndian16(tiff, at);
    };
    const auto r32 = [&](std::size_t at) -> std::size_t {
        return little ? (r16(at) | (r16(at + 2) << 16)) : bigEndian32(tiff, at);
    };
    if (r16(2) != 42) {
        return std::nullopt;
    }
    const std::size_t directory = r32(4);
    if (directory > tiff.size() || tiff.size() - directory < 2) {
        return std::nullopt;
    }
    const std::size_t count = r16(directory);
    if ((tiff.size() - directory - 2) / 12 < count) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t entry = directory + 2 + 12 * k;
        // A SHORT value of count one sits in the first two bytes of the value field.
        if (r16(entry) == 0x0112 && r16(entry + 2) == 3 && r32(entry + 4) == 1) {
            const std::size_t value = r16(entry + 8);
            if (value >= 1 && value <= 8) {
                return static_cast<std::uint16_t>(value);
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> stripJpeg(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(n);
    out.append(bytes.substr(0, 2));
    bool orientationWritten = false;
    std::size_t i = 2;
    while (true) {
        if (i >= n || byteAt(bytes, i) != 0xFF) {
            return std::nullopt;
        }
        while (i + 1 < n && byteAt(bytes, i + 1) == 0xFF) {
            ++i; // fill bytes before a marker carry nothing
        }
        if (i + 1 >= n) {
            return std::nullopt;
        }
        const unsigned marker = byteAt(bytes, i + 1);
        if (marker == 0xD9) {
            out.append("\xFF\xD9");
            return out; // whatever trails the image is not part of it
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            out.append(bytes.substr(i, 2));
            i += 2;
            continue;
        }
        if (i + 4 > n) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian16(bytes, i + 2);
        if (length < 2 || length > n - i - 2) {
            return std::nullopt;
        }
        const std::size_t end = i + 2 + length;
        const std::string_view payload = bytes.substr(i + 4, length - 2);
        switch (segmentAction(marker, payload)) {
        case SegmentAction::keep:
            out.append(bytes.substr(i, end - i));
            break;
        case SegmentAction::drop:
            break;
        case SegmentAction::jfif:
            if (const auto jfif = jfifWithoutThumbnail(payload)) {
                out.append(*jfif);
            }
            break;
        case SegmentAction::exif:
            if (!orientationWritten) {
                if (const auto orientation = exifOrientation(payload.substr(6))) {
                    out.append(orientationSegment(*orientation));
                    orientationWritten = true;
                }
            }
            break;
        case SegmentAction::refuse:
            return std::nullopt;
        }
        i = end;
        if (marker == 0xDA) {
            const auto next = endOfEntropyData(bytes, i);
            if (!next) {
                return std::nullopt;
            }
            out.append(bytes.substr(i, *next - i));
            i = *next;
        }
    }
}

std::optional<std::string> stripPng(std::string_view bytes) {
    constexpr std::string_view signature("\x89PNG\r\n\x1A\n", 8);
    if (!bytes.starts_with(signature)) {
        return std::nullopt;
    }
    const std::size_t n = bytes.size();
    std::string out;
    out.reserve(n);
    out.append(signature);
    std::size_t at = signature.size();
    while (true) {
        if (n - at < 12) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian32(bytes, at);
        if (length > 0x7FFF'FFFF || length > n - at - 12) {
            return std::nullopt;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        if (!std::all_of(type.begin(), type.end(),
                         [](char c) { return isChunkTypeByte(static_cast<unsigned char>(c)); })) {
            return std::nullopt;
        }
        const std::string_view chunk = bytes.substr(at, 12 + length);
        if (type == "IEND") {
            out.append(chunk);
            return out;
        }
        const bool critical = type[0] >= 'A' && type[0] <= 'Z';
        if (critical) {
            if (type != "IHDR" && type != "PLTE" && type != "IDAT") {
                return std::nullopt; // a viewer could not show it either
            }
            out.append(chunk);
        } else if (keepsAncillary(type)) {
            out.append(chunk);
        }
        at += 12 + length;
    }
}

std::optional<std::string> strip(std::string_view bytes) {
    const auto type = detectSitePhotoType(bytes);
    if (!type) {
        return std::nullopt;
    }
    switch (*type) {
    case SitePhotoType::jpg:
        return stripJpeg(bytes);
    case SitePhotoType::png:
        return stripPng(bytes);
    case SitePhotoType::heic:
        return std::nullopt;
    }
    return std::nullopt;
}

bool has(std::string_view bytes) {
    const auto stripped = strip(bytes);
    return !stripped || *stripped != bytes;
}

} // namespace ostrakel::ExifGps
