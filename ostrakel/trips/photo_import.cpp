// Preparing a picture file to be kept as a trip photo, and thumbnails of stored photo files.
#include "ostrakel/trips/photo_import.hpp"

#include "ostrakel/photos/exif_gps.hpp"
#include "ostrakel/photos/heif_codec.hpp"
#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/site_photo_type.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::PhotoImport {

namespace {

/// The side of the small picture decoded to prove that a kept original can be shown.
constexpr std::int64_t shownCheckSide = 64;

// Turns the codecs' errors into the one type `prepare` promises. A failed JPEG encoding is
// reported as an unsupported type too. The return after the switch covers a value outside the
// listed kinds.
PhotoError photoError(const ImageError& error) {
    switch (error.kind()) {
    case ImageError::Kind::tooLarge:
        return PhotoError(PhotoError::Kind::tooLargeToOpen);
    case ImageError::Kind::notImage:
    case ImageError::Kind::malformed:
    case ImageError::Kind::encodeFailed:
        return PhotoError(PhotoError::Kind::unsupportedType);
    }
    return PhotoError(PhotoError::Kind::unsupportedType);
}

bool isHeif(std::string_view bytes) {
    return detectSitePhotoType(bytes) == SitePhotoType::heic;
}

/// The properties of JPEG, PNG or HEIF bytes. A HEIF file turns its pixels itself: its size is
/// already as shown and the copy of that turn in its Exif data must not be applied again.
Properties propertiesOf(std::string_view bytes) {
    if (!isHeif(bytes)) {
        return properties(ImageCodec::readHeader(bytes));
    }
    const auto heif = HeifCodec::readHeader(bytes);
    Properties out;
    out.pixelWidth = heif.width;
    out.pixelHeight = heif.height;
    if (!heif.exif.empty()) {
        out.exif = readExifFields(heif.exif);
    }
    // Without an orientation, `prepare` falls back to 1 and does not swap width and height a
    // second time. The reset must follow the Exif read, which would otherwise set the field again;
    // time and position stay.
    out.exif.orientation.reset();
    return out;
}

// Used by `prepare` so that a bad header surfaces as `PhotoError`. `render` does not go through it
// and lets `ImageError` out.
Properties checkedProperties(std::string_view bytes) {
    try {
        return propertiesOf(bytes);
    } catch (const ImageError& error) {
        throw photoError(error);
    }
}

} // namespace

Properties properties(const ImageCodec::Header& header) {
    Properties out;
    out.pixelWidth = header.width;
    out.pixelHeight = header.height;
    if (!header.exif.empty()) {
        out.exif = readExifFields(header.exif);
    }
    return out;
}

std::optional<std::int64_t> takenAt(const Properties& properties, std::string_view deviceZone) {
    if (!properties.exif.dateTimeOriginal) {
        return std::nullopt;
    }
    const std::string& text = *properties.exif.dateTimeOriginal;
    // Sixteen characters reach to the end of the minutes, "2024:05:01 09:30", which is as far as
    // the substrings below read.
    if (text.size() < 16) {
        return std::nullopt;
    }
    // The separators at 4, 7 and 10 are not looked at, so "YYYY-MM-DDTHH:MM:SS" reads too.
    const std::string local = text.substr(0, 4) + "-" + text.substr(5, 2) + "-" +
                              text.substr(8, 2) + "T" + text.substr(11, 5);
    const auto parsed = TripTime::parseLocal(local);
    if (!parsed) {
        return std::nullopt;
    }
    // The rebuilt local text ends at the minutes, so seconds are read separately and added to the
    // result. In "2024:05:01 09:30:15" characters 17 and 18 give 15; missing or unreadable seconds
    // count as 0.
    const std::int64_t seconds = text.size() >= 19 ? TripTime::digits(text, 17, 19).value_or(0) : 0;
    if (const auto& offset = properties.exif.offsetTimeOriginal; offset && offset->size() == 6) {
        const auto hours = TripTime::digits(*offset, 1, 3);
        const auto minutes = TripTime::digits(*offset, 4, 6);
        if (hours && minutes) {
            // The offset says how far local time is ahead of UTC, so it is subtracted: 12:00 at
            // "+02:00" is 10:00 UTC, and 12:00 at "-05:00" is 17:00 UTC.
            const std::int64_t sign = (*offset)[0] == '-' ? -1 : 1;
            return TripTime::epochSeconds(*parsed, TripTime::resolve("UTC", "UTC")) * 1000 -
                   sign * (*hours * 3600 + *minutes * 60) * 1000 + seconds * 1000;
        }
    }
    // Reached also when an offset is present but has the wrong length or unreadable digits, so a
    // damaged offset does not cost the photo its time.
    return TripTime::epochSeconds(*parsed, TripTime::resolve("", deviceZone)) * 1000 +
           seconds * 1000;
}

