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

/// The form byte of an object with a text "id", the id's length and the id.
void appendIdPrefix(std::string& out, std::string_view id, bool notFinite) {
    out += notFinite ? unwritableIdForm : idForm;
    for (std::size_t n = id.size();; n >>= 7) {
        const auto low = static_cast<unsigned char>(n & 0x7f);
        if (n < 0x80) {
            out += static_cast<char>(low);
            break;
        }
        out += static_cast<char>(low | 0x80);
    }
    out += id;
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
        appendIdPrefix(out, text, notFinite);
    } else {
        out += notFinite ? unwritableValueForm : valueForm;
    }
    nlohmann::json::to_msgpack(json, nlohmann::detail::output_adapter<char>(out));
    return std::string(out);
}

/// Writes a value read from a file as MessagePack, every number as `AnyJSON` holds it (as
/// `heldForm` of its `AnyJSON` would write it), straight from the parsed tree: a list of a
/// million records would otherwise build every tree twice. Numbers go through the library's own
/// writer, so they take its forms; headers take its shortest forms. Throws `DecodingError` for
/// what has no JSON form and for nesting deeper than `kMaxJsonNesting`.
class StoredPacker {
public:
    explicit StoredPacker(std::string& out)
        : out_(out), numbers_(nlohmann::detail::output_adapter<char>(out)) {}

    /// `value` at `depth`; `skipId` leaves out the text "id" member of an object.
    void pack(const nlohmann::json& value, std::size_t depth, bool skipId = false) {
        using Kind = nlohmann::json::value_t;
        switch (value.type()) {
        case Kind::null:
        case Kind::boolean:
            numbers_.write_msgpack(value);
            return;
        case Kind::number_integer:
            numbers_.write_msgpack(heldNumber(static_cast<double>(value.get<std::int64_t>())));
            return;
        case Kind::number_unsigned:
            numbers_.write_msgpack(heldNumber(static_cast<double>(value.get<std::uint64_t>())));
            return;
        case Kind::number_float: {
            const double x = value.get<double>();
            if (!std::isfinite(x)) {
                throw DecodingError("a number that is not finite has no JSON form");
            }
            numbers_.write_msgpack(heldNumber(x));
            return;
        }
        case Kind::string:
            text(value.get_ref<const std::string&>());
            return;
        case Kind::array: {
            if (depth >= kMaxJsonNesting) {
                throw DecodingError("JSON nesting is too deep");
            }
            header(value.size(), 0x90, 15, 0xDC, 0xDD);
            for (const auto& element : value) {
                pack(element, depth + 1);
            }
            return;
        }
        case Kind::object: {
            if (depth >= kMaxJsonNesting) {
                throw DecodingError("JSON nesting is too deep");
            }
            const auto& members = value.get_ref<const nlohmann::json::object_t&>();
            header(members.size() - (skipId ? 1 : 0), 0x80, 15, 0xDE, 0xDF);
            for (const auto& [key, member] : members) {
                if (skipId && key == "id") {
                    continue;
                }
                text(key);
                pack(member, depth + 1);
            }
            return;
        }
        case Kind::binary:
            throw DecodingError("binary values have no JSON form");
        case Kind::discarded:
            throw DecodingError("a discarded value has no JSON form");
        }
        throw DecodingError("unknown JSON value kind");
    }

private:
    /// A length in the shortest of a fixed form (its lead byte or'ed with it) and the 16- and
    /// 32-bit forms; nothing fits past those (a file is far smaller).
    void header(std::size_t n, unsigned fixed, std::size_t fixedMost, unsigned wide16,
                unsigned wide32) {
        if (n <= fixedMost) {
            out_ += static_cast<char>(fixed | n);
        } else if (n <= 0xFFFF) {
            out_ += static_cast<char>(wide16);
            bigEndian(n, 2);
        } else {
            out_ += static_cast<char>(wide32);
            bigEndian(n, 4);
        }
    }

    void text(const std::string& value) {
        const std::size_t n = value.size();
        if (n <= 31) {
            out_ += static_cast<char>(0xA0 | n);
        } else if (n <= 0xFF) {
            out_ += static_cast<char>(0xD9);
            bigEndian(n, 1);
        } else {
            header(n, 0, 0, 0xDA, 0xDB);
        }
        out_ += value;
    }

    void bigEndian(std::size_t n, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
            out_ += static_cast<char>((n >> shift) & 0xFF);
        }
    }

    std::string& out_;
    nlohmann::detail::binary_writer<nlohmann::json, char> numbers_;
};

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
    if (stored.is_null()) {
        return record;
    }
    std::string out;
    // Most records pack into this; a longer one grows once or twice.
    out.reserve(256);
    const auto id = stored.is_object() ? stored.find("id") : stored.end();
    const bool withId = id != stored.end() && id->is_string();
    if (withId) {
        appendIdPrefix(out, id->get_ref<const std::string&>(), false);
    } else {
        out += valueForm;
    }
    StoredPacker(out).pack(stored, 0, withId);
    record.packed_ = std::string(out); // allocated to its size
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
