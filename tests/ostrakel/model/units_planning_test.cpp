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
        if (c.lastStop == c.lastStop && c.bubbleCheck == c.bubbleCheck) {
            EXPECT_EQ(rest, s) << c.name << ": nothing else changes";
        }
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
