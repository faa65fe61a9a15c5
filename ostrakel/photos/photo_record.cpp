// The record of one private photo: its owner, its file and where and when it was taken.
#include "ostrakel/photos/photo_record.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

/// UTF-16 code units of UTF-8 text (stored texts are valid UTF-8): a four-byte sequence takes
/// two, every other sequence one.
std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a character and are not counted. C3 A9 therefore
        // gives one unit, and F0 9F 98 80 gives two, a surrogate pair.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// Treats an explicit null like a missing key, so the readers below need only one test. The pointer
// refers into `object` and must not outlive it.
const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Checking the type first matters because `get` throws on a mismatch, and one bad member would
// then lose the whole record.
std::optional<std::string> textMember(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

/// An integer, or a number with a fraction truncated toward zero.
std::optional<std::int64_t> wholeMember(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        // The library keeps large positive integers as unsigned. 9223372036854775808 is one more
        // than the signed type holds and would come out negative, so it counts as missing.
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) {
            return std::nullopt;
        }
        return value->get<std::int64_t>();
    }
    // 12.9 becomes 12 and -12.9 becomes -12.
    return truncatedInt64(value->get<double>());
}

// Whole numbers are accepted too, so a latitude written as 52 reads as 52.0.
std::optional<double> numberMember(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

void putPosition(Json& out, const char* key, const std::optional<double>& value) {
    if (!value) {
        return;
    }
    // JSON has no infinity or NaN, and the library would write null for them. Reading that back
    // would silently lose the position, so encoding fails here and names the key.
    if (!std::isfinite(*value)) {
        throw EncodingError(std::string("PhotoRecord.") + key + ": not a finite number");
    }
    out[key] = *value;
}

} // namespace

std::int64_t currentMilliseconds() {
    // `floor` rounds down before 1970 as well, where a plain cast would round toward zero.
    const double ms = std::floor(Date::now().secondsSince1970() * 1000.0);
    return truncatedInt64(ms).value_or(0);
}

std::string PhotoRecord::freshId() {
    return Uuid::random().lowercaseText();
}

// Checks the record's own values only and never opens the file. Decoding does not call it, so a
// record read from JSON may still fail here.
bool PhotoRecord::isValid() const {
    const auto within = [](std::string_view text, std::size_t lo, std::size_t hi) {
        const std::size_t length = utf16Length(text);
        return length >= lo && length <= hi;
    };
    // The id must pass both the length check and the stricter `fileId` form, since it becomes a
    // file name; the owner id is only compared and needs just a length.
    if (!within(id, 1, 64) || !PhotoPolicy::fileId(id) || !within(ownerId, 1, 64)) {
        return false;
    }
    // A trip id may be absent or empty, unlike the owner id.
    if (tripId && !within(*tripId, 0, 64)) {
        return false;
    }
    if (!PhotoPolicy::isLocalType(fileType)) {
        return false;
    }
    if (bytes < 0 || bytes > PhotoPolicy::maxLocalBytes) {
        return false;
    }
    // Zero stands for an unknown size and is allowed.
    if (width < 0 || width > 20'000 || height < 0 || height > 20'000) {
        return false;
    }
    if (!within(caption, 0, 500) || !within(sha256, 0, 64)) {
        return false;
    }
    // A position is whole or absent: without a longitude the record is valid only if the latitude
    // is missing too.
    if (!longitude) {
        return !latitude;
    }
    // The bounds are inclusive, so a latitude of -90 and a longitude of 180 both pass.
    return latitude && std::isfinite(*latitude) && std::isfinite(*longitude) &&
           std::abs(*latitude) <= 90 && std::abs(*longitude) <= 180;
}

// Lower-cases the id as `PhotoPolicy::fileId` does but checks nothing, so `isValid` should hold
// before the name is used. The id "AB-1" with type "png" gives "ab-1.png".
std::string PhotoRecord::fileName() const {
    return lowerCased(id) + "." + fileType;
}

// Both the kind and the id must match, because owners of different kinds could share an id.
// Lower-casing both sides lets "A1" match "a1".
bool PhotoRecord::belongsTo(PhotoOwnerKind kind, std::string_view owner) const {
    return ownerKind == kind && lowerCased(ownerId) == lowerCased(owner);
}

