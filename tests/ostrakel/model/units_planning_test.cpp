// The imperial stop grid a planner run sees.
#include "ostrakel/model/units_planning.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::units_planning_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedUnits;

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
        s.stopIncrement = 0;
        const PlanSettings run = Units::planningSettings(s, UnitSystem::imperial);
        EXPECT_EQ(run.stopIncrement, 3.048) << c.name;
        EXPECT_DOUBLE_EQ(run.lastStopDepth, c.expectedLastStop) << c.name;
        EXPECT_DOUBLE_EQ(run.safetyStopDepth, c.expectedSafetyStop) << c.name;
        EXPECT_DOUBLE_EQ(run.bubbleCheckDepth, c.expectedBubbleCheck) << c.name;
        EXPECT_EQ(run.ccrStopsAscentRate, std::optional<double>(3.048)) << c.name;

        PlanSettings rest = run;
        rest.stopIncrement = s.stopIncrement;
        rest.lastStopDepth = s.lastStopDepth;
        rest.safetyStopDepth = s.safetyStopDepth;
        rest.bubbleCheckDepth = s.bubbleCheckDepth;
        rest.ccrStopsAscentRate = s.ccrStopsAscentRate;
        rest.ascentSwitchDepth = s.ascentSwitchDepth;
        if (c.lastStop == c.lastStop && c.bubbleCheck == c.bubbleCheck) {
            EXPECT_EQ(rest, s) << c.name << ": nothing else changes";
        }
    }
}

TEST(UnitsPlanning, AnAscentSetpointSwitchIsMadeAtTheStopItsLabelNames) {
    struct Case {
        const char* name;
        double switchM;
        double descentM;
        double expectedM;
    } cases[] = {
        {"6 m is the 20 ft stop", 6, 35, 6.096},
        {"9 m is the 30 ft stop", 9, 35, 9.144},
        {"21 m is the 70 ft stop", 21, 35, 21.336},
        {"typed 20 ft stays", 6.096, 35, 6.096},
        {"15 ft goes to the deeper line", 4.572, 35, 6.096},
        {"shallower than 10 ft stays", 1, 35, 1},
        {"never at or below the descent switch", 36.4, 36.5, 36.4},
    };
    for (const auto& c : cases) {
        PlanSettings s;
        s.ascentSwitchDepth = c.switchM;
        s.descentSwitchDepth = c.descentM;
        s.manualSetpoints = std::vector<ManualSetpoint>{{1.3, c.switchM}};
        const PlanSettings run = Units::planningSettings(s, UnitSystem::imperial);
        EXPECT_NEAR(run.ascentSwitchDepth, c.expectedM, 1e-12) << c.name;
        EXPECT_EQ(run.descentSwitchDepth, c.descentM) << c.name;
        ASSERT_TRUE(run.manualSetpoints) << c.name;
        if (c.descentM > 36) {
            continue; // a manual setpoint has no descent switch to stay above
        }
        EXPECT_NEAR(run.manualSetpoints->front().depthM, c.expectedM, 1e-12) << c.name;
        // Run twice, as the guided planner's settings are, the depth stays on its line.
        EXPECT_EQ(Units::planningSettings(run, UnitSystem::imperial).ascentSwitchDepth,
                  run.ascentSwitchDepth)
            << c.name;
        EXPECT_EQ(Units::planningSettings(s, UnitSystem::metric).ascentSwitchDepth, c.switchM)
            << c.name;
    }
}

TEST(UnitsPlanning, SetRebreatherAscentKept) {
    PlanSettings s;
    s.ccrStopsAscentRate = 6;
    EXPECT_EQ(Units::planningSettings(s, UnitSystem::imperial).ccrStopsAscentRate,
              std::optional<double>(6));
}

TEST(UnitsPlanning, SystemChoice) {
    PlanSettings s;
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
