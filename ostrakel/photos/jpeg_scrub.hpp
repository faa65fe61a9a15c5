// A JPEG without its metadata segments, found by walking its markers; the picture is never
// decoded, every kept byte is the input's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::JpegScrub {

struct Result {
    std::string bytes;
    std::uint32_t width = 0;  ///< from the last frame header; 0 without one
    std::uint32_t height = 0; ///< from the last frame header; 0 without one
    std::uint32_t scans = 0;
};

/// Every application segment but APP0 and APP14 (so Exif, XMP, colour profiles, IPTC, MPF and
/// maker data), the reserved codes F0 to FD and comments are left out; tables, frame headers,
/// scans with their entropy-coded data, restart markers and the end marker are copied in input
/// order; fill bytes before a marker and bytes after the end marker are dropped. Nothing when
/// the bytes do not start FF D8 FF, hold a marker code that may not stand there, a segment
/// shorter than its header or running past the end, a frame header shorter than 8, or end
/// before the end marker: what follows a place where the walk cannot go on could hold anything.
std::optional<Result> scrub(std::string_view bytes);

/// Whether metadata segments (APP1 to APP13, APP15 or a comment) stand before the first scan.
bool hasMetadata(std::string_view bytes);

} // namespace ostrakel::JpegScrub
