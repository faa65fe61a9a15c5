// Cave plans their time at the target turns short of the target: every output names the turn of
// the dive turned there at the moment that dive turns, and a what-if row told on the plan as
// written names the written plan's turn with its minutes.
#include "tests/ostrakel/guided/plan_figures_held.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

namespace ostrakel_tests::plan_figures_agree_held_clock_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;
using VizuWhatIf::Kind;

/// The walked plan with its EAN50 left at the entry, picked up there on the way out.
PlanInput decoGasAtTheEntry(PlanInput plan) {
    VizuPlan cave = *plan.vizu;
    const auto deco = std::ranges::find_if(
        plan.cylinders, [](const Cylinder& c) { return c.gas == Gas::nitrox(50); });
    EXPECT_NE(deco, plan.cylinders.end()) << "the new plan's kit carries EAN50";
    if (deco != plan.cylinders.end()) {
        cave.stages.push_back(
            VizuStage{.cylinderId = deco->id.text(), .dropPointId = cave.points.front().id});
    }
    return VizuEdit::recompiled(plan, cave);
}

struct Plan {
    const char* name;
    PlanInput input;
};

const std::vector<Plan>& heldPlans() {
    static const std::vector<Plan> plans{
        {"thirds", ostrakel::testing::heldAtTheTarget()},
        {"thirds on a scooter", ridden(ostrakel::testing::heldAtTheTarget(), 15, 30)},
        {"battery turns a long line", ostrakel::testing::scooterLine(60, 10)},
        {"carried stage", carriedStageHeld()},
        {"EAN50 at the entry", decoGasAtTheEntry(ostrakel::testing::heldAtTheTarget())},
        {"EAN50 at the entry, on a scooter",
         decoGasAtTheEntry(ridden(ostrakel::testing::heldAtTheTarget(), 15, 30))}};
    return plans;
}

/// Minutes of a run clock ("35:29", "1:02:05"); none for anything else.
std::optional<double> clockMinutes(const std::string& text) {
    double minutes = 0;
    std::string part;
    for (const char c : text + ":") {
        if (c == ':') {
            if (part.empty()) {
                return std::nullopt;
            }
            minutes = minutes * 60 + std::stod(part);
            part.clear();
        } else if (c >= '0' && c <= '9') {
            part += c;
        } else {
            return std::nullopt;
        }
    }
    return minutes / 60;
}

TEST(PlanFiguresAgree, AHeldTurnIsNamedAtTheMomentTheDiveTurnedThereTurns) {
    // With a scooter the stage table, the itinerary and the sheet read "turn 134 at 24:00" where
    // the headline's dive, turned at 149 m, turns at 20:13: 24:00 was the moment its gas rule
    // would have turned it had it gone on past the battery's limit.
    std::size_t apart = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : heldPlans()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            ASSERT_TRUE(result.heldTurnM && result.heldTurn && result.heldPlan &&
                        result.heldPlan->mainRun && result.heldPlan->turn)
                << name;
            const double turnM = *result.heldTurnM;
            // The dive turned there turns when its time at the target is over.
            const double turnMin = result.heldPlan->mainRun->turnTime();
            const double ruleMin = result.heldPlan->turn->maxPenetrationRt;
            const bool differs = VizuFormat::turnMinute(ruleMin) != VizuFormat::turnMinute(turnMin);
            apart += differs ? 1 : 0;
            EXPECT_NEAR(result.heldTurn->maxPenetrationRt, turnMin, 1e-6) << name;
            EXPECT_NEAR(VizuTrackText::namedTurnMin(result).value_or(-1), turnMin, 1e-6) << name;

            // The moments add up: the turn, the way out at the exit's speed, the time to surface.
            const auto table = VizuWhatIf::table(plan.input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            ASSERT_TRUE(base.turnM && base.runtimeMin && base.decoMin) << name;
            EXPECT_NEAR(*base.turnM, turnM, 1e-6) << name;
            const VizuPlan& cave = *plan.input.vizu;
            if (cave.dpv && cave.stages.empty()) {
                const double outMin = turnM / cave.dpv->speedMpm;
                // The run time is taken up to the whole minute.
                const double spare = *base.runtimeMin - (turnMin + outMin + *base.decoMin);
                EXPECT_GT(spare, -0.1) << name << ": " << VizuWhatIf::timesText(base);
                EXPECT_LT(spare, 1.1) << name << ": " << VizuWhatIf::timesText(base);
            }

            const std::string clock = VizuFormat::turnMinute(turnMin);
            const std::string minutes = VizuFormat::turnMinutes(turnMin);
            const std::string ruleClock = VizuFormat::turnMinute(ruleMin);
            const auto named = VizuTrackText::turnCylinders(result);
            for (const auto& rows :
                 {VizuFormatter::stageCells(plan.input, result),
                  VizuFormatter::stageCells(plan.input, result, &named,
                                            VizuTrackText::namedTurnMin(result))}) {
                ASSERT_FALSE(rows.empty()) << name;
                const std::string& back = rows.back()[5];
                EXPECT_TRUE(contains(back, clock)) << name << ": " << back;
                if (differs) {
                    EXPECT_FALSE(contains(back, ruleClock)) << name << ": " << back;
                }
            }
            const auto sheet = VizuSheet::text(VizuSheet::build(plan.input, result));
            EXPECT_TRUE(contains(sheet, minutes)) << name << "\n" << sheet;
            const auto blocks = VizuResultsRows::itineraryBlocks(
                plan.input, result, VizuTrackText::nearerTurnMin(result),
                VizuTrackText::shortTurnLines(plan.input, result),
                VizuTrackText::shortTurnM(plan.input, result));
            const std::string place = VizuFormat::metres(turnM);
            const auto turnRow = std::ranges::find_if(
                blocks, [&](const auto& b) { return b.events && contains(*b.events, place); });
            ASSERT_NE(turnRow, blocks.end()) << name;
            EXPECT_TRUE(contains(*turnRow->events, minutes)) << name << ": " << *turnRow->events;
            if (differs) {
                const std::string ruleMinutes = VizuFormat::turnMinutes(ruleMin);
                EXPECT_FALSE(contains(sheet, ruleMinutes)) << name << "\n" << sheet;
                EXPECT_FALSE(contains(*turnRow->events, ruleMinutes)) << name;
            }
        }
    }
    EXPECT_GE(apart, 4u) << "a fixture must turn where gas is left";
}

