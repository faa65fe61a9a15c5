// The ascent's low setpoint in a rebreather plan: where the stops are breathed on it, the
// result and every output of it say so, a switch at the last stop or unanswered is made on
// leaving it, and a switch typed in feet is made at that foot; the technical planner is given the
// same switch.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_full_form.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"

namespace ostrakel_tests::plan_run_setpoint_test_cpp {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

namespace {

/// 60 m for 25 min on Tx 18/45 at 0.7/1.3, switched to the high setpoint at 12 m, last stop 6 m.
ModeTree rebreather(std::optional<double> ascentSwitch) {
    auto tree =
        withRows(ProvMode::ccrTech, {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 11.1)}, 60, 25);
    auto& a = tree.answers;
    a.diluent = "Tx 18/45";
    a.setpointLow = 0.7;
    a.setpointHigh = 1.3;
    a.spDescentDepth = 12;
    a.spAscentDepth = ascentSwitch;
    a.lastStop = 6;
    return tree;
}

std::vector<std::string> lowStops(const DuzeduridRun& run) {
    std::vector<std::string> found;
    for (const auto& code : run.summary.warnings) {
        if (code.starts_with("LowSpStops(")) {
            found.push_back(code);
        }
    }
    return found;
}

const PlanStep* stopAt(const PlanResult& plan, double depth) {
    for (const PlanStep& step : plan.steps) {
        if (step.kind == StepKind::stop && std::fabs(step.startDepth - depth) < 1e-9) {
            return &step;
        }
    }
    return nullptr;
}

} // namespace

TEST(PlanRunSetpoints, TheLastStopOnTheLowSetpointIsNamedInTheResult) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    struct Case {
        const char* name;
        std::optional<double> ascentSwitch;
        double switchUsed;
        const char* lowLabel; ///< the 6 m stop's setpoint as its row names it
        bool named;
    };
    const Case cases[] = {
        {"switch at the last stop", 6.0, 3.0, "SP 1.3", false},
        {"switch deeper than the last stop", 9.0, 9.0, "SP 0.7", true},
        {"switch after the last stop", 3.0, 3.0, "SP 1.3", false},
        {"unanswered switch", std::nullopt, 3.0, "SP 1.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run =
            DuzeduridMapper::run(rebreather(c.ascentSwitch), context(UnitSystem::metric));
        ASSERT_FALSE(run.result.error);
        ASSERT_TRUE(run.input.settings.setpointByDepth);
        EXPECT_DOUBLE_EQ(run.input.settings.ascentSwitchDepth, c.switchUsed);
        const PlanStep* last = stopAt(run.result, 6);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->gasName.ends_with(c.lowLabel)) << last->gasName;
        const auto codes = lowStops(run);
        if (!c.named) {
            EXPECT_TRUE(codes.empty());
            continue;
        }
        ASSERT_EQ(codes.size(), 1U);
        // Named with the deepest stop breathed on it, in the diver's words.
        const std::string depth = ProvChange::fmt(std::min(c.switchUsed, 9.0));
        EXPECT_EQ(codes.front(), "LowSpStops(0.7," + depth + ")");
        const std::string en = PlanCodes::warning(codes.front(), {}, false);
        EXPECT_EQ(en, "The stops from " + depth +
                          " m up are planned on the low setpoint 0.7: switch shallower than the "
                          "last stop to breathe the high one there");
        EXPECT_NE(PlanCodes::warning(codes.front(), {}, true).find("низком SP 0,7"),
                  std::string::npos);
    }
}

TEST(PlanRunSetpoints, TheLastStopOnTheHighSetpointIsShorter) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const auto deeper = DuzeduridMapper::run(rebreather(9.0), context(UnitSystem::metric));
    const auto atTheStop = DuzeduridMapper::run(rebreather(6.0), context(UnitSystem::metric));
    const auto after = DuzeduridMapper::run(rebreather(3.0), context(UnitSystem::metric));
    ASSERT_FALSE(deeper.result.error);
    ASSERT_FALSE(atTheStop.result.error);
    ASSERT_FALSE(after.result.error);
    // Oxygen at 1.3 rather than 0.7 at 6 m shortens the last stop by far.
    EXPECT_LT(stopAt(after.result, 6)->durationMin, 0.75 * stopAt(deeper.result, 6)->durationMin);
    EXPECT_LT(after.result.runtimeMin, deeper.result.runtimeMin);
    // A switch at the last stop is made on leaving it: the plan of the switch after it.
    EXPECT_DOUBLE_EQ(stopAt(atTheStop.result, 6)->durationMin,
                     stopAt(after.result, 6)->durationMin);
    EXPECT_DOUBLE_EQ(atTheStop.result.runtimeMin, after.result.runtimeMin);
}

