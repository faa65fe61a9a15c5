// A figure and its unit are tied with a no-break space in every language and unit system;
// other blanks stay breakable.
#include "ostrakel/text/figure_spaces.hpp"

#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::figure_spaces_test_cpp {

namespace {

using namespace ostrakel;
using FigureSpaces::bound;

TEST(FigureSpaces, TiesEveryUnitOfTheLanguageToItsFigure) {
    const struct {
        const char* language;
        const char* text;
        const char* expected;
    } cases[] = {
        {"en", "Turn at 46 m, 12 min, 200 bar", "Turn at 46\u00a0m, 12\u00a0min, 200\u00a0bar"},
        {"en", "RMV 15 L/min; 1,000 m line", "RMV 15\u00a0L/min; 1,000\u00a0m line"},
        {"en", "150 ft · 3000 psi · 80 cu ft", "150\u00a0ft · 3000\u00a0psi · 80\u00a0cu ft"},
        {"en", "water 20 °C", "water 20\u00a0°C"},
        {"ru", "Разворот на 46 м через 12 мин (200 бар)",
         "Разворот на 46\u00a0м через 12\u00a0мин (200\u00a0бар)"},
        // Not a unit: a longer word, a blank not after a figure, a double blank.
        {"en", "5 mixes, 3 barrels", "5 mixes, 3 barrels"},
        {"en", "T1 m and 46  m", "T1 m and 46  m"},
        {"ru", "5 минут 3 мыса", "5 минут 3 мыса"},
        {"en", "", ""},
        {"en", "ends in 46 m", "ends in 46\u00a0m"},
    };
    for (const auto& c : cases) {
        tests::ScopedLanguage language(c.language);
        EXPECT_EQ(bound(c.text), c.expected) << c.language << ": " << c.text;
    }
}

TEST(FigureSpaces, ChineseUnitsAreTiedToo) {
    for (const char* code : {"zh", "zh-Hant"}) {
        tests::ScopedLanguage language(code);
        const std::string depth = Units::label(UnitQuantity::depth, UnitSystem::metric);
        const std::string minutes = Units::minuteLabel();
        EXPECT_EQ(bound(std::string("46 ").append(depth)), std::string("46\u00a0").append(depth))
            << code;
        EXPECT_EQ(bound(std::string("46 ").append(minutes)),
                  std::string("46\u00a0").append(minutes))
            << code;
    }
}

} // namespace

} // namespace ostrakel_tests::figure_spaces_test_cpp
