// Keyed text tables: for each language, text key → text with numbered placeholders.
#include "ostrakel/text/vizu_atlas_text.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

/// The ending of a key's wording for the imperial system, as the help texts name it.
constexpr std::string_view imperialSuffix = ".imperial";

} // namespace

VizuAtlasText::VizuAtlasText() : table_(std::make_shared<const Table>()), language_("ru") {}

VizuAtlasText::VizuAtlasText(Table table, std::string language)
    : table_(std::make_shared<const Table>(std::move(table))), language_(std::move(language)) {}

VizuAtlasText VizuAtlasText::fromData(std::string_view data, std::string language) {
    Table table;
    nlohmann::json doc;
    try {
        doc = parseJson(data);
    } catch (const JsonReadError&) {
        return VizuAtlasText(std::move(table), std::move(language));
    }
    if (!doc.is_object()) {
        return VizuAtlasText(std::move(table), std::move(language));
    }
    for (const auto& [code, member] : doc.items()) {
        if (!member.is_object()) {
            continue;
        }
        LanguageTable texts;
        bool allTexts = true;
        for (const auto& [key, text] : member.items()) {
            if (!text.is_string()) {
                allTexts = false; // one odd value drops the whole language
                break;
            }
            texts.emplace(key, text.get<std::string>());
        }
        if (allTexts) {
            table.emplace(code, std::move(texts));
        }
    }
    return VizuAtlasText(std::move(table), std::move(language));
}

VizuAtlasText VizuAtlasText::load(std::string_view resourceName) {
    return load(ResourceBundle::shared(), resourceName);
}

VizuAtlasText VizuAtlasText::load(const ResourceBundle& bundle, std::string_view resourceName) {
    const auto bytes = bundle.readBytes(resourceName, "json");
    return fromData(bytes ? std::string_view(*bytes) : std::string_view(), "ru");
}

VizuAtlasText VizuAtlasText::with(std::string language) const {
    VizuAtlasText copy = *this;
    copy.language_ = std::move(language);
    return copy;
}

std::string_view VizuAtlasText::pickView(std::string_view language, std::string_view key) const {
    // Under imperial units a text whose figures are metric literals has its own wording beside
    // it, as the help texts do; a language's own wording comes before another's variant.
    std::string variant;
    if (Units::isImperial()) {
        variant.reserve(key.size() + imperialSuffix.size());
        variant.append(key).append(imperialSuffix);
    }
    for (const std::string_view code : {language, std::string_view("en"), std::string_view("ru")}) {
        const auto lang = table_->find(code);
        if (lang == table_->end()) {
            continue;
        }
        if (!variant.empty()) {
            if (const auto found = lang->second.find(variant); found != lang->second.end()) {
                return found->second;
            }
        }
        const auto entry = lang->second.find(key);
        if (entry != lang->second.end()) {
            return entry->second;
        }
    }
    return key;
}

std::string VizuAtlasText::pick(std::string_view key) const {
    return std::string(pickView(language_, key));
}

std::string VizuAtlasText::pickIn(std::string_view language, std::string_view key) const {
    return std::string(pickView(language, key));
}

std::string VizuAtlasText::render(std::string_view key, TextArgs args) const {
    return renderIn(language_, key, args);
}

std::string VizuAtlasText::renderIn(std::string_view language, std::string_view key,
                                    TextArgs args) const {
    // The placeholder rule of keyed tables is that of the numbered catalogue.
    return I18n::substitute(pickView(language, key), args);
}

} // namespace ostrakel
