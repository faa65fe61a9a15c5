// The system's preferred interface languages, read from the locale environment.
#include "ostrakel/text/system_languages.hpp"

#include <cstdlib>

namespace ostrakel::I18n {

std::vector<std::string> environmentLanguages(std::string_view language, std::string_view lcAll,
                                              std::string_view lcMessages, std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // The plain C locale (ASCII only) also switches off the LANGUAGE list. C.UTF-8 can show
    // every translation: there the list is kept, though the locale itself names no language.
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    std::vector<std::string> preferred;
    while (!language.empty()) {
        const std::size_t colon = language.find(':');
        const std::string_view entry = language.substr(0, colon);
        if (!entry.empty()) {
            preferred.emplace_back(entry);
        }
        language =
            colon == std::string_view::npos ? std::string_view() : language.substr(colon + 1);
    }
    preferred.emplace_back(locale);
    return preferred;
}

std::vector<std::string> environmentLanguages() {
    const auto value = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    return environmentLanguages(value("LANGUAGE"), value("LC_ALL"), value("LC_MESSAGES"),
                                value("LANG"));
}

} // namespace ostrakel::I18n
