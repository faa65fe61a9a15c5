// A cave left at the safety stop depth: the safety stop, the time to surface and every gas
// figure that rests on them are the same plan in metres and in feet.
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/deco/schedule_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace ostrakel_tests::plan_figures_agree_exit_stop_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

std::vector<const PlanStep*> safetyStops(const PlanResult& plan) {
    std::vector<const PlanStep*> found;
    for (const auto& step : plan.steps) {
        if (step.kind == StepKind::safetyStop) {
            found.push_back(&step);
        }
    }
    return found;
}

/// The line entered at 5 m to 250 m at 20 m by thirds on twin 12 L of EAN32 at 200 bar, with
/// `holdMin` at the target.
PlanInput exitAtFiveMetres(double holdMin) {
    PlanInput input = ostrakel::testing::heldAtTheTarget();
    input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
    input.cylinders.front().startPressureBar = 200;
    VizuPlan cave = *input.vizu;
    cave.targetHoldMin = holdMin;
    return VizuEdit::recompiled(input, cave);
}

struct Figures {
    double safetyStopM = 0;
    std::size_t safetyStops = 0;
    double ttsMin = 0;
    double runtimeMin = 0;
    double turnM = 0;
    double backEndBar = 0;
    std::optional<double> donorBar;
};

Figures figuresIn(UnitSystem system, double holdMin) {
    const tests::ScopedUnits units(system);
    const tests::ScopedLanguage language("en");
    const auto result = checked(exitAtFiveMetres(holdMin));
    EXPECT_FALSE(result.error) << result.error.value_or("");
    Figures f;
    const auto stops = safetyStops(result.plan);
    f.safetyStops = stops.size();
    f.safetyStopM = stops.empty() ? 0 : stops.front()->endDepth;
    f.ttsMin = result.times.decoMin;
    f.runtimeMin = result.plan.runtimeMin;
    f.turnM = result.turn ? result.turn->maxPenetrationM : 0;
    const auto track = VizuTrack::of(result);
    f.backEndBar = track && track->backEndBar() ? *track->backEndBar() : -1;
    if (result.outOfGas) {
        for (const auto& row : *result.outOfGas) {
            if (row.worst) {
                f.donorBar = row.donorBar;
            }
        }
    }
    return f;
}

TEST(PlanFiguresAgree, ACaveLeftAtTheSafetyDepthHoldsOneSafetyStopInEveryUnitSystem) {
    // Metric read a time to surface of 1:23 with no safety stop, imperial a 15 ft stop and 5:23;
    // with them the red-from distance, the donor's figure and the gas left moved with the units.
    const double foot = 0.3048;
    for (const double hold : {10.0, 0.0}) {
        SCOPED_TRACE("hold " + std::to_string(hold) + " min");
        const Figures metric = figuresIn(UnitSystem::metric, hold);
        const Figures imperial = figuresIn(UnitSystem::imperial, hold);
        EXPECT_EQ(metric.safetyStops, 1u);
        EXPECT_EQ(imperial.safetyStops, 1u);
        EXPECT_NEAR(metric.safetyStopM, 5, 1e-9);
        EXPECT_NEAR(imperial.safetyStopM, 15 * foot, 1e-9);
        // The two stop depths are a grid's difference apart; that climb is all the times may
        // differ by.
        const double gridMin = (5 - 15 * foot) / (10 * foot);
        EXPECT_NEAR(metric.ttsMin, imperial.ttsMin, gridMin);
        EXPECT_GE(metric.ttsMin, 3);
        EXPECT_NEAR(metric.runtimeMin, imperial.runtimeMin, 1e-9);
        EXPECT_NEAR(metric.turnM, imperial.turnM, 1e-9);
        EXPECT_NEAR(metric.backEndBar, imperial.backEndBar, 1);
        ASSERT_TRUE(metric.donorBar && imperial.donorBar);
        EXPECT_NEAR(*metric.donorBar, *imperial.donorBar, 1);
    }
}

