// The limits and types of private photos, their hash text and scaled size, and the errors of
// taking a photo in.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/error.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct PhotoRecord;

namespace PhotoPolicy {

inline constexpr std::int64_t maxSide = 2560;             ///< longest side of a scaled photo
inline constexpr int jpegQuality = 80;                    ///< percent, scaled photos
inline constexpr int originalJpegQuality = 92;            ///< percent, re-encoded full-size photos
inline constexpr std::int64_t maxBytes = 10'485'760;      ///< taken in, and uploaded
inline constexpr std::int64_t maxMB = 10;                 ///< `maxBytes` as shown to the user
inline constexpr std::int64_t maxLocalBytes = 26'214'400; ///< largest file a record may describe
inline constexpr std::size_t maxIdLength = 64;
/// The largest picture file that is opened to be taken in, and its size as shown.
inline constexpr std::int64_t maxOpenBytes = 64 * 1'048'576;
inline constexpr std::int64_t maxOpenMB = 64;
/// The most pixels of a picture that is decoded, in millions.
inline constexpr std::int64_t maxOpenMegapixels = 120;
inline constexpr std::array<std::string_view, 2> fileTypes{"jpg", "png"};
inline constexpr std::array<std::string_view, 3> localTypes{"jpg", "png", "heic"};

bool isFileType(std::string_view type);
bool isLocalType(std::string_view type);

/// A "jpg" or "png" record of 1 to `maxBytes` bytes.
bool uploadable(const PhotoRecord& record);

/// "jpg" or "png" by the leading bytes; nothing for HEIC and anything else.
std::optional<std::string> fileType(std::string_view bytes);

/// 64 lower-case hexadecimal digits.
std::string sha256(std::string_view bytes);

struct Size {
    std::int64_t width = 0;
    std::int64_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

/// The size of the image scaled so that its longer side is at most `longestSide`, the shorter side
/// rounded half up and at least 1; (0, 0) when a side is not positive.
Size scaledSize(std::int64_t width, std::int64_t height, std::int64_t longestSide);

/// The form of a photo id that may name a file: the lower-cased id when it is 1 to 64 of the
/// letters a to z, the digits and "-"; nothing for any other id, so that no id can reach
/// outside the photo folder or name a hidden or special file.
std::optional<std::string> fileId(std::string_view id);

} // namespace PhotoPolicy

namespace PhotoText {
inline constexpr TextId tooLarge{2397};         ///< {0}: `maxMB`
inline constexpr TextId originalTooLarge{2398}; ///< {0}: `maxMB`
inline constexpr TextId unsupportedType{2399};
inline constexpr TextId invalidId{7300};
inline constexpr TextId metadataKept{7301};
inline constexpr TextId tooLargeToOpen{7302}; ///< {0}: megapixels, {1}: megabytes
} // namespace PhotoText

/// A photo that cannot be taken in. `what()` is for the log; screens show
/// `localizedDescription()`.
class PhotoError : public Error {
public:
    enum class Kind {
        tooLarge,         ///< a scaled photo over `maxBytes`
        originalTooLarge, ///< a full-size photo over `maxBytes`
        unsupportedType,  ///< neither JPEG nor PNG, or the record would not be valid
        invalidId,        ///< the id cannot name a file
        metadataKept,     ///< the photo's metadata could not be removed for certain
        tooLargeToOpen,   ///< more pixels or bytes than a picture may have to be opened
    };

    explicit PhotoError(Kind kind);

    Kind kind() const noexcept { return kind_; }
    std::string localizedDescription() const;

private:
    Kind kind_;
};

} // namespace ostrakel
