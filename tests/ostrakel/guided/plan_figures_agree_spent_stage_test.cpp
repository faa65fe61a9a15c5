// A cave line whose stage is breathed down to its drop pressure before its drop point, beside one
// whose stage reaches its drop: one turn, one drop place and one pressure per cylinder on every
// output.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace ostrakel_tests::plan_figures_agree_spent_stage_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 1,000 m at 20 m by thirds on twin 12 L of EAN32 at 200 bar, an 11.1 L EAN32 stage S1 dropped
/// at `dropM` along the line (a point "D1" put there).
DuzeduridRun stagedLine(UnitSystem units, double dropM) {
    return stageDroppedAt(units,
                          {row("EAN32", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage")},
                          200, dropM);
}

/// The walk's own plan: 1,000 m at 20 m by thirds on 48 L of EAN32, EAN50 and oxygen for the
/// ascent, the 11.1 L EAN32 stage S1 dropped at T1, 300 m along.
PlanInput walkedLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) +
                     "/plan_record/walked_cave_spent_stage.json");
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

struct Case {
    const char* name;
    std::optional<double> dropM; ///< none: the walk's own plan
    bool spent;                  ///< S1 reaches its drop pressure before its drop point
    bool reached;                ///< the turn lies at or beyond the drop
};

// S1 breathed empty hands the rest to the back gas, so a spent stage still carries the turn
// past its drop unless the drop lies farther in than the back gas reaches.
constexpr Case cases[] = {{"the walk's plan", std::nullopt, true, true},
                          {"S1 spent before its drop at 300 m", 300, true, true},
                          {"S1 spent before its drop at 600 m", 600, true, false},
                          {"S1 dropped at 60 m", 60, false, true}};

/// The plan of `c` as calculated with the full check.
std::pair<PlanInput, std::optional<Vizu::VizuResult>> calculated(const Case& c, UnitSystem units) {
    if (c.dropM) {
        auto run = stagedLine(units, *c.dropM);
        return {run.input, run.vizu};
    }
    auto input = walkedLine();
    auto result = checked(input);
    return {std::move(input), std::move(result)};
}