TEST(PlanFiguresAgree, AHeldPlansStageTableIsTheDiveTurnedThere) {
    // The stage table read "pick-up 43:37", the exit of the plan as written, beside "turn 134 at
    // 22:52", the dive turned at 189 m: that dive is back at the entry at 35:29.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : heldPlans()) {
            const VizuPlan& cave = *plan.input.vizu;
            const bool atEntry = std::ranges::any_of(cave.stages, [&](const VizuStage& stage) {
                return stage.dropPointId == cave.points.front().id;
            });
            if (!atEntry) {
                continue;
            }
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            ASSERT_TRUE(result.heldTurnM && result.heldPlan && result.heldPlan->mainRun) << name;
            const double turnMin = result.heldPlan->mainRun->turnTime();
            const double speedMpm = cave.dpv ? cave.dpv->speedMpm : cave.swimSpeedMpm;
            const double backMin = turnMin + *result.heldTurnM / speedMpm;
            const auto rows = VizuFormatter::stageCells(plan.input, result);
            ASSERT_GE(rows.size(), 2u) << name;
            const std::string& pickup = rows.front()[6];
            const auto pickupMin = clockMinutes(pickup);
            ASSERT_TRUE(pickupMin) << name << ": " << pickup;
            // Back at the entry after the way out from the turn, on the scooter if ridden.
            EXPECT_NEAR(*pickupMin, backMin, 0.5) << name << ": " << pickup;
            EXPECT_TRUE(contains(rows.back()[5], VizuFormat::turnMinute(turnMin)))
                << name << ": " << rows.back()[5];
        }
    }
}

TEST(PlanFiguresAgree, TheBuddyOutOfGasRowOfAHeldPlanIsOnePlans) {
    // The row read "turn 189 m · run time 53:00 · time to surface 6:23": the nearer turn of the
    // dive the Check turns beside the minutes of the scenario run on the plan as written.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : heldPlans()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            ASSERT_TRUE(result.heldTurnM && result.turn && result.outOfGas &&
                        !result.outOfGas->empty())
                << name;
            const auto table = VizuWhatIf::table(plan.input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& row = rowOf(table, Kind::outOfGas);
            ASSERT_TRUE(row.turnM && row.runtimeMin) << name << ": " << row.reason;
            // The scenario is run on the plan as written: the row names that plan's turn.
            const double target = plan.input.vizu->points.back().distanceM;
            const double writtenTurnM =
                result.turn->beforeTarget ? std::min(target, result.turn->maxPenetrationM) : target;
            EXPECT_NEAR(*row.turnM, writtenTurnM, 1e-6) << name;
            const std::string text = VizuWhatIf::turnText(row);
            EXPECT_TRUE(contains(text, VizuFormat::metres(writtenTurnM))) << name << ": " << text;
            EXPECT_NE(text, VizuWhatIf::turnText(rowOf(table, Kind::base)))
                << name << ": the row must say whose turn it names";
            if (VizuFormat::metres(writtenTurnM) != VizuFormat::metres(*result.heldTurnM)) {
                EXPECT_FALSE(contains(text, VizuFormat::metres(*result.heldTurnM)))
                    << name << ": " << text;
            }
            // The sheet prints the row as the table tells it.
            const auto sheet = VizuSheet::text(
                VizuSheet::build(plan.input, result, nullptr, nullptr, true, &table));
            EXPECT_TRUE(contains(sheet, text + "; " + VizuWhatIf::timesText(row))) << name << "\n"
                                                                                   << sheet;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_held_clock_test_cpp
