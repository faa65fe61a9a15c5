// Lost-gas plans: which cylinders can be lost, when each plan leaves the switch depth, notes.
#include "ostrakel/deco/lost_gas.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"

#include "planner_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ostrakel_tests::lost_gas_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

// Here `runtime` is the clock at the end of the step, so a step starts at `runtime - minutes`: an
// ascent with 2 minutes and runtime 40 begins at 38. Nothing ties one step to the next, so
// hand-written schedules must keep the running sum themselves. The fixed name "gas" lets a test
// tell a name taken from the step from one taken from the cylinder.
PlanStep step(StepKind kind, double from, double to, double minutes, double runtime,
              std::int64_t cyl = 0, bool loop = false) {
    return PlanStep(0, kind, from, to, minutes, runtime, cyl, "gas", 1.0, 0, 0, loop);
}

// Turns a failed result into a successful one around a given schedule. Only the steps are
// replaced: totals such as `runtimeMin` are not worked out from them, so tests using this should
// look at the steps alone.
PlanResult resultWith(std::vector<PlanStep> steps) {
    PlanResult result = Planning::failure(PlanInput::sampleTech(), "x");
    // The error has to go, because `LostGasSwitch::of` reports a plan's error as its note instead
    // of comparing schedules.
    result.error = std::nullopt;
    result.warnings.clear();
    result.steps = std::move(steps);
    return result;
}

/// 45 m for 25 min on 21/35 with EAN50 and oxygen for the decompression.
PlanInput techPlan() {
    // The order matters: the tests below name these cylinders by index, 0 for 21/35, 1 for EAN50
    // and 2 for oxygen.
    return plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                 cylinder(Gas(0.50, 0), GasRole::deco, 11.1),
                 cylinder(Gas(1.0, 0), GasRole::deco, 11.1)},
                {level(45, 25)}, buhlmann(30, 70));
}

} // namespace

TEST(LostGas, CandidatesAreTheEnabledDecoCylindersOfAnOpenCircuitPlan) {
    // One cylinder for each reason to be left out: 0 is bottom gas, 2 is bailout and 4 is a deco
    // cylinder that gets disabled. The expected 1 and 3 are positions in the plan's full cylinder
    // list, not in a filtered one.
    PlanInput input =
        plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24), cylinder(Gas(0.50, 0), GasRole::deco),
              cylinder(Gas(0.32, 0), GasRole::bailout), cylinder(Gas(1.0, 0), GasRole::deco),
              cylinder(Gas(0.8, 0), GasRole::deco)},
             {level(45, 25)});
    input.cylinders[4].enabled = false;
    EXPECT_EQ(LostGasSwitch::candidates(input), (std::vector<std::int64_t>{1, 3}));

    // The cylinders stay as they were, so the change of mode alone empties the list.
    input.settings.mode = BreathingMode::ccr;
    EXPECT_TRUE(LostGasSwitch::candidates(input).empty());
    EXPECT_TRUE(LostGasSwitch::candidates(PlanInput::sampleCCR()).empty());
}

TEST(LostGas, AnIndexOutsideTheCylindersIsAFailedPlanAndANote) {
    const PlanInput input = techPlan();
    const std::string expected = I18n::text(LostGasText::noSuchCylinder);
    // The nearest indexes on either side of the valid range 0 to 2.
    for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{3}}) {
        SCOPED_TRACE(index);
        const PlanResult lost = Planning::lostGas(input, index);
        EXPECT_EQ(lost.error, expected);
        EXPECT_TRUE(lost.steps.empty());

        // With no cylinder to take a name from, the gas name is a dash, and the failed plan's
        // message becomes the note.
        const auto result = LostGasSwitch::of(input, Planning::plan(input), index);
        EXPECT_EQ(result.gasName, "—");
        EXPECT_EQ(result.note, expected);
        EXPECT_FALSE(result.gasSwitch);
    }
}

