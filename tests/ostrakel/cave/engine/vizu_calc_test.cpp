// The cave calculation end to end: turn by rule, warnings, checks, seams, failures, identity.
#include "ostrakel/cave/engine/vizu_calc.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrakel_tests::vizu_calc_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

bool hasWarning(const Vizu::VizuResult& result, const std::string& text) {
    return std::any_of(result.warnings.begin(), result.warnings.end(),
                       [&](const PlanWarning& w) { return w.text == text; });
}

std::size_t countOf(const Vizu::VizuResult& result, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(result.warnings.begin(), result.warnings.end(),
                      [&](const PlanWarning& w) { return w.text == text; }));
}

PlanInput shortLine() {
    return inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200)},
                   lineOf({{0, 5}, {100, 20}}));
}

TEST(VizuCalc, TurnPressuresAndAllowancePerRule) {
    struct Case {
        const char* name;
        TurnRule rule;
        std::optional<double> fraction;
        double reserveBar;
        double turnBar;
        double allowedL;
    } cases[] = {
        // 12 L at 200 bar: usable = 200 − turn; allowance = 12 × usable.
        {"thirds", TurnRule::thirds, std::nullopt, 0, 200 - 200.0 / 3, 800},
        {"quarter", TurnRule::quarter, std::nullopt, 0, 150, 600},
        {"sixth", TurnRule::sixth, std::nullopt, 0, 200 - 200.0 / 6, 400},
        {"fifth", TurnRule::fifth, std::nullopt, 0, 160, 480},
        {"custom 40 %", TurnRule::custom, 0.4, 0, 120, 960},
        {"half plus 15", TurnRule::halfPlus15, std::nullopt, 0, 115, 1020},
        // The reserve is kept out of the share: 200 − 170 / 3.
        {"thirds above a 30 bar reserve", TurnRule::thirds, std::nullopt, 30, 200 - 170.0 / 3,
         12 * 170.0 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = shortLine();
        input.vizu.mutate().turnRule = c.rule;
        input.vizu.mutate().turnFraction = c.fraction;
        input.vizu.mutate().turnReserveBar = c.reserveBar;
        const auto result = Vizu::planCalculated(input);
        ASSERT_FALSE(result.error);
        ASSERT_TRUE(result.turn);
        ASSERT_EQ(result.turn->cylinders.size(), 1u);
        EXPECT_NEAR(result.turn->cylinders[0].turnBar, c.turnBar, 1e-9);
        EXPECT_EQ(result.turn->cylinders[0].ruleBar, result.turn->cylinders[0].turnBar);
        EXPECT_NEAR(result.turn->allowedL, c.allowedL, 1e-9);
        // What the main run used by the turn, as a pressure on the 12 L cylinder.
        const double usedL = result.mainRun->cylinderUntil(result.times.inMin, 0);
        EXPECT_NEAR(result.turn->usedL, usedL, 1e-9);
        EXPECT_NEAR(result.turn->cylinders[0].actualBar, 200 - usedL / 12, 1e-9);
        EXPECT_EQ(result.turn->limit, Vizu::TurnLimit::rule);
        EXPECT_FALSE(result.turn->rockBottomChecked);
    }
}

TEST(VizuCalc, SidemountPairTurnsOnTheSmallerSide) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               cylinderOf(1, GasRole::bottom, Gas::air, 10, 180)},
                              lineOf({{0, 5}, {100, 20}}));
    input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    const auto result = Vizu::planCalculated(input);
    ASSERT_TRUE(result.turn);
    // The smaller usable share is 180 / 3 = 60 bar, of the merged 22 L.
    EXPECT_NEAR(result.turn->allowedL, 22 * 60, 1e-9);
    ASSERT_EQ(result.turn->cylinders.size(), 2u);
    EXPECT_NEAR(result.turn->cylinders[0].turnBar, 200 - 200.0 / 3, 1e-9);
    EXPECT_NEAR(result.turn->cylinders[1].turnBar, 120, 1e-9);
    // Both sides drop by the merged cylinder's drop from their own fills.
    EXPECT_NEAR(result.turn->cylinders[0].actualBar - result.turn->cylinders[1].actualBar, 20,
                1e-9);
    ASSERT_TRUE(result.sidemount);
    // Switches every 30 bar from 170 down to the higher turn pressure.
    ASSERT_FALSE(result.sidemount->ladder.empty());
    EXPECT_DOUBLE_EQ(result.sidemount->ladder.front(), 170);
    EXPECT_GT(result.sidemount->ladder.back(), 200 - 200.0 / 3);
}

