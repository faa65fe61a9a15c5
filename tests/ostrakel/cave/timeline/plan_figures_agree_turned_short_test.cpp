// A cave plan that turns short of its target, as a walk planned it: every output tells one dive,
// the plan as written to its target, and judges it failed.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"

#include "ostrakel/text/units_up.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_turned_short_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 1,000 m of line at 20 m by thirds on twin 12 L of air, an EAN32 stage left at T1 600 m in and
/// a jump from T1 to the target: rock bottom turns the dive long before T1. `reserve`, when
/// given, is the back-gas reserve the diver typed as a share.
DuzeduridRun walkedLine(UnitSystem units, std::optional<double> reserve = std::nullopt) {
    const auto tree =
        Duzedurid::setManual(caveLine(1000, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                  row("EAN32", {}, 11.1, 1, "stage")});
    const auto c = context(units);
    auto mapped = DuzeduridMapper::mapped(tree, c);
    auto& cave = mapped.input.vizu.mutate();
    // The guided mapping leaves the stage at a point of its own; the walk's line had three.
    EXPECT_GE(cave.points.size(), 3u);
    if (cave.points.size() > 3) {
        cave.points.erase(cave.points.begin() + 2, cave.points.end() - 1);
    }
    cave.points[1].distanceM = 600;
    cave.backReserveFraction = reserve;
    for (auto& stage : cave.stages) {
        stage.dropPointId = cave.points[1].id;
    }
    cave.manualJumps = std::vector<VizuJump>{
        {.id = "J", .fromPointId = cave.points[1].id, .toPointId = cave.points.back().id}};
    return DuzeduridMapper::runMapped(tree, c, std::move(mapped));
}

