// The record of one private photo: its owner, its file and where and when it was taken.
#pragma once

#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

enum class PhotoOwnerKind { trip, flight, transfer, stay, dive, site };

template <> struct RawEnum<PhotoOwnerKind> {
    static constexpr std::array<std::pair<PhotoOwnerKind, std::string_view>, 6> cases{{
        {PhotoOwnerKind::trip, "trip"},
        {PhotoOwnerKind::flight, "flight"},
        {PhotoOwnerKind::transfer, "transfer"},
        {PhotoOwnerKind::stay, "stay"},
        {PhotoOwnerKind::dive, "dive"},
        {PhotoOwnerKind::site, "site"},
    }};
    static constexpr bool enumerable = true;
};

/// Milliseconds since 1970-01-01 UTC of this moment, rounded down.
std::int64_t currentMilliseconds();

/// One private photo. Ids are matched on their lower-cased form; lengths count UTF-16 units.
struct PhotoRecord {
    std::string id = freshId();
    PhotoOwnerKind ownerKind = PhotoOwnerKind::trip;
    std::string ownerId{};
    std::optional<std::string> tripId{};
    std::string fileType = "jpg"; ///< also the suffix of the file name
    std::int64_t bytes = 0;
    std::int64_t width = 0;                       ///< pixels; 0 when unknown
    std::int64_t height = 0;                      ///< pixels; 0 when unknown
    std::int64_t addedAt = currentMilliseconds(); ///< milliseconds since 1970
    std::optional<std::int64_t> takenAt{};        ///< milliseconds since 1970
    std::string caption{};
    bool original = false;             ///< kept at full size rather than scaled down
    std::optional<double> latitude{};  ///< degrees
    std::optional<double> longitude{}; ///< degrees
    std::string sha256{};              ///< 64 lower-case hexadecimal digits of the file's bytes

    /// A new random UUID in lower-case text.
    static std::string freshId();

    /// Every limit holds, and the id has the form a photo file may be named by (see
    /// `PhotoPolicy::fileId`), so an invalid record never names a file.
    bool isValid() const;
    /// The lower-cased id, "." and `fileType`.
    std::string fileName() const;
    bool belongsTo(PhotoOwnerKind kind, std::string_view ownerId) const;

    friend bool operator==(const PhotoRecord&, const PhotoRecord&) = default;
};

/// The fifteen keys; `tripId`, `takenAt`, `latitude` and `longitude` only when present. Throws
/// `EncodingError` for a position that is not finite.
nlohmann::json toJson(const PhotoRecord& record);

/// Key by key, tolerantly: a missing, null or ill-typed member takes its default (a fresh id,
/// `nowMs` for `addedAt`); whole-number fields take a fraction truncated toward zero and count
/// a number beyond 64 bits as missing. Throws `DecodingError` only when `json` is not an object.
PhotoRecord photoRecordFromJson(const nlohmann::json& json,
                                std::int64_t nowMs = currentMilliseconds());

template <> struct RecordCoding<PhotoRecord> {
    static PhotoRecord decode(const nlohmann::json& json) { return photoRecordFromJson(json); }
    static void encode(const PhotoRecord& record, nlohmann::json& out);
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::PhotoRecord> {
    std::size_t operator()(const ostrakel::PhotoRecord& record) const noexcept;
};