TEST(VizuCalc, TeamMatchingSetsTurnsByTheTeamsLimit) {
    PlanInput input = shortLine();
    std::vector<TeamMember> team{TeamMember{"a", "A", 20, {{Gas::air, 10, 200, false}}},
                                 TeamMember{"b", "B", 20, {{Gas::air, 12, 200, false}}}};
    const auto result = Vizu::planCalculated(input, {.team = team});
    ASSERT_TRUE(result.matching);
    ASSERT_TRUE(result.turn);
    // 10 L × 66.67 bar = 666.67 L is below the plan's own 800 L.
    EXPECT_NEAR(result.turn->allowedL, 10 * 200.0 / 3, 1e-9);
    EXPECT_NEAR(result.turn->cylinders[0].turnBar, 200 - 10 * 200.0 / 3 / 12, 1e-9);
}

TEST(VizuCalc, AStageSharedWithABuddyCountsEveryMinuteThePlanBreathesIt) {
    // The buddy estimate ended at the exit: a stage that is also the gas of the ascent read as
    // lasting for two divers while the two of them breathe it dry on the way up.
    struct Case {
        const char* name;
        bool oxygenForTheAscent; ///< a deco cylinder of its own takes over the ascent
    };
    const Case cases[] = {{"the stage is the ascent's gas", false},
                          {"a deco gas of its own", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 24, 200),
                                   cylinderOf(1, GasRole::deco, Gas::nitrox(50), 11.1, 200)},
                                  lineOf({{0, 5}, {100, 15}, {300, 20}}));
        if (c.oxygenForTheAscent) {
            input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(100), 7, 200));
        }
        input.vizu.mutate().stages = {stageOn(1, "P1")};
        const auto first = calculated(input, false);
        ASSERT_FALSE(first.error);
        ASSERT_EQ(first.stages.size(), 1u);
        const Vizu::Run& run = *first.mainRun;
        const auto& stage = first.stages.front();
        const double rtExit = first.times.inMin + first.times.outMin;
        const double atDrop = run.cylinderUntil(stage.dropRt, 1);
        const double toExit = run.cylinderUntil(rtExit, 1) - run.cylinderUntil(stage.pickupRt, 1);
        const double ascent = run.cylinderUntil(Vizu::endOfDive, 1) - run.cylinderUntil(rtExit, 1);
        ASSERT_GT(toExit, 100);
        if (c.oxygenForTheAscent) {
            ASSERT_LT(ascent, 1e-6);
        } else {
            ASSERT_GT(ascent, 10) << "the case needs the stage breathed after the exit";
        }
        const double pairFactor = input.vizu->outOfGas.pairFactor;
        EXPECT_NEAR(stage.pairNeedL, pairFactor * (toExit + ascent), 1e-6);

        // A stage that holds what the pair breathes to the exit and one diver's ascent runs dry
        // on the way up; without an ascent on it, the spare 20 L stay.
        const double spare = c.oxygenForTheAscent ? 20 : ascent;
        input.cylinders[1].volumeL = (atDrop + pairFactor * toExit + spare) / 200;
        const auto sized = calculated(input, false);
        ASSERT_EQ(sized.stages.size(), 1u);
        const double left = sized.stages.front().pairLeftBar;
        const auto warned = [](const Vizu::VizuResult& result) {
            return std::any_of(result.warnings.begin(), result.warnings.end(),
                               [](const PlanWarning& w) {
                                   return w.textId == VizuText::r3StageMissing &&
                                          w.severity == WarningSeverity::danger;
                               });
        };
        // With the out-of-gas cases on, the donor's back gas gives what the stage lacks and
        // those cases tell what the team lacks; without them the stage's shortfall is warned.
        EXPECT_FALSE(warned(sized));
        input.vizu.mutate().outOfGas.enabled = false;
        const auto alone = calculated(input, false);
        if (c.oxygenForTheAscent) {
            EXPECT_NEAR(left, 20 / input.cylinders[1].volumeL, 0.5);
            EXPECT_FALSE(warned(alone));
        } else {
            EXPECT_NEAR(left, -ascent * (pairFactor - 1) / input.cylinders[1].volumeL, 0.5);
            EXPECT_TRUE(warned(alone));
        }
    }
}

