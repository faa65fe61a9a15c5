// The schedule as the diver reads it: regrouped steps, marks, table, holds and depth labels.
#include "ostrakel/deco/schedule_display.hpp"

#include "planner_test_support.hpp"

#include "ostrakel/deco/planning.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ostrakel_tests::schedule_display_test_cpp {

using namespace planner_test;
namespace SD = ostrakel::ScheduleDisplay;

namespace {

// Rows built here share one id and a fixed set of filler values, so two rows differ only in what a
// test passes. `runtime` is the minute at which the row ends, not starts: a 2 minute stop with
// runtime 23 begins at 21. Nothing checks that the figures of neighbouring rows agree, so each
// list has to be kept consistent by hand.
PlanStep step(StepKind kind, double from, double to, double minutes, double runtime,
              std::string gas = "Air", std::int64_t cyl = 0, bool loop = false) {
    return PlanStep(0, kind, from, to, minutes, runtime, cyl, std::move(gas), 1.0, 10, 0, loop);
}

// The three lists are the stored rows, the exact rows and the segments as flown. Leaving out the
// last two gives a result that cannot be split, so `SD::steps` works from the stored rows.
// `firstStopM` defaults to 0, which reads as no decompression; tests that need a first stop must
// pass its depth.
PlanResult result(std::vector<PlanStep> steps, std::vector<PlanStep> exact = {},
                  std::vector<PlanStep> segments = {}, double firstStopM = 0) {
    return PlanResult("ZHL-16C", std::move(steps), 60, 20, 10, firstStopM, 0, 40, 10, 20, {}, 0, 0,
                      {}, {}, TissueState(1.01325, 0.0627, VPMBParams()), {}, {}, std::nullopt,
                      std::move(exact), std::move(segments));
}

/// A result whose stored and exact rows are `rows`, with `segments` as flown.
PlanResult split(const std::vector<PlanStep>& rows, std::vector<PlanStep> segments,
                 double firstStopM = 0) {
    // The same rows go in twice because splitting needs as many exact rows as stored ones; with
    // differing counts `SD::splits` answers false and the segments are ignored.
    return result(rows, rows, std::move(segments), firstStopM);
}

// The part of a row that regrouping may change. Gas, cylinder, ceiling and ppO2 are not in it, so
// a test that cares about those must check them itself.
struct Shape {
    StepKind kind;
    double from;
    double to;
    double minutes;
    double runtime;
};

// Compares row by row, with `name` telling table cases apart in a failure message.
void expectShapes(const std::vector<PlanStep>& got, const std::vector<Shape>& want,
                  const char* name) {
    // The loop indexes `got` by the length of `want`, so a differing count has to stop here. The
    // assertion leaves this helper alone; the calling test carries on with its next case.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << name << " row " << i;
        EXPECT_NEAR(got[i].startDepth, want[i].from, 1e-9) << name << " row " << i;
        EXPECT_NEAR(got[i].endDepth, want[i].to, 1e-9) << name << " row " << i;
        EXPECT_NEAR(got[i].durationMin, want[i].minutes, 1e-9) << name << " row " << i;
        EXPECT_NEAR(got[i].runtimeMin, want[i].runtime, 1e-9) << name << " row " << i;
        // Ids must equal the position in the displayed list. Since `step` hands out equal ids,
        // this holds for regrouped rows only if they are numbered afresh after cutting and
        // merging.
        EXPECT_EQ(got[i].id, static_cast<std::int64_t>(i)) << name << " row " << i;
    }
}

// A plan that supplies settings to `SD::rows` and `SD::table`. It is not run through the planner
// in the tests that use it: their rows are written by hand and need not match this 40 m level.
PlanInput gfPlan(std::int64_t low = 30, std::int64_t high = 70) {
    return plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 20)}, buhlmann(low, high));
}

} // namespace

TEST(ScheduleDisplay, StoredStepsWithoutSegments) {
    const std::vector<PlanStep> rows = {step(StepKind::level, 30, 30, 20, 20),
                                        step(StepKind::ascent, 30, 0, 4, 24)};
    // One exact row against two stored rows, for the case where the counts differ although
    // segments are present.
    const std::vector<PlanStep> one = {rows[0]};
    const PlanResult cases[] = {
        result(rows),            // no exact rows
        result(rows, rows),      // no segments
        result(rows, one, rows), // another count
        result({}, {}, {}),      // empty
    };
    for (const PlanResult& r : cases) {
        EXPECT_FALSE(SD::splits(r));
        // The fallback hands back the stored rows untouched, ids included, and an empty result
        // gives an empty list.
        EXPECT_EQ(SD::steps(r), r.steps);
    }
    // The counterpart of the cases above: equal counts and segments present, so the result can be
    // split.
    EXPECT_TRUE(SD::splits(split(rows, rows)));
}

