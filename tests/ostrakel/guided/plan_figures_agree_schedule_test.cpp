// The stops table of open-circuit, rebreather and bailout plans in both unit systems: whole
// times, no row repeated, rows that add up to the run time, and setpoint switches made where
// their rows say.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_schedule_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

struct SchedulePlan {
    std::string name;
    ModeTree tree;
    /// A change to the mapped plan before it is planned again (a semi-closed loop).
    std::function<void(PlanInput&)> change{};
};

ModeTree rebreather(double depth, double time, double switchM, const std::string& algorithm,
                    const std::string& diluent = "Tx 18/45", double high = 1.3) {
    auto tree =
        withRows(ProvMode::ccrTech, {row(diluent, {}, 11.1), row("EAN50", 21.0, 7.0)}, depth, time);
    tree.answers.diluent = diluent;
    tree.answers.setpointLow = 0.7;
    tree.answers.setpointHigh = high;
    tree.answers.spAscentDepth = switchM;
    tree.answers.spDescentDepth = 30;
    tree.answers.algorithm = algorithm;
    return tree;
}

ModeTree openCircuit(std::vector<ManualGas> rows, double depth, double time,
                     const std::string& algorithm) {
    auto tree = withRows(ProvMode::ocTech, std::move(rows), depth, time);
    tree.answers.algorithm = algorithm;
    return tree;
}

std::vector<SchedulePlan> schedulePlans() {
    std::vector<SchedulePlan> plans;
    for (const std::string algorithm : {"zhl", "vpm"}) {
        plans.push_back(
            {"air " + algorithm, openCircuit({row("Air", {}, 24.0)}, 30, 40, algorithm)});
        // The walked open-circuit plan: twin 12 L of air and an EAN32 stage in fresh water.
        auto walkedAir =
            openCircuit({row("Air", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage")}, 30,
                        50, algorithm);
        walkedAir.answers.water = "fresh";
        plans.push_back({"air in fresh water " + algorithm, walkedAir});
        plans.push_back(
            {"nitrox " + algorithm,
             openCircuit({row("EAN28", {}, 24.0), row("EAN50", 21.0, 11.1)}, 36, 35, algorithm)});
        plans.push_back(
            {"trimix " + algorithm,
             openCircuit({row("Tx 18/45", {}, 24.0), row("EAN50", 21.0, 11.1), row("O2", 6.0, 7.0)},
                         60, 25, algorithm)});
        for (const double switchM : {6.0, 9.0, 21.0}) {
            plans.push_back(
                {"rebreather switching at " + std::to_string(int(switchM)) + " m " + algorithm,
                 rebreather(50, 30, switchM, algorithm)});
        }
        // The walked plan: 45 m for 25 min on Tx 21/35 at 0.7 / 1.2, last stop at 3 m and at 6 m.
        for (const double lastStop : {3.0, 6.0}) {
            for (const double minutes : {20.0, 25.0, 32.0}) {
                auto walked = rebreather(45, minutes, 6, algorithm, "Tx 21/35", 1.2);
                walked.answers.spDescentDepth.reset();
                walked.answers.lastStop = lastStop;
                plans.push_back({"walked rebreather, " + std::to_string(int(minutes)) +
                                     " min, last stop " + std::to_string(int(lastStop)) + " m " +
                                     algorithm,
                                 walked});
            }
        }
        plans.push_back(
            {"semi-closed " + algorithm,
             openCircuit({row("EAN32", {}, 11.1), row("EAN50", 21.0, 7.0)}, 30, 40, algorithm),
             [](PlanInput& input) { input.settings.scr = ScrSettings{}; }});
    }
    return plans;
}

/// Every property of one stops table; `name` says which plan and variant it is.
void expectAWholeTable(const PlanResult& result, const PlanInput& input, const std::string& name) {
    ASSERT_FALSE(result.error) << name << ": " << *result.error;
    const auto steps = ScheduleDisplay::steps(result);
    const auto times = PlanFormatter::scheduleTimes(steps);
    // Minutes and seconds at most: a tenth of a second is no figure a diver can follow.
    EXPECT_EQ(times.decimals, 0) << name;
    const auto rows = ScheduleDisplay::table(result, &input);
    ASSERT_FALSE(rows.empty()) << name;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_LT(row.index, times.durationUnits.size()) << name;
        sum += times.durationUnits[row.index];
        EXPECT_GT(times.durationUnits[row.index], 0) << name << ", row " << i;
        if (i == 0) {
            continue;
        }
        const auto& before = rows[i - 1].step;
        const auto& now = row.step;
        const bool same = ScheduleDisplay::depthLabel(before) == ScheduleDisplay::depthLabel(now) &&
                          GasWords::label(before.gasName, before.isLoop) ==
                              GasWords::label(now.gasName, now.isLoop) &&
                          std::abs(before.ppO2 - now.ppO2) < 0.005;
        // A climb that ends on the depth the row before it names is a hold cut in two.
        EXPECT_FALSE(now.kind == StepKind::ascent &&
                     ScheduleDisplay::depthLabel(before) ==
                         ScheduleDisplay::depthLabel(now).substr(std::string("↑").size()))
            << name << ": row " << i << " climbs to " << ScheduleDisplay::depthLabel(now)
            << " from a row at " << ScheduleDisplay::depthLabel(before);
        EXPECT_FALSE(same) << name << ": rows " << i - 1 << " and " << i << " both read "
                           << ScheduleDisplay::depthLabel(now) << " "
                           << GasWords::label(now.gasName, now.isLoop);
    }
    EXPECT_EQ(sum, times.runtimeUnits[rows.back().index]) << name;
    const std::int64_t runtime = times.exact ? PlanFormatter::javaRound(result.runtimeMin * 60)
                                             : PlanFormatter::wholeMinutes(result.runtimeMin);
    EXPECT_EQ(times.runtimeUnits[rows.back().index], runtime) << name;
}

TEST(PlanFiguresAgree, EveryStopsTableIsWholeOnceAndAddsUpToTheRunTime) {
    for (const auto& plan : schedulePlans()) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = plan.name + " · " + variant.name;
            auto run = DuzeduridMapper::run(plan.tree, context(variant.units));
            if (plan.change) {
                plan.change(run.input);
                run.result = Planning::plan(run.input);
            }
            expectAWholeTable(run.result, run.input, name);
            if (run.input.isCCR()) {
                const auto bailout =
                    run.bailout ? run.bailout : Planning::bailout(run.input, false);
                ASSERT_TRUE(bailout) << name;
                expectAWholeTable(*bailout, run.input, name + " · bailout");
            }
        }
    }
}

