// The gas column of rebreather rows: what the loop breathes on each row.
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostrakel_tests::loop_rows_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

/// 60 m for 25 min on Tx 16/60, deco setpoint `deco`.
PlanSettings loop(double deco, double lastStop) {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.bottomSetpoint = 1.2;
    settings.decoSetpoint = deco;
    settings.lastStopDepth = lastStop;
    return settings;
}

PlanResult planned(const PlanSettings& settings) {
    return Planning::plan(plan({cylinder(Gas(0.16, 0.60), GasRole::diluent, 3),
                                cylinder(Gas(0.19, 0.58), GasRole::bailout, 11)},
                               {level(60, 25)}, settings));
}

std::string labelAt(const PlanResult& result, StepKind kind, double depth) {
    for (const PlanStep& step : result.steps) {
        if (step.kind == kind && std::abs(step.startDepth - depth) < 0.01 &&
            std::abs(step.endDepth - depth) < 0.01) {
            return GasWords::label(step.gasName, step.isLoop);
        }
    }
    return "(no row)";
}

bool slateHas(const PlanResult& result, const std::string& text) {
    const auto lines = PlanFormatter::slateSchedule(result, nullptr, GasRemaining::Scenario::plan);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

} // namespace

TEST(LoopRows, AStopWhereTheSetpointCannotBeHeldReadsWhatIsBreathed) {
    // At 3 m the dry ambient pressure is 1.254 bar, at 10 ft 1.258 bar: 1.3 cannot be held there.
    struct Case {
        const char* name;
        UnitSystem units;
        const char* language;
        double setpoint;
        double depth; ///< m of the stop, as the run plans it
        const char* row;
    };
    const Case cases[] = {
        {"1.3 at 3 m", UnitSystem::metric, "en", 1.3, 3, "Tx16/60 · SP 1.3 → 1.25"},
        {"1.3 at 3 m in Russian", UnitSystem::metric, "ru", 1.3, 3, "Tx16/60 · SP 1,3 → 1,25"},
        {"1.3 at 10 ft", UnitSystem::imperial, "en", 1.3, 3.048, "Tx16/60 · SP 1.3 → 1.26"},
        {"1.3 held at 6 m", UnitSystem::metric, "en", 1.3, 6, "Tx16/60 · SP 1.3"},
        {"1.2 held at 3 m", UnitSystem::metric, "en", 1.2, 3, "Tx16/60 · SP 1.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language(c.language);
        const auto result = planned(loop(c.setpoint, 3));
        ASSERT_FALSE(result.error) << *result.error;
        const std::string row = labelAt(result, StepKind::stop, c.depth);
        EXPECT_EQ(row, c.row);
        // The slate's row is the schedule's.
        EXPECT_TRUE(slateHas(result, row)) << row;
    }
}

TEST(LoopRows, TheLastAscentNamesTheSwitchWhereItIsMade) {
    // The switch on leaving the 6 m stop, made at 3 m on the way up: a row for it and the low
    // setpoint on the rest of the ascent, as on the way down.
    const tests::ScopedLanguage language("en");
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        SCOPED_TRACE(system == UnitSystem::metric ? "metric" : "imperial");
        const tests::ScopedUnits units(system);
        PlanSettings settings = loop(1.2, 6);
        settings.setpointByDepth = true;
        settings.descentLowSetpoint = 0.7;
        settings.ascentLowSetpoint = 0.7;
        settings.descentSwitchDepth = 12;
        settings.ascentSwitchDepth = 3;
        const auto result = planned(settings);
        ASSERT_FALSE(result.error) << *result.error;
        const double at = system == UnitSystem::metric ? 3 : 3.048;
        const auto& steps = result.steps;
        ASSERT_GE(steps.size(), 3U);
        const PlanStep& before = steps[steps.size() - 3];
        const PlanStep& change = steps[steps.size() - 2];
        const PlanStep& last = steps.back();
        EXPECT_EQ(before.kind, StepKind::ascent);
        EXPECT_NEAR(before.endDepth, at, 1e-9);
        EXPECT_EQ(GasWords::label(before.gasName, true), "Tx16/60 · SP 1.2");
        EXPECT_EQ(change.kind, StepKind::gasSwitch);
        EXPECT_NEAR(change.startDepth, at, 1e-9);
        EXPECT_EQ(GasWords::label(change.gasName, true), "Tx16/60 · SP 0.7");
        EXPECT_EQ(last.kind, StepKind::ascent);
        EXPECT_NEAR(last.startDepth, at, 1e-9);
        EXPECT_NEAR(last.endDepth, 0, 1e-9);
        EXPECT_EQ(GasWords::label(last.gasName, true), "Tx16/60 · SP 0.7");
        // One ascent from the last stop, surfacing on a whole minute of run time.
        EXPECT_NEAR(before.startDepth, system == UnitSystem::metric ? 6 : 6.096, 1e-9);
        EXPECT_DOUBLE_EQ(last.runtimeMin, std::ceil(last.runtimeMin - 1e-6));
        EXPECT_TRUE(slateHas(result, "SP 0.7"));
    }
}

} // namespace ostrakel_tests::loop_rows_test_cpp