TEST(ScheduleDisplay, RegroupsAgainstSegments) {
    struct Case {
        const char* name;
        std::vector<PlanStep> rows;
        std::vector<PlanStep> segments;
        std::vector<Shape> want;
    };
    // Each case cuts the rows at the segment boundaries and then names and merges the pieces. In
    // the first, the 5 minute ascent ending at 25 falls into 2 + 1 + 2 minutes ending at 22, 23
    // and 25. Its level piece becomes a stop because it lies in an ascent, while the level piece
    // of the level row stays a level. In the last, the switch at minute 21 passes the ascent,
    // which starts at 20, and lands before the stop, which starts at 23 − 2 = 21.
    const std::vector<Case> cases = {
        {"a hold inside an ascent",
         {step(StepKind::level, 30, 30, 20, 20), step(StepKind::ascent, 30, 0, 5, 25)},
         {step(StepKind::level, 30, 30, 20, 20), step(StepKind::ascent, 30, 12, 2, 22),
          step(StepKind::level, 12, 12, 1, 23), step(StepKind::ascent, 12, 0, 2, 25)},
         {{StepKind::level, 30, 30, 20, 20},
          {StepKind::ascent, 30, 12, 2, 22},
          {StepKind::stop, 12, 12, 1, 23},
          {StepKind::ascent, 12, 0, 2, 25}}},
        {"a held minute joins the stop before it",
         {step(StepKind::stop, 12, 12, 3, 23), step(StepKind::ascent, 12, 0, 5, 28)},
         {step(StepKind::stop, 12, 12, 3, 23), step(StepKind::level, 12, 12, 1, 24),
          step(StepKind::ascent, 12, 0, 4, 28)},
         {{StepKind::stop, 12, 12, 4, 24}, {StepKind::ascent, 12, 0, 4, 28}}},
        {"a move inside a stop",
         {step(StepKind::stop, 9, 6, 5, 30)},
         {step(StepKind::level, 9, 9, 2, 27), step(StepKind::ascent, 9, 6, 1, 28),
          step(StepKind::level, 6, 6, 2, 30)},
         {{StepKind::stop, 9, 9, 2, 27},
          {StepKind::ascent, 9, 6, 1, 28},
          {StepKind::stop, 6, 6, 2, 30}}},
        {"a safety stop then a stop at its depth",
         {step(StepKind::safetyStop, 5, 5, 3, 30), step(StepKind::stop, 5, 5, 2, 32)},
         {step(StepKind::safetyStop, 5, 5, 3, 30), step(StepKind::stop, 5, 5, 2, 32)},
         {{StepKind::stop, 5, 5, 5, 32}}},
        {"a switch goes before the first row that starts at or after it",
         {step(StepKind::level, 30, 30, 20, 20), step(StepKind::gasSwitch, 21, 21, 0, 21),
          step(StepKind::ascent, 30, 21, 1, 21), step(StepKind::stop, 21, 21, 2, 23)},
         {step(StepKind::level, 30, 30, 20, 20), step(StepKind::ascent, 30, 21, 1, 21),
          step(StepKind::gasSwitch, 21, 21, 0, 21), step(StepKind::stop, 21, 21, 2, 23)},
         {{StepKind::level, 30, 30, 20, 20},
          {StepKind::ascent, 30, 21, 1, 21},
          {StepKind::gasSwitch, 21, 21, 0, 21},
          {StepKind::stop, 21, 21, 2, 23}}},
    };
    for (const Case& c : cases) {
        expectShapes(SD::steps(split(c.rows, c.segments)), c.want, c.name);
    }
}

TEST(ScheduleDisplay, CutRowsTakeTheirPiecesGas) {
    // An ascent whose held minute is breathed on another cylinder: the hold takes that gas and
    // its own values; the values it lacks come from the row only on the row's own gas.
    PlanStep row = step(StepKind::ascent, 30, 0, 5, 25);
    // These two values differ from the ones given to the hold below, so the checks can tell
    // whether a value came from the row or from the piece.
    row.ppO2 = 1.3;
    row.ceilingM = 4;
    // The row is on Air from cylinder 0, the hold on EAN50 from cylinder 1. Its minute, 22 to 23,
    // lies wholly inside the row, which runs from 20 to 25.
    PlanStep hold = step(StepKind::level, 21, 21, 1, 23, "EAN50", 1);
    hold.ppO2 = 1.56;
    hold.ceilingM = 0;
    const auto steps = SD::steps(split({row}, {step(StepKind::ascent, 30, 21, 2, 22), hold,
                                               step(StepKind::ascent, 21, 0, 2, 25)}));
    // The checks below index up to 2, so a wrong count has to end the test here.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].kind, StepKind::stop);
    EXPECT_EQ(steps[1].gasName, "EAN50");
    EXPECT_EQ(steps[1].cylinderIndex, 1);
    EXPECT_EQ(steps[1].ppO2, 1.56);
    EXPECT_EQ(steps[1].ceilingM, 0); // another gas: no ceiling borrowed from the row
    EXPECT_EQ(steps[0].ceilingM, 4); // the piece has none, the row's own gas lends it
    // Ascents either side of another gas stay apart.
    EXPECT_EQ(steps[2].kind, StepKind::ascent);
}

