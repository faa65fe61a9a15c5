// Guarded conversions never reach an undefined cast; number texts ignore the C locale.
#include "ostrakel/util/numeric.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::numeric_test_cpp {

using namespace ostrakel;

TEST(Numeric, RoundedInt64) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundedInt64(2.5), 3);
    EXPECT_EQ(roundedInt64(-2.5), -3);
    EXPECT_EQ(roundedInt64(0.49999999999999994), 0);
    EXPECT_FALSE(roundedInt64(std::nan("")));
    EXPECT_FALSE(roundedInt64(inf));
    EXPECT_FALSE(roundedInt64(9.3e18));
    EXPECT_FALSE(roundedInt64(9223372036854775808.0));
    EXPECT_EQ(roundedInt64(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}

TEST(Numeric, Clamped) {
    EXPECT_EQ(clampedInt(1e300, 0, 10, -1), 10);
    EXPECT_EQ(clampedInt(-1e300, 0, 10, -1), 0);
    EXPECT_EQ(clampedInt(std::nan(""), 0, 10, -1), -1);
    EXPECT_EQ(clampedInt(7.9, 0, 10, -1), 7);
    EXPECT_EQ(clampedInt64(-std::numeric_limits<double>::infinity(), -5, 5, 0), -5);
}

TEST(Numeric, Texts) {
    EXPECT_EQ(fixedText(17.24, 1), "17.2");
    EXPECT_EQ(fixedText(17.26, 1), "17.3");
    EXPECT_EQ(fixedText(2.5, 0), "2");
    EXPECT_EQ(fixedText(0.125, 2), "0.12");
    EXPECT_EQ(fixedText(std::nan(""), 2), "nan");
    EXPECT_EQ(shortestText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestText(2.5), "2.5");
}

TEST(Numeric, ParseDouble) {
    EXPECT_EQ(parseDouble("1.025"), 1.025);
    EXPECT_EQ(parseDouble("+3"), 3.0);
    EXPECT_EQ(parseDouble("-0.5"), -0.5);
    for (const char* bad : {"", "1,5", "1.0.2", " 1", "1 ", "+-1", "abc", "+"}) {
        EXPECT_FALSE(parseDouble(bad)) << bad;
    }
}

} // namespace ostrakel_tests::numeric_test_cpp