/// The stops on the low setpoint as the planner names them, in the plan it returns.
std::vector<std::string> plannerLowStops(const PlanResult& plan) {
    std::vector<std::string> found;
    for (const PlanWarning& w : plan.warnings) {
        if (w.textId == PlannerText::stopsOnLowSetpoint.value) {
            found.push_back(w.text);
        }
    }
    return found;
}

TEST(PlanRunSetpoints, EveryOutputNamesTheStopsOnTheLowSetpointOnce) {
    struct Case {
        const char* name;
        double ascentSwitch;
        bool named;
    };
    const Case cases[] = {{"switch deeper than the last stop", 9.0, true},
                          {"switch at the last stop", 6.0, false},
                          {"switch after the last stop", 3.0, false}};
    for (const Variant& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ", " + c.name);
            const auto run = DuzeduridMapper::run(rebreather(c.ascentSwitch), context(v.units));
            ASSERT_FALSE(run.result.error);
            // The technical planner's run of the same input.
            const PlanResult tech = Planning::plan(run.input);
            const auto named = plannerLowStops(tech);
            const std::string slate = PlanFormatter::slate(
                run.input, run.input.name, run.result, run.bailout ? &*run.bailout : nullptr, {});
            const auto issues = PlanIssues::analyze(run.input, tech, nullptr, {}, {});
            if (!c.named) {
                EXPECT_TRUE(named.empty());
                EXPECT_TRUE(plannerLowStops(run.result).empty());
                EXPECT_TRUE(lowStops(run).empty());
                continue;
            }
            ASSERT_EQ(named.size(), 1U);
            // The deepest stop on it, the switch's, in the diver's units as the rows write it.
            const std::string stop = Units::format(
                Units::planningSettings(run.input.settings).ascentSwitchDepth, UnitQuantity::depth);
            EXPECT_NE(named.front().find(stop), std::string::npos) << named.front();
            EXPECT_NE(named.front().find(v.language == std::string("ru") ? "0,7" : "0.7"),
                      std::string::npos)
                << named.front();
            EXPECT_NE(slate.find(named.front()), std::string::npos) << slate;
            const auto listed = std::count_if(issues.begin(), issues.end(), [&](const auto& i) {
                return i.text == named.front();
            });
            EXPECT_EQ(listed, 1);
            const auto issue = std::find_if(issues.begin(), issues.end(),
                                            [&](const auto& i) { return i.text == named.front(); });
            ASSERT_NE(issue, issues.end());
            EXPECT_EQ(issue->category, PlanIssues::Category::ppO2);
            // The interview names it beside the switch by its own code, never twice.
            EXPECT_EQ(lowStops(run).size(), 1U);
            EXPECT_TRUE(std::none_of(run.summary.warnings.begin(), run.summary.warnings.end(),
                                     [&](const std::string& code) {
                                         return code.find(named.front()) != std::string::npos;
                                     }));
        }
    }
}

TEST(PlanRunSetpoints, ASwitchAtTheLastStopIsMadeOnLeavingItInEitherUnits) {
    // 60 m for 25 min on Tx 15/55 at 0.7/1.2, the switch offered at the default last stop.
    struct Case {
        const char* name;
        UnitSystem units;
        double ascentSwitch; ///< as the step stores its chip
        double lastStop;
        DuzeduridCcr::SwitchPlace place;
        bool lowStops;
    };
    const Case cases[] = {
        {"6 m at 6 m", UnitSystem::metric, 6.0, 6.0, DuzeduridCcr::SwitchPlace::atLastStop, false},
        {"20 ft at 20 ft", UnitSystem::imperial, 20 * 0.3048, 6.0,
         DuzeduridCcr::SwitchPlace::atLastStop, false},
        {"3 m at 3 m", UnitSystem::metric, 3.0, 3.0, DuzeduridCcr::SwitchPlace::atLastStop, false},
        {"10 ft at 20 ft", UnitSystem::imperial, 10 * 0.3048, 6.0,
         DuzeduridCcr::SwitchPlace::shallower, false},
        {"30 ft at 20 ft", UnitSystem::imperial, 30 * 0.3048, 6.0,
         DuzeduridCcr::SwitchPlace::deeper, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits units(c.units);
        auto tree = rebreather(c.ascentSwitch);
        tree.answers.diluent = "Tx 15/55";
        tree.answers.setpointHigh = 1.2;
        tree.answers.lastStop = c.lastStop;
        EXPECT_EQ(DuzeduridCcr::ascentSwitchPlace(tree.answers), c.place);
        const auto run = DuzeduridMapper::run(tree, context(c.units));
        ASSERT_FALSE(run.result.error);
        const double last = Units::planningSettings(run.input.settings).lastStopDepth;
        const PlanStep* stop = stopAt(run.result, last);
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->gasName.ends_with("SP 0.7"), c.lowStops) << stop->gasName;
        EXPECT_EQ(lowStops(run).size(), c.lowStops ? 1U : 0U);
        EXPECT_EQ(plannerLowStops(run.result).size(), c.lowStops ? 1U : 0U);
        if (!c.lowStops) {
            // No stop of the plan is held on the low setpoint.
            for (const PlanStep& step : run.result.steps) {
                if (step.kind == StepKind::stop) {
                    EXPECT_FALSE(step.gasName.ends_with("SP 0.7")) << step.startDepth;
                }
            }
        }
    }
}

