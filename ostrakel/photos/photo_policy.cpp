// The limits and types of private photos, their hash text and scaled size, and the errors of
// taking a photo in.
#include "ostrakel/photos/photo_policy.hpp"

#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/photos/site_photo_type.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace PhotoPolicy {

// Decides which photos may be kept or uploaded, how large a scaled photo becomes and which ids may
// name a file, and words the errors for photos that are turned away. The type lists differ on
// purpose: HEIC counts as a local type but not as a file type, so a record can be valid and still
// not be uploadable. The functions hold no state and report a refusal by an empty or false result,
// while `PhotoError` carries a kind that is turned into a log text once and into a screen text on
// request.
bool isFileType(std::string_view type) {
    return std::find(fileTypes.begin(), fileTypes.end(), type) != fileTypes.end();
}

bool isLocalType(std::string_view type) {
    return std::find(localTypes.begin(), localTypes.end(), type) != localTypes.end();
}

// Judges by what the record states, without looking at the file. A JPEG record of 20,000,000 bytes
// is within `maxLocalBytes` but fails here.
bool uploadable(const PhotoRecord& record) {
    return isFileType(record.fileType) && record.bytes >= 1 && record.bytes <= maxBytes;
}

std::optional<std::string> fileType(std::string_view bytes) {
    const auto type = detectSitePhotoType(bytes);
    if (!type) {
        return std::nullopt;
    }
    switch (*type) {
    case SitePhotoType::jpg:
        return "jpg";
    case SitePhotoType::png:
        return "png";
    // HEIC is recognised but answered like unknown bytes, so callers need no separate case for it.
    case SitePhotoType::heic:
        return std::nullopt;
    }
    return std::nullopt;
}

std::string sha256(std::string_view bytes) {
    return sha256Hex(bytes);
}

Size scaledSize(std::int64_t width, std::int64_t height, std::int64_t longestSide) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const std::int64_t longer = std::max(width, height);
    // Returning the stored size unchanged avoids both enlarging and any rounding.
    if (longestSide >= longer) {
        return {width, height};
    }
    // For 4000 by 3000 and a longest side of 2560 the factor is 0.64, and the result is 2560 by
    // 1920.
    const double factor = static_cast<double>(longestSide) / static_cast<double>(longer);
    // The shorter side scales to at most `longestSide`, so the rounded value always fits.
    const auto scaled = [&](std::int64_t side) {
        const double value = std::floor(factor * static_cast<double>(side) + 0.5);
        // A 10000 by 1 strip scaled to 2560 would round 0.256 down to 0, so the lower bound keeps
        // one pixel. The inner `max` keeps the upper bound from falling below the lower one.
        return clampedInt64(value, 1, std::max<std::int64_t>(1, longestSide), 1);
    };
    if (width < height) {
        return {scaled(width), longestSide};
    }
    return {longestSide, scaled(height)};
}

std::optional<std::string> fileId(std::string_view id) {
    // This first bound of 256 bytes only limits the work of lower-casing; the limit of 64 is
    // applied to the lower-cased form, because that is what names the file.
    if (id.empty() || id.size() > 4 * maxIdLength) {
        return std::nullopt;
    }
    std::string lower = lowerCased(id);
    if (lower.empty() || lower.size() > maxIdLength) {
        return std::nullopt;
    }
    // "Ab-1" passes as "ab-1", while "a.b" and "a/b" are refused. The bytes of a non-ASCII
    // character lie outside these ranges as well.
    const bool allowed = std::all_of(lower.begin(), lower.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!allowed) {
        return std::nullopt;
    }
    return lower;
}

} // namespace PhotoPolicy

namespace {

std::string_view kindName(PhotoError::Kind kind) {
    switch (kind) {
    case PhotoError::Kind::tooLarge:
        return "photo too large";
    case PhotoError::Kind::originalTooLarge:
        return "original photo too large";
    case PhotoError::Kind::unsupportedType:
        return "unsupported photo";
    case PhotoError::Kind::invalidId:
        return "photo id cannot name a file";
    case PhotoError::Kind::metadataKept:
        return "photo metadata could not be removed";
    case PhotoError::Kind::tooLargeToOpen:
        return "picture too large to open";
    }
    // Reached only by a value outside the named kinds, as each of them returns above.
    return "photo error";
}

} // namespace

PhotoError::PhotoError(Kind kind) : Error(std::string(kindName(kind))), kind_(kind) {}

// The limits are passed in as arguments, so changing a constant changes the message too;
// `tooLargeToOpen` receives 120 and 64.
std::string PhotoError::localizedDescription() const {
    switch (kind_) {
    case Kind::tooLarge:
        return I18n::text(PhotoText::tooLarge, PhotoPolicy::maxMB);
    case Kind::originalTooLarge:
        return I18n::text(PhotoText::originalTooLarge, PhotoPolicy::maxMB);
    case Kind::unsupportedType:
        return I18n::text(PhotoText::unsupportedType);
    case Kind::invalidId:
        return I18n::text(PhotoText::invalidId);
    case Kind::metadataKept:
        return I18n::text(PhotoText::metadataKept);
    case Kind::tooLargeToOpen:
        return I18n::text(PhotoText::tooLargeToOpen, PhotoPolicy::maxOpenMegapixels,
                          PhotoPolicy::maxOpenMB);
    }
    return {};
}

} // namespace ostrakel
