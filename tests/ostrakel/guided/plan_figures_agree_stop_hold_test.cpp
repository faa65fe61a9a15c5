// A stop reached a moment before a whole minute of run time holds more than that moment, in
// either unit system and on every output that shows it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_stop_hold_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

struct Line {
    double entryM;
    double targetM;
    double lengthM;
};

/// Twin 12 L of EAN32 and an 11 L EAN32 stage by thirds, entered at `entryM`: 300 m at 20 m
/// (the stage dropped there), 600 m at 20 m, then the target `lengthM` along at `targetM`.
Vizu::VizuResult line(UnitSystem units, Line shape) {
    auto bottom = row("EAN32", {}, 12.0, 2, "bottom");
    auto stage = row("EAN32", {}, 11.0, 1, "stage");
    auto tree = Duzedurid::setManual(caveLine(shape.lengthM, shape.targetM), {bottom, stage});
    tree.answers.routeEntry = shape.entryM;
    const auto run = changed([shape](PlanInput& input) {
        auto& cave = input.vizu.mutate();
        cave.points.front().depthM = shape.entryM;
        VizuPoint drop = cave.points.back();
        drop.id = "D1";
        drop.name = "D1";
        drop.distanceM = 300;
        drop.depthM = 20;
        drop.kind = VizuPointKind::point;
        VizuPoint on = drop;
        on.id = "P2";
        on.name = "P2";
        on.distanceM = 600;
        cave.points.back().distanceM = shape.lengthM;
        cave.points.back().depthM = shape.targetM;
        cave.points.insert(cave.points.end() - 1, drop);
        cave.points.insert(cave.points.end() - 1, on);
        for (auto& s : cave.stages) {
            s.dropPointId = drop.id;
        }
    })(tree, context(units));
    EXPECT_TRUE(run.vizu);
    return checked(run.vizu ? run.vizu->input : run.input);
}

const char* nameOf(UnitSystem system) {
    return system == UnitSystem::metric ? "metric" : "imperial";
}

/// The schedule as the diver reads it, one row a line.
std::string tableOf(const std::vector<PlanStep>& steps, const ScheduleTimes& times) {
    std::string table;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        table += ScheduleDisplay::depthLabel(steps[i]) + " " + times.duration[i] + " " +
                 times.runtime[i] + (steps[i].inVizu ? " (cave)\n" : "\n");
    }
    return table;
}

/// Seconds a row of the schedule reads.
double shownSeconds(const ScheduleTimes& times, std::size_t i) {
    const double perSecond = times.exact ? std::pow(10.0, times.decimals) : 1.0 / 60;
    return static_cast<double>(times.durationUnits[i]) / perSecond;
}

/// True when a line of `text` starts with the words `words`, blanks between them.
bool hasRow(const std::string& text, const std::vector<std::string>& words) {
    std::istringstream lines(text);
    for (std::string lineText; std::getline(lines, lineText);) {
        std::istringstream read(lineText);
        std::vector<std::string> found;
        for (std::string word; found.size() < words.size() && read >> word;) {
            found.push_back(word);
        }
        if (found == words) {
            return true;
        }
    }
    return false;
}

TEST(PlanFiguresAgree, TheStopAfterTheExitHoldsAMinuteInEitherUnitSystem) {
    // Out of the cave at 20 m, the climb to 30 ft took 1:12 and reached it a second before the
    // minute: the check screen and the slate read "30 0:01 111:00" and left the stop, where the
    // same stop in metric, reached on the minute, held 9 m for 1:00.
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        const tests::ScopedLanguage language("en");
        const auto result = line(system, {20, 25, 800});
        ASSERT_FALSE(result.error) << nameOf(system) << ": " << *result.error;
        const auto steps = ScheduleDisplay::steps(result.plan);
        const auto times = PlanFormatter::scheduleTimes(steps);
        const std::string table = tableOf(steps, times);
        const auto first = std::ranges::find_if(steps, [](const PlanStep& step) {
            return step.kind == StepKind::stop && !step.inVizu && step.durationMin >= 1e-9;
        });
        ASSERT_NE(first, steps.end()) << nameOf(system) << ": no stop after the exit\n" << table;
        const auto i = static_cast<std::size_t>(first - steps.begin());
        EXPECT_GE(shownSeconds(times, i), 60) << nameOf(system) << "\n" << table;
        // The slate reads the row the schedule does.
        const std::string slate = VizuSheet::slate(result.input, result);
        EXPECT_TRUE(hasRow(
            slate, {ScheduleDisplay::depthLabel(*first), times.duration[i], times.runtime[i]}))
            << nameOf(system) << "\n"
            << table << slate;
    }
}

TEST(PlanFiguresAgree, NoStopOfACaveLineIsHeldForASliverInEitherUnitSystem) {
    // Exits and targets a few metres apart reach a stop, in the cave or after it, at every few
    // seconds of the minute; none may be left after a second or two of it.
    constexpr double shortestHoldSec = 10;
    const Line shapes[] = {{6, 22, 800},  {6, 25, 700},  {6, 30, 800},  {12, 22, 700},
                           {12, 30, 800}, {20, 22, 800}, {20, 25, 700}, {20, 30, 700}};
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        const tests::ScopedLanguage language("en");
        for (const Line& shape : shapes) {
            const std::string name = std::string(nameOf(system)) + ", entry " +
                                     std::to_string(int(shape.entryM)) + " m, target " +
                                     std::to_string(int(shape.lengthM)) + " m along at " +
                                     std::to_string(int(shape.targetM)) + " m";
            const auto result = line(system, shape);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto steps = ScheduleDisplay::steps(result.plan);
            const auto times = PlanFormatter::scheduleTimes(steps);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (steps[i].kind == StepKind::stop && steps[i].durationMin >= 1e-9) {
                    EXPECT_GE(shownSeconds(times, i), shortestHoldSec)
                        << name << ": row " << i << "\n"
                        << tableOf(steps, times);
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stop_hold_test_cpp
