// The imperial stop grid a planner run sees.
#include "ostrakel/model/units_planning.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ostrakel_tests::units_planning_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedUnits;

// Imperial planning moves stored metre depths onto whole feet. The last stop becomes 10 or 20 ft,
// changing over just past 4.5 m. The safety stop and the bubble check go to the nearest 5 ft
// (1.524 m), with one such step as the minimum: 5 m is 3.28 steps, so 3 steps or 4.572 m, while 0
// and -3 m both give 1.524 m. A depth that is not a number takes the shallowest choice.
TEST(UnitsPlanning, ImperialStopGrid) {
    struct Case {
        const char* name;
        double lastStop;
        double safetyStop;
        double bubbleCheck;
        double expectedLastStop;
        double expectedSafetyStop;
        double expectedBubbleCheck;
    } cases[] = {
        {"defaults", 3, 5, 6, 3.048, 4.572, 6.096},
        {"deep last stop", 6, 5, 0.5, 6.096, 4.572, 1.524},
        {"last stop 4.5 m", 4.5, 0, 9, 3.048, 1.524, 9.144},
        {"just deeper than 4.5 m", 4.51, 2.3, 21, 6.096, 3.048, 21.336},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), -3,
         std::numeric_limits<double>::quiet_NaN(), 3.048, 1.524, 1.524},
    };
    for (const auto& c : cases) {
        PlanSettings s;
        s.lastStopDepth = c.lastStop;
        s.safetyStopDepth = c.safetyStop;
        s.bubbleCheckDepth = c.bubbleCheck;
        // An increment of zero shows that the 10 ft grid does not depend on the stored increment.
        s.stopIncrement = 0;
        const PlanSettings run = Units::planningSettings(s, UnitSystem::imperial);
        EXPECT_EQ(run.stopIncrement, 3.048) << c.name;
        EXPECT_DOUBLE_EQ(run.lastStopDepth, c.expectedLastStop) << c.name;
        EXPECT_DOUBLE_EQ(run.safetyStopDepth, c.expectedSafetyStop) << c.name;
        EXPECT_DOUBLE_EQ(run.bubbleCheckDepth, c.expectedBubbleCheck) << c.name;
        // This test sets no rebreather ascent rate, and the run fills in 10 ft/min.
        // SetRebreatherAscentKept covers a rate that is set.
        EXPECT_EQ(run.ccrStopsAscentRate, std::optional<double>(3.048)) << c.name;

        // Put back the seven fields that imperial planning may change; whatever still differs from
        // the input was altered by mistake. A newly converted field has to be added to this list
        // too.
        PlanSettings rest = run;
        rest.stopIncrement = s.stopIncrement;
        rest.lastStopDepth = s.lastStopDepth;
        rest.safetyStopDepth = s.safetyStopDepth;
        rest.bubbleCheckDepth = s.bubbleCheckDepth;
        rest.ccrStopsAscentRate = s.ccrStopsAscentRate;
        rest.finalAscentRate = s.finalAscentRate;
        rest.ascentSwitchDepth = s.ascentSwitchDepth;
        // NaN is unequal to itself, so comparing whole settings would fail for that case even with
        // nothing else changed.
        if (c.lastStop == c.lastStop && c.bubbleCheck == c.bubbleCheck) {
            EXPECT_EQ(rest, s) << c.name << ": nothing else changes";
        }
    }
}

// The rate is rounded to whole feet per minute: 4 m/min is 13.12 ft/min and becomes 13, 1 m/min is
// 3.28 and becomes 3. A rate of 0.1 m/min is 0.33 ft/min, which would round to zero and leave no
// ascent at all, so it is kept as stored.
TEST(UnitsPlanning, TheFinalAscentIsPlannedAtTheFeetPerMinuteItReads) {
    // 3 m/min is 9.84 ft/min and reads "10 ft/min": 10 ft at 9.84 took 1:01 and left 59 s of
    // waiting at the last stop so that the diver surfaced on a whole minute.
    constexpr double ft = 0.3048;
    struct Case {
        const char* name;
        double storedMpm;
        double expectedMpm;
    } cases[] = {
        {"3 m/min is 10 ft/min", 3, 10 * ft},           {"typed 10 ft/min stays", 10 * ft, 10 * ft},
        {"4 m/min is 13 ft/min", 4, 13 * ft},           {"1 m/min is 3 ft/min", 1, 3 * ft},
        {"under half a foot a minute stays", 0.1, 0.1},
    };
    for (const auto& c : cases) {
        PlanSettings s;
        s.finalAscentRate = c.storedMpm;
        EXPECT_DOUBLE_EQ(Units::planningSettings(s, UnitSystem::imperial).finalAscentRate,
                         c.expectedMpm)
            << c.name;
        // Metric planning hands the stored rate back untouched, hence the exact comparison.
        EXPECT_EQ(Units::planningSettings(s, UnitSystem::metric).finalAscentRate, c.storedMpm)
            << c.name;
    }
    // A rate that is not a number passes through instead of being replaced, unlike the stop depths
    // above.
    PlanSettings unreadable;
    unreadable.finalAscentRate = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(
        std::isnan(Units::planningSettings(unreadable, UnitSystem::imperial).finalAscentRate));
}

