// Stored records whose typed form is not built yet, carried as the JSON objects they are.
#include "ostrakel/store/json_record.hpp"

#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_text_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace ostrakel {

namespace {

constexpr char idForm = 'i';
constexpr char valueForm = 'v';
// The same forms of a value holding a number that is not finite, which has no JSON form.
constexpr char unwritableIdForm = 'I';
constexpr char unwritableValueForm = 'V';

bool hasId(char form) {
    return form == idForm || form == unwritableIdForm;
}

/// A number as `AnyJSON` holds it (a double) in the form its writer gives it back.
nlohmann::json heldNumber(double x) {
    if (const auto whole = detail::smallWholeNumber(x)) {
        return *whole;
    }
    return x;
}

/// `toJson(AnyJSON::fromJson(json))` without building the `AnyJSON` tree between: what a record
/// read from a file is written back as.
nlohmann::json asRead(const nlohmann::json& json, std::size_t depth) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return nullptr;
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return heldNumber(static_cast<double>(json.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return heldNumber(static_cast<double>(json.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: {
        const double x = json.get<double>();
        if (!std::isfinite(x)) {
            throw DecodingError("a number that is not finite has no JSON form");
        }
        return heldNumber(x);
    }
    case nlohmann::json::value_t::string:
        return json.get_ref<const std::string&>();
    case nlohmann::json::value_t::array: {
        if (depth >= kMaxJsonNesting) {
            throw DecodingError("JSON nesting is too deep");
        }
        auto out = nlohmann::json::array();
        auto& elements = out.get_ref<nlohmann::json::array_t&>();
        elements.reserve(json.size());
        for (const auto& element : json) {
            elements.push_back(asRead(element, depth + 1));
        }
        return out;
    }
    case nlohmann::json::value_t::object: {
        if (depth >= kMaxJsonNesting) {
            throw DecodingError("JSON nesting is too deep");
        }
        auto out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        for (const auto& [key, member] : json.get_ref<const nlohmann::json::object_t&>()) {
            members.emplace_hint(members.end(), key, asRead(member, depth + 1));
        }
        return out;
    }
    case nlohmann::json::value_t::binary:
        throw DecodingError("binary values have no JSON form");
    case nlohmann::json::value_t::discarded:
        throw DecodingError("a discarded value has no JSON form");
    }
    throw DecodingError("unknown JSON value kind");
}

/// `toJson(value)`, except that a number that is not finite stays one and sets `notFinite`: a
/// record may hold one until it is written, as a tree could. Throws `EncodingError` for nesting
/// deeper than `kMaxJsonNesting`.
nlohmann::json heldForm(const AnyJSON& value, std::size_t depth, bool& notFinite) {
    switch (value.kind()) {
    case AnyJSON::Kind::null:
        return nullptr;
    case AnyJSON::Kind::boolean:
        return *value.asBool();
    case AnyJSON::Kind::number: {
        const double x = *value.asNumber();
        if (!std::isfinite(x)) {
            notFinite = true;
            return x;
        }
        return heldNumber(x);
    }
    case AnyJSON::Kind::string:
        return *value.asString();
    case AnyJSON::Kind::array: {
        if (depth >= kMaxJsonNesting) {
            throw EncodingError("JSON nesting is too deep");
        }
        auto out = nlohmann::json::array();
        auto& elements = out.get_ref<nlohmann::json::array_t&>();
        elements.reserve(value.asArray()->size());
        for (const auto& element : *value.asArray()) {
            elements.push_back(heldForm(element, depth + 1, notFinite));
        }
        return out;
    }
    case AnyJSON::Kind::object: {
        if (depth >= kMaxJsonNesting) {
            throw EncodingError("JSON nesting is too deep");
        }
        auto out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        for (const auto& [key, member] : *value.asObject()) {
            members.emplace(key, heldForm(member, depth + 1, notFinite));
        }
        return out;
    }
    }
    return nullptr;
}

/// The value of a held form; every number a double, as `AnyJSON` holds it.
AnyJSON valueOf(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return AnyJSON(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return AnyJSON(static_cast<double>(json.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return AnyJSON(static_cast<double>(json.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
        return AnyJSON(json.get<double>());
    case nlohmann::json::value_t::string:
        return AnyJSON(json.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
        AnyJSON::Array array;
        array.reserve(json.size());
        for (const auto& element : json) {
            array.push_back(valueOf(element));
        }
        return AnyJSON(std::move(array));
    }
    case nlohmann::json::value_t::object: {
        AnyJSON::Object object;
        for (const auto& [key, member] : json.get_ref<const nlohmann::json::object_t&>()) {
            object.emplace(key, valueOf(member));
        }
        return AnyJSON(std::move(object));
    }
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
        return AnyJSON();
    }
    return AnyJSON();
}

/// The packed form of `json` (see `JsonRecord::packed_`), allocated to its size.
std::string packed(nlohmann::json json, bool notFinite) {
    if (json.is_null()) {
        return {};
    }
    std::string out;
    const auto id = json.is_object() ? json.find("id") : json.end();
    if (id != json.end() && id->is_string()) {
        const std::string text = id->get<std::string>();
        json.erase(id);
        out += notFinite ? unwritableIdForm : idForm;
        for (std::size_t n = text.size();; n >>= 7) {
            const auto low = static_cast<unsigned char>(n & 0x7f);
            if (n < 0x80) {
                out += static_cast<char>(low);
                break;
            }
            out += static_cast<char>(low | 0x80);
        }
        out += text;
    } else {
        out += notFinite ? unwritableValueForm : valueForm;
    }
    nlohmann::json::to_msgpack(json, nlohmann::detail::output_adapter<char>(out));
    return std::string(out);
}

std::string packedValue(const AnyJSON& value) {
    bool notFinite = false;
    nlohmann::json held = heldForm(value, 0, notFinite);
    return packed(std::move(held), notFinite);
}

struct Unpacked {
    std::string_view id;
    std::string_view body; // MessagePack
    bool hasId = false;
};

/// The parts of a non-empty packed form, which only `packed` makes.
Unpacked unpacked(std::string_view bytes) {
    Unpacked parts;
    if (!hasId(bytes.front())) {
        parts.body = bytes.substr(1);
        return parts;
    }
    std::size_t length = 0;
    std::size_t at = 1;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        length |= std::size_t(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    parts.hasId = true;
    parts.id = bytes.substr(at, length);
    parts.body = bytes.substr(at + length);
    return parts;
}

} // namespace

JsonRecord::JsonRecord(const AnyJSON& value) : packed_(packedValue(value)) {}

AnyJSON JsonRecord::value() const {
    if (packed_.empty()) {
        return AnyJSON();
    }
    AnyJSON out = valueOf(held());
    if (const Unpacked parts = unpacked(packed_); parts.hasId) {
        (*out.asObject())["id"] = AnyJSON(std::string(parts.id));
    }
    return out;
}

void JsonRecord::setValue(const AnyJSON& value) {
    packed_ = packedValue(value);
}

nlohmann::json JsonRecord::held() const {
    const Unpacked parts = unpacked(packed_);
    return nlohmann::json::from_msgpack(parts.body.data(), parts.body.data() + parts.body.size());
}

nlohmann::json JsonRecord::json() const {
    if (packed_.empty()) {
        return nullptr;
    }
    if (packed_.front() == unwritableIdForm || packed_.front() == unwritableValueForm) {
        throw EncodingError("a number that is not finite has no JSON form");
    }
    nlohmann::json out = held();
    if (const Unpacked parts = unpacked(packed_); parts.hasId) {
        out["id"] = std::string(parts.id);
    }
    return out;
}

JsonRecord JsonRecord::fromJson(const nlohmann::json& stored) {
    JsonRecord record;
    record.packed_ = packed(asRead(stored, 0), false);
    return record;
}

std::string_view JsonRecord::idText() const {
    if (packed_.empty() || !hasId(packed_.front())) {
        return {};
    }
    return unpacked(packed_).id;
}

std::string JsonRecord::matchId() const {
    return lowerCased(idText());
}

bool operator==(const JsonRecord& a, const JsonRecord& b) {
    // Equal bytes are equal values; unequal bytes may still hold texts that are canonically
    // equivalent.
    return a.packed_ == b.packed_ || a.value() == b.value();
}

std::string syncKey(std::string_view collection, std::string_view id) {
    std::string key(collection);
    key += '/';
    key += lowerCased(id);
    return key;
}

JsonRecord RecordCoding<JsonRecord>::decode(const nlohmann::json& value) {
    if (!value.is_object()) {
        throw DecodingError("record: not an object");
    }
    const auto id = value.find("id");
    if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        throw DecodingError("record.id: missing or not a text");
    }
    return JsonRecord::fromJson(value);
}

void RecordCoding<JsonRecord>::encode(const JsonRecord& record, nlohmann::json& out) {
    out = record.json();
}

JsonObjectRecord RecordCoding<JsonObjectRecord>::decode(const nlohmann::json& value) {
    if (!value.is_object()) {
        throw DecodingError("record: not an object");
    }
    return JsonObjectRecord{AnyJSON::fromJson(value)};
}

void RecordCoding<JsonObjectRecord>::encode(const JsonObjectRecord& record, nlohmann::json& out) {
    out = toJson(record.value);
}

} // namespace ostrakel