nlohmann::json toJson(const PhotoRecord& record) {
    Json out = Json::object();
    out["id"] = record.id;
    // The kind is stored by its text, so reordering the enumerators does not change what saved
    // records mean.
    out["ownerKind"] = std::string(rawValue(record.ownerKind));
    out["ownerId"] = record.ownerId;
    // An absent optional leaves its key out altogether instead of writing null; the reader treats
    // the two alike.
    if (record.tripId) {
        out["tripId"] = *record.tripId;
    }
    out["fileType"] = record.fileType;
    out["bytes"] = record.bytes;
    out["width"] = record.width;
    out["height"] = record.height;
    out["addedAt"] = record.addedAt;
    if (record.takenAt) {
        out["takenAt"] = *record.takenAt;
    }
    out["caption"] = record.caption;
    out["original"] = record.original;
    putPosition(out, "latitude", record.latitude);
    putPosition(out, "longitude", record.longitude);
    out["sha256"] = record.sha256;
    return out;
}

PhotoRecord photoRecordFromJson(const nlohmann::json& json, std::int64_t nowMs) {
    if (!json.is_object()) {
        throw DecodingError("PhotoRecord: not an object");
    }
    // The record starts with its defaults, among them a fresh random id, and the members found
    // below replace them. Decoding the same object without an id twice therefore gives two
    // different ids.
    PhotoRecord record;
    if (auto id = textMember(json, "id")) {
        record.id = std::move(*id);
    }
    if (auto kind = textMember(json, "ownerKind")) {
        // A kind text that is not in the table falls back to `trip`, the same value a missing
        // member leaves.
        record.ownerKind = fromRawValue<PhotoOwnerKind>(*kind).value_or(PhotoOwnerKind::trip);
    }
    record.ownerId = textMember(json, "ownerId").value_or("");
    record.tripId = textMember(json, "tripId");
    record.fileType = textMember(json, "fileType").value_or("jpg");
    record.bytes = wholeMember(json, "bytes").value_or(0);
    record.width = wholeMember(json, "width").value_or(0);
    record.height = wholeMember(json, "height").value_or(0);
    // `nowMs` is a parameter so that a caller can give one fixed time to every record that lacks
    // the member.
    record.addedAt = wholeMember(json, "addedAt").value_or(nowMs);
    record.takenAt = wholeMember(json, "takenAt");
    record.caption = textMember(json, "caption").value_or("");
    // Only a real boolean counts; a number such as 1 leaves `original` false.
    if (const Json* original = present(json, "original"); original && original->is_boolean()) {
        record.original = original->get<bool>();
    }
    // The two halves are read independently, so a lone latitude survives decoding and is turned
    // down by `isValid`.
    record.latitude = numberMember(json, "latitude");
    record.longitude = numberMember(json, "longitude");
    record.sha256 = textMember(json, "sha256").value_or("");
    return record;
}

void RecordCoding<PhotoRecord>::encode(const PhotoRecord& record, nlohmann::json& out) {
    // The object is built completely before the assignment, so a position that cannot be encoded
    // throws and leaves `out` as it was.
    out = toJson(record);
}

} // namespace ostrakel

// Folds in each field that `operator==` compares, so that records differing in any one of them
// tend to get different hashes. Texts are hashed exactly as stored: two records whose ids differ
// only in letter case are unequal here, although `fileName` gives both the same id part. A field
// left out would still be correct but cause more collisions, while one that equality ignores must
// never be added, as equal records have to hash alike.
std::size_t
std::hash<ostrakel::PhotoRecord>::operator()(const ostrakel::PhotoRecord& record) const noexcept {
    using namespace ostrakel;
    std::size_t seed = 0;
    const std::hash<std::string> text;
    hashCombine(seed, text(record.id));
    hashCombine(seed, static_cast<std::size_t>(record.ownerKind));
    hashCombine(seed, text(record.ownerId));
    hashOptional(seed, record.tripId);
    hashCombine(seed, text(record.fileType));
    hashCombine(seed, std::hash<std::int64_t>{}(record.bytes));
    hashCombine(seed, std::hash<std::int64_t>{}(record.width));
    hashCombine(seed, std::hash<std::int64_t>{}(record.height));
    hashCombine(seed, std::hash<std::int64_t>{}(record.addedAt));
    hashOptional(seed, record.takenAt);
    hashCombine(seed, text(record.caption));
    hashCombine(seed, record.original ? 1u : 0u);
    hashOptionalDouble(seed, record.latitude);
    hashOptionalDouble(seed, record.longitude);
    hashCombine(seed, text(record.sha256));
    return seed;
}