// The ascent switch goes to the nearest foot as long as it stays shallower than the descent
// switch. 5.95 m is 19.52 ft and rounds to 20 ft, or 6.096 m, which is past a descent switch at 6
// m, so it takes 19 ft. A pair that is not in that order to begin with is left alone: 36.5 m
// against 36.5 m would otherwise drop to 119 ft and turn a refused plan into an accepted one.
TEST(UnitsPlanning, ASetpointSwitchIsMadeAtTheFootItsLabelNames) {
    // The one rule of both systems: the switch is made at the depth the diver reads, off the
    // stop grid as a 7 m switch is off the 3 m grid; in feet that depth is a whole foot.
    constexpr double ft = 0.3048;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double switchM;
        double descentM;
        double expectedM;
    } cases[] = {
        {"6 m reads and is made at 20 ft", 6, 35, 20 * ft},
        {"9 m is 30 ft", 9, 35, 30 * ft},
        {"21 m is 69 ft", 21, 35, 69 * ft},
        {"7 m is 23 ft, off the 10 ft grid as 7 m is off the 3 m one", 7, 35, 23 * ft},
        {"typed 20 ft stays", 20 * ft, 35, 20 * ft},
        {"typed 15 ft stays", 15 * ft, 35, 15 * ft},
        {"typed 25 ft stays", 25 * ft, 35, 25 * ft},
        {"1 m is 3 ft", 1, 35, 3 * ft},
        {"under half a foot stays", 0.1, 35, 0.1},
        {"a foot that reaches the descent switch gives way to the foot above it", 5.95, 6.0,
         19 * ft},
        {"a foot on a typed descent switch gives way too", 6.0, 20 * ft, 19 * ft},
        {"typed 19 ft under typed 20 ft stays", 19 * ft, 20 * ft, 19 * ft},
        {"36.4 m under 36.5 m is 119 ft", 36.4, 36.5, 119 * ft},
        {"a pair the planner refuses stays refused", 36.5, 36.5, 36.5},
        {"an ascent switch below the descent one stays", 40, 36.5, 40},
        {"not a number stays", nan, 35, nan},
    };
    // Two NaN values count as the same here, while a NaN against a number fails because its
    // difference compares false. The tolerance absorbs the rounding of feet multiplied out to
    // metres.
    const auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 1e-12;
    };
    for (const auto& c : cases) {
        PlanSettings s;
        s.ascentSwitchDepth = c.switchM;
        s.descentSwitchDepth = c.descentM;
        const PlanSettings run = Units::planningSettings(s, UnitSystem::imperial);
        EXPECT_TRUE(same(run.ascentSwitchDepth, c.expectedM))
            << c.name << ": " << run.ascentSwitchDepth << " m, " << run.ascentSwitchDepth / ft
            << " ft";
        // The descent switch keeps its stored metres, so it is a fixed limit for the rounding of
        // the ascent switch.
        EXPECT_EQ(run.descentSwitchDepth, c.descentM) << c.name;
        // Run twice, as the guided planner's settings are, the depth stays on its foot.
        EXPECT_TRUE(same(Units::planningSettings(run, UnitSystem::imperial).ascentSwitchDepth,
                         run.ascentSwitchDepth))
            << c.name;
        EXPECT_TRUE(
            same(Units::planningSettings(s, UnitSystem::metric).ascentSwitchDepth, c.switchM))
            << c.name;
    }
}

