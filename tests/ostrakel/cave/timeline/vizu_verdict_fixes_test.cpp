// Fixes for a yellow or red cave plan: each recalculated, improving, within its budget.
#include "ostrakel/cave/timeline/vizu_verdict.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_verdict_fixes_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuVerdict;
namespace fx = ostrakel::testing;

Level levelOf(const PlanInput& input) {
    const auto result = fx::calculated(input, false);
    const auto track = VizuTrack::of(result);
    return track ? level(*track) : Level::unknown;
}

int weight(Level l) {
    return l == Level::green ? 0 : l == Level::red ? 2 : 1;
}

TEST(VizuVerdictFixes, AGreenPlanOrOneWithoutALineGetsNone) {
    ASSERT_EQ(levelOf(fx::comfortableLine()), Level::green);
    EXPECT_TRUE(fixes(fx::comfortableLine(), 40).empty());
    PlanInput noLine = fx::ocLine();
    noLine.vizu.reset();
    EXPECT_TRUE(fixes(noLine, 40).empty());
}

TEST(VizuVerdictFixes, WithoutBudgetOnlyTheGearFix) {
    const PlanInput input = fx::ocLine();
    ASSERT_EQ(levelOf(input), Level::red);
    const auto list = fixes(input, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, FixKind::gear);
    EXPECT_FALSE(list[0].after);
    EXPECT_EQ(list[0].label, I18n::text(VizuGasText::fixGear));
    EXPECT_EQ(list[0].apply(input), input);
}

TEST(VizuVerdictFixes, EveryOfferedFixImprovesThePlan) {
    const PlanInput input = fx::ocLine();
    const Level l0 = levelOf(input);
    const auto list = fixes(input, 40);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().kind, FixKind::gear);
    ASSERT_GE(list.size(), 2u) << "a red line this short can always turn earlier";
    EXPECT_EQ(list.front().kind, FixKind::turnEarlier);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const Fix& fix = list[i];
        SCOPED_TRACE(fix.label);
        ASSERT_TRUE(fix.after);
        EXPECT_LT(weight(*fix.after), weight(l0));
        // The proposal holds: applied again, the plan reaches the level the fix promised.
        EXPECT_EQ(levelOf(fix.apply(input)), *fix.after);
    }
    const FixKind order[] = {FixKind::turnEarlier, FixKind::addStage, FixKind::shorter,
                             FixKind::gear};
    std::size_t at = 0;
    for (const Fix& fix : list) {
        while (at < 4 && order[at] != fix.kind) {
            ++at;
        }
        EXPECT_LT(at, 4u) << "fixes come in their order";
    }
}

TEST(VizuVerdictFixes, ACancelledSearchStops) {
    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    EXPECT_THROW(fixes(fx::ocLine(), 40), CancellationError);
}

/// The level the check step shows: rock bottom and every check on.
Level shownLevel(const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    options.rockBottom = true;
    const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
    const auto track = VizuTrack::of(result);
    return track ? level(*track, result) : Level::unknown;
}

TEST(VizuVerdictFixes, ThePassingTurnHoldsTheTimeAtTheTargetAndIsTheTurnFixs) {
    for (const double hold : {0.0, 10.0}) {
        SCOPED_TRACE(hold);
        const PlanInput input = fx::heldLine(hold);
        ASSERT_EQ(shownLevel(input), Level::red);
        const auto turn = passingTurnM(input, 40);
        ASSERT_TRUE(turn);
        const PlanInput moved = VizuEdit::makeTarget(input, *turn);
        ASSERT_TRUE(moved.vizu);
        EXPECT_EQ(moved.vizu->targetHoldMin, hold) << "the hold moves with the target";
        EXPECT_EQ(shownLevel(moved), Level::green);
        // The fix list's turn is the same reach.
        const auto list = fixes(input, 40);
        ASSERT_FALSE(list.empty());
        ASSERT_EQ(list.front().kind, FixKind::turnEarlier);
        EXPECT_EQ(list.front().apply(input).vizu->points.back().distanceM, *turn);
    }
    // Ten minutes at the target spend gas the swim in then lacks: the reach comes nearer than
    // the turn of the plan as written, and the target moved to that turn would fail.
    const PlanInput held = fx::heldLine(10);
    const auto result = fx::calculated(held);
    ASSERT_TRUE(result.turn && result.turn->beforeTarget);
    const double written = result.turn->maxPenetrationM;
    EXPECT_LT(*passingTurnM(held, 40), written);
    EXPECT_NE(shownLevel(VizuEdit::makeTarget(held, written)), Level::green);
    EXPECT_LT(*passingTurnM(held, 40), *passingTurnM(fx::heldLine(0), 40));
}

