/*
 * Turns a text template and its arguments into a finished string in the requested language. The
 * English template, placeholders included, is the lookup key; the translation found for it is
 * filled with the same arguments, and a missing or empty one falls back to the English text. The
 * table is parsed from a bundled JSON resource on first use and then shared.
 */
#include "ostrakel/guided/prov_l10n.hpp"

#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // Resumes behind the inserted text, so a replacement containing the placeholder cannot loop
    // forever. The searched text must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Highest index first, so a placeholder inside an argument is filled by a lower one.
std::string fill(std::string text, const std::vector<std::string>& args) {
    // With "{0} of {1}" and the arguments "3" and "x{0}", the first pass gives "{0} of x{0}" and
    // the second "3 of x3".
    for (std::size_t i = args.size(); i-- > 0;) {
        std::string placeholder(1, '{');
        placeholder.append(std::to_string(i)).push_back('}');
        replaceAll(text, placeholder, args[i]);
    }
    return text;
}

} // namespace

std::string ProvTemplate::text() const {
    return fill(key, args);
}

namespace ProvL10n {

Table parse(std::string_view json) {
    // With exceptions off, broken JSON yields a discarded value, which is not an array.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_array()) {
        return {};
    }
    // Checking everything first means that the string reads below cannot throw.
    for (const auto& object : doc) {
        if (!object.is_object()) {
            return {};
        }
        for (const auto& member : object) {
            if (!member.is_string()) {
                return {};
            }
        }
    }
    Table table;
    for (const auto& object : doc) {
        const auto en = object.find("en");
        if (en == object.end()) {
            continue;
        }
        std::map<std::string, std::string, std::less<>> languages;
        for (const auto& [code, value] : object.items()) {
            languages.emplace(code, value.get<std::string>());
        }
        // For a repeated English text, the later object wins.
        table[en->get<std::string>()] = std::move(languages);
    }
    return table;
}

const Table& entries() {
    // A missing resource is remembered as an empty table too.
    static const Table table = [] {
        const auto bytes = ResourceBundle::shared().readBytes("duzedurid", "json");
        return bytes ? parse(*bytes) : Table{};
    }();
    return table;
}

std::string localized(const ProvTemplate& english, std::string_view language, const Table& table) {
    if (language == "en") {
        return english.text();
    }
    if (const auto entry = table.find(english.key); entry != table.end()) {
        const auto member = entry->second.find(language);
        if (member != entry->second.end() && !member->second.empty()) {
            return fill(member->second, english.args);
        }
    }
    return english.text();
}

std::string localized(const ProvTemplate& english, std::string_view language) {
    return localized(english, language, entries());
}

std::string s(const ProvTemplate& ru, const ProvTemplate& en, std::string_view language) {
    return language == "ru" ? ru.text() : localized(en, language);
}

} // namespace ProvL10n
} // namespace ostrakel