TEST(UnitsPlanning, AFactorySwitchDepthTakesTheFootLineOnItsSide) {
    // A level or stop keeps the setpoint its metric line has: the descent switch's low setpoint
    // holds shallower than it, the ascent switch's at it and shallower.
    constexpr double ft = 0.3048;
    using Kind = Units::SetpointSwitch;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double metricM;
        Kind kind;
        double expectedM;
    } cases[] = {
        {"descent 35 m, between 33 and 36 m, is 120 ft", 35, Kind::descent, 120 * ft},
        {"descent 34 m is 120 ft too", 34, Kind::descent, 120 * ft},
        {"descent on the 36 m line is 120 ft", 36, Kind::descent, 120 * ft},
        {"descent 33.5 m is 120 ft", 33.5, Kind::descent, 120 * ft},
        {"ascent 10 m, between 9 and 12 m, is 30 ft", 10, Kind::ascent, 30 * ft},
        {"ascent 11.9 m is 30 ft", 11.9, Kind::ascent, 30 * ft},
        {"ascent on the 12 m line is 40 ft", 12, Kind::ascent, 40 * ft},
        {"an ascent switch above the first line stays", 2, Kind::ascent, 2},
        {"not a number stays", nan, Kind::descent, nan},
    };
    for (const auto& c : cases) {
        const double imperial = Units::defaultSwitchDepth(c.metricM, c.kind, UnitSystem::imperial);
        EXPECT_TRUE((std::isnan(imperial) && std::isnan(c.expectedM)) ||
                    std::abs(imperial - c.expectedM) < 1e-12)
            << c.name << ": " << imperial / ft << " ft";
        // In metric units the factory depth comes back exactly, even when it lies between two
        // lines.
        const double metric = Units::defaultSwitchDepth(c.metricM, c.kind, UnitSystem::metric);
        EXPECT_TRUE((std::isnan(metric) && std::isnan(c.metricM)) || metric == c.metricM) << c.name;
    }
}

TEST(UnitsPlanning, HandSetSetpointsTakeOneChangePerFoot) {
    constexpr double ft = 0.3048;
    using List = std::vector<ManualSetpoint>;
    struct Case {
        const char* name;
        List set;
        List expected;
    } cases[] = {
        {"a change on its foot", {{1.3, 6}}, {{1.3, 20 * ft}}},
        {"two on one foot: the one set shallower holds from there up",
         {{1.4, 20.9}, {1.5, 21.0}},
         {{1.4, 69 * ft}}},
        {"the order of the list does not matter", {{1.5, 21.0}, {1.4, 20.9}}, {{1.4, 69 * ft}}},
        {"two set at one depth: the later, as the planner takes it",
         {{1.2, 12}, {1.4, 12}},
         {{1.4, 39 * ft}}},
        {"changes on distinct feet stay apart, deepest first",
         {{1.3, 9}, {1.5, 21}},
         {{1.5, 69 * ft}, {1.3, 30 * ft}}},
    };
    for (const auto& c : cases) {
        PlanSettings s;
        s.manualSetpoints = c.set;
        const PlanSettings run = Units::planningSettings(s, UnitSystem::imperial);
        // Both assertions come before the loop, which dereferences the optional list and indexes
        // it by the expected count.
        ASSERT_TRUE(run.manualSetpoints) << c.name;
        ASSERT_EQ(run.manualSetpoints->size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*run.manualSetpoints)[i].setpoint, c.expected[i].setpoint)
                << c.name << ", change " << i;
            EXPECT_NEAR((*run.manualSetpoints)[i].depthM, c.expected[i].depthM, 1e-12)
                << c.name << ", change " << i;
        }
        // A second run must find nothing left to merge, round or reorder.
        EXPECT_EQ(Units::planningSettings(run, UnitSystem::imperial).manualSetpoints,
                  run.manualSetpoints)
            << c.name;
        // Metric planning keeps the list as set, including its order and changes at the same
        // depth.
        EXPECT_EQ(Units::planningSettings(s, UnitSystem::metric).manualSetpoints, c.set) << c.name;
    }
}

// A rate that has been set is neither replaced by the 10 ft/min default nor rounded to feet.
TEST(UnitsPlanning, SetRebreatherAscentKept) {
    PlanSettings s;
    s.ccrStopsAscentRate = 6;
    EXPECT_EQ(Units::planningSettings(s, UnitSystem::imperial).ccrStopsAscentRate,
              std::optional<double>(6));
}

// Without a system argument the planner settings follow the unit system in force; an explicit
// argument wins over it, whichever system that is.
TEST(UnitsPlanning, SystemChoice) {
    PlanSettings s;
    // An increment of 4 m differs from 3.048 m, so a run that converts can be told from one that
    // does not.
    s.stopIncrement = 4;
    {
        ScopedUnits units(UnitSystem::metric);
        EXPECT_EQ(Units::planningSettings(s), s);
        EXPECT_EQ(Units::planningSettings(s, UnitSystem::imperial).stopIncrement, 3.048);
    }
    {
        ScopedUnits units(UnitSystem::imperial);
        EXPECT_EQ(Units::planningSettings(s).stopIncrement, 3.048);
        EXPECT_EQ(Units::planningSettings(s, UnitSystem::metric), s);
    }
}

} // namespace

} // namespace ostrakel_tests::units_planning_test_cpp