TEST(VizuVerdictFixes, APassingTurnWithinALimitIsNoFartherAndHoldsTheTimeAtTheTarget) {
    const PlanInput held = fx::heldLine(10);
    const auto free = passingTurnM(held, 40);
    ASSERT_TRUE(free);
    const double written = fx::calculated(held).turn->maxPenetrationM;
    struct Case {
        const char* name;
        double limitM;
    };
    // The written turn fails with the hold counted; a limit nearer than the free reach binds.
    for (const Case c : {Case{"beyond the reach", *free + 100}, Case{"the written turn", written},
                         Case{"nearer than the reach", std::floor(*free * 0.5)}}) {
        SCOPED_TRACE(c.name);
        const auto turn = passingTurnM(held, 40, c.limitM);
        ASSERT_TRUE(turn);
        EXPECT_LE(*turn, c.limitM);
        EXPECT_LE(*turn, *free);
        EXPECT_EQ(shownLevel(VizuEdit::makeTarget(held, *turn)), Level::green);
    }
    EXPECT_EQ(*passingTurnM(held, 40, *free + 100), *free);
    for (const double bad : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(passingTurnM(held, 40, bad)) << bad;
    }
}

/// The plan as the cave screen calculates it, every check on.
Vizu::VizuResult screenResult(const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    options.rockBottom = true;
    options.team = Vizu::planTeam(input);
    return Vizu::plan(input, options, VizuFullEngine::hooks());
}

TEST(VizuVerdictFixes, EveryLimitCardsTargetMovesToAReachThatPassesOnScreen) {
    // The gas of each plan would carry it farther: the team, the scooter's battery or the
    // rebreather's bailout fails it, and its card offers that limit as the target.
    struct Case {
        const char* name;
        PlanInput input;
        const char* card;
        std::size_t action;
    };
    const Case cases[] = {
        {"team turn", fx::teamLine(35, 5), "team", 0},
        {"scooter limit", fx::scooterLine(20, 5), "dpv", 0},
        {"battery turn", fx::scooterLine(20, 5), "dpv", 1},
        {"bailout range", fx::ccrLine(), "bailoutPlans", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto own = screenResult(c.input);
        const auto ownTrack = VizuTrack::of(own);
        ASSERT_TRUE(ownTrack);
        ASSERT_EQ(level(*ownTrack, own), Level::red);
        std::optional<double> limitM;
        for (const auto& card : VizuMaxReport::cards(c.input, own)) {
            if (card.id == c.card && card.actions.size() > c.action) {
                limitM = card.actions[c.action].distanceM;
            }
        }
        ASSERT_TRUE(limitM);
        const auto turn = passingTurnM(c.input, searchBudget, limitM);
        ASSERT_TRUE(turn);
        EXPECT_LE(*turn, *limitM);
        const PlanInput moved = VizuEdit::makeTarget(c.input, *turn);
        EXPECT_EQ(moved.vizu->targetHoldMin, c.input.vizu->targetHoldMin);
        const auto result = screenResult(moved);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track);
        if (c.input.isCCR()) {
            // A rebreather's line has no back-gas verdict: nothing red, the bailout reaches.
            EXPECT_NE(level(*track, result), Level::red);
            EXPECT_FALSE(VizuResultsRows::rangeTargetM(moved, result));
        } else {
            EXPECT_EQ(level(*track, result), Level::green);
        }
    }
    // A limit beyond the target of a plan that passes has nothing to move.
    EXPECT_FALSE(passingTurnM(fx::comfortableLine(), searchBudget, 500.0));
}

TEST(VizuVerdictFixes, APassingPlansNearerLimitIsTheReachWhenItPassesThere) {
    // The plan passes at its target: a limit short of it is where the target goes, as that
    // nearer reach passes too.
    const PlanInput input = fx::comfortableLine();
    ASSERT_EQ(shownLevel(input), Level::green);
    for (const double limitM : {80.0, 60.5}) {
        SCOPED_TRACE(limitM);
        const auto turn = passingTurnM(input, searchBudget, limitM);
        ASSERT_TRUE(turn);
        EXPECT_EQ(*turn, std::floor(limitM));
        EXPECT_EQ(shownLevel(VizuEdit::makeTarget(input, *turn)), Level::green);
    }
}

TEST(VizuVerdictFixes, NoPassingTurnWithoutAFailingOutAndBackLine) {
    EXPECT_FALSE(passingTurnM(fx::comfortableLine(), 40));
    EXPECT_FALSE(passingTurnM(fx::heldLine(10), 0));
    PlanInput noLine = fx::ocLine();
    noLine.vizu.reset();
    EXPECT_FALSE(passingTurnM(noLine, 40));
}

} // namespace

} // namespace ostrakel_tests::vizu_verdict_fixes_test_cpp