TEST(ScheduleDisplay, AscentsMergeWithinOneCaveLeg) {
    auto ascent = [](double from, double to, double minutes, double runtime,
                     std::optional<std::int64_t> leg) {
        // The leg is optional, so the same helper can build ascents with or without one; the cave
        // flag is set separately by the tests that need it.
        PlanStep s = step(StepKind::ascent, from, to, minutes, runtime);
        s.vizuLeg = leg;
        return s;
    };
    // Two stored ascents of one leg, contiguous in depth, on one gas: one row.
    const std::vector<PlanStep> same = {ascent(30, 20, 1, 21, 2), ascent(20, 10, 2, 23, 2)};
    // The merged row keeps the first start and the last end: 30 to 10 m, 1 + 2 = 3 minutes, ending
    // at 23.
    expectShapes(SD::steps(split(same, same)), {{StepKind::ascent, 30, 10, 3, 23}}, "one leg");

    // Across a leg change, or out of the cave into it, they stay two.
    const std::vector<PlanStep> legs = {ascent(30, 20, 1, 21, 2), ascent(20, 10, 2, 23, 3)};
    expectShapes(SD::steps(split(legs, legs)),
                 {{StepKind::ascent, 30, 20, 1, 21}, {StepKind::ascent, 20, 10, 2, 23}},
                 "leg change");
    // Starts from the pair that does merge and changes one property, so the cave flag alone must
    // account for the second row. Both rows still carry leg 2.
    auto inside = same;
    inside[1].inVizu = true;
    EXPECT_EQ(SD::steps(split(inside, inside)).size(), 2u);
    // A gap in depth keeps them apart too.
    auto gap = same;
    // The first ascent ends at 20 m and this one now starts at 19 m, so a merged row would hide a
    // metre that neither row covers.
    gap[1].startDepth = 19;
    EXPECT_EQ(SD::steps(split(gap, gap)).size(), 2u);
}

TEST(ScheduleDisplay, GasSwitchFoldsIntoTheNextRow) {
    // Only the settings matter here; the gases and depths come from the handwritten steps.
    const PlanInput input = gfPlan();
    std::vector<PlanStep> steps = {
        step(StepKind::ascent, 40, 21, 3, 23),
        step(StepKind::gasSwitch, 21, 21, 0, 23, "EAN50", 1),
        step(StepKind::stop, 21, 21, 1, 24, "EAN50", 1),
        step(StepKind::stop, 18, 18, 2, 26, "EAN50", 1),
    };
    // The index names the switch, not the row that absorbs it. Row 1 is a switch followed by a
    // stop at the same depth on the same cylinder. Row 0 is no switch, and row 3 is the last, so
    // it has no next row either.
    EXPECT_TRUE(SD::mergesIntoNext(steps, 1));
    EXPECT_FALSE(SD::mergesIntoNext(steps, 0));
    EXPECT_FALSE(SD::mergesIntoNext(steps, 3));
    // The third argument is the depth of the first stop; the last says whether the steps are
    // already split, which affects the ascent share.
    auto rows = SD::rows(steps, input, 21.0, false);
    ASSERT_EQ(rows.size(), 3u);
    // `index` points into the list of steps, not the list of rows. With the switch folded away,
    // row 1 stands for step 2, and code that goes back from a row to its step depends on this.
    EXPECT_EQ(rows[1].index, 2u);
    EXPECT_EQ(rows[1].switchTo, std::optional<std::string>("EAN50"));
    EXPECT_EQ(rows[1].step, steps[2]);
    EXPECT_FALSE(rows[2].switchTo);

    // A manual setpoint, another cylinder after it, or a loop switch: a row of its own.
    const auto own = [&](std::vector<PlanStep> list) {
        // In each variant the switch stays at index 1. Besides this answer, the count of 4 rows
        // shows that `SD::rows` reaches the same decision as `mergesIntoNext`.
        EXPECT_FALSE(SD::mergesIntoNext(list, 1));
        return SD::rows(list, input, 21.0, false).size();
    };
    auto manual = steps;
    manual[1].manualSetpoint = 1.4;
    EXPECT_EQ(own(manual), 4u);
    auto otherCylinder = steps;
    otherCylinder[2].cylinderIndex = 2;
    EXPECT_EQ(own(otherCylinder), 4u);
    auto deeper = steps;
    // One centimetre between the switch at 21 m and the stop is enough to keep them apart.
    deeper[2].startDepth = 21.01;
    EXPECT_EQ(own(deeper), 4u);

    // The table drops the unfolded switch.
    const auto table = SD::table(result(manual, {}, {}, 21), &input);
    // The four steps include a switch kept apart by its manual setpoint. The table leaves that row
    // out, so three remain, whereas `SD::rows` gave four for the same steps.
    ASSERT_EQ(table.size(), 3u);
    for (const auto& row : table) {
        EXPECT_NE(row.step.kind, StepKind::gasSwitch);
    }
}

