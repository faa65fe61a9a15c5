// Rounding, clock texts and full gas names of the plan formatter.
#include "ostrakel/model/plan_formatter.hpp"

#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::plan_formatter_test_cpp {

using namespace ostrakel;

TEST(PlanFormatter, JavaRoundRoundsHalvesUp) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        std::int64_t expected;
    } cases[] = {{2.5, 3},
                 {-2.5, -2},
                 {2.49, 2},
                 {-2.51, -3},
                 {0, 0},
                 {std::nan(""), 0},
                 {inf, std::numeric_limits<std::int64_t>::max()},
                 {-inf, std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlanFormatter::javaRound(c.x), c.expected) << c.x;
    }
}

TEST(PlanFormatter, ClockText) {
    // The first argument counts units of the last decimal shown: with 3 decimals 65123 is 65.123
    // s, with 2 decimals 5 is 0.05 s. Minutes do not carry into hours, so 3725 s reads 62:05, and
    // negative counts read as zero.
    EXPECT_EQ(PlanFormatter::clockText(125, 0), "2:05");
    EXPECT_EQ(PlanFormatter::clockText(3725, 0), "62:05");
    EXPECT_EQ(PlanFormatter::clockText(65123, 3), "1:05.123");
    EXPECT_EQ(PlanFormatter::clockText(-4, 0), "0:00");
    EXPECT_EQ(PlanFormatter::clockText(5, 2), "0:00.05");
}

TEST(PlanFormatter, ClockRoundsMinutesUpWithATolerance) {
    // The unit word comes from the current language, so the test pins it before comparing texts.
    tests::ScopedLanguage en("en");
    // An excess of 0.0005 min is forgiven as noise, while 0.002 min already starts a new minute.
    EXPECT_EQ(PlanFormatter::clock(2.0005), "2 min");
    EXPECT_EQ(PlanFormatter::clock(2.002), "3 min");
    EXPECT_EQ(PlanFormatter::clock(-1), "0 min");
    EXPECT_EQ(PlanFormatter::clock(std::numeric_limits<double>::infinity()), "—");
}

TEST(PlanFormatter, GasFullNames) {
    tests::ScopedLanguage en("en");
    EXPECT_EQ(PlanFormatter::gasFullName(Gas(1, 0)), I18n::text(1346));
    // An oxygen share of 21.04 percent gets text 1347 rather than the name "Nitrox 21".
    EXPECT_EQ(PlanFormatter::gasFullName(Gas(0.2104, 0)), I18n::text(1347));
    EXPECT_EQ(PlanFormatter::gasFullName(Gas(0.32, 0)), "Nitrox 32");
    EXPECT_EQ(PlanFormatter::gasFullName(Gas(0.18, 0.45)), "Trimix 18/45");
    // With 10 percent oxygen and 90 percent helium nothing is left for nitrogen, and the mix takes
    // its own text instead of "Trimix".
    EXPECT_EQ(PlanFormatter::gasFullName(Gas(0.10, 0.90)), I18n::text(1348, 10, 90));
    // Both shares fall on halves, 12.5 and 44.5. Rounding halves to even would give 12/44.
    EXPECT_EQ(PlanFormatter::gasFullName(Gas(0.125, 0.445)), "Trimix 13/45") << "halves away";
}

TEST(PlanFormatter, MinuteTextsRoundUpWithTheirTolerances) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    EXPECT_EQ(PlanFormatter::minutes(2.0005), "2");
    EXPECT_EQ(PlanFormatter::minutes(nan), "—");
    EXPECT_EQ(PlanFormatter::wholeMinutes(2.002), 3);
    EXPECT_EQ(PlanFormatter::wholeMinutes(nan), 0);
    struct Case {
        double x;
        // The slate forgives more than wholeMinutes: 2.009 stays 2 here, while 2.002 already makes
        // 3 there. Negative values are rounded up but not clamped, so -1.5 reads -1 and -0.5 reads
        // 0 without a sign. A huge finite value saturates at the int64 maximum.
        const char* slate;
    } slate[] = {{2.009, "2"},
                 {2.011, "3"},
                 {-0.5, "0"},
                 {-1.5, "-1"},
                 {inf, "—"},
                 {nan, "—"},
                 {1e300, "9223372036854775807"}};
    for (const auto& c : slate) {
        EXPECT_EQ(PlanFormatter::slateMinutes(c.x), c.slate) << c.x;
    }
    // A far smaller excess is forgiven here than for minutes; 12.01 already reads 13, so the load
    // is not understated.
    EXPECT_EQ(PlanFormatter::cnsPercent(12.0000005), 12);
    EXPECT_EQ(PlanFormatter::cnsPercent(12.01), 13);
    EXPECT_EQ(PlanFormatter::cnsPercent(-4), 0);
    EXPECT_EQ(PlanFormatter::cnsPercent(nan), 0);
}

TEST(PlanFormatter, MinutesLeftRoundDownSoThatUsedAndLeftNeverExceedTheWhole) {
    // Of 90 minutes, 33:20 used reads 34 min: what is left must read 56, not 57.
    struct Case {
        double used;
        double whole;
    } cases[] = {{100.0 / 3, 90}, {30, 90}, {29.9995, 90}, {0.4, 10}, {89.9, 90}};
    for (const auto& c : cases) {
        const double left = PlanFormatter::minutesLeft(c.whole - c.used);
        // With 29.9995 of 90 used, the used part reads 30 by its tolerance and the 60.0005 left
        // rounds down to 60, which sums to 90. The lower bound below stops the rounding from
        // losing more than one minute.
        EXPECT_LE(PlanFormatter::wholeMinutes(c.used) + PlanFormatter::wholeMinutes(left),
                  static_cast<std::int64_t>(c.whole))
            << c.used;
        EXPECT_GE(PlanFormatter::wholeMinutes(c.used) + PlanFormatter::wholeMinutes(left),
                  static_cast<std::int64_t>(c.whole) - 1)
            << c.used;
    }
    EXPECT_EQ(PlanFormatter::minutesLeft(-3), 0);
    // NaN is passed on, so the text functions can still show it as a dash.
    EXPECT_TRUE(std::isnan(PlanFormatter::minutesLeft(std::nan(""))));
}

TEST(PlanFormatter, HoldTexts) {
    tests::ScopedLanguage en("en");
    EXPECT_EQ(PlanFormatter::holdPrime(2.5), "2:30");
    EXPECT_EQ(PlanFormatter::holdPrime(3), "3");
    EXPECT_EQ(PlanFormatter::holdPrime(-2), "0");
    // A hold of 0.005 min is 0.3 s. Milliseconds appear when the seconds are not whole; otherwise
    // the text stops at seconds.
    EXPECT_EQ(PlanFormatter::holdShort(0.005), "0:00.300");
    EXPECT_EQ(PlanFormatter::holdShort(0), "0:00");
    EXPECT_EQ(PlanFormatter::holdShort(3), "3:00");
    EXPECT_EQ(PlanFormatter::holdClock(3), "3 min");
    // Whole minutes use the "min" form, while a hold with seconds takes the clock form followed by
    // text 2632.
    EXPECT_EQ(PlanFormatter::holdClock(2.5), "2:30 " + I18n::text(2632));
    EXPECT_EQ(PlanFormatter::holdClock(std::numeric_limits<double>::infinity()), "—");
}

} // namespace ostrakel_tests::plan_formatter_test_cpp