TEST(PlanFiguresAgree, ALastLevelAtTheSafetyDepthHoldsOneSafetyStopInEveryUnitSystem) {
    // The technical planner's levels end the bottom where the ascent starts: a last level at
    // 5 m after 20 m is a cave left at 5 m, and a dive at 5 m alone never needs the stop.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> levels; ///< depth m, minutes
        std::size_t safetyStops;
    } const cases[] = {
        {"20 m, then 5 m", {{20, 12}, {5, 10}}, 1},
        {"5 m alone", {{5, 40}}, 0},
    };
    for (const auto& c : cases) {
        std::optional<double> metricTts;
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            const tests::ScopedLanguage language("en");
            const std::string name =
                std::string(c.name) + (system == UnitSystem::metric ? ", metric" : ", imperial");
            auto input = PlanInput::sampleTech();
            input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
            input.cylinders.front().gas = Gas::air;
            const DiveLevel first = input.levels.front();
            input.levels.clear();
            for (const auto& [depth, minutes] : c.levels) {
                DiveLevel level = first;
                level.id = Uuid::random();
                level.depthM = depth;
                level.durationMin = minutes;
                input.levels.push_back(level);
            }
            const auto result = Planning::plan(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            EXPECT_EQ(safetyStops(result).size(), c.safetyStops) << name;
            const auto lastLevel =
                std::find_if(result.steps.rbegin(), result.steps.rend(),
                             [](const PlanStep& step) { return step.kind == StepKind::level; });
            ASSERT_NE(lastLevel, result.steps.rend()) << name;
            const double tts = result.runtimeMin - lastLevel->runtimeMin;
            if (!metricTts) {
                metricTts = tts;
            } else {
                EXPECT_NEAR(tts, *metricTts, 1 + 1e-9) << name;
            }
        }
    }
}

TEST(PlanFiguresAgree, AnEntryAtFifteenFeetHoldsOneSafetyStopInEveryUnitSystem) {
    // 15 ft is 4.572 m, shallower than the 5 m stop: metric surfaced without the safety stop
    // while imperial held it where the exit starts. Typed in feet on the point list it is kept
    // to the tenth, 4.6 m: metric holds the stop there, imperial climbs to 15 ft for it.
    const double foot = 0.3048;
    const auto typedInFeet = [](PlanInput input) {
        const tests::ScopedUnits units(UnitSystem::imperial);
        const auto depth = VizuPointList::parseDepth("15");
        EXPECT_TRUE(depth);
        auto typed = VizuPointList::setDepth(input, 0, depth.value_or(0));
        EXPECT_TRUE(typed);
        return typed.value_or(input);
    };
    struct Case {
        const char* name;
        PlanInput input;
    } const circuits[] = {
        {"open circuit", ostrakel::testing::ocLine(24, 232)},
        {"rebreather", ostrakel::testing::ccrLine()},
    };
    for (const Case& c : circuits) {
        PlanInput exact = c.input;
        exact.vizu.mutate().points =
            ostrakel::testing::lineOf({{0, 15 * foot}, {100, 20}, {200, 30}}).points;
        for (const auto& [entry, input] :
             {std::pair{"15 ft as 4.572 m", exact}, std::pair{"15 ft typed", typedInFeet(exact)}}) {
            const double entryM = input.vizu->points.front().depthM;
            std::optional<double> metricTts;
            for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
                const tests::ScopedUnits units(system);
                const tests::ScopedLanguage language("en");
                SCOPED_TRACE(std::string(c.name) + ", " + entry +
                             (system == UnitSystem::metric ? ", metric" : ", imperial"));
                const auto result = checked(input);
                ASSERT_FALSE(result.error) << result.error.value_or("");
                const auto stops = safetyStops(result.plan);
                ASSERT_EQ(stops.size(), 1u);
                EXPECT_GE(stops.front()->endDepth, 15 * foot - 1e-9);
                EXPECT_LE(stops.front()->endDepth, entryM + 1e-9);
                const auto shown = ScheduleDisplay::steps(result.plan);
                EXPECT_EQ(std::ranges::count_if(shown,
                                                [](const PlanStep& step) {
                                                    return step.kind == StepKind::safetyStop;
                                                }),
                          1);
                if (!metricTts) {
                    metricTts = result.times.decoMin;
                } else {
                    // The stops end on whole minutes: a minute is all the grids may part them
                    // by.
                    EXPECT_NEAR(result.times.decoMin, *metricTts, 1 + 1e-9) << *metricTts;
                }
            }
        }
    }
}

/// A new plan's kit (Tx21/35 twins, EAN50 and oxygen) on a line from the entry at `entryM` to
/// 500 ft at 66 ft, or the rebreather line over the same points.
PlanInput exitAt(bool rebreather, double entryM) {
    const double foot = 0.3048;
    if (rebreather) {
        PlanInput input = ostrakel::testing::ccrLine();
        input.vizu.mutate().points =
            ostrakel::testing::lineOf({{0, entryM}, {500 * foot, 66 * foot}}).points;
        return input;
    }
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = entryM;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 500 * foot;
    cave.points[1].depthM = 66 * foot;
    cave.points[1].depthKnown = true;
    return VizuEdit::recompiled(plan, cave);
}