TEST(ScheduleDisplay, FirstStopAndItsGradientFactor) {
    // The stops lie at three different depths, so a mark on the wrong row cannot pass as the right
    // one.
    const std::vector<PlanStep> steps = {
        step(StepKind::level, 40, 40, 20, 20),
        step(StepKind::stop, 21, 21, 1, 23),
        step(StepKind::stop, 18, 18, 1, 25),
        step(StepKind::stop, 15, 15, 2, 28),
    };
    // `marked` has one entry per step. `gfLow` is expected on the marked row alone and stays empty
    // where the plan has no gradient factor to show.
    struct Case {
        const char* name;
        PlanInput input;
        std::optional<double> firstStopM;
        std::vector<bool> marked;
        std::optional<std::int64_t> gfLow;
    };
    // A given depth is matched to a stop at that depth, not to the nearest one: 24 m marks nothing
    // although 21 m is the next stop up, and 18 m marks the second stop. A depth of 0 and an empty
    // one are different answers: 0 means there is no first stop, while empty means it is unknown
    // and the first stop in the list is taken. The last plan names no gradient factors, so its
    // stop is marked without one.
    const Case cases[] = {
        {"given depth", gfPlan(35, 75), 21.0, {false, true, false, false}, 35},
        {"given deeper depth than any stop", gfPlan(), 24.0, {false, false, false, false}, {}},
        {"no decompression", gfPlan(), 0.0, {false, false, false, false}, {}},
        {"unknown: the first stop", gfPlan(20, 80), std::nullopt, {false, true, false, false}, 20},
        {"given 18", gfPlan(), 18.0, {false, false, true, false}, 30},
        {"VPM-B",
         plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 20)}),
         21.0,
         {false, true, false, false},
         {}},
    };
    for (const Case& c : cases) {
        const auto rows = SD::rows(steps, c.input, c.firstStopM, false);
        // Stops the test before `c.marked[i]` could be read past its end.
        ASSERT_EQ(rows.size(), steps.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].firstStop, c.marked[i]) << c.name << " row " << i;
            // Also checks the unmarked rows, where a gradient factor must not appear.
            EXPECT_EQ(rows[i].gfLow, c.marked[i] ? c.gfLow : std::nullopt) << c.name << " " << i;
        }
    }
    // A stop in the cave is never the first stop.
    auto cave = steps;
    // The depth is left unknown below, so the search itself has to pass over the 21 m stop and
    // settle on the one at 18 m.
    cave[1].inVizu = true;
    const auto rows = SD::rows(cave, gfPlan(), std::nullopt, false);
    EXPECT_FALSE(rows[1].firstStop);
    EXPECT_TRUE(rows[2].firstStop);
}

TEST(ScheduleDisplay, AscentShareOfAStop) {
    PlanInput input = gfPlan();
    // The rates and the last stop depth are set here so that the expected minutes do not hang on
    // the defaults.
    input.settings.ascentRate = 9;
    input.settings.finalAscentRate = 3;
    input.settings.lastStopDepth = 3;

    // No ascent row lies between the two, so the way from 40 to 21 m is hidden in the stop's 3
    // minutes. The share tells the diver how much of that stop is spent moving.
    const std::vector<PlanStep> fromBottom = {step(StepKind::level, 40, 40, 20, 20),
                                              step(StepKind::stop, 21, 21, 3, 23)};
    // 19 m at 9 m/min: 2.11 min, shown as 2.1.
    EXPECT_EQ(SD::rows(fromBottom, input, 21.0, false)[1].ascentMin, std::optional<double>(2.1));
    // Split rows carry no ascent share.
    EXPECT_FALSE(SD::rows(fromBottom, input, 21.0, true)[1].ascentMin);

    // Never more than the stop's own minutes; nothing without a move.
    const std::vector<PlanStep> longWay = {step(StepKind::level, 60, 60, 20, 20),
                                           step(StepKind::stop, 21, 21, 3, 23)};
    // The 39 m would take 4.33 minutes at 9 m/min, so the share is cut to the stop's 3 minutes.
    EXPECT_EQ(SD::rows(longWay, input, 21.0, false)[1].ascentMin, std::optional<double>(3));
    const std::vector<PlanStep> noMove = {step(StepKind::stop, 6, 6, 2, 30),
                                          step(StepKind::stop, 6, 6, 2, 32)};
    // Two stops at one depth leave the value empty rather than 0, so nothing is printed for them.
    EXPECT_FALSE(SD::rows(noMove, input, 6.0, false)[1].ascentMin);

    // From at or above the last stop depth: the final ascent rate (3 m → 1 m at 3 m/min).
    const std::vector<PlanStep> shallow = {step(StepKind::level, 3, 3, 20, 20),
                                           step(StepKind::stop, 1, 1, 2, 22)};
    // The choice of rate shows in the figure: the same 2 m at the ordinary 9 m/min would read 0.2.
    EXPECT_EQ(SD::rows(shallow, input, 1.0, false)[1].ascentMin,
              std::optional<double>(0.7)); // 0.667

    // On the loop after an earlier stop: at most the loop's rate between stops (3 m/min).
    std::vector<PlanStep> loop = {step(StepKind::stop, 12, 12, 2, 30, "Air", 0, true),
                                  step(StepKind::stop, 9, 9, 2, 32, "Air", 0, true)};
    auto rows = SD::rows(loop, input, 12.0, false);
    // The first row has no row before it, so there is no depth to measure a move from.
    EXPECT_FALSE(rows[0].ascentMin);
    // The move is 3 m, so it takes 1 minute at 3 m/min instead of the 0.33 that 9 m/min would
    // give. With the loop's own rate set to 6 it takes 0.5.
    EXPECT_EQ(rows[1].ascentMin, std::optional<double>(1));
    input.settings.ccrStopsAscentRate = 6;
    EXPECT_EQ(SD::rows(loop, input, 12.0, false)[1].ascentMin, std::optional<double>(0.5));
    // The first loop stop outside the cave rises at the ascent rate; in the cave at the
    // loop's rate.
    input.settings.ccrStopsAscentRate = std::nullopt;
    // A level comes before the stop here, not another stop, which is what makes this the first
    // stop of the ascent. The move is 9 m.
    std::vector<PlanStep> first = {step(StepKind::level, 30, 30, 20, 20, "Air", 0, true),
                                   step(StepKind::stop, 21, 21, 3, 23, "Air", 0, true)};
    // 9 m at 9 m/min.
    EXPECT_EQ(SD::rows(first, input, 21.0, false)[1].ascentMin, std::optional<double>(1));
    first[1].inVizu = true;
    // 9 m at 3 m/min. The result equals the stop's own 3 minutes, so a longer move would be cut to
    // the same figure.
    EXPECT_EQ(SD::rows(first, input, 21.0, false)[1].ascentMin, std::optional<double>(3));
}

