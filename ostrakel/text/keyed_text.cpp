// A keyed text table: texts by language and key, with numbered placeholders.
#include "ostrakel/text/keyed_text.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

KeyedText KeyedText::fromJson(std::string_view json, std::string language) {
    nlohmann::json doc;
    try {
        doc = parseJson(json);
    } catch (const JsonReadError&) {
        return KeyedText({}, std::move(language));
    }
    Table table;
    if (doc.is_object()) {
        for (const auto& [code, texts] : doc.items()) {
            if (!texts.is_object()) {
                continue;
            }
            Texts& entry = table[code];
            for (const auto& [key, text] : texts.items()) {
                if (text.is_string()) {
                    entry.emplace(key, text.get<std::string>());
                }
            }
        }
    }
    return KeyedText(std::move(table), std::move(language));
}

const std::string* KeyedText::find(std::string_view language, std::string_view key) const {
    const auto texts = table_.find(language);
    if (texts == table_.end()) {
        return nullptr;
    }
    const auto text = texts->second.find(key);
    return text == texts->second.end() ? nullptr : &text->second;
}

bool KeyedText::has(std::string_view language, std::string_view key) const {
    return find(language, key) != nullptr;
}

std::string KeyedText::pickIn(std::string_view language, std::string_view key) const {
    for (const std::string_view code : {language, std::string_view("en"), std::string_view("ru")}) {
        if (const auto* text = find(code, key)) {
            return *text;
        }
    }
    return std::string(key);
}

std::string KeyedText::renderIn(std::string_view language, std::string_view key,
                                TextArgs args) const {
    return I18n::substitute(pickIn(language, key), args);
}

} // namespace ostrakel
