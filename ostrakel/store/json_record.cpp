// Stored records whose typed form is not built yet, carried as the JSON objects they are.
#include "ostrakel/store/json_record.hpp"

#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

std::string JsonRecord::id() const {
    const AnyJSON* id = value.find("id");
    const std::string* text = id ? id->asString() : nullptr;
    return text ? *text : std::string();
}

std::string JsonRecord::matchId() const {
    return lowerCased(id());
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
    return JsonRecord{AnyJSON::fromJson(value)};
}

void RecordCoding<JsonRecord>::encode(const JsonRecord& record, nlohmann::json& out) {
    out = toJson(record.value);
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
