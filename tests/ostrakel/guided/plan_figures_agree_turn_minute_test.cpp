// A turn is one moment on every output, read on the run-time clock and never later than it falls:
// the turn line, the stage table, the penetration line, the sheet and the rebreather's turn
// sentences take the figure from one rounding.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_turn_minute_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The whole minute a turn taken up would read: no output may name the turn by it, a minute the
/// diver would still swim on in.
std::string minuteAfter(double rt) {
    return std::to_string(static_cast<long long>(std::ceil(rt - 0.001))) + " " +
           Units::minuteLabel();
}

void expectTheTurnsMoment(const std::string& which, double rt,
                          const std::vector<std::string>& outputs) {
    const std::string moment = VizuFormat::turnMinutes(rt);
    const std::string clock = VizuFormat::turnMinute(rt);
    const auto colon = clock.find(':');
    ASSERT_NE(colon, std::string::npos) << which << ": " << clock;
    const double shownMin =
        std::stod(clock.substr(0, colon)) + std::stod(clock.substr(colon + 1)) / 60;
    EXPECT_LE(shownMin, rt + 1e-6) << which << ": " << clock;
    EXPECT_GT(shownMin, rt - 1.0 / 60) << which << ": " << clock;
    for (const auto& text : outputs) {
        EXPECT_TRUE(contains(text, moment)) << which << ": " << moment << " in " << text;
        EXPECT_FALSE(contains(text, minuteAfter(rt))) << which << ": " << text;
    }
}

TEST(PlanFiguresAgree, AnOpenCircuitTurnIsOneMomentNeverAfterIt) {
    // The walk's plan: Tx21/35 twins to 2,300 ft at 70 ft, the advised stages applied. The
    // itinerary read "RT 23:55" where the penetration line and the stage table read "23 min", and
    // later "24 min", a minute the diver would swim on past the turn.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        // The advised stages carry the diver past the end of a short line: the first line
        // the dive turns short of the end on names its turn by the minute.
        Vizu::CalcOptions options;
        options.checks = true;
        options.ndl = true;
        std::optional<PlanInput> found;
        std::optional<Vizu::VizuResult> calculated;
        for (const double lengthM : {700.0, 800.0, 900.0, 1000.0, 1200.0}) {
            found = ostrakel::testing::advisedLine(lengthM, 21);
            calculated = Vizu::plan(*found, options, VizuFullEngine::hooks());
            ASSERT_FALSE(calculated->error) << variant.name;
            ASSERT_TRUE(calculated->turn) << variant.name;
            if (calculated->turn->beforeTarget) {
                break;
            }
        }
        const PlanInput& input = *found;
        const Vizu::VizuResult& result = *calculated;
        ASSERT_TRUE(result.turn->beforeTarget) << variant.name;
        const double rt =
            VizuTrackText::nearerTurnMin(result).value_or(result.turn->maxPenetrationRt);
        std::vector<std::string> outputs;
        const auto maxLine = VizuFormatter::maxPenetrationLine(result);
        ASSERT_TRUE(maxLine) << variant.name;
        // Where the gas reaches past the end of the line, the line names the end's arrival.
        const bool onTheLine =
            result.turn->maxPenetrationM <= input.vizu->points.back().distanceM + 1e-6;
        if (onTheLine && std::abs(rt - result.turn->maxPenetrationRt) < 1e-9) {
            outputs.push_back(*maxLine);
        }
        const auto named = VizuTrackText::turnCylinders(result);
        const auto stages = VizuFormatter::stageCells(input, result, &named);
        // The sheet's line of the same row, its figures with their units.
        const auto sheetStages = VizuFormatter::stageCells(input, result, &named, {}, true);
        ASSERT_FALSE(stages.empty()) << variant.name;
        ASSERT_EQ(sheetStages.size(), stages.size()) << variant.name;
        if (result.turn->beforeTarget || VizuTrackText::nearerTurnMin(result)) {
            // The table's cell names the clock alone, under the unit of its column.
            EXPECT_TRUE(contains(stages.back()[5], VizuFormat::turnMinute(rt)))
                << variant.name << ": " << stages.back()[5];
            outputs.push_back(sheetStages.back()[5]);
        }
        if (const auto line = VizuTrackText::limitTurnLine(result)) {
            outputs.push_back(*line);
        }
        ASSERT_FALSE(outputs.empty()) << variant.name;
        expectTheTurnsMoment(std::string("open circuit · ") + variant.name, rt, outputs);
        // The sheet prints those lines as they are.
        const auto sheet = VizuSheet::text(VizuSheet::build(input, result));
        EXPECT_FALSE(contains(sheet, minuteAfter(rt))) << variant.name << "\n" << sheet;
        if (result.turn->beforeTarget || VizuTrackText::nearerTurnMin(result)) {
            EXPECT_TRUE(contains(sheet, sheetStages.back()[5])) << variant.name << "\n" << sheet;
        }
        // The itinerary's turn row names the same moment.
        const auto blocks = VizuResultsRows::itineraryBlocks(
            input, result, VizuTrackText::nearerTurnMin(result),
            VizuTrackText::shortTurnLines(input, result), VizuTrackText::shortTurnM(input, result));
        const std::string turnWord = VizuAtlasRoutes::text("IT_TURN_LEG");
        const auto turnRow =
            std::ranges::find_if(blocks, [&](const auto& b) { return contains(b.head, turnWord); });
        ASSERT_NE(turnRow, blocks.end()) << variant.name;
        EXPECT_TRUE(contains(turnRow->head, VizuFormat::turnMinute(rt)))
            << variant.name << ": " << turnRow->head;
    }
}

TEST(PlanFiguresAgree, ARebreatherTurnIsOneMomentNeverAfterIt) {
    // 3,000 ft at 100 ft from an entry at 15 ft on the sample rebreather; a third of 24 minutes
    // of scrubber sets the turn, reached within a minute the sentence used to take down.
    auto input = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 914.4);
    input.settings.bailoutTurnPoint = false;
    VizuPlan cave = *input.vizu;
    cave.ccr = VizuCcrLimits{.scrubberMin = 24};
    input.vizu = cave;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        Vizu::CalcOptions options;
        options.checks = true;
        const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
        ASSERT_FALSE(result.error) << variant.name;
        ASSERT_TRUE(result.ccrTurn) << variant.name;
        const double rt = result.ccrTurn->rt;
        std::vector<std::string> outputs;
        const auto sentence = VizuSheet::ccrTurnLine(input, result);
        ASSERT_TRUE(sentence) << variant.name;
        outputs.push_back(*sentence);
        // The warning that the scrubber sets the turn names the same minute.
        const std::string limitAt = VizuFormat::metres(result.ccrTurn->atM);
        for (const auto& w : result.warnings) {
            if (w.severity == WarningSeverity::danger && contains(w.text, limitAt)) {
                outputs.push_back(w.text);
            }
        }
        ASSERT_GE(outputs.size(), 2u) << variant.name;
        if (const auto line = VizuTrackText::limitTurnLine(result)) {
            outputs.push_back(*line);
        }
        expectTheTurnsMoment(std::string("rebreather · ") + variant.name, rt, outputs);
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_turn_minute_test_cpp