TEST(ScheduleDisplay, SetpointSwitchRows) {
    // Setpoint marks need a closed circuit plan with setpoints by depth switched on. The four
    // setpoints all differ, so each expected pair can come from just one combination.
    PlanInput input = gfPlan();
    input.settings.mode = BreathingMode::ccr;
    input.settings.setpointByDepth = true;
    input.settings.descentLowSetpoint = 0.7;
    input.settings.bottomSetpoint = 1.2;
    input.settings.decoSetpoint = 1.4;
    input.settings.ascentLowSetpoint = 0.9;
    // Both switches are at 6 m on the loop with an unchanged cylinder: the first on the way down,
    // the second after the 9 m stop. They change the setpoint, not the gas.
    const std::vector<PlanStep> steps = {
        step(StepKind::descent, 0, 6, 1, 1, "Air", 0, true),
        step(StepKind::gasSwitch, 6, 6, 0, 1, "Air", 0, true),
        step(StepKind::descent, 6, 40, 2, 3, "Air", 0, true),
        step(StepKind::stop, 9, 9, 2, 40, "Air", 0, true),
        step(StepKind::gasSwitch, 6, 6, 0, 41, "Air", 0, true),
    };
    auto rows = SD::rows(steps, input, 9.0, false);
    // Loop switches are not folded, so rows and steps have the same positions and can be indexed
    // alike below.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].spFrom, std::optional<double>(0.7));
    EXPECT_EQ(rows[1].spTo, std::optional<double>(1.2));
    // `spDown` tells the direction of the dive, not of the setpoint: here the setpoint rises from
    // 0.7 to 1.2 on the way down, and below it falls from 1.4 to 0.9 on the way up.
    EXPECT_TRUE(rows[1].spDown);
    EXPECT_EQ(rows[4].spFrom, std::optional<double>(1.4));
    EXPECT_EQ(rows[4].spTo, std::optional<double>(0.9));
    EXPECT_FALSE(rows[4].spDown);
    EXPECT_FALSE(rows[0].spFrom);

    // Without setpoints by depth, or with a manual setpoint, no setpoint marks.
    auto manual = steps;
    manual[4].manualSetpoint = 1.6;
    // The switch keeps its row; what goes missing is the pair of setpoints, since the manual value
    // overrides those chosen by depth.
    EXPECT_FALSE(SD::rows(manual, input, 9.0, false)[4].spFrom);
    input.settings.setpointByDepth = false;
    EXPECT_FALSE(SD::rows(steps, input, 9.0, false)[1].spFrom);
    // The table never shows them.
    EXPECT_EQ(SD::table(result(steps), &input).size(), 3u);
}

TEST(ScheduleDisplay, TableWithoutInput) {
    // The last stop has no duration, which the table leaves out just as it leaves out the switch.
    const std::vector<PlanStep> steps = {step(StepKind::level, 30, 30, 20, 20),
                                         step(StepKind::gasSwitch, 21, 21, 0, 23, "EAN50", 1),
                                         step(StepKind::stop, 21, 21, 1, 24, "EAN50", 1),
                                         step(StepKind::stop, 18, 18, 0, 24, "EAN50", 1)};
    const auto table = SD::table(result(steps), nullptr);
    // Four steps less the switch and the stop without minutes.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].index, 0u);
    // The index still counts steps, so the dropped switch leaves a gap between 0 and 2.
    EXPECT_EQ(table[1].index, 2u);
    // A null plan is allowed but costs the marks: the same switch and stop would fold into an
    // "EAN50" mark if a plan were given.
    EXPECT_FALSE(table[1].switchTo);
    EXPECT_FALSE(table[1].firstStop);
}