TEST(PlanFiguresAgree, ADiveTurnedShortOfItsTargetIsOneDiveOnEveryOutput) {
    // The walk read "Back gas ends at 200 bar; the reserve is kept" and a stage table without a
    // drop (the dive cut at the turn) beside "back gas used 331 bar", a run time of 144 min, a
    // what-if row "As planned" and a time bar dropping the stage at 21 min (the dive to the
    // target).
    // A reserve typed as 33 % is 66 bar of a 200 bar fill, never the 67 of a third beside it.
    for (const auto& [variant, share] : {std::pair{variants()[0], std::optional<double>()},
                                         std::pair{variants()[1], std::optional(0.33)},
                                         std::pair{variants()[2], std::optional<double>()},
                                         std::pair{variants()[3], std::optional(0.33)}}) {
        const std::string name = std::string(variant.name) + (share ? " · 33 %" : "");
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto run = walkedLine(variant.units, share);
        ASSERT_TRUE(run.vizu && !run.vizu->error) << name;
        const auto& result = *run.vizu;
        ASSERT_TRUE(result.turn && result.turn->beforeTarget) << name;
        ASSERT_LT(result.turn->maxPenetrationM, 600) << name;
        auto plan = run.input;
        plan.name = "Walk";
        const VizuPlan& cave = *plan.vizu;
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << name;
        const std::int64_t back = track->backCylinder();
        ASSERT_GE(back, 0) << name;
        const auto end = track->backEndBar();
        const auto reserve = track->backReserveBar();
        ASSERT_TRUE(end && reserve) << name;
        const double fillBar = plan.cylinders[static_cast<std::size_t>(back)].startPressureBar;
        // The share of the fill taken up to the whole step (bar or psi) every output reads.
        EXPECT_NEAR(*reserve,
                    Units::wholeUp(share.value_or(1.0 / 3.0) * fillBar, UnitQuantity::pressure),
                    1e-9)
            << name;
        // The plan as written runs its back gas out: the plan fails, and says so.
        EXPECT_EQ(track->verdict(), VizuTrack::Verdict::outOfGas) << name;

        // The what-if row "As planned" is the same dive: its end, reserve and minutes.
        const auto table = VizuWhatIf::table(plan, &result, std::nullopt);
        const auto* base = table.base();
        ASSERT_TRUE(base && base->backEndBar && base->reserveBar && base->runtimeMin) << name;
        EXPECT_NEAR(*base->backEndBar, *end, 1e-6) << name;
        EXPECT_NEAR(*base->reserveBar, *reserve, 1e-6) << name;
        EXPECT_EQ(*base->runtimeMin, result.plan.runtimeMin) << name;
        ASSERT_TRUE(base->turnM) << name;
        EXPECT_NEAR(*base->turnM, result.turn->maxPenetrationM, 0.5) << name;

        // The details name that end and that one reserve figure.
        const auto summary = VizuTrackText::summary(*track);
        ASSERT_FALSE(summary.empty()) << name;
        const auto fill = track->cylinderSet(back);
        const std::string reserveText = Units::format(*reserve, UnitQuantity::pressure);
        EXPECT_TRUE(contains(summary.front().text, GasWords::left(*end, fill)))
            << name << ": " << summary.front().text;
        EXPECT_TRUE(contains(summary.front().text, reserveText))
            << name << ": " << summary.front().text;
        EXPECT_EQ(summary.front().sev, WarningSeverity::danger) << name;

        // The gas left is the same dive: what it finds missing, back gas and stage together,
        // is the back gas the details find short once the stage's overflow is carried by it.
        const auto rows = GasRemaining::rows(plan, result.plan, GasRemaining::Scenario::plan);
        double missingL = 0;
        for (const auto& r : rows) {
            missingL += std::max(0.0, -r.leftBar()) * r.volumeL;
            // A use beyond the fill is said as the shortfall, never as a pressure.
            if (r.usedBar > r.startBar + 0.5) {
                const std::string used = GasRemaining::usedBarText(r);
                EXPECT_FALSE(contains(used, Units::formatUp(r.usedBar, UnitQuantity::pressure)))
                    << name << ": " << used;
            }
            if (r.index == back) {
                EXPECT_NEAR(r.reserveBar, *reserve, 1e-9) << name;
                EXPECT_TRUE(contains(GasRemaining::reserveBarText(r), reserveText))
                    << name << ": " << GasRemaining::reserveBarText(r);
            }
        }
        const double backL = plan.cylinders[static_cast<std::size_t>(back)].volumeL *
                             (VizuRoute::sidemountPair(plan, cave) ? 2 : 1);
        EXPECT_NEAR(missingL, -*end * std::max(backL, 0.1), backL) << name;

        // The stage is dropped at T1 and picked up there on every output: the details, the
        // time bar's marks, the stage table, the itinerary.
        ASSERT_EQ(track->stages().size(), 1u) << name;
        const auto& stage = track->stages().front();
        ASSERT_EQ(stage.dropPoint, 1) << name;
        const auto stageLines = VizuTrackText::stageLines(*track);
        ASSERT_EQ(stageLines.size(), 1u) << name;
        EXPECT_TRUE(contains(stageLines.front(), PlanFormatter::momentClock(stage.dropMin)))
            << name << ": " << stageLines.front();
        EXPECT_TRUE(contains(stageLines.front(), PlanFormatter::momentClock(stage.pickupMin)))
            << name << ": " << stageLines.front();
        const auto stages = VizuFormatter::stageCells(plan, result);
        ASSERT_EQ(stages.size(), 2u) << name;
        EXPECT_TRUE(contains(stages.front()[4], VizuFormat::metres(cave.points[1].distanceM)))
            << name << ": " << stages.front()[4];
        EXPECT_EQ(stages.front()[6], detail::vizu::runClock(stage.pickupMin)) << name;
        std::size_t drops = 0;
        for (const auto& r : result.itinerary) {
            for (const auto& ev : r.events) {
                if (ev.kind == VizuItinerary::Kind::drop) {
                    ++drops;
                    EXPECT_NEAR(r.rt, stage.dropMin, 1e-6) << name;
                }
            }
        }
        EXPECT_EQ(drops, 1u) << name;

        // The point table runs to the target, on the schedule's run time to the second.
        const auto points = VizuFormatter::pointCells(plan, result);
        ASSERT_EQ(points.size(), cave.points.size()) << name;
        EXPECT_EQ(points.back()[3],
                  PlanFormatter::clockText(PlanFormatter::momentSeconds(result.times.inMin), 0))
            << name;

        // The slate prints these tables beside the schedule of the same dive.
        const auto slate = VizuInventorySheet::slate(plan, result);
        EXPECT_TRUE(contains(slate, VizuFormatter::timesLine(result))) << name << "\n" << slate;
        const auto minutes = VizuTimePresentation::shown(result.times);
        ASSERT_TRUE(minutes) << name;
        const std::string footer =
            I18n::text(SlateText::caveTotals, PlanFormatter::secondsClock(minutes->decoSec()),
                       PlanFormatter::secondsClock(minutes->totalSec), std::string("\x01"));
        EXPECT_TRUE(contains(slate, footer.substr(0, footer.find('\x01')))) << name << "\n"
                                                                            << slate;
        EXPECT_EQ(minutes->totalSec, PlanFormatter::momentSeconds(*base->runtimeMin)) << name;
        EXPECT_TRUE(contains(slate, stages.front()[0] + " ")) << name;
        for (const auto& line :
             GasRemaining::lines(plan, result.plan, GasRemaining::Scenario::plan)) {
            EXPECT_TRUE(contains(slate, line)) << name << ": " << line << "\n" << slate;
        }
        // One reserve figure on every output of the plan.
        for (const auto& line : VizuWhatIf::lines(table)) {
            if (line.starts_with(VizuWhatIf::label(*base))) {
                EXPECT_TRUE(contains(line, reserveText)) << name << ": " << line;
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_turned_short_test_cpp
