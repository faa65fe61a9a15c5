// The two refusals of a photo upload that the account server reports with status 413.
#include "ostrakel/sync/photo_upload_error.hpp"

#include "ostrakel/sync/server_photo.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace ostrakel {

namespace {

// Turns the body of a 413 reply into a typed error, and that error into text for the log and for
// the user. `from413` decodes the body and reads the two figures through `byteCount`, which brings
// a JSON number into the signed 64-bit range and gives 0 for anything else. The constructor hands
// a fixed English line to the `Error` base, while `errorDescription` builds the user's text only
// when it is called, from the stored kind and byte counts.
std::int64_t byteCount(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return 0;
    }
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    // Unsigned values are tested first because nlohmann counts them as integers too: in the branch
    // below, 9223372036854775808 would turn negative, while here it becomes the largest int64.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(hi) ? hi : static_cast<std::int64_t>(value);
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    return clampedInt64(it->get<double>(), lo, hi, 0);
}

std::int64_t wholeMiB(std::int64_t bytes) {
    // Half a MiB goes up: 1572864 bytes are 1.5 and show as 2, while 524287 bytes are just under
    // 0.5 and show as 0.
    return roundedInt64(static_cast<double>(bytes) / 1048576.0).value_or(0);
}

std::string logText(PhotoUploadError::Kind kind) {
    switch (kind) {
    case PhotoUploadError::Kind::quotaExceeded:
        return "photo upload: storage quota exceeded";
    case PhotoUploadError::Kind::tooLarge:
        return "photo upload: photo too large";
    }
    return "photo upload";
}

} // namespace

PhotoUploadError::PhotoUploadError(Kind kind, std::int64_t usedBytes, std::int64_t quotaBytes)
    : Error(logText(kind)), kind_(kind), usedBytes_(usedBytes), quotaBytes_(quotaBytes) {}

PhotoUploadError PhotoUploadError::quotaExceeded(std::int64_t usedBytes, std::int64_t quotaBytes) {
    return PhotoUploadError(Kind::quotaExceeded, usedBytes, quotaBytes);
}

PhotoUploadError PhotoUploadError::tooLarge() {
    return PhotoUploadError(Kind::tooLarge, 0, 0);
}

PhotoUploadError PhotoUploadError::from413(std::string_view body) {
    try {
        const nlohmann::json json = SyncCoding::decode(body);
        if (json.is_object()) {
            const auto detail = json.find("detail");
            // The type test has to come before `get_ref`, which throws for a value that is not a
            // string.
            if (detail != json.end() && detail->is_string() &&
                detail->get_ref<const std::string&>() == "photo_quota_exceeded") {
                return quotaExceeded(byteCount(json, "usedBytes"), byteCount(json, "quotaBytes"));
            }
        }
    } catch (const JsonReadError&) {
    }
    return tooLarge();
}

std::string PhotoUploadError::errorDescription() const {
    switch (kind_) {
    case Kind::quotaExceeded:
        return I18n::text(PhotoText::quotaExceeded, wholeMiB(usedBytes_), wholeMiB(quotaBytes_));
    case Kind::tooLarge:
        return I18n::text(PhotoText::tooLarge, photoMaxMB);
    }
    return {};
}

} // namespace ostrakel
