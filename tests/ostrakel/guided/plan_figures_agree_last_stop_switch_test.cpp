// A rebreather's ascent switch typed at the last stop's depth is made on leaving that stop in
// either planner: the same typed depth plans one dive, and the slate names the switch where the
// plan makes it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/schedule_display.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_last_stop_switch_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 60 m for 25 min on Tx 18/45 at 0.7/1.3, the high setpoint from 12 m.
ModeTree rebreather(double ascentSwitch, double lastStop) {
    auto tree =
        withRows(ProvMode::ccrTech, {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 11.1)}, 60, 25);
    auto& a = tree.answers;
    a.diluent = "Tx 18/45";
    a.setpointLow = 0.7;
    a.setpointHigh = 1.3;
    a.spDescentDepth = 12;
    a.spAscentDepth = ascentSwitch;
    a.lastStop = lastStop;
    return tree;
}

std::string table(const std::vector<PlanStep>& steps) {
    std::string out;
    for (const auto& s : steps) {
        out += std::string(toString(s.kind)) + " " + std::to_string(s.startDepth) + " -> " +
               std::to_string(s.endDepth) + ", " + std::to_string(s.durationMin) + " min, " +
               s.gasName + "\n";
    }
    return out;
}

bool lowStopsNamed(const PlanResult& plan) {
    return std::any_of(plan.warnings.begin(), plan.warnings.end(), [](const PlanWarning& w) {
        return w.textId == PlannerText::stopsOnLowSetpoint.value;
    });
}

/// The depths where the loop goes onto the low setpoint on the way up.
std::vector<double> lowSwitches(const PlanResult& plan) {
    std::vector<double> at;
    for (const PlanStep& step : plan.steps) {
        if (step.kind == StepKind::gasSwitch && step.isLoop && step.gasName.ends_with("SP 0.7")) {
            at.push_back(step.startDepth);
        }
    }
    return at;
}

struct Case {
    const char* name;
    UnitSystem units;
    double typed;    ///< the switch as its field stores it
    double lastStop; ///< as the interview stores it
    double madeAt;   ///< where the plan's row names the switch; 0 when it stays high to the surface
};

const Case atTheLastStop[] = {
    {"6 m at 6 m", UnitSystem::metric, 6, 6, 3},
    {"3 m at 3 m", UnitSystem::metric, 3, 3, 0},
    {"20 ft at 20 ft", UnitSystem::imperial, 20 * 0.3048, 6, 10 * 0.3048},
    {"10 ft at 10 ft", UnitSystem::imperial, 10 * 0.3048, 3, 0},
};

} // namespace

TEST(PlanFiguresAgree, ASwitchTypedAtTheLastStopPlansOneDiveInEitherPlanner) {
    for (const Variant& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        for (const Case& c : atTheLastStop) {
            if (c.units != v.units) {
                continue;
            }
            SCOPED_TRACE(std::string(v.name) + ", " + c.name);
            const auto run =
                DuzeduridMapper::run(rebreather(c.typed, c.lastStop), context(v.units));
            ASSERT_FALSE(run.result.error);
            ASSERT_TRUE(run.input.settings.setpointByDepth);
            // The technical planner given the depth as typed, as a stored plan holds it.
            PlanInput typed = run.input;
            typed.settings.ascentSwitchDepth = c.typed;
            const PlanResult tech = Planning::plan(typed);
            ASSERT_FALSE(tech.error);
            EXPECT_EQ(table(tech.steps), table(run.result.steps));
            EXPECT_DOUBLE_EQ(tech.runtimeMin, run.result.runtimeMin);
            EXPECT_FALSE(lowStopsNamed(tech));
            for (const PlanStep& step : tech.steps) {
                if (step.kind == StepKind::stop) {
                    EXPECT_FALSE(step.gasName.ends_with("SP 0.7")) << step.startDepth;
                }
            }
            // The rows name the switch once, where the plan makes it, and the slate writes it.
            const auto switches = lowSwitches(tech);
            if (c.madeAt > 0) {
                ASSERT_EQ(switches.size(), 1U) << table(tech.steps);
                EXPECT_NEAR(switches.front(), c.madeAt, 1e-9);
            } else {
                EXPECT_TRUE(switches.empty()) << table(tech.steps);
            }
            const std::string slate = PlanFormatter::slate(typed, typed.name, tech, nullptr, {});
            EXPECT_EQ(slate,
                      PlanFormatter::slate(run.input, run.input.name, run.result, nullptr, {}));
        }
    }
}

TEST(PlanFiguresAgree, ASwitchDeeperThanTheLastStopStillPlansItOnTheLowSetpoint) {
    for (const Variant& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        SCOPED_TRACE(v.name);
        const double typed = v.units == UnitSystem::metric ? 9 : 30 * 0.3048;
        const auto run = DuzeduridMapper::run(rebreather(typed, 6), context(v.units));
        ASSERT_FALSE(run.result.error);
        PlanInput input = run.input;
        input.settings.ascentSwitchDepth = typed;
        const PlanResult tech = Planning::plan(input);
        ASSERT_FALSE(tech.error);
        EXPECT_TRUE(lowStopsNamed(tech));
        EXPECT_EQ(table(tech.steps), table(run.result.steps));
    }
}

TEST(PlanFiguresAgree, TheStopsTableNamesEachSetpointSwitchTheSlateMakes) {
    // The table has no switch rows: without a mark its row at 3 m read SP 1.2 (the climb from
    // the last stop) beside the slate's switch to 0.7 there, and never said where it is made.
    struct Case {
        const char* name;
        double typed;    ///< the ascent switch, m
        double lastStop; ///< m
    };
    const Case cases[] = {
        {"switch at the last stop of 6 m", 6, 6},
        {"switch at 6 m over a last stop of 3 m", 6, 3},
        {"switch at 9 m over a last stop of 6 m", 9, 6},
    };
    for (const Variant& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ", " + c.name);
            const auto run =
                DuzeduridMapper::run(rebreather(c.typed, c.lastStop), context(v.units));
            ASSERT_FALSE(run.result.error);
            const auto steps = ScheduleDisplay::steps(run.result);
            const auto rows = ScheduleDisplay::table(run.result, &run.input);
            std::size_t switches = 0;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const PlanStep& s = steps[i];
                if (s.kind != StepKind::gasSwitch || !s.isLoop || s.manualSetpoint) {
                    continue;
                }
                ++switches;
                // The table row that opens at the switch names it and breathes what it sets.
                const auto opened = std::find_if(rows.begin(), rows.end(),
                                                 [&](const auto& r) { return r.index > i; });
                ASSERT_NE(opened, rows.end()) << table(steps);
                EXPECT_NEAR(opened->step.startDepth, s.endDepth, 1e-6);
                ASSERT_TRUE(opened->spFrom && opened->spTo) << table(steps);
                EXPECT_EQ(GasWords::label(opened->step.gasName, opened->step.isLoop),
                          GasWords::label(s.gasName, s.isLoop));
                const double set = std::stod(s.gasName.substr(s.gasName.rfind(' ') + 1));
                EXPECT_NEAR(*opened->spTo, set, 1e-9);
            }
            // The descent's and the ascent's switches, each named once.
            EXPECT_EQ(switches, 2U) << table(steps);
            const auto marked = std::count_if(rows.begin(), rows.end(),
                                              [](const auto& r) { return r.spFrom.has_value(); });
            EXPECT_EQ(static_cast<std::size_t>(marked), switches);
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_last_stop_switch_test_cpp
