// The numbered text catalogue, the interface language and localised numbers.
#pragma once

#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/util/error.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

enum class UnitSystem;
class Settings;

/// A catalogue is missing or malformed: the installation is broken.
class CatalogError : public Error {
public:
    using Error::Error;
};

/// A number of decimals; a distinct type so that `I18n::decimal(value, digits)` cannot be
/// called with its arguments swapped.
struct Digits {
    constexpr explicit Digits(int count) : value(count) {}
    int value;
};

namespace I18n {

struct LanguageInfo {
    std::string_view code;
    std::string_view name;
};

inline constexpr std::array<LanguageInfo, 6> languages = {{
    {"ru", "Русский"},
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"zh", "简体中文"},
    {"zh-Hant", "繁體中文"},
}};

inline constexpr std::array<std::string_view, 11> userDataFiles = {
    "plans.json",          "current.json",   "rec.json",         "divelog.json",
    "profile.json",        "divesites.json", "divecenters.json", "equipment.json",
    "certifications.json", "insurance.json", "plandefaults.json"};

bool isLanguage(std::string_view code);

/// The current interface language code, "ru" at start.
std::string language();
/// A code that is not one of the six makes "ru" current.
void setLanguage(std::string_view code);

/// The text of `id` in the current language with its placeholders filled (rewritten for
/// imperial units when that system is current). Throws `CatalogError` when the catalogues
/// cannot be loaded.
std::string textArgs(int id, TextArgs args);
template <class... A> std::string text(int id, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return textArgs(id, {});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return textArgs(id, list);
    }
}

/// `text` in the given language and, when given, the given unit system. A code that is not
/// one of the six takes English texts.
std::string render(std::string_view language, int id, TextArgs args,
                   std::optional<UnitSystem> units = {});

/// The raw text of `id` from `list`, else English, else Russian, else empty. Only a missing
/// position falls back; an empty entry is returned as it is.
std::string templateText(const std::vector<std::string>* list, int id);
/// The list of one of the six languages; an unknown code gives the Russian list.
const std::vector<std::string>& catalog(std::string_view code);
/// Plain substitution; placeholders without an argument are left out.
std::string substitute(std::string_view templ, TextArgs args);
/// The current-language text of a Russian source text, or the text unchanged. Throws
/// `CatalogError` when the source map cannot be loaded.
std::string source(std::string_view sourceText);

/// The interface language of a locale or preferred-language identifier ("de-AT", "zh_Hant_TW").
std::optional<std::string> appLanguage(std::string_view locale);
/// The saved code when it is one of the six, else `existingInstall`, else the first preferred
/// language that maps to one of the six, else "en".
std::string startLanguage(const std::optional<std::string>& saved,
                          std::span<const std::string> preferred,
                          const std::optional<std::string>& existingInstall);
/// True when any of `userDataFiles` exists in `folder`.
bool hasUserData(const std::filesystem::path& folder);
/// "ru", "en", "de" or "es" when the first preferred language begins with it, else "en".
std::string legacyPhoneLanguage(std::span<const std::string> preferred);
/// "简", "繁", or the code in capitals.
std::string badge(std::string_view code);
/// Writes the current code as a one-element list under "AppleLanguages".
void applyToSystemLanguages(Settings& settings);

/// Replaces every "." by "," when the interface language is "ru", "de" or "es".
std::string localizeDecimal(std::string_view text);
/// The same for a text written in `language` rather than the interface language.
std::string localizeDecimalIn(std::string_view language, std::string_view text);
/// Whole numbers below 1e15 without decimals (−0 is "0"), else the shortest round-trip text
/// ("nan", "inf" for values that are not finite); localised.
std::string number(double value);
/// Exactly `digits` decimals (0 to 17; others are clamped), rounded as `writtenFixedText`
/// rounds; localised.
std::string decimal(double value, Digits digits);

} // namespace I18n

} // namespace ostrakel