TEST(PlanRunSetpoints, AnImperialSwitchIsMadeAtTheFootTyped) {
    const tests::ScopedUnits units(UnitSystem::imperial);
    const tests::ScopedLanguage language("en");
    auto run = DuzeduridMapper::run(rebreather(3.0), context(UnitSystem::imperial));
    ASSERT_FALSE(run.result.error);
    PlanInput input = run.input;
    input.settings.lastStopDepth = 3;
    // 30 ft as the field stores it: the switch at the 30 ft stop, no stop off the grid.
    input.settings.ascentSwitchDepth = 30 * 0.3048;
    const PlanResult plan = Planning::plan(input);
    ASSERT_FALSE(plan.error);
    bool lastOnLow = false;
    for (const PlanStep& step : plan.steps) {
        if (step.kind != StepKind::stop) {
            continue;
        }
        const double feet = step.startDepth / 0.3048;
        EXPECT_NEAR(feet, std::round(feet / 10) * 10, 1e-6) << step.startDepth;
        const bool low = step.gasName.ends_with("SP 0.7");
        EXPECT_EQ(low, feet < 30 + 1e-6) << step.startDepth << " " << step.gasName;
        lastOnLow = lastOnLow || low;
    }
    EXPECT_TRUE(lastOnLow);
    ASSERT_EQ(plannerLowStops(plan).size(), 1U);
    EXPECT_NE(plannerLowStops(plan).front().find("30 ft"), std::string::npos)
        << plannerLowStops(plan).front();
}

} // namespace ostrakel_tests::plan_run_setpoint_test_cpp

namespace ostrakel_tests::plan_run_setpoint_test_cpp {

TEST(PlanRunSetpoints, TheCarriedPlanSwitchesWhereTheGuidedResultDoes) {
    // A switch answered at the 6 m last stop goes to the technical planner as the depth the run
    // switches at on leaving that stop: one figure on the step, the schedule and the technical
    // planner, and the same schedule from either planner.
    const tests::ScopedLanguage language("en");
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        SCOPED_TRACE(system == UnitSystem::metric ? "metric" : "imperial");
        const tests::ScopedUnits units(system);
        const bool metric = system == UnitSystem::metric;
        auto tree = rebreather(metric ? 6.0 : 20 * 0.3048);
        tree.answers.setpointHigh = 1.2;
        const auto run = DuzeduridMapper::run(tree, context(system));
        ASSERT_FALSE(run.result.error);
        const PlanInput carried = DuzeduridMapper::input(tree, context(system));
        const PlanResult technical = Planning::plan(carried);
        ASSERT_FALSE(technical.error);
        EXPECT_EQ(technical.steps, run.result.steps);
        EXPECT_DOUBLE_EQ(technical.runtimeMin, run.result.runtimeMin);

        // The schedule's switch on the way up is where the technical planner's field puts it.
        const double at = Units::planningSettings(carried.settings).ascentSwitchDepth;
        EXPECT_NEAR(at, metric ? 3 : 10 * 0.3048, 1e-9);
        const auto change =
            std::find_if(run.result.steps.rbegin(), run.result.steps.rend(),
                         [](const PlanStep& s) { return s.kind == StepKind::gasSwitch; });
        ASSERT_NE(change, run.result.steps.rend());
        EXPECT_TRUE(change->isLoop);
        EXPECT_NEAR(change->startDepth, at, 1e-9);
        const std::string field =
            Units::format(carried.settings.ascentSwitchDepth, UnitQuantity::depth);
        EXPECT_EQ(field, metric ? "3 m" : "10 ft");
        const std::string note =
            PT::spNoteOnLeaving(NodeValue::depth(tree.answers.lastStop),
                                NodeValue::depth(carried.settings.ascentSwitchDepth));
        EXPECT_NE(note.find(metric ? "leaving the 6 m stop" : "leaving the 20 ft stop"),
                  std::string::npos)
            << note;
        EXPECT_NE(note.find("at " + field + " on the way up"), std::string::npos) << note;

        // Back from the technical planner untouched, the answer is the diver's own.
        const TreeAnswers back = DuzeduridFullForm::back(tree, carried, carried);
        EXPECT_EQ(back.spAscentDepth, tree.answers.spAscentDepth);
    }
}

} // namespace ostrakel_tests::plan_run_setpoint_test_cpp
