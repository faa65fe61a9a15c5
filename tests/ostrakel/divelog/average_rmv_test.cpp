// The mean breathing rate of recent logged open-circuit dives.
#include "ostrakel/divelog/average_rmv.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::average_rmv_test_cpp {

using namespace ostrakel;

namespace {

/// 12 L from 200 to `endBar` over 40 minutes at an average of 15 m.
DiveLogEntry dive(double daysAgo, double endBar, BreathingMode mode = BreathingMode::oc) {
    DiveLogEntry e;
    e.date = Date{Date::now().secondsSince2001 - daysAgo * 86400};
    e.mode = mode;
    e.durationMin = 40;
    e.maxDepthM = 20;
    e.avgDepthM = 15;
    e.cylinders = {
        LoggedCylinder("Air", 12, false, CylinderUse::bottom, 200, endBar, std::nullopt)};
    return e;
}

double rateOf(const DiveLogEntry& e) {
    return *GasUse::summary(e.cylinders, e.mode, e.durationMin, e.avgDepthM, e.maxDepthM,
                            DiveEnvironment(0, WaterType::salt))
                ->rmvLpm;
}

} // namespace

TEST(AverageRmv, MeanOfQualifyingDives) {
    const Date since{Date::now().secondsSince2001 - 365 * 86400.0};
    const DiveLogEntry a = dive(10, 100);
    const DiveLogEntry b = dive(20, 120);
    const auto mean =
        DiveLog::averageRMV({a, b, dive(400, 50), dive(5, 60, BreathingMode::ccr)}, since);
    ASSERT_TRUE(mean);
    EXPECT_NEAR(*mean, (rateOf(a) + rateOf(b)) / 2, 1e-9);

    // A rate of 80 L/min or more is a logging mistake, not a diver.
    DiveLogEntry wild = dive(3, 100);
    wild.durationMin = 1;
    ASSERT_GE(rateOf(wild), 80);
    EXPECT_FALSE(
        DiveLog::averageRMV({wild, dive(400, 50), dive(5, 60, BreathingMode::ccr)}, since));
    EXPECT_FALSE(DiveLog::averageRMV({}, since));
}

TEST(AverageRmv, ATakenRateIsTheFigureTheDiverReads) {
    const tests::ScopedLanguage en("en");
    struct Case {
        UnitSystem units;
        double measured;
        std::string shown; ///< the planners' field after taking it
    };
    const Case cases[] = {
        {UnitSystem::metric, 8.8, "9 L/min"},
        {UnitSystem::metric, 12.49, "12 L/min"},
        {UnitSystem::metric, 12.5, "13 L/min"},
        // 8.5 L/min reads 0.30 cu ft/min: taken as that, not as the 0.28 of a whole 8 L/min.
        {UnitSystem::imperial, 8.5, "0.30 cu ft/min"},
        {UnitSystem::imperial, 14.1, "0.50 cu ft/min"},
        {UnitSystem::imperial, 100, "1.77 cu ft/min"}, // the planner's highest, 50 L/min
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const double taken = DiveLog::takenRate(c.measured, DiveLog::planRateLowest, 50);
        EXPECT_EQ(Units::format(taken, UnitQuantity::gasRate), c.shown) << c.measured;
        EXPECT_GE(taken, DiveLog::planRateLowest);
        EXPECT_LE(taken, 50.0);
    }
}

} // namespace ostrakel_tests::average_rmv_test_cpp