TEST(ScheduleDisplay, HoldMinutesByDepth) {
    // An air break at 6 m, placed among the stops at that depth to show that its minutes count
    // towards the hold there.
    PlanStep air = step(StepKind::airBreak, 6, 6, 5, 50);
    const auto r =
        result({step(StepKind::level, 40, 40, 20, 20), step(StepKind::stop, 9, 9, 2, 30),
                step(StepKind::stop, 6.0004, 6.0004, 3, 33), step(StepKind::stop, 6, 6, 4, 37), air,
                step(StepKind::safetyStop, 5, 5, 3, 45), step(StepKind::stop, 3, 3, 0, 45)});
    const auto holds = SD::holdMinutesByDepth(r);
    // Seven rows give three depths: the level is no hold, the 3 m stop lasts no time, and the rows
    // around 6 m share one entry.
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_EQ(holds[0], (SD::DepthMinutes{9, 2}));
    // 3 + 4 + 5 minutes: the stop at 6.0004 m, the one at 6 m and the air break. Depths a fraction
    // of a millimetre apart must not become separate entries.
    EXPECT_EQ(holds[1], (SD::DepthMinutes{6, 12}));
    EXPECT_EQ(holds[2], (SD::DepthMinutes{5, 3}));
    // The sum over the depths: 2 + 12 + 3.
    EXPECT_EQ(SD::holdMinutes(r), 17);
    EXPECT_TRUE(SD::holdMinutesByDepth(result({})).empty());
}

TEST(ScheduleDisplay, FirstHoldAndHoldAtASwitch) {
    // The safety stop comes first in the list on purpose: it must not be taken for the first hold,
    // which is the 21 m stop after the switch.
    std::vector<PlanStep> steps = {
        step(StepKind::level, 40, 40, 20, 20),
        step(StepKind::safetyStop, 5, 5, 3, 20),
        step(StepKind::gasSwitch, 21, 21, 0, 23, "EAN50", 1),
        step(StepKind::stop, 21, 21, 1, 24, "EAN50", 1),
        step(StepKind::stop, 15, 15, 2, 27, "EAN50", 1),
    };
    // The first stop by the result is 15 m: the 21 m switch hold lies deeper.
    const auto withSwitch = result(steps, {}, {}, 15);
    // The answer may be empty, so it is checked before it is dereferenced.
    ASSERT_TRUE(SD::firstHold(withSwitch));
    EXPECT_EQ(SD::firstHold(withSwitch)->endDepth, 21);
    ASSERT_TRUE(SD::holdBeforeFirstStop(withSwitch));
    EXPECT_EQ(SD::holdBeforeFirstStop(withSwitch)->endDepth, 21);
    // The 21 m hold is the first stop, or there is no switch there, or no stop at all.
    EXPECT_FALSE(SD::holdBeforeFirstStop(result(steps, {}, {}, 21)));
    // With no first stop in the result there is nothing for a hold to lie before, even though the
    // list contains a switch and stops.
    EXPECT_FALSE(SD::holdBeforeFirstStop(result(steps, {}, {}, 0)));
    auto noSwitch = steps;
    // The switch now ends at 24 m, so the 21 m stop no longer has a switch at its own depth.
    noSwitch[2].endDepth = 24;
    EXPECT_FALSE(SD::holdBeforeFirstStop(result(noSwitch, {}, {}, 15)));
    // Stops in the cave, at the surface or without time are no holds.
    auto cave = steps;
    // One stop is ruled out by the cave and the other by its duration. The safety stop remains and
    // still does not count.
    cave[3].inVizu = true;
    cave[4].durationMin = 0;
    EXPECT_FALSE(SD::firstHold(result(cave)));
}

