// A stop reached a moment before a whole minute of run time is held a minute, in either unit
// system, as one reached a moment after it is.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::plan_figures_agree_stop_hold_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// Twin 12 L and an 11 L stage of EAN32 by thirds, entered at 20 m: 300 m at 20 m (the stage
/// dropped there), 600 m at 20 m and 800 m at 25 m.
DuzeduridRun walkerLine(UnitSystem units) {
    auto bottom = row("EAN32", {}, 12.0, 2, "bottom");
    auto stage = row("EAN32", {}, 11.0, 1, "stage");
    auto tree = Duzedurid::setManual(caveLine(800, 25), {bottom, stage});
    tree.answers.routeEntry = 20;
    return changed([](PlanInput& input) {
        auto& cave = input.vizu.mutate();
        cave.points.front().depthM = 20;
        VizuPoint drop = cave.points.back();
        drop.id = "D1";
        drop.name = "D1";
        drop.distanceM = 300;
        drop.depthM = 20;
        drop.kind = VizuPointKind::point;
        VizuPoint mid = drop;
        mid.id = "P2";
        mid.name = "P2";
        mid.distanceM = 600;
        cave.points.back().distanceM = 800;
        cave.points.back().depthM = 25;
        cave.points.insert(cave.points.end() - 1, drop);
        cave.points.insert(cave.points.end() - 1, mid);
        for (auto& s : cave.stages) {
            s.dropPointId = drop.id;
        }
    })(tree, context(units));
}

TEST(PlanFiguresAgree, AStopReachedJustBeforeTheMinuteHoldsAMinute) {
    // The exit climb reached 30 ft a second before the minute: the stop held to that minute
    // read 0:01 on the imperial schedule and slate, where metric held 9 m for a minute.
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        const tests::ScopedLanguage language("en");
        const std::string name = system == UnitSystem::metric ? "metric" : "imperial";
        const auto run = walkerLine(system);
        ASSERT_TRUE(run.vizu) << name;
        ASSERT_FALSE(run.vizu->error) << name << ": " << *run.vizu->error;
        const auto steps = ScheduleDisplay::steps(run.vizu->plan);
        const auto times = PlanFormatter::scheduleTimes(steps);
        std::string schedule;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            schedule += Units::format(steps[i].startDepth, UnitQuantity::depth) + " " +
                        times.duration[i] + " " + times.runtime[i] + "\n";
        }
        // A minute, short by no more than half a second, in the units the times are told in.
        const auto minute = static_cast<std::int64_t>(
            times.exact ? std::ceil(59.5 * std::pow(10.0, times.decimals)) : 1);
        bool stopped = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind != StepKind::stop || steps[i].inVizu) {
                continue;
            }
            stopped = true;
            EXPECT_GE(times.durationUnits[i], minute) << name << ": row " << i << "\n" << schedule;
        }
        EXPECT_TRUE(stopped) << name << ": the line stops on the way up\n" << schedule;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stop_hold_test_cpp