// A step that ends at or below the depth counts to its end, and an ascent through the depth counts
// up to the crossing, interpolated linearly. The latest such moment wins, and a schedule that
// never gets that deep gives 0.
TEST(LostGas, LeaveAtIsTheLastMomentAtOrBelowTheDepth) {
    struct Case {
        const char* name;
        std::vector<PlanStep> steps;
        double depth;
        double expected;
    };
    // An infinite start depth leaves nothing to interpolate, so the expected moment is the start
    // of that ascent: 40 - 2 = 38.
    const double inf = std::numeric_limits<double>::infinity();
    // Ascending from 30 m to 20 m in 2 minutes and ending at 40, the diver starts at 38 and passes
    // 25 m halfway, at 39. In the 20.99 m case plain interpolation would give about 22.999, which
    // the 1e-9 tolerance below would reject; the expected 23 is the end of the step.
    const Case cases[] = {
        {"never that deep",
         {step(StepKind::descent, 0, 18, 1, 1), step(StepKind::level, 18, 18, 20, 21)},
         25,
         0},
        {"empty schedule", {}, 10, 0},
        {"ending 1 cm shallower still counts",
         {step(StepKind::level, 30, 30, 20, 22), step(StepKind::ascent, 30, 20.99, 1, 23)},
         21,
         23},
        {"ascent through the depth",
         {step(StepKind::level, 30, 30, 20, 38), step(StepKind::ascent, 30, 20, 2, 40)},
         25,
         39},
        {"a later stop at the depth wins",
         {step(StepKind::ascent, 30, 21, 1, 30), step(StepKind::stop, 21, 21, 3, 33),
          step(StepKind::ascent, 21, 0, 3, 36)},
         21,
         33},
        {"a zero-length ascent counts its end", {step(StepKind::ascent, 30, 20, 0, 40)}, 25, 40},
        {"an ascent from an unreadable depth", {step(StepKind::ascent, inf, 20, 2, 40)}, 25, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LostGasSwitch::leaveAt(c.steps, c.depth), c.expected, 1e-9);
    }
}

TEST(LostGas, LosingTheOxygenKeepsTheDiverAtTheShallowStopsForLonger) {
    const PlanInput input = techPlan();
    const PlanResult made = Planning::plan(input);
    ASSERT_FALSE(made.error) << *made.error;

    const auto result = LostGasSwitch::of(input, made, 2);
    ASSERT_FALSE(result.lost.error) << *result.lost.error;
    EXPECT_FALSE(result.note);
    EXPECT_EQ(result.gasName, "O2");
    EXPECT_EQ(result.plan, made);
    EXPECT_GT(result.lost.runtimeMin, made.runtimeMin);
    // No step may still refer to the lost cylinder, whatever gas takes over its stops.
    EXPECT_TRUE(std::none_of(result.lost.steps.begin(), result.lost.steps.end(),
                             [](const PlanStep& s) { return s.cylinderIndex == 2; }));

    ASSERT_TRUE(result.gasSwitch);
    const auto& sw = *result.gasSwitch;
    // Oxygen reaches the default switch ppO2 of 1.6 bar at 6 m.
    EXPECT_EQ(sw.cylinderIndex, 2);
    EXPECT_EQ(sw.gasName, "O2");
    EXPECT_NEAR(sw.depthM, 6, 1e-9);
    // Both times are compared with `leaveAt` on the two schedules, so this checks which schedule
    // and depth feed each field; the arithmetic of `leaveAt` has its own test above.
    EXPECT_NEAR(sw.planLeaveMin, LostGasSwitch::leaveAt(made.steps, 6), 1e-9);
    EXPECT_NEAR(sw.lostLeaveMin, LostGasSwitch::leaveAt(result.lost.steps, 6), 1e-9);
    EXPECT_GT(sw.waitMin, 1);
    EXPECT_NEAR(sw.waitMin, sw.lostLeaveMin - sw.planLeaveMin, 1e-9);
    // Minutes are rounded up, with 0.001 taken off first so that noise does not add a minute:
    // 31.0004 reads 31, while 31.2 reads 32.
    auto clock = [](double minutes) {
        return std::to_string(static_cast<long long>(std::ceil(minutes - 0.001))) + " " +
               Units::minuteLabel();
    };
    // The arguments are depth, wait, planned leaving time and lost-gas leaving time. Each is
    // rounded up on its own, so the printed wait can differ from the printed times: leaving at
    // 30.5 and 40.6 prints 31 and 41, but the wait of 10.1 prints 11.
    EXPECT_EQ(sw.text, VizuExtraText::text("LG_SWITCH", Units::format(6, UnitQuantity::depth),
                                           clock(sw.waitMin), clock(sw.planLeaveMin),
                                           clock(sw.lostLeaveMin)));
    EXPECT_EQ(std::hash<LostGasSwitch::Switch>{}(sw), std::hash<LostGasSwitch::Switch>{}(sw));
}

