// Guarded conversions never reach an undefined cast; number texts ignore the C locale.
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace ostrakel_tests::numeric_test_cpp {

using namespace ostrakel;

// Checks conversions from double to integer, which answer with an empty result, a bound or a
// fallback where a plain cast would be undefined, and conversions between doubles and text. The
// two fixed formats differ at ties: fixedText rounds the exact binary value, ties to even, while
// writtenFixedText rounds the shortest decimal that stands for the double, ties away from zero.
// Both are compared with fmt or with std::to_chars over the same repeatable series of bit
// patterns, besides tables of chosen cases.
TEST(Numeric, RoundedInt64) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundedInt64(2.5), 3);
    EXPECT_EQ(roundedInt64(-2.5), -3);
    // Adding 0.5 to this value gives 1.0 in double arithmetic, so rounding by floor(x + 0.5) would
    // wrongly answer 1.
    EXPECT_EQ(roundedInt64(0.49999999999999994), 0);
    EXPECT_FALSE(roundedInt64(std::nan("")));
    EXPECT_FALSE(roundedInt64(inf));
    EXPECT_FALSE(roundedInt64(9.3e18));
    // This is 2^63, one more than the largest int64, while -2^63 on the next line is exactly the
    // smallest and must be accepted.
    EXPECT_FALSE(roundedInt64(9223372036854775808.0));
    EXPECT_EQ(roundedInt64(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}

TEST(Numeric, Clamped) {
    EXPECT_EQ(clampedInt(1e300, 0, 10, -1), 10);
    EXPECT_EQ(clampedInt(-1e300, 0, 10, -1), 0);
    // NaN lies neither above nor below a bound, so the last argument is returned for it;
    // infinities clamp like other large values.
    EXPECT_EQ(clampedInt(std::nan(""), 0, 10, -1), -1);
    // Within the bounds the fraction is dropped, not rounded.
    EXPECT_EQ(clampedInt(7.9, 0, 10, -1), 7);
    EXPECT_EQ(clampedInt64(-std::numeric_limits<double>::infinity(), -5, 5, 0), -5);
}

TEST(Numeric, Texts) {
    EXPECT_EQ(fixedText(17.24, 1), "17.2");
    EXPECT_EQ(fixedText(17.26, 1), "17.3");
    // 2.5 and 0.125 are exact in binary, so they are real ties and go to the even digit: 2 and
    // 0.12.
    EXPECT_EQ(fixedText(2.5, 0), "2");
    EXPECT_EQ(fixedText(0.125, 2), "0.12");
    EXPECT_EQ(fixedText(std::nan(""), 2), "nan");
    // The exact decimal rounding, ties to even on the binary value, at every precision and
    // across the whole range, as fmt's fixed format gives it.
    const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.045, 1.005, 1e-300, 5e-324,
                             123456.789, 0.1 + 0.2, 1e21, -1e22, 9007199254740993.0,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(), 4.35, 1.0 / 3.0,
                             // Whole numbers, up to and past 2^53.
                             1.0, 280.0, -42.0, 4503599627370497.0, 9007199254740991.0,
                             -9007199254740991.0, 9007199254740992.0};
    for (const double value : values) {
        // Runs one step past each end of the range: -1 is treated as 0 digits and 18 as 17.
        for (int digits = -1; digits <= 18; ++digits) {
            EXPECT_EQ(fixedText(value, digits),
                      fmt::format("{:.{}f}", value, std::clamp(digits, 0, 17)))
                << value << " " << digits;
        }
    }
    // A xorshift generator with a fixed seed, so a failure repeats on the next run. The seed must
    // not be zero, as zero would only produce zero.
    std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        const double value = std::bit_cast<double>(bits);
        if (std::isfinite(value)) {
            const int digits = static_cast<int>(bits % 18);
            ASSERT_EQ(fixedText(value, digits), fmt::format("{:.{}f}", value, digits)) << value;
        }
    }
    EXPECT_EQ(fixedText(std::numeric_limits<double>::infinity(), 1), "inf");
    EXPECT_EQ(fixedText(-std::numeric_limits<double>::infinity(), 1), "-inf");
    EXPECT_EQ(shortestText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestText(2.5), "2.5");
}