TEST(PlanFiguresAgree, AStageSpentBeforeItsDropLeavesOneTurnOnEveryOutput) {
    // A walk read "Turn: S1 136 bar" at 107 m on the turn line, the itinerary's turn listed
    // after T1 at 300 m and titled with the target's "RT 68", "turn S1 136 at 8 min" in the
    // back-gas row, and "By the Thirds rule you turn at 812 m" among the warnings.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " · " + variant.name;
            auto [plan, calc] = calculated(c, variant.units);
            ASSERT_TRUE(calc && !calc->error && calc->turn) << name;
            const Vizu::VizuResult& result = *calc;
            plan.name = "Reference line";
            const VizuPlan& cave = *plan.vizu;
            ASSERT_TRUE(result.turn->beforeTarget) << name;
            ASSERT_EQ(result.stages.size(), 1u) << name;

            // The stage that cannot reach its drop point within its rule fails the plan.
            EXPECT_EQ(result.stages.front().overBreathed(), c.spent) << name;
            if (c.spent) {
                const auto track = VizuTrack::of(result);
                ASSERT_TRUE(track) << name;
                EXPECT_EQ(VizuVerdict::shown(*track, result).level, VizuVerdict::Level::red)
                    << name;
            }

            // One turn: the rule's own is named only as what it alone would allow.
            const std::string turnM = VizuFormat::metres(result.turn->maxPenetrationM);
            for (const auto& warning : result.warnings) {
                EXPECT_NE(warning.textId, VizuText::r1.value) << name << ": " << warning.text;
                if (warning.textId == 29370) {
                    EXPECT_TRUE(contains(warning.text, turnM)) << name << ": " << warning.text;
                    EXPECT_TRUE(contains(warning.text, VizuFormat::metres(result.turn->ruleM)))
                        << name << ": " << warning.text;
                }
            }
            const auto slate = VizuInventorySheet::slate(plan, result);
            EXPECT_FALSE(contains(slate, I18n::text(VizuText::r1, VizuFormat::ruleName(cave),
                                                    VizuFormat::metres(result.turn->ruleM),
                                                    VizuFormat::metres(1000))))
                << name << "\n"
                << slate;

            // The back-gas row names the back gas, never the stage breathed at the turn.
            const auto named = VizuTrackText::turnCylinders(result);
            ASSERT_FALSE(named.empty()) << name;
            const auto stageRows = VizuFormatter::stageCells(plan, result, &named);
            ASSERT_FALSE(stageRows.empty()) << name;
            const std::string& backRow = stageRows.back()[5];
            const std::string stageLabel = Vizu::stageLabel(plan, cave, 0);
            EXPECT_FALSE(contains(backRow, stageLabel)) << name << ": " << backRow;
            EXPECT_TRUE(contains(backRow, VizuFormat::turnMinute(result.turn->maxPenetrationRt)))
                << name << ": " << backRow;
            EXPECT_TRUE(contains(slate, backRow)) << name << "\n" << slate;

            // The itinerary's turn row is the turn's: where, when and what is carried there, in
            // order of distance among the rows of the way in.
            const auto lines = VizuTrackText::shortTurnLines(plan, result);
            const auto shortM = VizuTrackText::shortTurnM(plan, result);
            ASSERT_TRUE(shortM) << name;
            const auto blocks = VizuResultsRows::itineraryBlocks(
                plan, result, VizuTrackText::nearerTurnMin(result), lines, shortM);
            ASSERT_EQ(blocks.size(), result.itinerary.size()) << name;
            const std::string turnHead = VizuAtlasRoutes::text("IT_TURN_LEG") + " · " + turnM;
            const auto turnBlock = std::ranges::find_if(
                blocks, [&](const auto& b) { return b.head.rfind(turnHead, 0) == 0; });
            ASSERT_NE(turnBlock, blocks.end()) << name;
            const std::string& head = turnBlock->head;
            // The head's run time is the itinerary's clock, to the second.
            const auto clockOf = [](double minutes) {
                return PlanFormatter::clockText(
                    static_cast<std::int64_t>(std::floor(minutes * 60 + 1e-6)), 0);
            };
            EXPECT_TRUE(contains(
                head, I18n::text(TextId{29790}, "", clockOf(result.turn->maxPenetrationRt))))
                << name << ": " << head;
            const std::string targetRt = clockOf(result.points.back().rtIn);
            EXPECT_FALSE(contains(head, I18n::text(TextId{29790}, "", targetRt)))
                << name << ": " << head;
            const auto& turned = named.front();
            const std::string figure =
                VizuFormatter::cylinderLabel(plan, cave, turned.cylinderIndex) + " " +
                VizuFormat::turnPressure(turned.turnBar,
                                         VizuFormatter::fill(plan, turned.cylinderIndex)) +
                " " + Units::label(UnitQuantity::pressure);
            const auto turnLine = VizuTrackText::turnLine(plan, result);
            ASSERT_TRUE(turnLine) << name;
            EXPECT_TRUE(contains(*turnLine, figure)) << name << ": " << *turnLine;
            // The turn line names what the diver reads at the turn: a drop farther in is never
            // reached, and its pressure is no figure to act on there. The slate, the sheet and
            // the result card print that one line.
            const auto dropPoint = static_cast<std::size_t>(result.stages.front().dropPoint);
            ASSERT_LT(dropPoint, cave.points.size()) << name;
            const bool reached =
                cave.points[dropPoint].distanceM <= result.turn->maxPenetrationM + 0.5;
            EXPECT_EQ(reached, c.reached) << name;
            const std::string dropWords = I18n::text(VizuText::stageDropLine, stageLabel, "");
            EXPECT_EQ(contains(*turnLine, dropWords), reached) << name << ": " << *turnLine;
            const auto cardLine = VizuFormatter::turnLine(plan, result);
            ASSERT_TRUE(cardLine) << name;
            EXPECT_EQ(contains(*cardLine, dropWords), reached) << name << ": " << *cardLine;
            const std::string sheet = VizuSheet::text(VizuSheet::build(plan, result));
            for (const std::string* shown : {&slate, &sheet}) {
                EXPECT_TRUE(contains(*shown, *turnLine)) << name << "\n" << *shown;
                EXPECT_FALSE(contains(*shown, *turnLine + " · " + dropWords)) << name << "\n"
                                                                              << *shown;
            }

            // One stage has no other order to breathe it in: a walk read "Breathing the stages
            // in another order costs 33 bar of back gas" on this plan. Its gas breathed past
            // empty is told as the back gas giving the rest.
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            {
                EXPECT_FALSE(VizuTrackText::orderShiftBar(*track)) << name;
                for (const auto& line : VizuTrackText::summary(*track)) {
                    EXPECT_NE(line.text, I18n::text(VizuGasText::ownerOrder,
                                                    Units::formatUp(track->orderShiftBackBar(1e9),
                                                                    UnitQuantity::pressure)))
                        << name;
                }
            }
            EXPECT_TRUE(std::ranges::any_of(turnBlock->details,
                                            [&](const auto& d) { return contains(d, figure); }))
                << name << ": " << figure;
            const auto turnIndex = turnBlock - blocks.begin();
            for (std::size_t i = 0; i < result.itinerary.size(); ++i) {
                const auto& r = result.itinerary[i];
                if (r.leg != 0) {
                    continue;
                }
                const std::string place = VizuFormat::metres(r.distanceM);
                const auto at = std::ranges::find_if(
                    blocks, [&](const auto& b) { return contains(b.head, " · " + place + " /"); });
                ASSERT_NE(at, blocks.end()) << name << ": " << place;
                EXPECT_EQ(at - blocks.begin() < turnIndex,
                          r.distanceM <= result.turn->maxPenetrationM)
                    << name << ": " << at->head;
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_spent_stage_test_cpp
