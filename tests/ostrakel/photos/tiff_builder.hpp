// Exif TIFF data built field by field for the photo tests: a first directory and optional Exif
// and GPS directories, in either byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::tests {

// Assembles small TIFF blocks in memory, so that tests control each tag, type, count and byte
// order. The entry helpers fill in type and count, TiffBuilder lays out the header, the
// directories and then the larger values, and exifApp1 wraps the result for a JPEG. All offsets
// count from the start of the TIFF data, so the directories must be written in the order in which
// their positions were computed.
struct TiffEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::vector<std::uint32_t> values; ///< numbers (SHORT, LONG, RATIONAL halves)
    std::string text;                  ///< ASCII, NUL included by the builder
};

inline TiffEntry asciiEntry(std::uint16_t tag, std::string_view text) {
    // The count includes the closing NUL: "N" gives 2.
    return {tag, 2, static_cast<std::uint32_t>(text.size() + 1), {}, std::string(text)};
}
inline TiffEntry shortEntry(std::uint16_t tag, std::uint16_t value) {
    return {tag, 3, 1, {value}, {}};
}
/// Degrees, minutes and seconds as three rationals over `denominator`.
inline TiffEntry rationalEntry(std::uint16_t tag, std::vector<std::uint32_t> numerators,
                               std::uint32_t denominator = 1) {
    // The count is in rationals, not numbers: three numerators give count 3, six values and 24
    // bytes.
    TiffEntry e{tag, 5, static_cast<std::uint32_t>(numerators.size()), {}, {}};
    for (const auto n : numerators) {
        e.values.push_back(n);
        e.values.push_back(denominator);
    }
    return e;
}

class TiffBuilder {
public:
    explicit TiffBuilder(bool little) : little_(little) {}

    std::string build(const std::vector<TiffEntry>& first, const std::vector<TiffEntry>& exif,
                      const std::vector<TiffEntry>& gps) {
        std::vector<TiffEntry> top = first;
        // Pointers come first, filled in once the directories are placed.
        if (!exif.empty()) {
            // The zero holds the place of the offset; the entry must exist before the sizes are
            // taken, because it lengthens this directory by 12 bytes.
            top.push_back({0x8769, 4, 1, {0}, {}});
        }
        if (!gps.empty()) {
            top.push_back({0x8825, 4, 1, {0}, {}});
        }
        const std::size_t topAt = 8;
        // With three entries on top, the size is 2 + 36 + 4 = 42, so the Exif directory starts at
        // 50. One Exif entry takes 18 bytes, which puts the GPS directory at 68.
        const std::size_t exifAt = topAt + size(top);
        const std::size_t gpsAt = exifAt + (exif.empty() ? 0 : size(exif));
        for (auto& e : top) {
            if (e.tag == 0x8769) {
                e.values = {static_cast<std::uint32_t>(exifAt)};
            } else if (e.tag == 0x8825) {
                e.values = {static_cast<std::uint32_t>(gpsAt)};
            }
        }
        // Starts the output afresh, so one builder can build repeatedly. The length is given
        // because the mark contains a NUL.
        out_ = little_ ? std::string("II\x2A\x00", 4) : std::string("MM\x00\x2A", 4);
        put32(8);
        std::string data;
        // Large values begin after the last directory; each write call below moves this position
        // on.
        std::size_t dataAt = gpsAt + (gps.empty() ? 0 : size(gps));
        write(top, dataAt, data);
        if (!exif.empty()) {
            write(exif, dataAt, data);
        }
        if (!gps.empty()) {
            write(gps, dataAt, data);
        }
        return out_ + data;
    }

private:
    static std::size_t size(const std::vector<TiffEntry>& entries) {
        // An entry count of 2 bytes, 12 bytes per entry and a closing 4-byte offset.
        return 2 + 12 * entries.size() + 4;
    }

    void put16(std::uint32_t v, std::string& to) {
        if (little_) {
            to += static_cast<char>(v & 0xFF);
            to += static_cast<char>((v >> 8) & 0xFF);
        } else {
            to += static_cast<char>((v >> 8) & 0xFF);
            to += static_cast<char>(v & 0xFF);
        }
    }
    // Swapping the halves as well as the bytes gives the full order: 0x8769 becomes 69 87 00 00 or
    // 00 00 87 69.
    void put32(std::uint32_t v, std::string& to) {
        if (little_) {
            put16(v & 0xFFFF, to);
            put16(v >> 16, to);
        } else {
            put16(v >> 16, to);
            put16(v & 0xFFFF, to);
        }
    }
    void put32(std::uint32_t v) { put32(v, out_); }

    std::string valueBytes(const TiffEntry& e) {
        std::string bytes;
        if (e.type == 2) {
            bytes = e.text;
            bytes += '\0';
        } else if (e.type == 3) {
            for (const auto v : e.values) {
                put16(v, bytes);
            }
        } else {
            // Offsets and rationals both end up here, a rational as two consecutive 32-bit
            // numbers.
            for (const auto v : e.values) {
                put32(v, bytes);
            }
        }
        return bytes;
    }

    void write(const std::vector<TiffEntry>& entries, std::size_t& dataAt, std::string& data) {
        put16(static_cast<std::uint32_t>(entries.size()), out_);
        for (const auto& e : entries) {
            put16(e.tag, out_);
            put16(e.type, out_);
            put32(e.count);
            std::string bytes = valueBytes(e);
            // Values of up to four bytes sit in the entry itself, padded at the end: "N" becomes
            // 4E 00 00 00. Longer ones go to the data area and the entry holds their offset.
            if (bytes.size() <= 4) {
                bytes.resize(4, '\0');
                out_ += bytes;
            } else {
                put32(static_cast<std::uint32_t>(dataAt));
                data += bytes;
                dataAt += bytes.size();
            }
        }
        // A zero offset says that no further directory follows.
        put32(0);
    }

    bool little_;
    std::string out_;
};

/// A JPEG APP1 segment holding the TIFF data.
inline std::string exifApp1(const std::string& tiff) {
    // The length counts its own 2 bytes, the 6-byte Exif header and the data, but not the marker:
    // 100 bytes of TIFF give 108. It must fit 16 bits, so the data may have at most 65,527 bytes.
    const std::size_t length = 2 + 6 + tiff.size();
    std::string out("\xFF\xE1", 2);
    // High byte first, whatever byte order the TIFF data uses.
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
    out += std::string("Exif\0\0", 6);
    out += tiff;
    return out;
}

} // namespace ostrakel::tests
