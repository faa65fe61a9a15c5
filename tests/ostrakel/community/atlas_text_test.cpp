// The built-in community atlas texts: language choice, fallbacks, placeholders and field labels.
#include "ostrakel/community/atlas_text.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ostrakel_tests::atlas_text_test_cpp {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

// Checks the built-in atlas texts: that the Russian and English tables hold the same keys, and
// that lookups pick the right language, fill placeholders and name fields. The lookups take
// neither language nor units as arguments, so the tests set both through scoped objects that must
// stay alive while a text is fetched. Expected texts are written out in full, so a change of
// wording in the tables has to be repeated here.
TEST(AtlasText, TablesMatch) {
    ASSERT_EQ(AtlasText::ru().size(), 196u);
    ASSERT_EQ(AtlasText::en().size(), 196u);
    // With equal sizes, finding each Russian key in the English table proves that the key sets are
    // the same. The check is an ASSERT because at() throws for a key that is missing.
    for (const auto& [key, text] : AtlasText::ru()) {
        ASSERT_TRUE(AtlasText::en().contains(key)) << key;
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_FALSE(AtlasText::en().at(key).empty()) << key;
    }
}

TEST(AtlasText, LanguagesAndPlaceholders) {
    {
        // German has no table of its own here, so the English texts are expected. The inner block
        // ends this language before Russian is set below.
        const ScopedLanguage de("de");
        EXPECT_EQ(AtlasText::check("content_empty"), "No text, files or numbers");
        EXPECT_EQ(AtlasText::t("ATLAS_SEQ", 42), "atlas revision 42");
        EXPECT_EQ(AtlasText::t("PIN_CHANGED", 7, 9), "Atlas data changed (revision 7 → 9)");
        EXPECT_EQ(AtlasText::t("NO_SUCH_KEY"), "NO_SUCH_KEY");
        // A placeholder brought in by an earlier argument is filled by the later one.
        EXPECT_EQ(AtlasText::t("SECTION", "{1}", "B"), "Section B");
        // With no argument for {1}, the placeholder stays in the text instead of being blanked.
        EXPECT_EQ(AtlasText::t("PIN_CHANGED", 7), "Atlas data changed (revision 7 → {1})");
        EXPECT_EQ(AtlasText::severity("hold"), AtlasText::t("SEV_HOLD"));
        // An upper-case code must also give the readable text, not come back as a bare key.
        EXPECT_EQ(AtlasText::severity("HOLD"), "Can be sent, will not be published");
    }
    const ScopedLanguage ru("ru");
    EXPECT_EQ(AtlasText::t("ATLAS_SEQ", 42), "ревизия атласа 42");
    EXPECT_EQ(AtlasText::t("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(AtlasText::t("SYNC_ERROR", "gap"), "Не удалось обновить данные атласа: gap");
}

TEST(AtlasText, CheckBoundsFollowTheDiversUnits) {
    const struct {
        UnitSystem units;
        const char* language;
        const char* text;
    } cases[] = {
        {UnitSystem::metric, "en", "Out of range (depth 0–400 m, length 0–50,000 m)"},
        {UnitSystem::imperial, "en",
         "Out of range (depth 0–1\u202F310 ft, length 0–164\u202F040 ft)"},
        {UnitSystem::imperial, "ru",
         "Значение вне пределов (глубина 0–1\u202F310 фт, длина 0–164\u202F040 фт)"},
    };
    for (const auto& c : cases) {
        const ostrakel::tests::ScopedUnits units(c.units);
        const ScopedLanguage language(c.language);
        EXPECT_EQ(AtlasText::check("value_out_of_range"), c.text) << c.language;
    }
}

TEST(AtlasText, FieldNames) {
    const ScopedLanguage en("en");
    struct Case {
        const char* field;
        const char* label;
    };
    // A field is labelled by its last part, as in section.lengthM, or by its group, as in
    // media.p1. Unknown and empty names fall back to "data" rather than showing the raw name.
    for (const Case& c : std::vector<Case>{{"lengthM", "length"},
                                           {"section.lengthM", "length"},
                                           {"section.depthM", "depth"},
                                           {"connectsTo", "connection"},
                                           {"section.label", "label"},
                                           {"route.sections", "route sections"},
                                           {"sections", "data"},
                                           {"", "data"},
                                           {"media.p1", "file"},
                                           {"link.web", "link"}}) {
        EXPECT_EQ(AtlasText::fieldName(c.field), c.label) << c.field;
    }
    // Just the start is compared, which leaves the wording after the dot free.
    EXPECT_TRUE(AtlasText::fieldName("text.history").starts_with("text · "));
}

} // namespace ostrakel_tests::atlas_text_test_cpp
