// A country of the atlas named in the interface language.
#include "ostrakel/atlas/vizu_atlas_country.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_text_internal.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <string>

namespace ostrakel::VizuAtlas {

namespace {

// Translates country names by way of region codes. A table built once from ICU maps the names in
// the interface languages to codes; countryName looks a name up there and asks ICU for it in the
// wanted language, while sameCountry compares the codes of two names.
icu::Locale localeOf(std::string_view language) {
    return icu::Locale(language == "zh-Hant" ? "zh_Hant" : std::string(language).c_str());
}

std::string displayName(const char* region, const icu::Locale& in) {
    icu::UnicodeString name;
    icu::Locale("", region).getDisplayCountry(in, name);
    std::string out;
    name.toUTF8String(out);
    return out;
}

/// Region codes by every name of the six languages, and by older names data still carries.
const std::map<std::string, std::string, std::less<>>& regionsByName() {
    static const auto table = [] {
        // This older name is entered by hand. emplace never replaces an existing key, so the first
        // code stored for a name stays.
        std::map<std::string, std::string, std::less<>> out{{"Czech Republic", "CZ"}};
        for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) {
            for (const auto& language : I18n::languages) {
                out.emplace(displayName(*code, localeOf(language.code)), *code);
            }
        }
        return out;
    }();
    return table;
}

} // namespace

std::string countryName(std::string_view country, std::string_view language) {
    const auto found = regionsByName().find(country);
    if (found == regionsByName().end()) {
        return std::string(country);
    }
    const auto name = displayName(found->second.c_str(), localeOf(language));
    // ICU hands back the code itself when it has no name for a region; the original text reads
    // better than that.
    return name.empty() || name == found->second ? std::string(country) : name;
}

bool sameCountry(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // Composed and decomposed accents look alike but differ in bytes, so both names are normalised
    // before comparison and lookup.
    const std::string left = ostrakel::detail::nfcText(a);
    const std::string right = ostrakel::detail::nfcText(b);
    if (left == right) {
        return true;
    }
    const auto& regions = regionsByName();
    const auto first = regions.find(left);
    const auto second = regions.find(right);
    // Two unknown names must not count as equal merely because both lookups ended at the same
    // place.
    return first != regions.end() && second != regions.end() && first->second == second->second;
}

} // namespace ostrakel::VizuAtlas