TEST(VizuCalc, NoticesOfTheLine) {
    const ScopedLanguage en("en");
    struct Case {
        const char* name;
        double swimSpeed;
        bool expected;
    } speeds[] = {{"8 m/min", 8, false},
                  {"25 m/min", 25, false},
                  {"7.99", 7.99, true},
                  {"25.01", 25.01, true}};
    for (const auto& c : speeds) {
        SCOPED_TRACE(c.name);
        PlanInput input = shortLine();
        input.vizu.mutate().swimSpeedMpm = c.swimSpeed;
        const auto result = Vizu::planCalculated(input);
        EXPECT_EQ(hasWarning(result, I18n::text(VizuText::a7, VizuFormat::speed(c.swimSpeed))),
                  c.expected);
    }
    // A slower way out under the thirds rule: one notice however many points have it.
    PlanInput input = ocLine();
    input.vizu.mutate().points[1].outFactor = 1.2;
    input.vizu.mutate().points[2].outFactor = 1.3;
    EXPECT_EQ(countOf(Vizu::planCalculated(input), I18n::text(VizuText::a3)), 1u);
    input.vizu.mutate().points[3].outFactor = 0.9999999;
    EXPECT_EQ(countOf(Vizu::planCalculated(input), I18n::text(VizuText::a2)), 1u);
    // The retired rule without a stage breathed on the way out.
    input = shortLine();
    input.vizu.mutate().turnRule = TurnRule::halfPlus15;
    EXPECT_TRUE(hasWarning(Vizu::planCalculated(input), I18n::text(VizuText::r6)));
}

TEST(VizuCalc, StoredLevelsOfAnotherLineAreNotedButNotUsed) {
    const ScopedLanguage en("en");
    PlanInput input = shortLine();
    EXPECT_FALSE(hasWarning(Vizu::planCalculated(input), I18n::text(VizuText::a6)));
    input.levels = VizuRoute::compile(input, *input.vizu).levels;
    const auto fresh = Vizu::planCalculated(input);
    EXPECT_FALSE(hasWarning(fresh, I18n::text(VizuText::a6)));
    input.levels[1].depthM += 3; // a point moved after the levels were stored
    const auto stale = Vizu::planCalculated(input);
    EXPECT_TRUE(hasWarning(stale, I18n::text(VizuText::a6)));
    EXPECT_DOUBLE_EQ(stale.times.totalMin, fresh.times.totalMin);
}

TEST(VizuCalc, FailuresComeBackAsResults) {
    const ScopedLanguage en("en");
    PlanInput input = shortLine();
    input.vizu.reset();
    const auto result = Vizu::plan(input);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, I18n::text(VizuText::errPoints));
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].severity, WarningSeverity::danger);
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.points.empty());
    EXPECT_FALSE(result.mainRun);
    EXPECT_EQ(result.times, Vizu::Times{});
    EXPECT_TRUE(result.isFor(input));
}

TEST(VizuCalc, ResultKnowsTheInputItWasComputedFor) {
    const PlanInput input = shortLine();
    const auto result = Vizu::plan(input);
    EXPECT_TRUE(result.isFor(input));
    PlanInput edited = input;
    edited.vizu.mutate().points[1].distanceM = 120;
    EXPECT_FALSE(result.isFor(edited));
    // The filled-in copy the engine calculates is not what the caller holds.
    PlanInput unknownDepth = input;
    unknownDepth.vizu.mutate().points[1].depthKnown = false;
    unknownDepth.vizu.mutate().depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 25.0};
    EXPECT_TRUE(Vizu::plan(unknownDepth).isFor(unknownDepth));
}

TEST(VizuCalc, WhatIsPrintedButNotPlannedKeepsTheResult) {
    const PlanInput input = shortLine();
    const auto result = Vizu::plan(input);
    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
        bool same;
    };
    const std::vector<Case> cases{
        {"renamed", [](PlanInput& p) { p.name = "Renamed for the slate"; }, true},
        {"saved", [](PlanInput& p) { p.savedAt = Date::fromSecondsSince1970(1'700'000'000); },
         true},
        {"slate format",
         [](PlanInput& p) {
             p.vizu.mutate().slate = VizuSlateOptions{.format = VizuSlateFormat::bigFont};
         },
         true},
        {"swim speed", [](PlanInput& p) { p.vizu.mutate().swimSpeedMpm += 1; }, false},
    };
    for (const auto& c : cases) {
        PlanInput changed = input;
        c.change(changed);
        EXPECT_EQ(result.isFor(changed), c.same) << c.name;
    }
}

TEST(VizuCalc, AssumedDepthsAreCalculatedButNotWrittenBack) {
    PlanInput input = shortLine();
    input.vizu.mutate().points[1].depthKnown = false;
    input.vizu.mutate().depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 25.0};
    const PlanInput before = input;
    const auto result = Vizu::plan(input);
    ASSERT_FALSE(result.error);
    EXPECT_DOUBLE_EQ(result.points[1].depthM, 25);
    EXPECT_EQ(input, before);
    // The assumption is stated before the calculation's own notices.
    ASSERT_FALSE(result.warnings.empty());
    EXPECT_EQ(result.warnings.front(),
              PlanWarning(WarningSeverity::info, *VizuDepths::label(*input.vizu)));
}