std::optional<std::pair<double, double>> location(const Properties& properties) {
    const ExifFields& exif = properties.exif;
    if (!exif.gpsLatitude || !exif.gpsLongitude) {
        return std::nullopt;
    }
    // Only ASCII letters are raised, independent of the locale. A missing reference becomes an
    // empty string, which leaves the value's sign as it is.
    const auto upper = [](const std::optional<std::string>& ref) {
        std::string out = ref.value_or(std::string());
        std::transform(out.begin(), out.end(), out.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        return out;
    };
    double latitude = *exif.gpsLatitude;
    double longitude = *exif.gpsLongitude;
    if (upper(exif.gpsLatitudeRef) == "S") {
        latitude = -latitude;
    }
    if (upper(exif.gpsLongitudeRef) == "W") {
        longitude = -longitude;
    }
    // The finite test is needed besides the ranges, because a NaN compares false with every bound
    // and would pass them. The check runs after the signs are applied.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180 || (latitude == 0 && longitude == 0)) {
        return std::nullopt;
    }
    return std::pair{latitude, longitude};
}

ImageCodec::Picture render(std::string_view bytes, std::int64_t maxPixel,
                           const CancellationToken& token) {
    // Returned without a turn, because the HEIF decoder has already applied it; a second one would
    // leave the picture lying on its side.
    if (isHeif(bytes)) {
        return HeifCodec::decode(bytes, maxPixel, token);
    }
    auto picture = ImageCodec::decode(bytes, maxPixel, token);
    const auto header = ImageCodec::readHeader(bytes);
    // The orientation comes from the header, read separately from the decoding. A picture that
    // states none counts as 1, which means already upright.
    const auto orientation = properties(header).exif.orientation.value_or(1);
    return ImageCodec::upright(std::move(picture), orientation);
}

