// Real photo files for the photo tests: JPEG and PNG pictures encoded by libjpeg and libpng,
// metadata segments carrying a GPS position, and independent readers (libjpeg, libpng, libexif)
// to look at what comes out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::tests {

/// A `width` x `height` RGB JPEG (JFIF APP0, tables, one baseline scan) with a gradient and
/// a few squares, so that decoding mistakes show.
std::string makeJpeg(int width, int height, int quality = 85);

/// A grey progressive JPEG of at least `minimumScans` scans (at most 694).
std::string makeManyScanJpeg(int width, int height, int minimumScans);

/// A `width` x `height` RGBA PNG; with `metadata`, also tEXt, zTXt and iTXt chunks (an XMP
/// packet with a GPS position among them), an eXIf chunk with GPS and a tIME chunk.
std::string makePng(int width, int height, bool metadata);

/// A `width` x `height` HEIC encoded by libheif: red on the left half, green in the upper
/// half. `orientation` (an Exif number, 1 to 8) is stored as the file's own rotation and
/// mirroring; `exifTiff`, when not empty, as its Exif block; with `alpha` the upper left
/// quarter is transparent. Fails the test when no HEVC encoder is present.
std::string makeHeic(int width, int height, int orientation = 1, std::string_view exifTiff = {},
                     bool alpha = false);

struct ExifOptions {
    bool littleEndian = false;
    bool gps = true;
    std::uint16_t orientation = 6;
};

/// A whole APP1 segment "Exif\0\0" + TIFF: the first directory holds Make, Model (beyond
/// four bytes, so stored out of line), Orientation and the GPS directory pointer; the GPS
/// directory holds the version, latitude and longitude with their references.
std::string exifSegment(const ExifOptions& options = {});
/// An APP1 XMP packet whose text mentions GPS coordinates.
std::string xmpSegment();
/// An APP1 extended-XMP segment.
std::string extendedXmpSegment();
/// An APP13 Photoshop segment with an IPTC location record.
std::string iptcSegment();
/// A COM segment.
std::string commentSegment(std::string_view text);
/// Any segment from its marker and payload.
std::string segment(unsigned char marker, std::string_view payload);

/// The JPEG with `segments` placed right after its APP0 segment.
std::string withSegments(const std::string& jpeg, const std::vector<std::string>& segments);

struct Pixels {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> data;
    friend bool operator==(const Pixels&, const Pixels&) = default;
};

/// Decoded by libjpeg; nothing when libjpeg reports an error.
std::optional<Pixels> decodeJpeg(std::string_view bytes);
/// Decoded by libpng to 8-bit RGBA; nothing on any error.
std::optional<Pixels> decodePng(std::string_view bytes);

/// What libexif finds in a JPEG.
struct ExifFindings {
    bool hasExif = false;
    int gpsEntries = 0;       ///< entries of the GPS directory
    bool gpsLatitude = false; ///< the latitude tag anywhere
    std::optional<int> orientation;
    bool make = false;
};
ExifFindings readExif(std::string_view jpeg);

/// What libpng finds among a PNG's metadata.
struct PngFindings {
    int textChunks = 0;
    bool exif = false;
    bool time = false;
};
std::optional<PngFindings> readPngMetadata(std::string_view png);

bool contains(std::string_view haystack, std::string_view needle);

} // namespace ostrakel::tests