TEST(VizuCalc, ProgressCountsEveryScenarioRow) {
    PlanInput input = ocLine(24, 232);
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const auto result = Vizu::plan(input, {.checks = true, .progress = [&](auto done, auto total) {
                                               calls.emplace_back(done, total);
                                           }});
    ASSERT_TRUE(result.outOfGas);
    // Four points: three scenarios in, two out.
    ASSERT_EQ(calls.size(), 5u);
    for (std::int64_t i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[static_cast<std::size_t>(i)],
                  (std::pair<std::int64_t, std::int64_t>{i + 1, 5}));
    }
    EXPECT_TRUE(result.checked);
    EXPECT_TRUE(result.stageCheck);
    // Without checks nothing is reported and no scenario is kept.
    calls.clear();
    const auto quick = Vizu::plan(
        input, {.progress = [&](auto done, auto total) { calls.emplace_back(done, total); }});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(quick.outOfGas);
    EXPECT_FALSE(quick.stageCheck);
    EXPECT_FALSE(quick.checked);
}

TEST(VizuCalc, CancelledCalculationStops) {
    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    EXPECT_THROW(Vizu::plan(ocLine(), {.checks = true}), CancellationError);
}

TEST(VizuCalc, SeamsToTheOtherPartsOfThePlanner) {
    const ScopedLanguage en("en");
    // A through-trip without its planner fails with a clear text; with it, its result stands.
    PlanInput through = shortLine();
    through.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_EQ(Vizu::plan(through).error, I18n::text(VizuText::errThroughUnavailable));
    Vizu::EngineHooks hooks;
    hooks.throughPlan = [](const Vizu::ThroughQuery& q) {
        Vizu::VizuResult r{.plan = PlanResult(Planning::failure(q.input, "x")), .input = q.input};
        r.error.reset();
        r.through = VizuThrough::Info{};
        return r;
    };
    EXPECT_TRUE(Vizu::plan(through, {}, hooks).through);

    // The rock-bottom search is asked for with checks or on its own, and its turn is applied.
    PlanInput input = ocLine(24, 232);
    int asked = 0;
    hooks.rockBottomTurn = [&](const Vizu::RockBottomQuery& q) -> std::optional<double> {
        ++asked;
        EXPECT_EQ(q.outOfGasRows.size(), 5u);
        return 0.0;
    };
    hooks.rockBottomApply = [](const Vizu::RockBottomApplyQuery& q) {
        Vizu::TurnInfo turn = q.turn;
        turn.limit = Vizu::TurnLimit::rockBottom;
        turn.maxPenetrationM = *q.distanceM;
        turn.rockBottomM = q.distanceM;
        turn.rockBottomChecked = true;
        return turn;
    };
    const std::string duplicate = I18n::text(VizuText::a7, VizuFormat::speed(30));
    hooks.maxAnalyze = [&](const Vizu::MaxQuery& q) {
        EXPECT_TRUE(q.partial.warnings.empty());
        EXPECT_FALSE(q.partial.itinerary.empty());
        return VizuMax::Result{.warnings = {PlanWarning(WarningSeverity::warning, duplicate)}};
    };
    EXPECT_FALSE(Vizu::plan(input, {}, hooks).turn->rockBottomChecked);
    EXPECT_EQ(asked, 0);
    const auto rb = Vizu::plan(input, {.rockBottom = true}, hooks);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rb.turn->limit, Vizu::TurnLimit::rockBottom);
    EXPECT_TRUE(hasWarning(rb, VizuRouteKinds::text("W_RB_NONE")));
    ASSERT_TRUE(rb.max);
    // A text that the plan's notices and the analysis both give stands once.
    input.vizu.mutate().swimSpeedMpm = 30;
    EXPECT_EQ(countOf(Vizu::plan(input, {}, hooks), duplicate), 1u);
}

} // namespace

} // namespace ostrakel_tests::vizu_calc_test_cpp
