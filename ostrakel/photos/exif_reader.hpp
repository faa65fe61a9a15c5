// The few Exif fields a photo import reads: orientation, when it was taken and where.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// Fields of a photo's Exif data, each absent when the data does not hold it in a usable form.
struct ExifFields {
    std::optional<int> orientation;                ///< 1 to 8
    std::optional<std::string> dateTimeOriginal;   ///< as written, "YYYY:MM:DD HH:MM:SS"
    std::optional<std::string> offsetTimeOriginal; ///< as written, "+HH:MM"
    std::optional<double> gpsLatitude;             ///< degrees, before the reference is applied
    std::optional<double> gpsLongitude;            ///< degrees, before the reference is applied
    std::optional<std::string> gpsLatitudeRef;     ///< "N" or "S" as written
    std::optional<std::string> gpsLongitudeRef;    ///< "E" or "W" as written

    friend bool operator==(const ExifFields&, const ExifFields&) = default;
};

/// Reads TIFF data (the payload after "Exif\0\0"): the first directory, its Exif and GPS
/// directories, nothing else. Text fields end at their first NUL and are at most 64 bytes;
/// a position is degrees, minutes and seconds added up (a zero denominator makes it absent).
/// Anything outside the data or of the wrong type is left absent; never throws.
ExifFields readExifFields(std::string_view tiff);

} // namespace ostrakel