TEST(ScheduleDisplay, AClimbThatReadsAsOneDepthJoinsTheRowItLeaves) {
    // A level typed in metres lies a few centimetres below the 70 ft line where the deco gas
    // is switched to: the table read "70 · ↑70 0:01 · 70" in feet.
    const auto climbs = [](const std::vector<PlanStep>& rows) {
        std::size_t n = 0;
        for (const auto& row : rows) {
            // Compares the printed numbers, not the metres, so the count depends on the unit
            // system in force when this is called. Adding the condition counts 1 for each ascent
            // whose two ends print alike.
            n += row.kind == StepKind::ascent &&
                 ostrakel::Units::number(row.startDepth, ostrakel::UnitQuantity::depth) ==
                     ostrakel::Units::number(row.endDepth, ostrakel::UnitQuantity::depth);
        }
        return n;
    };
    // 21.43 m is 70.3 ft and the switch at 21.336 m is exactly 70 ft, so both print as 70. The
    // climb between them takes 0.05 minutes on the level's own gas.
    const std::vector<PlanStep> stored = {
        step(StepKind::descent, 0, 21.43, 2, 2, "EAN32", 1),
        step(StepKind::level, 21.43, 21.43, 18, 20, "EAN32", 1),
        step(StepKind::ascent, 21.43, 21.336, 0.05, 20.05, "EAN32", 1),
        step(StepKind::gasSwitch, 21.336, 21.336, 0, 20.05, "EAN50", 2),
        step(StepKind::stop, 21.336, 21.336, 1, 21.05, "EAN50", 2),
        step(StepKind::ascent, 21.336, 0, 3, 24.05, "EAN50", 2),
    };
    struct Case {
        const char* name;
        PlanResult result;
    };
    const Case cases[] = {{"stored rows", result(stored)}, {"exact rows", split(stored, stored)}};
    for (const auto& c : cases) {
        // The imperial scope has to be in place before the steps are asked for, because whether
        // the climb reads as one depth is decided in display units.
        const UnitScope imperial(UnitSystem::imperial);
        // The level takes over the climb's time, 18 + 0.05 = 18.05 minutes ending at 20.05, but
        // keeps its own depth of 21.43 m. The rows after it are unchanged, so the run time stays
        // continuous.
        expectShapes(SD::steps(c.result),
                     {{StepKind::descent, 0, 21.43, 2, 2},
                      {StepKind::level, 21.43, 21.43, 18.05, 20.05},
                      {StepKind::gasSwitch, 21.336, 21.336, 0, 20.05},
                      {StepKind::stop, 21.336, 21.336, 1, 21.05},
                      {StepKind::ascent, 21.336, 0, 3, 24.05}},
                     c.name);
        const PlanInput input = gfPlan();
        const auto table = SD::table(c.result, &input);
        // Five steps give four rows, as the switch folds into the 21.336 m stop, which then
        // carries its gas.
        ASSERT_EQ(table.size(), 4u) << c.name;
        EXPECT_EQ(table[2].switchTo, std::optional<std::string>("EAN50")) << c.name;
    }
    // A climb that reads as two depths stays, and so does one to another gas's row.
    const UnitScope imperial(UnitSystem::imperial);
    auto farther = stored;
    // 21.65 m is 71.03 ft and prints as 71 against 70. The level and both neighbours move together
    // so that the profile stays contiguous.
    farther[1].startDepth = farther[1].endDepth = farther[2].startDepth = 21.65;
    farther[0].endDepth = 21.65;
    EXPECT_EQ(SD::steps(result(farther)), farther);
    auto otherGas = stored;
    // The climb is now breathed on cylinder 2 while the level before it is on cylinder 1; joining
    // them would book its time to the wrong gas.
    otherGas[2].gasName = "EAN50";
    otherGas[2].cylinderIndex = 2;
    EXPECT_EQ(SD::steps(result(otherGas)), otherGas);

    // Planned as the technical planner plans it: a stage breathed on a level a hair below the
    // switch line, the deco gas taken there.
    PlanInput input = plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                            cylinder(Gas::nitrox(32), GasRole::bottom, 11.1),
                            cylinder(Gas::nitrox(50), GasRole::deco, 11.1)},
                           {level(30.48, 20, 0), level(21.43, 5, 1)}, buhlmann(30, 70));
    // Unlike the lists above, these rows come from the planner itself, still under the imperial
    // scope.
    const PlanResult planned = Planning::plan(input);
    ASSERT_FALSE(planned.error);
    EXPECT_EQ(climbs(SD::steps(planned)), 0u);
    // Joining rows must move minutes, not drop them, so the durations have to add up to the run
    // time at which the last stored row ends.
    double minutes = 0;
    for (const auto& row : SD::steps(planned)) {
        minutes += row.durationMin;
    }
    EXPECT_NEAR(minutes, planned.steps.back().runtimeMin, 1e-6) << "no minute is lost";
}

TEST(ScheduleDisplay, ACaveLegAtOneDepthReadsAsALevel) {
    // A line at 20 m under a plan typed as 66 ft: the legs in and out drift by centimetres and
    // read "Descent 66→66 66:40" and "Ascent 66→66 66:40".
    const auto inCave = [](PlanStep s) {
        // Both legs get the same leg number, so the way in and the way out are not told apart by
        // it.
        s.inVizu = true;
        s.vizuLeg = 0;
        return s;
    };
    // The line at 20 m is 65.6 ft and 20.1168 m is 66 ft, so both print as 66, and both print as
    // 20 in metres. The move from 20 to 25 m is in the cave too but reads as two depths, so it
    // must stay a descent.
    std::vector<PlanStep> stored = {
        step(StepKind::descent, 0, 20, 1.1, 1.1, "Tx24/35"),
        inCave(step(StepKind::descent, 20, 20.1168, 66.67, 67.77, "Tx24/35")),
        inCave(step(StepKind::ascent, 20.1168, 20, 66.67, 134.44, "Tx24/35")),
        inCave(step(StepKind::descent, 20, 25, 1, 135.44, "Tx24/35")),
        step(StepKind::ascent, 25, 0, 3, 138.44, "Tx24/35"),
    };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Renaming a row's kind neither adds nor removes rows, so the ids are set here to the
        // positions that `expectShapes` looks for.
        stored[i].id = static_cast<std::int64_t>(i);
    }
    for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
        const UnitScope scope(units);
        const char* name = units == UnitSystem::metric ? "metric" : "imperial";
        // Only the kind changes: the two long legs become levels with their exact depths and
        // times. They stay two rows although they share gas, leg number and printed depth.
        expectShapes(SD::steps(result(stored)),
                     {{StepKind::descent, 0, 20, 1.1, 1.1},
                      {StepKind::level, 20, 20.1168, 66.67, 67.77},
                      {StepKind::level, 20.1168, 20, 66.67, 134.44},
                      {StepKind::descent, 20, 25, 1, 135.44},
                      {StepKind::ascent, 25, 0, 3, 138.44}},
                     name);
    }
}

