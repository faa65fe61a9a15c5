// A cave dive's turn and a stage's pick-up are each one moment on the run-time clock on every
// output that names them: the turn card, the itinerary, the red zone, the stage table, the
// details and the sheet; a turn never later than it falls.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_cave_moments_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The line a new cave plan starts as, from an entry at 5 m to a target 1 000 m along at 20 m.
PlanInput newLine() {
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 5;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 1000;
    cave.points[1].depthM = 20;
    cave.points[1].depthKnown = true;
    return Vizu::withCompiledLevels(VizuEdit::recompiled(plan, cave));
}

/// The whole minute a turn taken up reads: a minute the diver would swim on past the turn.
std::string minuteAfter(double rt) {
    return std::to_string(static_cast<long long>(std::ceil(rt - 0.001))) + " " +
           Units::minuteLabel();
}

/// Every output of a dive turned short of its target names the turn by the one clock.
void expectOneTurn(const PlanInput& input, const Vizu::VizuResult& result,
                   const std::string& name) {
    const auto turnM = VizuTrackText::shortTurnM(input, result);
    if (!result.turn || !turnM) {
        return;
    }
    const auto nearer = VizuTrackText::nearerTurnMin(result);
    const double rt = nearer.value_or(result.turn->maxPenetrationRt);
    const std::string moment = VizuFormat::turnMinutes(rt);
    std::vector<std::string> naming;

    // The itinerary's turn row.
    const auto blocks = VizuResultsRows::itineraryBlocks(
        input, result, nearer, VizuTrackText::shortTurnLines(input, result), turnM);
    const std::string turnWord = VizuAtlasRoutes::text("IT_TURN_LEG");
    const auto row =
        std::ranges::find_if(blocks, [&](const auto& b) { return contains(b.head, turnWord); });
    ASSERT_NE(row, blocks.end()) << name;
    EXPECT_TRUE(contains(row->head, VizuFormat::turnMinute(rt))) << name << ": " << row->head;

    // The turn card's penetration, or the nearer limit's line that stands for it.
    const auto line =
        nearer ? VizuTrackText::limitTurnLine(result) : VizuFormatter::maxPenetrationLine(result);
    if (line && !result.heldTurnM) {
        naming.push_back(*line);
    }
    // The stage table's back-gas row.
    const auto named = VizuTrackText::turnCylinders(result);
    const auto stages = VizuFormatter::stageCells(input, result, &named, nearer);
    // A table's cell names the clock alone, as the table's other moments stand.
    if (!stages.empty() && stages.back().size() > 5) {
        const std::string& cell = stages.back()[5];
        EXPECT_TRUE(contains(cell, VizuFormat::turnMinute(rt))) << name << ": " << cell;
        EXPECT_FALSE(contains(cell, minuteAfter(rt))) << name << ": " << cell;
    }
    // The red zone of the details, which starts at the turn.
    if (const auto track = VizuTrack::of(result)) {
        const std::string at = VizuFormat::metres(*turnM) + " (";
        for (const auto& l : VizuTrackText::summary(*track)) {
            if (contains(l.text, at)) {
                naming.push_back(l.text);
            }
        }
    }
    ASSERT_FALSE(naming.empty()) << name;
    for (const auto& text : naming) {
        EXPECT_TRUE(contains(text, moment)) << name << ": " << moment << " in " << text;
        EXPECT_FALSE(contains(text, minuteAfter(rt))) << name << ": " << text;
    }
}

/// A stage picked up on the way out is picked up at the moment the point table's way out
/// passes its drop point, on the stage table and in the details alike.
void expectOnePickup(const PlanInput& input, const Vizu::VizuResult& result,
                     const std::string& name) {
    const VizuPlan& cave = *input.vizu;
    if (cave.kind() != VizuRouteKind::outAndBack) {
        return;
    }
    const auto stages = VizuFormatter::stageCells(input, result);
    const auto points = VizuFormatter::pointCells(input, result);
    const auto track = VizuTrack::of(result);
    const auto lines = track ? VizuTrackText::stageLines(*track) : std::vector<std::string>{};
    std::size_t row = 0;
    for (const auto& info : result.stages) {
        if (info.cylinderIndex < 0 ||
            static_cast<std::size_t>(info.cylinderIndex) >= input.cylinders.size()) {
            continue;
        }
        ASSERT_LT(row, stages.size()) << name;
        const auto& cells = stages[row++];
        if (info.dropPoint <= 0 || !std::isfinite(info.pickupRt)) {
            continue;
        }
        const std::string clock =
            PlanFormatter::clockText(PlanFormatter::momentSeconds(info.pickupRt), 0);
        EXPECT_EQ(cells[6], clock) << name;
        ASSERT_LT(static_cast<std::size_t>(info.dropPoint), points.size()) << name;
        EXPECT_EQ(points[static_cast<std::size_t>(info.dropPoint)][4], clock) << name;
        const std::string detail = I18n::text(VizuGasText::markPickup) + " " + clock;
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const auto& l) { return contains(l, detail); }))
            << name << ": " << detail;
    }
    // The column names the clock's unit under its title.
    EXPECT_EQ(VizuFormatter::stageUnits()[6], I18n::text(ScheduleText::minSec)) << name;
}

TEST(PlanFiguresAgree, ACaveTurnAndPickupAreOneMomentOnEveryOutput) {
    // A new line turned at 491 m read "Turn · 491 m · RT 33:00" in the itinerary beside "at 34
    // min" in the turn card and the red zone; a stage picked up at "103:17" on the sheet read
    // "Pick-up 104 min" in the details and "104" in the stage table.
    std::size_t turned = 0;
    std::size_t picked = 0;
    const auto check = [&](const PlanInput& input, const Vizu::VizuResult& result,
                           const std::string& name) {
        if (!input.vizu || result.error) {
            return;
        }
        turned += VizuTrackText::shortTurnM(input, result) ? 1 : 0;
        for (const auto& s : result.stages) {
            picked += s.dropPoint > 0 ? 1 : 0;
        }
        expectOneTurn(input, result, name);
        expectOnePickup(input, result, name);
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto plan = newLine();
        check(plan, checked(plan), std::string("new line · ") + variant.name);
        const auto stage = stageDroppedAt(
            variant.units, {row("Air", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage")},
            232, 300);
        check(stage.input, checked(stage.input), std::string("stage at 300 m · ") + variant.name);
    }
    forEachRun([&](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        check(run.input, checked(run.input), name);
    });
    EXPECT_GE(turned, 4u);
    EXPECT_GE(picked, 4u);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_moments_test_cpp
