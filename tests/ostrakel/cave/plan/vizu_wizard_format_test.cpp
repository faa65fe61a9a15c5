// The cave wizard's number text: whole numbers plain, others with one decimal in the
// language's decimal mark, values no integer holds never cast.
#include "ostrakel/cave/plan/vizu_wizard_format.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_wizard_format_test_cpp {

using namespace ostrakel;

TEST(VizuWizardFormat, Number) {
    struct Case {
        const char* language;
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"en", 12.0, "12"},   {"en", -3.0, "-3"},
        {"en", 0.0, "0"},     {"en", 2.25, "2.3"},
        {"de", 2.25, "2,3"},  {"zh", 2.25, "2.3"},
        {"ru", -0.4, "-0,4"}, {"en", 1e300, "—"},
        {"en", inf, "—"},     {"en", std::numeric_limits<double>::quiet_NaN(), "—"},
    };
    for (const auto& c : cases) {
        tests::ScopedLanguage language(c.language);
        EXPECT_EQ(VizuWizardFormat::number(c.value), c.text) << c.language << " " << c.value;
    }
}

} // namespace ostrakel_tests::vizu_wizard_format_test_cpp
