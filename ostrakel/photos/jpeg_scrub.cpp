// JPEG metadata segments dropped by walking the markers.
#include "ostrakel/photos/jpeg_scrub.hpp"

namespace ostrakel::JpegScrub {

namespace {

// Copies a JPEG segment by segment and leaves out the segments that can carry metadata. `scrub`
// steps from marker to marker, asks `classOf` what each code means, and either copies the segment
// unchanged or moves past it. After a scan header the data has no length field, so `endOfScanData`
// searches for the next real marker and the walk resumes there. Any spot where the walk cannot
// continue gives up the whole result instead of a partial copy. `hasMetadata` walks the same way
// but copies nothing and stops at the first scan.
unsigned jpegByte(std::string_view bytes, std::size_t at) {
    // Plain `char` may be signed, and FF would then compare as a negative number and never equal
    // 0xFF.
    return static_cast<unsigned char>(bytes[at]);
}

// Big-endian, so the bytes 01 2C give 300. The caller must have checked that `at + 1` lies inside
// the bytes.
std::size_t jpegBig16(std::string_view bytes, std::size_t at) {
    return (static_cast<std::size_t>(jpegByte(bytes, at)) << 8) | jpegByte(bytes, at + 1);
}

// `frame`, `scan`, `dropped` and `kept` are followed by a two-byte length; the other classes have
// none and are settled inside the switch of `scrub`.
enum class MarkerClass { refused, fill, standalone, end, frame, scan, dropped, kept };

MarkerClass classOf(unsigned code) {
    if (code == 0xFF) {
        return MarkerClass::fill;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
        return MarkerClass::standalone;
    }
    if (code == 0xD9) {
        return MarkerClass::end;
    }
    if (code == 0xDA) {
        return MarkerClass::scan;
    }
    // C4, C8 and CC lie among the frame codes but are no frame headers, so reading a height and
    // width from them would give nonsense.
    if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
        return MarkerClass::frame;
    }
    // The gap at EE spares APP14, whose colour transform flag decoders need to get the colours
    // right.
    if ((code >= 0xE1 && code <= 0xED) || (code >= 0xEF && code <= 0xFE)) {
        return MarkerClass::dropped;
    }
    if (code == 0xC4 || code == 0xC8 || code == 0xCC || (code >= 0xDB && code <= 0xDF) ||
        code == 0xE0 || code == 0xEE) {
        return MarkerClass::kept;
    }
    return MarkerClass::refused; // 00, 02 to BF, a second start of image
}

/// Where the marker after entropy-coded data starts; nothing when the data runs to the end.
std::optional<std::size_t> endOfScanData(std::string_view bytes, std::size_t from) {
    const std::size_t n = bytes.size();
    std::size_t at = from;
    while (true) {
        at = bytes.find('\xFF', at);
        if (at == std::string_view::npos || at + 1 >= n) {
            return std::nullopt;
        }
        const unsigned next = jpegByte(bytes, at + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2; // a stuffed FF, or a restart marker inside the scan
        } else if (next == 0xFF) {
            // Moving one byte lets the last FF of a run pair with the code behind it, so the
            // position returned is that of the FF directly before the code.
            at += 1;
        } else {
            return at;
        }
    }
}

} // namespace

std::optional<Result> scrub(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n < 4 || jpegByte(bytes, 0) != 0xFF || jpegByte(bytes, 1) != 0xD8 ||
        jpegByte(bytes, 2) != 0xFF) {
        return std::nullopt;
    }
    Result result;
    result.bytes.reserve(n);
    result.bytes.append("\xFF\xD8");
    std::size_t at = 2;
    while (true) {
        // `at` never passes `n`, so the subtraction cannot wrap. Running out of bytes here means
        // that no end marker was found.
        if (n - at < 2 || jpegByte(bytes, at) != 0xFF) {
            return std::nullopt;
        }
        const unsigned code = jpegByte(bytes, at + 1);
        const MarkerClass kind = classOf(code);
        switch (kind) {
        case MarkerClass::fill:
            at += 1;
            continue;
        case MarkerClass::refused:
            return std::nullopt;
        case MarkerClass::end:
            result.bytes.append("\xFF\xD9");
            return result;
        case MarkerClass::standalone:
            result.bytes.append(bytes.substr(at, 2));
            at += 2;
            continue;
        case MarkerClass::frame:
        case MarkerClass::scan:
        case MarkerClass::dropped:
        case MarkerClass::kept:
            break;
        }
        if (n - at < 4) {
            return std::nullopt;
        }
        const std::size_t length = jpegBig16(bytes, at + 2);
        // The length counts its own two bytes but not the marker, so 16 at position 2 ends the
        // segment at 20. Comparing with what is left, rather than adding first, keeps the check
        // within bounds.
        if (length < 2 || length > n - at - 2) {
            return std::nullopt;
        }
        const std::size_t end = at + 2 + length;
        if (kind == MarkerClass::frame) {
            // The width ends at `at + 8`, behind the length, one precision byte and the height; a
            // length of at least 8 keeps these reads inside the segment.
            if (length < 8) {
                return std::nullopt;
            }
            result.height = static_cast<std::uint32_t>(jpegBig16(bytes, at + 5));
            result.width = static_cast<std::uint32_t>(jpegBig16(bytes, at + 7));
        }
        if (kind != MarkerClass::dropped) {
            result.bytes.append(bytes.substr(at, end - at));
        }
        at = end;
        if (kind == MarkerClass::scan) {
            ++result.scans;
            const auto marker = endOfScanData(bytes, at);
            if (!marker) {
                return std::nullopt;
            }
            std::size_t dataEnd = *marker;
            // For data 12 FF FF D9 the marker is found at the second FF, and stepping back leaves
            // only 12 to copy. A stuffed FF 00 ends in 00 and so is not cut.
            while (dataEnd > at && jpegByte(bytes, dataEnd - 1) == 0xFF) {
                --dataEnd; // fill in front of the marker
            }
            result.bytes.append(bytes.substr(at, dataEnd - at));
            // The marker itself goes through the loop again, so segments between the scans of a
            // progressive file are filtered like those before the first.
            at = *marker;
        }
    }
}

bool hasMetadata(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::size_t at = 2;
    // A segment length may carry `at` past the end, so `at < n` must be tested before the unsigned
    // subtraction.
    while (at < n && n - at >= 4) {
        if (jpegByte(bytes, at) != 0xFF) {
            return false;
        }
        const unsigned code = jpegByte(bytes, at + 1);
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            at += 2;
        } else if (code == 0xFF) {
            at += 1;
        } else if (code == 0xD9 || code == 0xDA) {
            return false;
        } else if ((code >= 0xE1 && code <= 0xED) || code == 0xEF || code == 0xFE) {
            return true;
        } else {
            at += 2 + jpegBig16(bytes, at + 2);
        }
    }
    return false;
}

} // namespace ostrakel::JpegScrub
