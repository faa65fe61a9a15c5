// The atlas's regions in each interface language: a name held in Russian and English, one
// written only once, and the languages no region name is held in.
#include "ostrakel/atlas/vizu_atlas_region.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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
        {"Olomouc Region", "ru", "Оломоуцкий край", true},
        {"Castile and León", "ru", "Кастилия и Леон", true},
        {"Provence-Alpes-Côte d'Azur", "ru", "Прованс — Альпы — Лазурный Берег", true},
        // Held once: as written in every language, said to be the source's.
        {"Moravian Karst", "ru", "Moravian Karst", false},
        {"Moravian Karst", "en", "Moravian Karst", false},
        {"", "ru", "", false},
    };
    for (const auto& c : cases) {
        const auto name = VizuAtlas::regionName(c.region, c.language);
        EXPECT_EQ(name.text, c.shown) << c.region << " in " << c.language;
        EXPECT_EQ(name.inLanguage, c.inLanguage) << c.region << " in " << c.language;
    }
}

TEST(VizuAtlasRegion, EveryShippedRegionHasItsRussianName) {
    // A Russian screen listed two shipped regions in English beside translated ones.
    const auto& bundle = VizuAtlas::bundled();
    ASSERT_TRUE(bundle.catalog);
    for (const auto& record : bundle.catalog->records()) {
        if (record.region.empty()) {
            continue;
        }
        const auto name = VizuAtlas::regionName(record.region, "ru");
        EXPECT_TRUE(name.inLanguage) << record.id << ": " << record.region;
        const bool latin = std::any_of(name.text.begin(), name.text.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        EXPECT_FALSE(latin) << record.id << ": " << name.text;
        // The table holds both names: an English screen names the region in English too.
        EXPECT_TRUE(VizuAtlas::regionName(record.region, "en").inLanguage) << record.id;
    }
}

} // namespace
} // namespace ostrakel
