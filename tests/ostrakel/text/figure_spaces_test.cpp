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

const std::string nb(FigureSpaces::noBreak);

TEST(FigureSpaces, TiesEveryUnitOfTheLanguageToItsFigure) {
    const struct {
        const char* language;
        const char* text;
        std::string expected;
    } cases[] = {
        {"en", "Turn at 46 m, 12 min, 200 bar",
         "Turn at 46" + nb + "m, 12" + nb + "min, 200" + nb + "bar"},
        {"en", "RMV 15 L/min; 1,000 m line", "RMV 15" + nb + "L/min; 1,000" + nb + "m line"},
        {"en", "150 ft · 3000 psi · 80 cu ft",
         "150" + nb + "ft · 3000" + nb + "psi · 80" + nb + "cu ft"},
        {"en", "water 20 °C", "water 20" + nb + "°C"},
        {"ru", "Разворот на 46 м через 12 мин (200 бар)",
         "Разворот на 46" + nb + "м через 12" + nb + "мин (200" + nb + "бар)"},
        // Not a unit: a longer word, a blank not after a figure, a double blank.
        {"en", "5 mixes, 3 barrels", "5 mixes, 3 barrels"},
        {"en", "T1 m and 46  m", "T1 m and 46  m"},
        {"ru", "5 минут 3 мыса", "5 минут 3 мыса"},
        {"en", "", ""},
        {"en", "ends in 46 m", "ends in 46" + nb + "m"},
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
        EXPECT_EQ(bound("46 " + depth), "46" + nb + depth) << code;
        EXPECT_EQ(bound("46 " + Units::minuteLabel()), "46" + nb + Units::minuteLabel()) << code;
    }
}

} // namespace

} // namespace ostrakel_tests::figure_spaces_test_cpp