TEST(PlanFiguresAgree, ASetpointSwitchIsMadeAtTheStopItsRowNames) {
    for (const double switchM : {6.0, 9.0, 21.0}) {
        double runtime[2] = {0, 0};
        for (const auto system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            const tests::ScopedLanguage language("en");
            const std::string name = std::to_string(int(switchM)) + " m · " +
                                     (system == UnitSystem::metric ? "metric" : "imperial");
            // Last stop 3 m: a switch at the last stop itself is made on leaving it. 35 min at
            // the bottom: the diver must stop at each switch depth, 21 m as well.
            auto tree = rebreather(50, 35, switchM, "zhl");
            tree.answers.lastStop = 3;
            const auto run = DuzeduridMapper::run(tree, context(system));
            ASSERT_FALSE(run.result.error) << name;
            runtime[system == UnitSystem::metric ? 0 : 1] = run.result.runtimeMin;
            const auto steps = ScheduleDisplay::steps(run.result);
            const auto rows = ScheduleDisplay::rows(run.result, run.input);
            const auto switchRow = std::find_if(rows.begin(), rows.end(),
                                                [](const auto& r) { return r.spTo && !r.spDown; });
            ASSERT_NE(switchRow, rows.end()) << name;
            const std::string label = ScheduleDisplay::depthLabel(switchRow->step);
            // The stop at the depth the switch names, and every one above it, is on the low
            // setpoint; the one below it still on the high one.
            bool named = false;
            for (const auto& r : rows) {
                if (r.step.kind != StepKind::stop || !r.step.isLoop) {
                    continue;
                }
                const bool above = r.step.endDepth <= switchRow->step.endDepth + 1e-9;
                named = named || ScheduleDisplay::depthLabel(r.step) == label;
                EXPECT_NEAR(r.step.ppO2, above ? 0.7 : 1.3, 0.005)
                    << name << ": the stop at " << ScheduleDisplay::depthLabel(r.step)
                    << " beside a switch row reading " << label;
            }
            EXPECT_TRUE(named) << name << ": no stop at " << label;
        }
        // The 10 ft grid moves a few minutes, never the setpoint of a whole stop.
        EXPECT_NEAR(runtime[1], runtime[0], 4) << switchM << " m";
    }
}

