// How the JSON file store turns each stored record type into JSON and back.
#pragma once

#include "ostrakel/store/record_text.hpp"

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <optional>

namespace ostrakel {

struct EquipmentKit;
struct PlanInput;
class JsonRecord;
struct TeamMember;
struct JsonObjectRecord;

/// Specialised per record type the store keeps. `decode` throws `DecodingError` when the JSON
/// is not such a record; `encode` writes the record's JSON form into `out` and throws
/// `EncodingError` when it cannot be written faithfully. Encoding takes an out-parameter so that
/// the store's templates never need the complete JSON type.
template <class Record> struct RecordCoding;

/// The plan record codec in the data folder's date form.
template <> struct RecordCoding<PlanInput> {
    static constexpr bool decodesAlike = true;
    static PlanInput decode(const nlohmann::json& json);
    static void encode(const PlanInput& plan, nlohmann::json& out);
    /// The canonical text of what `encode` writes, the cave plan's text kept in `parts`;
    /// nothing for a plan in the other record style. Throws as `encode` does.
    static std::optional<RecordText> text(const PlanInput& plan, PartTexts& parts);
};

template <> struct RecordCoding<EquipmentKit> {
    static EquipmentKit decode(const nlohmann::json& json);
    static void encode(const EquipmentKit& kit, nlohmann::json& out);
};

/// A diver of the cave team.
template <> struct RecordCoding<TeamMember> {
    static TeamMember decode(const nlohmann::json& json);
    static void encode(const TeamMember& member, nlohmann::json& out);
};

template <> struct RecordCoding<JsonRecord> {
    static constexpr bool decodesAlike = true;
    static JsonRecord decode(const nlohmann::json& json);
    static void encode(const JsonRecord& record, nlohmann::json& out);
};

template <> struct RecordCoding<JsonObjectRecord> {
    static JsonObjectRecord decode(const nlohmann::json& json);
    static void encode(const JsonObjectRecord& record, nlohmann::json& out);
};

/// A record type whose `decode` gives the same record every time it reads the same JSON, fresh
/// identifiers and clock reads aside (the store watches for those itself): declared by
/// `static constexpr bool decodesAlike = true` in its `RecordCoding`. The store then compares a
/// loaded record with its stored text only when a save needs it.
template <class Record>
concept DecodesAlike = RecordCoding<Record>::decodesAlike;

/// A record type that makes its list element's canonical text itself, byte for byte what its
/// `encode` gives, declared by a `text(record, parts)` in its `RecordCoding`: a save then skips
/// the tree of every record it can, and keeps the texts of shared parts between saves.
template <class Record>
concept WritesText = requires(const Record& record, PartTexts& parts) {
    { RecordCoding<Record>::text(record, parts) } -> std::same_as<std::optional<RecordText>>;
};

template <class Record>
concept StoredRecordType = requires(const Record& record, const nlohmann::json& json,
                                    nlohmann::json& out) {
    { RecordCoding<Record>::decode(json) } -> std::same_as<Record>;
    RecordCoding<Record>::encode(record, out);
};

} // namespace ostrakel
