// The mix a cylinder calculates with after the diver's analysis, and departures from the plan.
#include "ostrakel/physics/mix_analysis.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::mix_analysis_test_cpp {

using namespace ostrakel;

namespace {
// Checks how measured oxygen and helium percentages are merged with a planned mix and when the
// result counts as a departure from the plan. Unusable measurements fall back to the planned
// fraction, whereas usable ones that together exceed the whole give no mix at all. Whether an
// analysis exists is a separate question, answered by the presence of a value and not by its
// quality.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
const std::optional<double> none;
} // namespace

TEST(MixAnalysis, EffectiveMixAndDeviation) {
    struct Case {
        const char* name;
        Gas planned;
        std::optional<double> o2;
        std::optional<double> he;
        std::optional<Gas> effective;
        bool deviates;
    };
    const Gas ean32(0.32, 0);
    const Gas tx1845(0.18, 0.45);
    // The deviation limit is more than one percentage point in either gas: 31 or 33 against 32
    // passes, 30.9 does not. Zero is a usable reading, so it gives Gas(0, 0) and deviates, while
    // 150 is ignored and the plan stands.
    const Case cases[] = {
        {"half a point low", ean32, 31.5, none, Gas(0.315, 0), false},
        {"1.1 points low", ean32, 30.9, none, Gas(0.309, 0), true},
        {"exactly one point low", ean32, 31, none, Gas(0.31, 0), false},
        {"exactly one point high", ean32, 33, none, Gas(0.33, 0), false},
        {"helium two points high", tx1845, 18, 47, Gas(0.18, 0.47), true},
        {"helium alone", tx1845, none, 45.5, Gas(0.18, 0.455), false},
        {"overfilled", tx1845, 60, 50, std::nullopt, true},
        {"oxygen out of range", ean32, 150, none, ean32, false},
        {"negative oxygen", ean32, -5, none, ean32, false},
        {"oxygen not a number", ean32, nanValue, none, ean32, false},
        {"infinite helium", tx1845, none, inf, tx1845, false},
        {"nothing measured", tx1845, none, none, tx1845, false},
        {"no oxygen measured", ean32, 0, none, Gas(0, 0), true},
        {"helium measured in nitrox", ean32, 32, 0.6, Gas(0.32, 0.006), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MixAnalysis::effective(c.planned, c.o2, c.he), c.effective);
        EXPECT_EQ(MixAnalysis::deviates(c.planned, c.o2, c.he), c.deviates);
        EXPECT_EQ(MixAnalysis::analyzed(c.o2, c.he), c.o2.has_value() || c.he.has_value());
    }
}

TEST(MixAnalysis, UsableMeasurements) {
    struct Case {
        std::optional<double> value;
        bool usable;
    };
    const Case cases[] = {{none, false}, {0, true},      {100, true},       {50.5, true},
                          {-0.1, false}, {100.1, false}, {nanValue, false}, {inf, false}};
    for (const auto& c : cases) {
        // -999 is just a trace label for the absent value and is not passed to the function under
        // test.
        SCOPED_TRACE(c.value ? *c.value : -999);
        EXPECT_EQ(MixAnalysis::pct(c.value), c.usable);
    }
    EXPECT_TRUE(MixAnalysis::analyzed(150, none));
    EXPECT_FALSE(MixAnalysis::analyzed(none, none));
}

TEST(MixAnalysis, SumToleranceIsOneBillionth) {
    // 50.00000005 % makes the sum 1 + 5e-10, inside the tolerance, and 50.0000002 % makes it 1 +
    // 2e-9, outside. Without an effective mix the plan counts as departed from, however small the
    // excess.
    EXPECT_TRUE(MixAnalysis::effective(Gas(0.5, 0.5), none, 50.00000005));
    EXPECT_FALSE(MixAnalysis::effective(Gas(0.5, 0.5), none, 50.0000002));
    EXPECT_TRUE(MixAnalysis::deviates(Gas(0.5, 0.5), none, 50.0000002));
}

} // namespace ostrakel_tests::mix_analysis_test_cpp
