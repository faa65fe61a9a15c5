// Texts composed with counts read right in every language: no "1 shots" or "2 cookies" whose
// noun does not agree with its number.
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::composed_texts_test_cpp {

using namespace ostrakel;

TEST(ComposedTexts, CountsStandAsValuesNotBeforeNouns) {
    struct Case {
        const char* language;
        const char* wrong;
    };
    const Case cases[] = {
        {"en", "from 1 shots"}, {"en", "1 arrows"}, {"de", "1 Messzügen"}, {"es", "1 visuales"}};
    for (const auto& c : cases) {
        tests::ScopedLanguage language(c.language);
        const std::string survey = I18n::text(1908, 2, 1, 0);
        const std::string markers = VizuInventoryText::text("CL_MARKERS", 1, 2);
        EXPECT_EQ(survey.find(c.wrong), std::string::npos) << c.language << ": " << survey;
        EXPECT_EQ(markers.find(c.wrong), std::string::npos) << c.language << ": " << markers;
        EXPECT_NE(survey.find('2'), std::string::npos) << survey;
        EXPECT_NE(markers.find('1'), std::string::npos) << markers;
    }
}

} // namespace ostrakel_tests::composed_texts_test_cpp
