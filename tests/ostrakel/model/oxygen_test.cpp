// CNS and OTU rates, segment exposure and the CNS half-time at the surface.
#include "ostrakel/model/oxygen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::oxygen_test_cpp {

using namespace ostrakel;

namespace {
// Invalid input for the tables below: cnsRate, otuRate and exposure must turn NaN into 0, since a
// NaN result would spread through a running sum.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Oxygen, CnsRate) {
    struct Case {
        double ppO2;
        double rate;
        double tolerance;
    };
    // The rate is in percent per minute, 100 over the limit in minutes. Between 0.5 and 0.6 bar
    // the rate itself rises linearly from 0, so 0.55 gives half of 100/720. Higher up the limit is
    // interpolated instead: 1.45 bar lies 15 min below the 150 of 1.4 bar, giving 100/135. From
    // 2.0 bar the rate stands at 10, even for infinity.
    const Case cases[] = {
        {0.5, 0, 0},
        {0.3, 0, 0},
        {-1, 0, 0},
        {nanValue, 0, 0},
        {0.55, 100.0 / 720 / 2, 1e-12},
        {0.6, 100.0 / 720, 1e-12},
        {1.0, 100.0 / 300, 1e-12},
        {1.4, 100.0 / 150, 1e-12},
        {1.45, 100.0 / 135, 1e-12},
        {1.6, 100.0 / 45, 1e-12},
        {1.65, 100.0 / 37.5, 1e-12},
        {1.95, 100.0 / 12.5, 1e-12},
        {1.9999, 100.0 / 10.005, 1e-9},
        {2.0, 10, 0},
        {3.5, 10, 0},
        {inf, 10, 0},
        {1e300, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppO2);
        EXPECT_NEAR(Oxygen::cnsRate(c.ppO2), c.rate, c.tolerance);
    }
    // Just above 1.6 bar the rate must already exceed that of 1.6, so a clamp at that pressure
    // would fail here.
    EXPECT_GT(Oxygen::cnsRate(1.61), 100.0 / 45);
}

TEST(Oxygen, CnsRateAtEveryTableRow) {
    // At a row's own ppO2 interpolation must give back exactly that row's limit. The loop starts
    // at 1, so row 0 is not held to the 100/limit formula.
    for (std::size_t i = 1; i < Oxygen::cnsLimits.size(); ++i) {
        const auto row = Oxygen::cnsLimits[i];
        SCOPED_TRACE(row.ppO2Bar);
        EXPECT_NEAR(Oxygen::cnsRate(row.ppO2Bar), 100.0 / row.limitMin, 1e-12);
    }
}

TEST(Oxygen, OtuRate) {
    struct Case {
        double ppO2;
        double rate;
        double tolerance;
    };
    // The curve is ((ppO2 - 0.5) / 0.5) to the power 0.833: 1.0 bar gives 1, 1.4 bar gives
    // 1.8^0.833 = 1.6317 and 1.6 bar gives 2.2^0.833. At or below 0.5 bar the rate is 0, which
    // also avoids a power of a negative base.
    const Case cases[] = {
        {0.5, 0, 0},
        {0.2, 0, 0},
        {nanValue, 0, 0},
        {-inf, 0, 0},
        {1.0, 1, 1e-15},
        {1.4, 1.6317, 1e-4},
        {1.6, std::pow(2.2, 0.833), 1e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppO2);
        EXPECT_NEAR(Oxygen::otuRate(c.ppO2), c.rate, c.tolerance);
    }
    EXPECT_GT(Oxygen::otuRate(0.5000001), 0);
    // Unlike the CNS rate, the OTU rate has no ceiling, so infinity passes through.
    EXPECT_EQ(Oxygen::otuRate(inf), inf);
}

