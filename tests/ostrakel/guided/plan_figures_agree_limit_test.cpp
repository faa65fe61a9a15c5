// A scooter, team or current limit short of the target: every output tells the plan as written,
// and the plan fails its check at that limit, as a gas turn short of the target fails it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/caveplan/vizu_drawing_text.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_limit_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

constexpr TextId turnBeforeTargetRow{21410}; ///< the stage table's back-gas row turned short

struct LimitCase {
    const char* name;
    std::function<ModeTree()> tree;
    std::function<void(PlanInput&)> change;
    TextId label; ///< the words naming the limit
};

VizuDiver diver(std::string name) {
    VizuDiver d;
    d.id = name;
    d.name = std::move(name);
    d.cylinders = {TeamCylinder{.volumeL = 12, .startBar = 200},
                   TeamCylinder{.volumeL = 12, .startBar = 200}};
    return d;
}

/// Each limit comes before the target and before every gas limit.
std::vector<LimitCase> limitCases() {
    return {
        // A 30 min burn, a third of it for the ride in: the battery turns the dive at 450 m of a
        // 600 m line the gas would reach.
        {"a scooter's battery", [] { return caveLine(600, 15); },
         [](PlanInput& input) {
             VizuDpv dpv;
             dpv.burnMin = 30;
             input.vizu.mutate().dpv = dpv;
         },
         VizuMaxText::mapBattery},
        // One diver's scooter burns for 20 min: the team turns on it at about 300 m.
        {"a team", [] { return caveLine(600, 15); },
         [](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             cave.dpv = VizuDpv{};
             auto weak = diver("Ben");
             weak.dpvBurnMin = 20;
             cave.team = std::vector<VizuDiver>{diver("Ann"), weak};
         },
         VizuMaxText::mapTeamTurn},
        // The last leg swum out against a current two and a half times as slow, by thirds.
        {"a current", [] { return caveLine(1000, 20); },
         [](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             cave.outOfGas.enabled = false;
             cave.points.back().outFactor = 2.5;
         },
         VizuMaxText::mapCurrentTurn},
    };
}

