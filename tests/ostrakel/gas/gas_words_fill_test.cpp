// The phrase of a gas use beyond one cylinder fill.
#include "ostrakel/gas/gas_words.hpp"

#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_words_fill_test_cpp {

using namespace ostrakel;

TEST(GasWords, OverFillCountsCylindersAtTheFill) {
    const tests::ScopedLanguage language("en");
    const tests::ScopedUnits units(UnitSystem::metric);
    struct Case {
        double need;
        double fill;
        std::int64_t count;
    };
    const Case cases[] = {
        {250, 232, 2},   {464, 232, 2}, // exactly two fills
        {464.1, 232, 3}, {100, 0, 0},   // an empty fill never divides
        {100, 0.5, 0},
    };
    for (const Case& c : cases) {
        const std::string expected =
            GasWords::table()("OVER_FILL", c.count, GasWords::cylWord(c.count),
                              Units::format(c.fill, UnitQuantity::pressure));
        EXPECT_EQ(GasWords::overFill(c.need, c.fill), expected) << c.need << " / " << c.fill;
    }
    EXPECT_EQ(GasWords::overFill(250, 232), "(more than one fill: 2 cylinders at 232 bar in all)");
}

} // namespace ostrakel_tests::gas_words_fill_test_cpp