TEST(ScheduleDisplay, DepthLabel) {
    // The arrow gives the direction and the number is the depth reached, not the one left. A stop
    // has no arrow.
    EXPECT_EQ(SD::depthLabel(step(StepKind::descent, 0, 40, 2, 2)), "↓40");
    EXPECT_EQ(SD::depthLabel(step(StepKind::ascent, 40, 21, 2, 24)), "↑21");
    EXPECT_EQ(SD::depthLabel(step(StepKind::stop, 21, 21, 1, 25)), "21");
    UnitScope imperial(UnitSystem::imperial);
    // 40 m is 131.2 ft, rounded to whole feet; the 6.096 m stop below is exactly 20 ft.
    EXPECT_EQ(SD::depthLabel(step(StepKind::descent, 0, 40, 2, 2)), "↓131");
    EXPECT_EQ(SD::depthLabel(step(StepKind::stop, 6.096, 6.096, 1, 25)), "20");
}

TEST(ScheduleDisplay, ImperialStopsAndRunTimesKeepTheWholeMinutesOfMetric) {
    // 150 ft plans read in feet: a 10 ft stop of 6:39 and a final ascent of 1:01 cannot be timed
    // under water. Each stop ends on a whole minute of run time and the ascent from the last
    // stop takes the one minute it takes from 3 m.
    constexpr double ft = 0.3048;
    struct Case {
        const char* name;
        DecoModel model;
        double minutes;
        bool decoGases;
    } cases[] = {
        {"GF 30/70, 25 min, trimix with two deco gases", DecoModel::buhlmannGF(30, 70), 25, true},
        {"GF 50/80, 40 min, trimix with two deco gases", DecoModel::buhlmannGF(50, 80), 40, true},
        {"GF 20/85, 20 min, bottom gas only", DecoModel::buhlmannGF(20, 85), 20, false},
        {"VPM-B +2, 30 min, trimix with two deco gases", DecoModel::vpmB(2), 30, true},
    };
    // `lastStopM` is what the plan is expected to produce. It is not passed to the planner, which
    // gets just the depth and the ascent rate from here.
    struct System {
        const char* name;
        UnitSystem system;
        double depthM;
        double ascentMpm;
        double lastStopM;
    } systems[] = {{"metric", UnitSystem::metric, 45, 9, 3},
                   {"imperial", UnitSystem::imperial, 150 * ft, 30 * ft, 10 * ft}};
    for (const auto& c : cases) {
        for (const auto& sys : systems) {
            const std::string name = std::string(c.name) + ", " + sys.name;
            // Has to come before the settings are built and planned: the last stop is expected at
            // 3 m in one system and 3.048 m in the other, and no setting below asks for that.
            const UnitScope units(sys.system);
            std::vector<Cylinder> cylinders{cylinder(Gas(0.21, 0.35), GasRole::bottom, 24)};
            if (c.decoGases) {
                cylinders.push_back(cylinder(Gas::nitrox(50), GasRole::deco, 11.1));
                cylinders.push_back(cylinder(Gas::oxygen, GasRole::deco, 11.1));
            }
            PlanSettings settings;
            settings.model = c.model;
            settings.ascentRate = sys.ascentMpm;
            const PlanResult planned =
                Planning::plan(plan(cylinders, {level(sys.depthM, c.minutes)}, settings));
            ASSERT_FALSE(planned.error) << name;
            ASSERT_FALSE(planned.steps.empty()) << name;
            // The stored rows are checked before any splitting: each has to end on a whole minute.
            for (const auto& row : planned.steps) {
                EXPECT_NEAR(row.runtimeMin, std::round(row.runtimeMin), 1e-6) << name;
            }
            const auto shown = SD::steps(planned);
            // The loop looks one row back and the checks after it read the last row but one, so at
            // least two rows are needed.
            ASSERT_GE(shown.size(), 2u) << name;
            for (std::size_t i = 1; i < shown.size(); ++i) {
                const PlanStep& row = shown[i];
                // A stop straight after a switch is left out of the whole minute check below.
                const bool afterSwitch = shown[i - 1].kind == StepKind::gasSwitch;
                if (row.kind == StepKind::stop && !afterSwitch) {
                    EXPECT_NEAR(row.runtimeMin, std::round(row.runtimeMin), 1e-6)
                        << name << ": stop at " << row.startDepth << " m";
                }
                // Between stops one step of the grid: 20 s at 30 ft/min as at 9 m/min.
                if (row.kind == StepKind::ascent && row.endDepth > 0 &&
                    shown[i - 1].kind == StepKind::stop) {
                    // 3 m at 9 m/min and 10 ft at 30 ft/min both come to a third of a minute.
                    EXPECT_NEAR(row.durationMin, 1.0 / 3.0, 1e-6) << name;
                }
            }
            // The list must end with the last stop and then the ascent from it, so the stop is the
            // last row but one.
            const PlanStep& last = shown[shown.size() - 2];
            EXPECT_EQ(last.kind, StepKind::stop) << name;
            EXPECT_NEAR(last.endDepth, sys.lastStopM, 1e-9) << name;
            EXPECT_EQ(shown.back().kind, StepKind::ascent) << name;
            EXPECT_NEAR(shown.back().durationMin, 1, 1e-9) << name;
            EXPECT_NEAR(planned.runtimeMin, std::round(planned.runtimeMin), 1e-6) << name;
        }
    }
}

} // namespace ostrakel_tests::schedule_display_test_cpp
