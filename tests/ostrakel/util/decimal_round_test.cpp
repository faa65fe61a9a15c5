// Half-up rounding on the decimal value.
#include "ostrakel/util/decimal_round.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::decimal_round_test_cpp {

using namespace ostrakel;

TEST(DecimalRound, HalfUpRoundsTheWrittenDecimal) {
    struct Case {
        const char* name;
        double value;
        int decimals;
        // Empty where no count exists: 1e17 in hundredths would be 1e19, above the int64 maximum
        // of about 9.22e18.
        std::optional<std::int64_t> expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"2.25 to one decimal", 2.25, 1, 23},
        {"0.145 as hundredths (binary 14.4999...)", 0.145, 2, 15},
        {"0.285 as hundredths", 0.285, 2, 29},
        {"1.005 as hundredths", 1.005, 2, 101},
        {"a tie below zero goes up", -2.25, 1, -22},
        {"below zero past the tie", -2.26, 1, -23},
        {"-0.5 to a whole", -0.5, 0, 0},
        {"largest double below a half", 0.49999999999999994, 0, 0},
        {"tiny", 1e-300, 2, 0},
        {"big with zeros", 1.5e10, 0, 15000000000},
        {"zero", 0.0, 3, 0},
        {"too many digits", 1e17, 2, std::nullopt},
        {"not a number", std::nan(""), 1, std::nullopt},
        {"infinite", inf, 1, std::nullopt},
        {"negative decimals", 1.0, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decimalHalfUp(c.value, c.decimals), c.expected);
    }
}

} // namespace ostrakel_tests::decimal_round_test_cpp