TEST(PlanFiguresAgree, ASetpointSwitchIsMadeAtTheDepthItsStepNames) {
    // One rule in both systems: the switch is made at the depth the diver reads, on the stop grid
    // or off it, as a 7 m switch is made at 7 m between the 6 m and 9 m stops.
    constexpr double ft = 0.3048;
    struct Case {
        const char* name;
        double switchM;
        UnitSystem system;
        const char* label;
    } const cases[] = {
        {"7 m", 7, UnitSystem::metric, "7"},
        {"7 m read as 23 ft", 7, UnitSystem::imperial, "23"},
        {"10 m read as 33 ft", 10, UnitSystem::imperial, "33"},
        {"6 m read as 20 ft", 6, UnitSystem::imperial, "20"},
        {"typed 25 ft", 25 * ft, UnitSystem::imperial, "25"},
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.system);
        const tests::ScopedLanguage language("en");
        auto tree = rebreather(50, 30, c.switchM, "zhl");
        tree.answers.lastStop = 3;
        const auto run = DuzeduridMapper::run(tree, context(c.system));
        ASSERT_FALSE(run.result.error) << c.name;
        EXPECT_EQ(Units::number(c.switchM, UnitQuantity::depth), c.label) << c.name;
        const auto rows = ScheduleDisplay::rows(run.result, run.input);
        const auto switchRow = std::find_if(rows.begin(), rows.end(),
                                            [](const auto& r) { return r.spTo && !r.spDown; });
        ASSERT_NE(switchRow, rows.end()) << c.name;
        EXPECT_EQ(ScheduleDisplay::depthLabel(switchRow->step), c.label) << c.name;
    }
}

TEST(PlanFiguresAgree, TwoHandSetSetpointsOnOneFootAreOneChange) {
    // 20.9 m and 21.0 m both read 69 ft: one change there, to the setpoint set shallower, which
    // the diver meant to hold from there up; the list's order does not matter.
    const tests::ScopedUnits units(UnitSystem::imperial);
    const tests::ScopedLanguage language("en");
    using List = std::vector<ManualSetpoint>;
    for (const List& set : {List{{1.4, 20.9}, {1.5, 21.0}}, List{{1.5, 21.0}, {1.4, 20.9}}}) {
        auto run =
            DuzeduridMapper::run(rebreather(50, 30, 6, "zhl"), context(UnitSystem::imperial));
        run.input.settings.manualSetpoints = set;
        const auto result = Planning::plan(run.input);
        ASSERT_FALSE(result.error) << *result.error;
        std::vector<std::pair<std::string, double>> changes;
        for (const auto& step : ScheduleDisplay::steps(result)) {
            if (step.manualSetpoint) {
                changes.emplace_back(ScheduleDisplay::depthLabel(step), *step.manualSetpoint);
            }
        }
        EXPECT_EQ(changes, (std::vector<std::pair<std::string, double>>{{"69", 1.4}}))
            << "first set at " << set.front().depthM << " m";
    }
}

TEST(PlanFiguresAgree, TheLevelLineNamesTheTravelAndTheEndTheScheduleHolds) {
    // The technical planner's line under a level once read "Descent 4 min" above a table that
    // descends for 3:20: the travel and the level's end are the schedule's own.
    struct Case {
        const char* name;
        /// Depth and time at depth of each level, in order.
        std::vector<std::pair<double, double>> levels;
    };
    const Case cases[] = {{"60 m for 25 min", {{60, 25}}},
                          {"45 m for 25 min", {{45, 25}}},
                          {"36 m for 30 min", {{36, 30}}},
                          {"40 m, 30 m, 21 m", {{40, 12}, {30, 8}, {21, 6}}},
                          {"30 m, then down to 45 m", {{30, 10}, {45, 8}}}};
    constexpr TextId down{1340};
    constexpr TextId up{1341};
    constexpr TextId lastEnd{1342};
    constexpr TextId end{1343};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            auto input =
                DuzeduridMapper::run(openCircuit({row("Tx 18/45", {}, 24.0),
                                                  row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)},
                                                 60, 25, "zhl"),
                                     context(variant.units))
                    .input;
            const DiveLevel first = input.levels.front();
            input.levels.clear();
            for (std::size_t i = 0; i < c.levels.size(); ++i) {
                input.levels.emplace_back(first.id, c.levels[i].first, 0, first.cylinderIndex);
                input = input.withExposure(c.levels[i].second, static_cast<std::int64_t>(i));
            }
            const auto result = Planning::plan(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            double travel = 0;
            double previous = 0;
            std::size_t index = 0;
            for (const auto& step : ScheduleDisplay::steps(result)) {
                if (index == c.levels.size()) {
                    break;
                }
                if (step.kind == StepKind::descent || step.kind == StepKind::ascent) {
                    travel += step.durationMin;
                    continue;
                }
                if (step.kind != StepKind::level) {
                    continue;
                }
                const bool last = index + 1 == c.levels.size();
                EXPECT_NEAR(step.runtimeMin, std::round(step.runtimeMin), 1e-6) << name;
                const std::string expected =
                    I18n::text(step.endDepth >= previous ? down : up,
                               PlanFormatter::holdClock(travel)) +
                    " · " +
                    I18n::text(last ? lastEnd : end, PlanFormatter::wholeMinutes(step.runtimeMin));
                EXPECT_EQ(PlanFormatter::levelTiming(input, index), expected)
                    << name << ", level " << index + 1;
                previous = step.endDepth;
                travel = 0;
                ++index;
            }
            EXPECT_EQ(index, c.levels.size()) << name << ": a level missing from the table";
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_schedule_test_cpp
