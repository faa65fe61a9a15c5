// Preparing a picture file to be kept as a trip photo (reduced or original, location removed
// unless allowed, when and where it was taken), and thumbnails of stored photo files.
#pragma once

#include "ostrakel/photos/exif_reader.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// Pure functions of values: no state, no files written; callable on any thread.
namespace ostrakel::PhotoImport {

/// A photo ready for the trip book.
struct Prepared {
    std::string data;                      ///< a JPEG written here, or the original JPEG or PNG
    std::int64_t width = 0;                ///< pixels, as displayed (orientation applied)
    std::int64_t height = 0;               ///< pixels, as displayed
    bool original = false;                 ///< kept at full size
    std::optional<std::int64_t> takenAt{}; ///< epoch milliseconds
    std::optional<double> latitude{};      ///< degrees; with `longitude` or not at all
    std::optional<double> longitude{};

    friend bool operator==(const Prepared&, const Prepared&) = default;
};

/// What a picture's header and Exif data say about it.
struct Properties {
    std::int64_t pixelWidth = 0;  ///< as stored
    std::int64_t pixelHeight = 0; ///< as stored
    ExifFields exif;
};

Properties properties(const ImageCodec::Header& header);

/// DateTimeOriginal read as local time, at OffsetTimeOriginal ("+HH:MM", exactly six
/// characters) when there is one, else in the device zone (UTC when that is unknown); seconds
/// count when the text has them. None when the text is shorter than 16 characters or is no
/// real date and time.
std::optional<std::int64_t> takenAt(const Properties& properties, std::string_view deviceZone);

/// The GPS position with its S and W references applied; none unless both values are present,
/// finite, within ±90 and ±180, and not both 0.
std::optional<std::pair<double, double>> location(const Properties& properties);

/// Prepares picture bytes. With `keepOriginal` a JPEG or PNG is kept as it is, stripped of
/// all metadata unless `keepLocation`, and a HEIF picture becomes a full-size JPEG at quality
/// 92 carrying no metadata; without it the picture is reduced to at most 2560
/// pixels on its longer side and written as JPEG at quality 80, carrying no metadata. The time
/// taken is read either way; the position only with `keepLocation`.
///
/// An original is kept only when it decodes within the decoder's limits, as it will be shown.
///
/// Throws `PhotoError`: `unsupportedType` for bytes that are no JPEG, PNG or HEIF or cannot be
/// decoded, `tooLargeToOpen` for more than 120 million pixels or more scans than the decoder
/// reads, `metadataKept` for an original
/// whose metadata cannot be removed for certain, `originalTooLarge` or `tooLarge` when the
/// result is over 10 MiB. Throws `CancellationError` when `token` is cancelled.
Prepared prepare(std::string_view bytes, bool keepOriginal, bool keepLocation,
                 std::string_view deviceZone, const CancellationToken& token = {});

/// The file's picture, upright, with its longer side at most `maxPixel`; none when the file
/// cannot be read (it must be a regular file of at most 25 MiB) or decoded. Throws
/// `CancellationError` when `token` is cancelled.
std::optional<ImageCodec::Picture> thumbnail(const std::filesystem::path& file,
                                             std::int64_t maxPixel,
                                             const CancellationToken& token = {});

/// The picture of bytes, upright, as `thumbnail` makes it; throws what `ImageCodec::decode`
/// throws.
ImageCodec::Picture render(std::string_view bytes, std::int64_t maxPixel,
                           const CancellationToken& token = {});

} // namespace ostrakel::PhotoImport