TEST(LostGas, LosingTheEan50NeedNotDelayLeavingItsSwitchDepth) {
    // Without EAN50 the first stop is shallower than 21 m, so the diver passes 21 m sooner
    // than the plan, which stops there to switch: no wait at that depth.
    const PlanInput input = techPlan();
    const PlanResult made = Planning::plan(input);
    ASSERT_FALSE(made.error) << *made.error;
    const auto result = LostGasSwitch::of(input, made, 1);
    ASSERT_TRUE(result.gasSwitch);
    const auto& sw = *result.gasSwitch;
    EXPECT_NEAR(sw.depthM, 21, 1e-9);
    EXPECT_LT(sw.lostLeaveMin, sw.planLeaveMin);
    // The difference is negative here, and the wait is held at exactly zero instead of following
    // it.
    EXPECT_EQ(sw.waitMin, 0);
    EXPECT_EQ(sw.text, VizuExtraText::text("LG_SWITCH_NONE", Units::format(21, UnitQuantity::depth),
                                           std::to_string(static_cast<long long>(
                                               std::ceil(sw.planLeaveMin - 0.001))) +
                                               " " + Units::minuteLabel()));
}

TEST(LostGas, ALostPlanLeavingNoLaterGivesNoWait) {
    const PlanInput input = techPlan();
    // The planned stop at 21 m ends at 31. In the lost plan the ascent reaches 21 m at 28 and the
    // next one starts at once, so it leaves at 28. The difference of -3 becomes a wait of 0.
    const PlanResult made = resultWith(
        {step(StepKind::level, 45, 45, 25, 25), step(StepKind::ascent, 45, 21, 3, 28),
         step(StepKind::gasSwitch, 21, 21, 1, 29, 1), step(StepKind::stop, 21, 21, 2, 31, 1),
         step(StepKind::ascent, 21, 0, 3, 34, 1)});
    const PlanResult lost =
        resultWith({step(StepKind::level, 45, 45, 25, 25), step(StepKind::ascent, 45, 21, 3, 28),
                    step(StepKind::ascent, 21, 0, 3, 31)});
    const auto sw = LostGasSwitch::switchOf(input, made, lost, 1);
    ASSERT_TRUE(sw);
    EXPECT_NEAR(sw->depthM, 21, 1e-9);
    EXPECT_NEAR(sw->planLeaveMin, 31, 1e-9);
    EXPECT_NEAR(sw->lostLeaveMin, 28, 1e-9);
    EXPECT_EQ(sw->waitMin, 0);
    EXPECT_EQ(sw->text,
              VizuExtraText::text("LG_SWITCH_NONE", Units::format(21, UnitQuantity::depth),
                                  "31 " + Units::minuteLabel()));

    // The text is built inside `switchOf`, so the units must change before the second call.
    // `Units::format` is still given metres.
    UnitScope imperial(UnitSystem::imperial);
    const auto feet = LostGasSwitch::switchOf(input, made, lost, 1);
    ASSERT_TRUE(feet);
    EXPECT_NE(feet->text.find(Units::format(21, UnitQuantity::depth)), std::string::npos)
        << feet->text;
}

