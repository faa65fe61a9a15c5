// Recognising the bailout scenario comparison note by its fixed fragments.
#include "ostrakel/docs/scenario_comparison.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::scenario_comparison_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

// Matching takes the fixed text between the placeholders and looks for each piece after the end of
// the one before.
TEST(ScenarioComparison, FragmentsMustAppearInOrderWithAnythingBetween) {
    const char* templ = "Bailout gas: “{0}” needs {1}, “{2}” needs {3}; “{4}” needs more.";
    struct Case {
        const char* text;
        bool match;
    };
    // The second case shows that text may stand before and after the note and that a placeholder
    // may be empty. In the third all but one piece can be found after "Bailout gas:", but the ",
    // “" between the two gases is missing there. The fourth breaks off before its later pieces.
    const Case cases[] = {
        {"Bailout gas: “B1” needs 1200 L, “B2” needs 800 L; “B2” needs more.", true},
        {"! Bailout gas: “x” needs , “” needs ; “y” needs more. (extra)", true},
        {"“B1” needs 1200 L, Bailout gas: “B2” needs 800 L; “B2” needs more.", false},
        {"Bailout gas: “B1” needs 1200 L", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacIssues::matchesTemplate(c.text, templ), c.match) << c.text;
    }
    // A template made only of placeholders has no fixed text and matches nothing.
    EXPECT_FALSE(MacIssues::matchesTemplate("anything", "{0}{1}"));
    EXPECT_FALSE(MacIssues::matchesTemplate("anything", ""));
}

TEST(ScenarioComparison, FollowsTheCurrentLanguage) {
    // Declared outside the block so that the English note outlives the English setting and can be
    // tested under German.
    std::string english;
    {
        ScopedLanguage en("en");
        english = I18n::text(TextId{1303}, "B1", "900 L", "B2", "700 L", "B1");
        EXPECT_TRUE(MacIssues::isScenarioComparison(english));
        EXPECT_FALSE(MacIssues::isScenarioComparison("PO2 above 1.6 bar at 40 m"));
    }
    ScopedLanguage de("de");
    EXPECT_TRUE(
        MacIssues::isScenarioComparison(I18n::text(TextId{1303}, "B1", "1", "B2", "2", "B1")));
    // Only the template of the current language is consulted, so a note written before a language
    // change is no longer recognised.
    EXPECT_FALSE(MacIssues::isScenarioComparison(english));
}

} // namespace

} // namespace ostrakel_tests::scenario_comparison_test_cpp
