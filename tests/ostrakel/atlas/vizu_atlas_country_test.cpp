// The atlas's countries in each interface language: every country of the bundled catalogue,
// an older name, a name written in Russian, and a text that names no country.
#include "ostrakel/atlas/vizu_atlas_country.hpp"

#include <gtest/gtest.h>

namespace ostrakel {
namespace {

TEST(VizuAtlasCountry, NamedInTheLanguageOfTheMoment) {
    struct Case {
        const char* country;
        const char* language;
        const char* shown;
    };
    const Case cases[] = {
        {"Mexico", "ru", "Мексика"},
        {"Mexico", "en", "Mexico"},
        {"Mexico", "de", "Mexiko"},
        {"Mexico", "es", "México"},
        {"Mexico", "zh", "墨西哥"},
        {"Mexico", "zh-Hant", "墨西哥"},
        {"United States", "ru", "Соединенные Штаты"},
        {"United States", "zh", "美国"},
        {"United States", "zh-Hant", "美國"},
        {"France", "de", "Frankreich"},
        {"Spain", "ru", "Испания"},
        {"Finland", "es", "Finlandia"},
        {"Hungary", "de", "Ungarn"},
        // Older English name: the country it names, in the diver's word.
        {"Czech Republic", "ru", "Чехия"},
        {"Czech Republic", "en", "Czechia"},
        {"Россия", "en", "Russia"},
        {"Россия", "ru", "Россия"},
        {"Россия", "zh-Hant", "俄羅斯"},
        {"Atlantis", "ru", "Atlantis"},
        {"", "ru", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuAtlas::countryName(c.country, c.language), c.shown)
            << c.country << " in " << c.language;
    }
}

} // namespace
} // namespace ostrakel