TEST(Numeric, WrittenFiguresRoundTheirTiesAwayFromZero) {
    // A figure rounds as the decimal a person would write for it, not its binary neighbour.
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // The stored 1.005 lies just under its tie, so fixedText gives 1.00 where this gives 1.01. A
    // carry may lengthen the figure, as 9.95 becomes 10.0, and digits outside 0 to 17 are clamped
    // here too.
    const Case cases[] = {
        {0.25, 1, "0.3"},
        {-0.25, 1, "-0.3"},
        {1.005, 2, "1.01"},
        {0.125, 2, "0.13"},
        {2.675, 2, "2.68"},
        {0.045, 2, "0.05"},
        {4.35, 1, "4.4"},
        {1.45, 1, "1.5"},
        {17.24, 1, "17.2"},
        {17.26, 1, "17.3"},
        {9.95, 1, "10.0"},
        {-9.995, 2, "-10.00"},
        {999.96, 1, "1000.0"},
        {0.1 + 0.2, 2, "0.30"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.49999999999999994, 0, "0"},
        {3.0, 2, "3.00"},
        {0.0, 1, "0.0"},
        {1e-300, 3, "0.000"},
        {1e21, 1, "1000000000000000000000.0"},
        {1.0 / 3.0, 17, "0.33333333333333330"},
        {1.5, -1, "2"},
        {1.25, 18, "1.25000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writtenFixedText(c.value, c.digits), c.text) << c.value << " " << c.digits;
    }
    EXPECT_EQ(writtenFixedText(std::nan(""), 1), "nan");
    EXPECT_EQ(writtenFixedText(-std::numeric_limits<double>::infinity(), 1), "-inf");
    // A value written with fewer decimals than asked reads as written; one written with more
    // rounds as its exact value does, unless the written figure is a tie.
    std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        const double value = std::bit_cast<double>(bits);
        // Infinities and NaN have their own checks above. Very small values stay in; their fixed
        // form runs to about 324 decimals, which the 400 characters below can hold.
        if (!std::isfinite(value) || std::fabs(value) > 1e30) {
            continue;
        }
        const auto digits = static_cast<std::size_t>(bits % 18);
        std::array<char, 400> room;
        const std::string shortest(
            room.data(),
            std::to_chars(room.data(), room.data() + room.size(), value, std::chars_format::fixed)
                .ptr);
        const auto point = shortest.find('.');
        const std::size_t decimals = point == std::string::npos ? 0 : shortest.size() - point - 1;
        const auto written = writtenFixedText(value, static_cast<int>(digits));
        // Nothing to round, only zeros to add: 2.5 at three digits becomes 2.500, and 3 at two
        // digits first needs its point, giving 3.00.
        if (decimals <= digits) {
            std::string padded = shortest + (decimals == 0 && digits > 0 ? "." : "");
            padded.append(digits - decimals, '0');
            ASSERT_EQ(written, padded) << value << " " << digits;
        } else if (!(decimals == digits + 1 && shortest.back() == '5')) {
            ASSERT_EQ(written, fmt::format("{:.{}f}", value, digits)) << value << " " << digits;
        }
    }
}

TEST(Numeric, ParseDouble) {
    EXPECT_EQ(parseDouble("1.025"), 1.025);
    EXPECT_EQ(parseDouble("+3"), 3.0);
    EXPECT_EQ(parseDouble("-0.5"), -0.5);
    // The whole text must be the number: a space on either side, a comma or a second point refuses
    // it. One leading plus is allowed, but not alone or before another sign.
    for (const char* bad : {"", "1,5", "1.0.2", " 1", "1 ", "+-1", "abc", "+"}) {
        EXPECT_FALSE(parseDouble(bad)) << bad;
    }
}

} // namespace ostrakel_tests::numeric_test_cpp