TEST(Oxygen, ExposureOfSegments) {
    struct Case {
        const char* name;
        double from;
        double to;
        double minutes;
        double cns;
        double otu;
        double tolerance;
    };
    // Constant segments are rate times minutes: 60 min at 100/150 percent per minute is 40
    // percent. A duration of 0.05 min is 3 s, less than one 10 s slice, so the ramp from 1.0 to
    // 1.6 is taken once at its midpoint, 1.3 bar.
    const Case cases[] = {
        {"constant 1.4 bar for an hour", 1.4, 1.4, 60, 40, 97.9, 0.01},
        {"constant 1.6 bar for 45 minutes", 1.6, 1.6, 45, 100, 45 * std::pow(2.2, 0.833), 1e-9},
        {"zero duration", 1.4, 1.4, 0, 0, 0, 0},
        {"negative duration", 1.4, 1.4, -5, 0, 0, 0},
        {"duration not a number", 1.4, 1.4, nanValue, 0, 0, 0},
        {"below 0.5 bar", 0.21, 0.45, 30, 0, 0, 0},
        {"one slice for 3 seconds", 1.0, 1.6, 0.05, 0.05 * Oxygen::cnsRate(1.3),
         0.05 * Oxygen::otuRate(1.3), 1e-15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = Oxygen::exposure(c.from, c.to, c.minutes);
        EXPECT_NEAR(e.cns, c.cns, c.tolerance);
        EXPECT_NEAR(e.otu, c.otu, c.tolerance);
    }
}

TEST(Oxygen, RampsSumMidpointSlices) {
    // 1 minute: six slices whose midpoints are 1/12, 3/12, ... of the way.
    Oxygen::Exposure expected;
    for (int i = 0; i < 6; ++i) {
        // Midpoints run 0.25, 0.35, 0.45, 0.55, 0.65, 0.75 bar. The first three add nothing; the
        // others do, although the mean of the ramp is 0.5 bar, where the rate is 0. Hence the
        // check that ramp.cns is above 0.
        const double p = 0.2 + ((i + 0.5) / 6.0) * (0.8 - 0.2);
        expected.cns += Oxygen::cnsRate(p) / 6.0;
        expected.otu += Oxygen::otuRate(p) / 6.0;
    }
    const auto ramp = Oxygen::exposure(0.2, 0.8, 1.0);
    EXPECT_NEAR(ramp.cns, expected.cns, 1e-15);
    EXPECT_NEAR(ramp.otu, expected.otu, 1e-15);
    EXPECT_GT(ramp.cns, 0);

    // A started 10 seconds is a whole slice: 61 s is seven slices of 61/7 s.
    const auto uneven = Oxygen::exposure(1.0, 1.6, 61.0 / 60.0);
    double cns = 0;
    for (int i = 0; i < 7; ++i) {
        cns += Oxygen::cnsRate(1.0 + ((i + 0.5) / 7.0) * 0.6) * (61.0 / 60.0 / 7.0);
    }
    EXPECT_NEAR(uneven.cns, cns, 1e-13);

    // Both directions visit the same midpoints in reverse order, so the sums may differ just by
    // floating-point rounding.
    const auto up = Oxygen::exposure(1.0, 1.6, 12.3);
    const auto down = Oxygen::exposure(1.6, 1.0, 12.3);
    EXPECT_NEAR(up.cns, down.cns, 1e-12);
    EXPECT_NEAR(up.otu, down.otu, 1e-12);
}

TEST(Oxygen, ExposureGuardsAgainstHugeAndNonFiniteInput) {
    struct Case {
        const char* name;
        double from;
        double to;
        double minutes;
        double cns;
        double otu;
    };
    // A zero rate over an infinite time must give 0, not the NaN of 0 * inf. Infinite ppO2 for 10
    // min gives 10 * 10 = 100 percent CNS by the ceiling, but infinite OTU.
    const Case cases[] = {
        {"infinite duration at 1.4 bar", 1.4, 1.4, inf, inf, inf},
        {"infinite duration below 0.5 bar", 0.3, 0.3, inf, 0, 0},
        {"infinite ramp", 1.0, 1.6, inf, inf, inf},
        {"ppO2 not a number", nanValue, nanValue, 10, 0, 0},
        {"ramp from not a number", nanValue, 1.4, 10, 0, 0},
        {"infinite ppO2", inf, inf, 10, 100, inf},
        {"ramp between infinities", -inf, inf, 10, 0, 0},
        {"negative infinite duration", 1.4, 1.4, -inf, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = Oxygen::exposure(c.from, c.to, c.minutes);
        for (const auto& [got, want] : {std::pair(e.cns, c.cns), std::pair(e.otu, c.otu)}) {
            // Subtracting infinity from infinity gives NaN, which no tolerance admits, so infinite
            // results are compared by equality.
            if (std::isinf(want)) {
                EXPECT_EQ(got, want);
            } else {
                EXPECT_NEAR(got, want, 1e-9);
            }
        }
    }

    // Huge durations finish in bounded time and keep the mean rate of the segment.
    const auto huge = Oxygen::exposure(1.4, 1.4, 1e300);
    EXPECT_NEAR(huge.cns / 1e300, Oxygen::cnsRate(1.4), 1e-9);
    EXPECT_TRUE(std::isfinite(huge.otu));
    const auto hugeRamp = Oxygen::exposure(1.0, 1.6, 1e300);
    const auto hourRamp = Oxygen::exposure(1.0, 1.6, 60);
    // Longer slices than 10 s, so only close to the fine sum.
    EXPECT_NEAR(hugeRamp.cns / 1e300, hourRamp.cns / 60, 1e-4);
    const auto hugePressure = Oxygen::exposure(1e300, 1e300, 10);
    EXPECT_NEAR(hugePressure.cns, 100, 1e-9);
    EXPECT_TRUE(std::isfinite(hugePressure.otu));
    // The result, about 1.13e308, still fits a double, but multiplying the minutes by 60 or 100
    // first would overflow.
    EXPECT_TRUE(std::isfinite(Oxygen::exposure(1.4, 1.4, 1.7e308).cns));
}

TEST(Oxygen, CnsAfterSurfaceInterval) {
    struct Case {
        double cns;
        double minutes;
        double left;
    };
    // The load halves per 90 min: 80 becomes 40, then 20 after 180. A negative interval is not
    // clamped and doubles 40 to 80.
    const Case cases[] = {{80, 90, 40}, {80, 180, 20}, {37.5, 0, 37.5}, {40, -90, 80}, {0, 600, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_DOUBLE_EQ(Oxygen::cnsAfterSurfaceInterval(c.cns, c.minutes), c.left);
    }
    EXPECT_EQ(Oxygen::cnsAfterSurfaceInterval(80, inf), 0);
    // NaN minutes carry through here, whereas exposure counts such a duration as 0.
    EXPECT_TRUE(std::isnan(Oxygen::cnsAfterSurfaceInterval(80, nanValue)));
}

} // namespace ostrakel_tests::oxygen_test_cpp