TEST(PlanFiguresAgree, AScooterTeamOrCurrentLimitShortOfTheTargetFailsThePlanAsWritten) {
    // The itinerary was cut at the limit ("Turn · 450 m") beside a point table, a schedule and
    // a gas left of the dive to the target, and the headline read "Turn no farther than 450 m
    // (battery turn)" on a plan graded green.
    for (const auto& limitCase : limitCases()) {
        for (const auto& variant : variants()) {
            const std::string name = std::string(limitCase.name) + " · " + variant.name;
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto run = changed(limitCase.change)(limitCase.tree(), context(variant.units));
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->turn) << name;
            const auto& result = *run.vizu;
            auto plan = run.input;
            plan.name = "Reference line";
            const VizuPlan& cave = *plan.vizu;
            const double targetM = cave.points.back().distanceM;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;

            // The case itself: the limit named comes before the target and the gas limits.
            const auto label = VizuVerdict::extendedTurnLabel(*track, result);
            ASSERT_EQ(label, I18n::text(limitCase.label)) << name;
            const double limitM = VizuVerdict::turnLimitM(*track, result);
            ASSERT_LT(limitM, targetM - 1) << name;

            // A failing verdict, on screen and on paper alike, naming the limit, where it is
            // reached and the target.
            const auto verdict = VizuVerdict::of(*track, result);
            const auto shown = VizuVerdict::shown(*track, result);
            EXPECT_EQ(verdict.level, VizuVerdict::Level::red) << name;
            EXPECT_EQ(shown.level, VizuVerdict::Level::red) << name;
            EXPECT_FALSE(shown.gated) << name;
            EXPECT_EQ(shown.headline, verdict.headline) << name;
            EXPECT_NEAR(shown.turnM, limitM, 1e-9) << name;
            const std::string limitText = VizuFormat::metres(limitM);
            const std::string targetText = VizuFormat::metres(targetM);
            for (const auto& part : {limitText, *label, targetText}) {
                EXPECT_TRUE(contains(shown.headline, part)) << name << ": " << shown.headline;
            }

            // The itinerary is the plan as written: it turns at the target, on the point
            // table's minutes, names no turn pressure there and no row lies past it.
            const auto& rows = result.itinerary;
            const auto turnRow =
                std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.leg == 1; });
            ASSERT_NE(turnRow, rows.end()) << name;
            EXPECT_NEAR(turnRow->distanceM, targetM, 1e-6) << name;
            for (const auto& row : rows) {
                EXPECT_LE(row.distanceM, targetM + 1e-6) << name << ": " << row.name;
            }
            for (const auto& ev : turnRow->events) {
                EXPECT_FALSE(ev.kind == VizuItinerary::Kind::turn && (ev.ruleBar || ev.limitLabel))
                    << name;
            }
            const auto cells = VizuItinerary::cells(plan, rows);
            const auto points = VizuFormatter::pointCells(plan, result);
            ASSERT_EQ(points.size(), cave.points.size()) << name;
            ASSERT_EQ(cells.size(), rows.size()) << name;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto& row = rows[i];
                if (row.point < 0 || static_cast<std::size_t>(row.point) >= points.size()) {
                    continue;
                }
                const auto& point = points[static_cast<std::size_t>(row.point)];
                EXPECT_EQ(cells[i][1], row.leg == 0 ? point[3] : point[4])
                    << name << ": " << cells[i][0];
            }
            // It ends on the time line's run time, as the schedule and the what-if row do, in
            // minutes and seconds as they read.
            const auto minutes = VizuTimePresentation::shown(result.times);
            ASSERT_TRUE(minutes) << name;
            const std::string runTime = PlanFormatter::secondsClock(minutes->totalSec);
            EXPECT_EQ(cells.back()[1], PlanFormatter::clockText(minutes->totalSec, 0)) << name;
            // The point table does not turn at the target either.
            EXPECT_FALSE(contains(points.back()[5], I18n::text(VizuText::evTurn)))
                << name << ": " << points.back()[5];

            // The turn line names the pressure breathed on reaching the limit; the stage
            // table's back-gas row turns there at the minute it is reached, before the target.
            const auto named = VizuTrackText::turnCylinders(result);
            ASSERT_FALSE(named.empty()) << name;
            const std::string figure = VizuFormat::turnPressure(
                named.front().turnBar, VizuFormatter::fill(plan, named.front().cylinderIndex));
            const auto turnLine = VizuTrackText::turnLine(plan, result);
            ASSERT_TRUE(turnLine) << name;
            EXPECT_TRUE(contains(*turnLine, " " + figure + " ")) << name << ": " << *turnLine;
            const auto reached = VizuTrackText::nearerTurnMin(result);
            ASSERT_TRUE(reached) << name;
            EXPECT_LT(*reached, result.times.inMin) << name;
            const auto stages = VizuFormatter::stageCells(plan, result, &named,
                                                          VizuTrackText::nearerTurnMin(result));
            ASSERT_FALSE(stages.empty()) << name;
            const std::string backRow = stages.back()[5];
            EXPECT_EQ(backRow,
                      I18n::text(turnBeforeTargetRow, figure, VizuFormat::turnMinute(*reached)))
                << name;

            // The what-if row as planned fails at the limit, on the same minutes.
            const auto table = VizuWhatIf::table(run.input, &result, std::nullopt);
            const auto* base = table.base();
            ASSERT_TRUE(base && base->turnM && base->runtimeMin) << name;
            EXPECT_EQ(base->level, VizuVerdict::Level::red) << name << ": " << base->reason;
            EXPECT_NEAR(*base->turnM, limitM, 1e-9) << name;
            EXPECT_EQ(PlanFormatter::momentClock(*base->runtimeMin), runTime) << name;
            EXPECT_TRUE(contains(base->reason, shown.headline)) << name << ": " << base->reason;

            // The slate and the cave sheet print that verdict, that turn line and that row.
            const auto slate = VizuInventorySheet::slate(plan, result);
            const auto sheet = VizuSheet::text(VizuSheet::build(plan, result));
            for (const auto& line : {shown.headline, *turnLine}) {
                EXPECT_TRUE(contains(slate, line)) << name << ": " << line << "\n" << slate;
                EXPECT_TRUE(contains(sheet, line)) << name << ": " << line << "\n" << sheet;
            }
            // The sheet has no unit row: its line names the row's figures with their units.
            const std::string sheetRow =
                VizuFormatter::stageCells(plan, result, &named,
                                          VizuTrackText::nearerTurnMin(result), true)
                    .back()[5];
            EXPECT_EQ(sheetRow, I18n::text(turnBeforeTargetRow,
                                           figure + " " + Units::label(UnitQuantity::pressure),
                                           VizuFormat::turnMinutes(*reached)))
                << name;
            EXPECT_TRUE(contains(sheet, sheetRow)) << name << "\n" << sheet;
            // The wet notes close on the same dive.
            const auto notes =
                PlanFormatter::wetNotes(run.input, result.plan, &result, run.input.name);
            EXPECT_TRUE(contains(notes, runTime)) << name << "\n" << notes;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_limit_test_cpp
