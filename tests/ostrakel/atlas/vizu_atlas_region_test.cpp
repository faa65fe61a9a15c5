// The atlas's regions in each interface language: a name held in Russian and English, one
// written only once, and the languages no region name is held in.
#include "ostrakel/atlas/vizu_atlas_region.hpp"

#include <gtest/gtest.h>

namespace ostrakel {
namespace {

TEST(VizuAtlasRegion, NamedInTheDiversLanguageOnlyWhereThatNameIsHeld) {
    struct Case {
        const char* region;
        const char* language;
        const char* shown;
        bool inLanguage;
    };
    const Case cases[] = {
        // Written in English, held in Russian too.
        {"Florida", "ru", "Флорида", true},
        {"Florida", "en", "Florida", true},
        {"Quintana Roo", "ru", "Кинтана-Роо", true},
        // Written in Russian, held in English too.
        {"Пермский край", "ru", "Пермский край", true},
        {"Пермский край", "en", "Perm Krai", true},
        // No other language holds a name: the region as written, not passed off as translated.
        {"Florida", "de", "Florida", false},
        {"Пермский край", "es", "Пермский край", false},
        {"Quintana Roo", "zh-Hant", "Quintana Roo", false},
        // Held once: as written in every language, said to be the source's.
        {"Olomouc Region", "ru", "Olomouc Region", false},
        {"Olomouc Region", "en", "Olomouc Region", false},
        {"Castile and León", "ru", "Castile and León", false},
        {"", "ru", "", false},
    };
    for (const auto& c : cases) {
        const auto name = VizuAtlas::regionName(c.region, c.language);
        EXPECT_EQ(name.text, c.shown) << c.region << " in " << c.language;
        EXPECT_EQ(name.inLanguage, c.inLanguage) << c.region << " in " << c.language;
    }
}

} // namespace
} // namespace ostrakel
