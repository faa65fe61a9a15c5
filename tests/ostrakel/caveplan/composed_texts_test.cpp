// Texts composed with counts read right in every language: no "1 shots" or "2 cookies" whose
// noun does not agree with its number.
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ostrakel_tests::composed_texts_test_cpp {

using namespace ostrakel;

// Renders texts that carry counts, first through the current language and then through tables
// asked for a language by name, and searches the result for phrases where a number stands before a
// noun of the wrong form. The first test sets the language with a scoped object, the second passes
// it with each call. Both also look for the digits, because a text that dropped its number would
// contain no wrong phrase either.
TEST(ComposedTexts, CountsStandAsValuesNotBeforeNouns) {
    struct Case {
        const char* language;
        const char* wrong;
    };
    const Case cases[] = {
        {"en", "from 1 shots"}, {"en", "1 arrows"}, {"de", "1 Messzügen"}, {"es", "1 visuales"}};
    for (const auto& c : cases) {
        // Must stand before both lookups, which take no language argument and so depend on the
        // language set here.
        tests::ScopedLanguage language(c.language);
        const std::string survey = I18n::text(1908, 2, 1, 0);
        const std::string markers = VizuInventoryText::text("CL_MARKERS", 1, 2);
        EXPECT_EQ(survey.find(c.wrong), std::string::npos) << c.language << ": " << survey;
        EXPECT_EQ(markers.find(c.wrong), std::string::npos) << c.language << ": " << markers;
        // An empty text would pass the two searches above, so the count given as 2 must show here
        // and the one given as 1 in the marker text.
        EXPECT_NE(survey.find('2'), std::string::npos) << survey;
        EXPECT_NE(markers.find('1'), std::string::npos) << markers;
    }
}

TEST(ComposedTexts, AtlasCountsAgreeWithAnyNumber) {
    // A count of one or of two beside a plural noun is the fault ("1 places", "2 мест").
    struct Case {
        const char* language;
        const char* resource;
        const char* key;
        std::vector<std::string> wrong;
    };
    const Case cases[] = {
        {"en", "vizu-atlas-text", "VISIT_COUNT", {"1 places"}},
        {"ru", "vizu-atlas-text", "VISIT_COUNT", {"1 мест", "2 мест"}},
        {"de", "vizu-atlas-text", "VISIT_COUNT", {"1 Orte"}},
        {"es", "vizu-atlas-text", "VISIT_COUNT", {"1 lugares"}},
        {"en", "vizu-atlas-text", "PLANS_COUNT", {"1 places", "1 plans"}},
        {"ru", "vizu-atlas-text", "PLANS_COUNT", {"1 мест", "2 мест", "1 планов", "2 планов"}},
        {"de", "vizu-atlas-text", "PLANS_COUNT", {"1 Orte", "1 Pläne"}},
        {"en", "dive-route-text", "DEMO_BANNER", {"1 values"}},
        {"ru", "dive-route-text", "DEMO_BANNER", {"1 значений", "2 значений"}},
        {"es", "dive-route-text", "DEMO_BANNER", {"1 valores"}},
    };
    for (const auto& c : cases) {
        const auto table = VizuKeyedTable::load(c.resource);
        // Russian needs both counts: it says 1 место and 2 места, while мест fits neither.
        for (const std::int64_t count : {std::int64_t{1}, std::int64_t{2}}) {
            const std::string shown =
                table.text.renderIn(c.language, c.key, count, count, std::string("2030-01-01"));
            // ASSERT ends the whole test at the first text without its number, so later rows then
            // go unchecked.
            ASSERT_NE(shown.find(std::to_string(count)), std::string::npos) << shown;
            for (const auto& wrong : c.wrong) {
                EXPECT_EQ(shown.find(wrong), std::string::npos)
                    << c.language << " " << c.key << ": " << shown;
            }
        }
    }
}

} // namespace ostrakel_tests::composed_texts_test_cpp
