// A dive that turns short of its target fails its plan: the details, the stage table and the
// point table tell the plan as written, to the target, as its gas left and schedule do.
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::vizu_turned_short_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;

/// 1 000 m of line at 20 m on 24 L of air with an EAN50 stage to be dropped 300 m in: rock
/// bottom turns the dive long before the drop.
PlanInput lineTurnedBeforeTheDrop() {
    PlanInput input = fx::inputOf({fx::cylinderOf(0, GasRole::bottom, Gas::air, 24, 200),
                                   fx::cylinderOf(1, GasRole::bottom, Gas::nitrox(50), 11.1, 200)},
                                  fx::lineOf({{0, 20}, {300, 20}, {600, 20}, {1000, 20}}));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu.mutate().stages = {fx::stageOn(1, "P1")};
    return Vizu::withCompiledLevels(input);
}

Vizu::VizuResult calculated(const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    return Vizu::plan(input, options, VizuFullEngine::hooks());
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(VizuTurnedShort, TheDetailsAndTablesTellThePlanAsWritten) {
    const tests::ScopedLanguage en("en");
    const PlanInput input = lineTurnedBeforeTheDrop();
    const auto result = calculated(input);
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_TRUE(result.turn && result.turn->beforeTarget);
    ASSERT_LT(result.turn->maxPenetrationM, 300);
    ASSERT_TRUE(result.turnRun);
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track && track->turnedShort());
    const std::string drop = I18n::text(TextId{2709});
    const std::string pickup = I18n::text(TextId{2710});

    // The details: the stage dropped where the plan drops it, and the gas at the end that of
    // the dive to the target, never the better end of the dive cut at the turn.
    const auto stages = VizuTrackText::stageLines(*track);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_TRUE(contains(stages[0], drop)) << stages[0];
    EXPECT_TRUE(contains(stages[0], pickup)) << stages[0];
    const auto summary = VizuTrackText::summary(*track);
    ASSERT_FALSE(summary.empty());
    const auto wholeEnd = track->backEndBar();
    const auto turnedEnd = track->turnedShort()->backEndBar();
    ASSERT_TRUE(wholeEnd && turnedEnd);
    ASSERT_GT(*turnedEnd, *wholeEnd + 1);
    const auto fill = track->cylinderSet(track->backCylinder()).keeping(*track->backReserveBar());
    EXPECT_TRUE(contains(summary.front().text, GasWords::left(*wholeEnd, fill)))
        << summary.front().text;
    EXPECT_EQ(summary.front().sev, WarningSeverity::danger) << summary.front().text;

    // The stage table: the drop place, its rule and the pick-up.
    const auto turned = VizuTrackText::turnCylinders(result);
    const auto cells = VizuFormatter::stageCells(input, result, &turned);
    ASSERT_GE(cells.size(), 1u);
    EXPECT_TRUE(contains(cells[0][4], VizuFormat::metres(300))) << cells[0][4];
    EXPECT_TRUE(contains(cells[0][5], "≥")) << cells[0][5];
    EXPECT_NE(cells[0][6], "—");

    // The point table: every point to the target, the drop at P1, no turn at the target.
    const auto points = VizuFormatter::pointCells(input, result);
    ASSERT_EQ(points.size(), input.vizu->points.size());
    EXPECT_TRUE(contains(points[1][5], I18n::text(VizuText::evDropPick, "S1"))) << points[1][5];
    EXPECT_EQ(points.back()[1], VizuFormat::group(Units::display(
                                    input.vizu->points.back().distanceM, UnitQuantity::depth)));
    EXPECT_FALSE(contains(points.back()[5], I18n::text(VizuText::evTurn))) << points.back()[5];
}

TEST(VizuTurnedShort, ADropBeforeTheTurnIsKept) {
    const tests::ScopedLanguage en("en");
    // This line turns short of its target too, but past the stage's drop 100 m in.
    const PlanInput input = Vizu::withCompiledLevels(fx::ocLineWithStage());
    const auto result = calculated(input);
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_TRUE(result.turn);
    ASSERT_GT(result.turn->maxPenetrationM, input.vizu->points[1].distanceM);
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    const auto stages = VizuTrackText::stageLines(*track);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_TRUE(contains(stages[0], I18n::text(TextId{2709}))) << stages[0];
    const auto cells = VizuFormatter::stageCells(input, result);
    ASSERT_GE(cells.size(), 1u);
    EXPECT_NE(cells[0][4], "—");
    EXPECT_TRUE(contains(cells[0][5], "≥")) << cells[0][5];
    const auto points = VizuFormatter::pointCells(input, result);
    ASSERT_GE(points.size(), 2u);
    EXPECT_TRUE(contains(points[1][5], I18n::text(VizuText::evDropPick, "S1"))) << points[1][5];
}

} // namespace

} // namespace ostrakel_tests::vizu_turned_short_test_cpp
