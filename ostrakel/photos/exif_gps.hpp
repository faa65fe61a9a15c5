// Removal of location and personal metadata from JPEG and PNG bytes, without decoding the
// picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::ExifGps {

/// The bytes with every metadata segment or chunk removed; the picture's own data, and every
/// segment or chunk a viewer needs to show it as before, are copied byte for byte in order.
/// Nothing when the bytes are neither JPEG nor PNG, or when their structure cannot be walked
/// to the end: such a photo must be refused, since what follows the place where the walk
/// stopped could hold anything.
std::optional<std::string> strip(std::string_view bytes);

/// True when `strip` would refuse the bytes or change them: they may carry metadata.
bool has(std::string_view bytes);

/// JPEG: kept are the frame, table, restart-interval and scan segments with the entropy-coded
/// data, a JFIF APP0, an ICC profile APP2 and an Adobe APP14 (colour transform); every other
/// application segment (Exif with GPS, XMP and extended XMP, IPTC, MPF, maker data) and every
/// comment is dropped. The image orientation of an Exif segment survives as a fresh
/// Exif segment holding that one tag, so the picture is not shown turned. Bytes after the
/// end-of-image marker are dropped. Nothing for bytes that do not start with FF D8, for a
/// marker that is not one of the standard's, a segment running past the end, or no end marker.
std::optional<std::string> stripJpeg(std::string_view bytes);

/// PNG: kept are the critical chunks and the ancillary chunks that affect how the picture looks
/// (transparency, colour space and profile, gamma, background, pixel size, palettes,
/// animation); every other chunk (eXIf, tEXt, zTXt, iTXt, tIME, private chunks) is dropped.
/// CRCs are copied, not checked. Bytes after IEND are dropped. Nothing for bytes without the
/// signature, a chunk running past the end, a malformed chunk type, an unknown critical chunk,
/// or no IEND.
std::optional<std::string> stripPng(std::string_view bytes);

/// The orientation (1 to 8) in the first directory of an Exif segment's TIFF data (the
/// payload after "Exif\0\0"); nothing when it cannot be read inside the data.
std::optional<std::uint16_t> exifOrientation(std::string_view tiff);

} // namespace ostrakel::ExifGps
