// The two refusals of a photo upload that the account server reports with status 413.
#pragma once

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrakel {

namespace PhotoText {
/// The account's photo storage is full; arguments: MiB in use, MiB allowed.
inline constexpr TextId quotaExceeded{2400};
} // namespace PhotoText

class PhotoUploadError : public Error {
public:
    enum class Kind { quotaExceeded, tooLarge };

    static PhotoUploadError quotaExceeded(std::int64_t usedBytes, std::int64_t quotaBytes);
    static PhotoUploadError tooLarge();

    /// The error of a reply with status 413: `quotaExceeded` when the body is a JSON object
    /// whose "detail" is "photo_quota_exceeded", with its "usedBytes" and "quotaBytes" (whole
    /// part of a number, clamped to the 64-bit range; 0 when missing or not a number), else
    /// `tooLarge`. Never throws but for lack of memory.
    static PhotoUploadError from413(std::string_view body);

    Kind kind() const noexcept { return kind_; }
    std::int64_t usedBytes() const noexcept { return usedBytes_; }
    std::int64_t quotaBytes() const noexcept { return quotaBytes_; }

    /// The text for the user in the current language: the figures in whole MiB, halves
    /// rounded away from zero.
    std::string errorDescription() const;

    friend bool operator==(const PhotoUploadError& a, const PhotoUploadError& b) {
        return a.kind_ == b.kind_ && a.usedBytes_ == b.usedBytes_ && a.quotaBytes_ == b.quotaBytes_;
    }

private:
    PhotoUploadError(Kind kind, std::int64_t usedBytes, std::int64_t quotaBytes);

    Kind kind_;
    std::int64_t usedBytes_ = 0;
    std::int64_t quotaBytes_ = 0;
};

} // namespace ostrakel
