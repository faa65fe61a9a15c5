// Equipment configuration raw texts, labels and the fixed notes of the equipment screens.
#include "ostrakel/model/equipment_text.hpp"

#include "ostrakel/text/vizu_atlas_text.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::equipment_text_test_cpp {

using namespace ostrakel;

TEST(EquipmentConfiguration, RawTexts) {
    for (auto configuration : allCases<EquipmentConfiguration>()) {
        // The round trip runs over all enumerators, so one that is written but not read back fails
        // here.
        EXPECT_EQ(equipmentConfigurationFromString(toString(configuration)), configuration);
    }
    EXPECT_EQ(toString(EquipmentConfiguration::sidemount), "sidemount");
    // Reading is exact: other capitals, an inner blank or an empty text give no value and not a
    // default.
    for (const char* text : {"CCR", "Backmount", "side mount", ""}) {
        EXPECT_FALSE(equipmentConfigurationFromString(text)) << text;
    }
}

// The label follows the current language, which each row sets for the length of one loop pass.
TEST(EquipmentConfiguration, LabelsByLanguage) {
    struct Case {
        const char* language;
        const char* back;
        const char* side;
    };
    // German and Spanish share the English wording, while simplified and traditional Chinese each
    // have their own.
    const Case cases[] = {
        {"ru", "OC бэкмаунт", "OC сайдмаунт"},  {"en", "OC backmount", "OC sidemount"},
        {"de", "OC backmount", "OC sidemount"}, {"es", "OC backmount", "OC sidemount"},
        {"zh", "OC 背挂", "OC 侧挂"},           {"zh-Hant", "OC 背掛", "OC 側掛"},
    };
    for (const auto& c : cases) {
        tests::ScopedLanguage language(c.language);
        EXPECT_EQ(label(EquipmentConfiguration::backmount), c.back) << c.language;
        EXPECT_EQ(label(EquipmentConfiguration::sidemount), c.side) << c.language;
        // The rebreather label is the same in all the languages listed.
        EXPECT_EQ(label(EquipmentConfiguration::ccr), "CCR") << c.language;
    }
}

// The second argument chooses the wording taken from the table, the third supplies the table, here
// a small one built for the test.
TEST(EquipmentConfiguration, OpenWaterLabelsComeFromTheKeyedTable) {
    tests::ScopedLanguage language("de");
    // German lacks eqOcSide on purpose. With German selected, the backmount label is found
    // directly and the sidemount label must fall back to the English entry.
    const VizuAtlasText table({{"en", {{"eqOcBack", "Back-mounted"}, {"eqOcSide", "Side-mounted"}}},
                               {"de", {{"eqOcBack", "Rückenmontiert"}}}},
                              "ru");
    EXPECT_EQ(label(EquipmentConfiguration::backmount, true, table), "Rückenmontiert");
    EXPECT_EQ(label(EquipmentConfiguration::sidemount, true, table), "Side-mounted");
    // The table has no entry for the rebreather, and the label stays the fixed one.
    EXPECT_EQ(label(EquipmentConfiguration::ccr, true, table), "CCR");
    // With the flag off the table is ignored, although it holds a German text, and the ordinary
    // label is returned.
    EXPECT_EQ(label(EquipmentConfiguration::backmount, false, table), "OC backmount");
}

// Each block holds its own scoped language, so that no two of them are active at once.
TEST(EquipmentText, NotesByLanguageWithEnglishForOthers) {
    {
        tests::ScopedLanguage language("ru");
        EXPECT_EQ(EquipmentText::computer(), "Переключить газ на дайв-компьютере");
        // rfind limited to position 0 can only match at the start, so a result of 0 means the note
        // begins with these words; the rest is left unchecked.
        EXPECT_EQ(EquipmentText::example().rfind("При первом выборе", 0), 0u);
    }
    {
        tests::ScopedLanguage language("zh-Hant");
        EXPECT_EQ(EquipmentText::computer(), "在潛水電腦上切換氣體");
    }
    {
        tests::ScopedLanguage language("en");
        EXPECT_EQ(EquipmentText::computer(), "Switch gas on the dive computer");
        EXPECT_EQ(EquipmentText::example(),
                  "A new configuration starts with example data. Check cylinders, gases, volumes "
                  "and pressures before calculating.");
    }
}

} // namespace ostrakel_tests::equipment_text_test_cpp
