// A keyed text table together with the key list its resource declares.
#include "ostrakel/text/vizu_keyed_table.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

std::vector<std::string> declaredKeys(std::string_view data) {
    nlohmann::json doc;
    try {
        doc = parseJson(data);
    } catch (const JsonReadError&) {
        return {};
    }
    if (!doc.is_object()) {
        return {};
    }
    const auto it = doc.find("keys");
    if (it == doc.end() || !it->is_array()) {
        return {};
    }
    std::vector<std::string> keys;
    keys.reserve(it->size());
    for (const auto& key : *it) {
        if (!key.is_string()) {
            return {};
        }
        keys.push_back(key.get<std::string>());
    }
    return keys;
}

} // namespace

VizuKeyedTable VizuKeyedTable::fromData(std::string_view data) {
    return VizuKeyedTable{VizuAtlasText::fromData(data, "ru"), declaredKeys(data)};
}

VizuKeyedTable VizuKeyedTable::load(std::string_view resourceName) {
    return load(ResourceBundle::shared(), resourceName);
}

VizuKeyedTable VizuKeyedTable::load(const ResourceBundle& bundle, std::string_view resourceName) {
    const auto bytes = bundle.readBytes(resourceName, "json");
    return fromData(bytes ? std::string_view(*bytes) : std::string_view());
}

std::string VizuKeyedTable::render(std::string_view key, TextArgs args) const {
    return text.renderIn(I18n::language(), key, args);
}

} // namespace ostrakel