struct ExitHold {
    double heldMin = 0;   ///< every stop and switch hold after the exit
    double switchMin = 0; ///< the hold of the first gas switch after the exit
    double ttsMin = 0;
};

ExitHold exitHoldIn(const PlanInput& input, UnitSystem system) {
    const tests::ScopedUnits units(system);
    const tests::ScopedLanguage language("en");
    const auto result = checked(input);
    EXPECT_FALSE(result.error) << result.error.value_or("");
    const auto& steps = result.plan.steps;
    const auto deepest =
        std::ranges::max_element(steps, {}, [](const PlanStep& step) { return step.endDepth; });
    ExitHold hold;
    hold.ttsMin = result.times.decoMin;
    if (deepest == steps.end()) {
        return hold;
    }
    const double exitM = input.vizu->points.front().depthM;
    const auto exit = std::find_if(
        deepest, steps.end(), [&](const PlanStep& step) { return step.endDepth <= exitM + 1e-9; });
    for (auto it = exit; it != steps.end(); ++it) {
        if (it->kind == StepKind::stop || it->kind == StepKind::safetyStop) {
            hold.heldMin += it->durationMin;
        }
        if (it->kind == StepKind::gasSwitch && hold.switchMin == 0 && it + 1 != steps.end()) {
            hold.switchMin = (it + 1)->durationMin;
        }
    }
    return hold;
}

TEST(PlanFiguresAgree, ACaveExitHoldsItsGasSwitchAndStopsAlikeInEveryUnitSystem) {
    // Imperial grew the oxygen switch at a 15 ft exit to the run's whole minute and then held
    // the safety stop a full 3 min past the few seconds' climb to 15 ft, so it ended on the
    // next minute: 5:26 at the exit against metric's 4:26, and a minute more to the surface.
    const double foot = 0.3048;
    struct Case {
        const char* name;
        UnitSystem typedIn;
        const char* typed; ///< the entry depth as typed on the point list; none: `entryM`
        double entryM;
        double toleranceMin; ///< what the depths alone part the two systems by
    } const cases[] = {
        {"15 ft stored exactly", UnitSystem::metric, nullptr, 15 * foot, 1e-6},
        {"4.6 m", UnitSystem::metric, nullptr, 4.6, 1e-6},
        {"5 m typed", UnitSystem::metric, "5", 0, 1e-6},
        {"6 m", UnitSystem::metric, nullptr, 6, 1e-6},
        {"15 ft typed", UnitSystem::imperial, "15", 0, 1e-6},
        {"16 ft typed", UnitSystem::imperial, "16", 0, 1e-6},
        // Typed as 6.1 m, below oxygen's depth in both systems: EAN50 first, then oxygen at 6 m
        // or 20 ft and the safety stop at 5 m or 15 ft. Stops end on whole minutes, so a
        // minute is all those grids may part them by.
        {"20 ft typed", UnitSystem::imperial, "20", 0, 1 + 1e-6},
    };
    for (const bool rebreather : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rebreather ? "rebreather, " : "open circuit, ") + c.name);
            PlanInput input = exitAt(rebreather, c.entryM);
            if (c.typed) {
                const tests::ScopedUnits units(c.typedIn);
                const auto depth = VizuPointList::parseDepth(c.typed);
                ASSERT_TRUE(depth);
                const auto typed = VizuPointList::setDepth(input, 0, *depth);
                ASSERT_TRUE(typed);
                input = *typed;
            }
            const ExitHold metric = exitHoldIn(input, UnitSystem::metric);
            const ExitHold imperial = exitHoldIn(input, UnitSystem::imperial);
            EXPECT_GT(metric.heldMin, 3 - 1e-9);
            EXPECT_NEAR(metric.heldMin, imperial.heldMin, c.toleranceMin);
            EXPECT_NEAR(metric.ttsMin, imperial.ttsMin, c.toleranceMin);
            if (!rebreather && c.toleranceMin < 1) {
                // One rule for the switch: its minute, the stop after it ending on the minute.
                EXPECT_NEAR(metric.switchMin, 1, 1e-6);
                EXPECT_NEAR(imperial.switchMin, 1, 1e-6);
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_exit_stop_test_cpp