// A switch needs an open-circuit step on the cylinder during the way up. Breathing it on the
// descent and at the bottom, or on steps flagged as loop, does not count.
TEST(LostGas, ACylinderNeverBreathedOnTheWayUpGivesANote) {
    const PlanInput input = techPlan();
    struct Case {
        const char* name;
        std::vector<PlanStep> steps;
    };
    const Case cases[] = {
        {"only at the bottom",
         {step(StepKind::descent, 0, 45, 3, 3, 1), step(StepKind::level, 45, 45, 22, 25, 1),
          step(StepKind::ascent, 45, 0, 5, 30, 0)}},
        {"only on the loop",
         {step(StepKind::level, 45, 45, 25, 25), step(StepKind::ascent, 45, 21, 3, 28, 1, true),
          step(StepKind::stop, 21, 21, 3, 31, 1, true)}},
        {"never", {step(StepKind::level, 45, 45, 25, 25), step(StepKind::ascent, 45, 0, 5, 30)}},
    };
    // This schedule carries no error, so the empty result below comes from the steps of the plan
    // as made.
    const PlanResult lost = resultWith({step(StepKind::ascent, 45, 0, 5, 30)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LostGasSwitch::switchOf(input, resultWith(c.steps), lost, 1));
        const auto result = LostGasSwitch::of(input, resultWith(c.steps), 1);
        EXPECT_FALSE(result.gasSwitch);
        // The steps call their gas "gas", so "EAN50" can only come from the input's cylinder.
        EXPECT_EQ(result.note, VizuExtraText::text("LG_NOT_USED", "EAN50"));
    }
}

TEST(LostGas, PlanErrorsBecomeTheNote) {
    const PlanInput input = techPlan();
    const PlanResult made = Planning::plan(input);
    ASSERT_FALSE(made.error);

    // Losing the bottom gas leaves a level without its cylinder: the lost plan fails.
    const auto bottom = LostGasSwitch::of(input, made, 0);
    ASSERT_TRUE(bottom.lost.error);
    EXPECT_EQ(bottom.note, bottom.lost.error);
    EXPECT_FALSE(bottom.gasSwitch);

    // A failed plan as made: its error, not a comparison against an empty schedule.
    const PlanResult failed = Planning::failure(input, "the plan failed");
    // Losing EAN50 still gives a valid plan, so the note here can come only from the plan passed
    // in.
    const auto result = LostGasSwitch::of(input, failed, 1);
    EXPECT_FALSE(result.lost.error);
    EXPECT_EQ(result.note, "the plan failed");
    EXPECT_FALSE(result.gasSwitch);
}

TEST(LostGas, CancelledLostPlanIsANoteNotASwitch) {
    const PlanInput input = techPlan();
    // This plan has to be made before the cancelled token's scope opens, so that only the lost
    // plan computed inside `of` is cancelled.
    const PlanResult made = Planning::plan(input);
    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    const auto result = LostGasSwitch::of(input, made, 1);
    EXPECT_FALSE(result.gasSwitch);
    EXPECT_EQ(result.note, I18n::text(TextId{311}));
}

TEST(LostGas, SwitchTextsExistInEveryLanguage) {
    const VizuKeyedTable& table = VizuExtraText::table();
    // Each number is how many arguments the text is given, matching the calls in the tests above.
    // Change both together when a text gains or loses an argument.
    const std::pair<const char*, int> keys[] = {
        {"LG_SWITCH", 4}, {"LG_SWITCH_NONE", 2}, {"LG_NOT_USED", 1}};
    for (const auto& [key, arguments] : keys) {
        EXPECT_NE(std::find(table.keys.begin(), table.keys.end(), key), table.keys.end()) << key;
        for (const auto& language : I18n::languages) {
            const auto texts = table.text.table().find(language.code);
            // These are assertions because the iterators are dereferenced just after; a missing
            // language or key ends the test here.
            ASSERT_NE(texts, table.text.table().end()) << language.code;
            const auto text = texts->second.find(key);
            ASSERT_NE(text, texts->second.end()) << key << " " << language.code;
            for (int i = 0; i < arguments; ++i) {
                EXPECT_NE(text->second.find("{" + std::to_string(i) + "}"), std::string::npos)
                    << key << " " << language.code << " lacks {" << i << "}";
            }
            // Placeholders count from zero, so a text with 4 arguments must hold {0} to {3} and
            // not {4}, which no argument would fill.
            EXPECT_EQ(text->second.find("{" + std::to_string(arguments) + "}"), std::string::npos)
                << key << " " << language.code;
        }
    }
}

} // namespace ostrakel_tests::lost_gas_test_cpp