Prepared prepare(std::string_view bytes, bool keepOriginal, bool keepLocation,
                 std::string_view deviceZone, const CancellationToken& token) {
    // Checked before any parsing, so an oversized input costs no header read or decoding.
    if (bytes.size() > static_cast<std::size_t>(PhotoPolicy::maxOpenBytes)) {
        throw PhotoError(PhotoError::Kind::tooLargeToOpen);
    }
    const Properties props = checkedProperties(bytes);
    const bool heif = isHeif(bytes);
    Prepared out;
    out.takenAt = takenAt(props, deviceZone);
    // The position is copied only with consent. Both coordinates are set together, so `Prepared`
    // never holds just one.
    if (keepLocation) {
        if (const auto place = location(props)) {
            out.latitude = place->first;
            out.longitude = place->second;
        }
    }
    const int orientation = props.exif.orientation.value_or(1);
    std::int64_t width = props.pixelWidth;
    std::int64_t height = props.pixelHeight;
    // Exif orientations 5 to 8 include a quarter turn, so the sides trade places: 4000 by 3000
    // stored with orientation 6 is shown as 3000 by 4000. HEIF always has 1 here.
    if (orientation >= 5) {
        std::swap(width, height);
    }
    if (keepOriginal && heif) {
        // A HEIF original is kept as a full-size JPEG, which every device of the diver shows and
        // which carries nothing but the pixels.
        ImageCodec::Picture picture;
        try {
            // The longer side as the limit asks for the full size. The 1 keeps the limit positive
            // when the header gives no usable size.
            picture = HeifCodec::decode(bytes, std::max<std::int64_t>({width, height, 1}), token);
            out.data = ImageCodec::encodeJpeg(picture, PhotoPolicy::originalJpegQuality);
        } catch (const ImageError& error) {
            throw photoError(error);
        }
        if (out.data.size() > static_cast<std::size_t>(PhotoPolicy::maxBytes)) {
            throw PhotoError(PhotoError::Kind::originalTooLarge);
        }
        out.width = picture.width;
        out.height = picture.height;
        // Marked as original although it was encoded again, because the flag stands for full size,
        // not for unchanged bytes.
        out.original = true;
        return out;
    }
    if (keepOriginal) {
        // Kept only what the gallery can show: the decoder's limits hold for originals too.
        try {
            (void)ImageCodec::decode(bytes, shownCheckSide, token);
        } catch (const ImageError& error) {
            throw photoError(error);
        }
        std::string data;
        // With `keepLocation` the bytes are copied unchanged, so all other metadata stays as well.
        // Otherwise a failed strip refuses the photo instead of storing it with its position.
        if (keepLocation) {
            data.assign(bytes);
        } else if (auto stripped = ExifGps::strip(bytes)) {
            data = std::move(*stripped);
        } else {
            throw PhotoError(PhotoError::Kind::metadataKept);
        }
        // Measured after stripping, since these are the bytes that will be stored: a file slightly
        // over the limit may fit once its metadata is gone.
        if (data.size() > static_cast<std::size_t>(PhotoPolicy::maxBytes)) {
            throw PhotoError(PhotoError::Kind::originalTooLarge);
        }
        out.data = std::move(data);
        // Taken from the header after the swap above, because the picture decoded for the check is
        // only a small one and has been discarded.
        out.width = width;
        out.height = height;
        out.original = true;
        return out;
    }
    std::int64_t side = PhotoPolicy::maxSide;
    // Scaling needs real sides; without them `side` stays at the maximum. A picture of 5120 by
    // 3840 reduces to 2560 by 1920, so `side` becomes 2560.
    if (width >= 1 && height >= 1) {
        const auto scaled = PhotoPolicy::scaledSize(width, height, PhotoPolicy::maxSide);
        side = std::max(scaled.width, scaled.height);
    }
    ImageCodec::Picture picture;
    try {
        // Only JPEG and PNG pass through `upright`. The new JPEG is made from the turned pixels,
        // so it needs no orientation of its own.
        picture = heif ? HeifCodec::decode(bytes, side, token)
                       : ImageCodec::upright(ImageCodec::decode(bytes, side, token), orientation);
        out.data = ImageCodec::encodeJpeg(picture, PhotoPolicy::jpegQuality);
    } catch (const ImageError& error) {
        throw photoError(error);
    }
    if (out.data.size() > static_cast<std::size_t>(PhotoPolicy::maxBytes)) {
        // A different kind from the one for originals, so the caller can tell whether the reduced
        // picture or a full-size one was over the limit.
        throw PhotoError(PhotoError::Kind::tooLarge);
    }
    out.width = picture.width;
    out.height = picture.height;
    out.original = false;
    return out;
}

std::optional<ImageCodec::Picture> thumbnail(const std::filesystem::path& file,
                                             std::int64_t maxPixel,
                                             const CancellationToken& token) {
    std::optional<std::string> bytes;
    try {
        // Stored files have their own read limit, separate from the one `prepare` applies to its
        // input.
        bytes = AtomicFile::read(file, static_cast<std::uintmax_t>(PhotoPolicy::maxLocalBytes));
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!bytes) {
        return std::nullopt;
    }
    try {
        // Only `ImageError` is caught here, so a cancelled token still reaches the caller as an
        // exception and is not mistaken for an unreadable picture.
        return render(*bytes, maxPixel, token);
    } catch (const ImageError&) {
        return std::nullopt;
    }
}

} // namespace ostrakel::PhotoImport
