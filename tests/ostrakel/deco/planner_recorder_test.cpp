// The schedule recorder and the rows a result shows.
#include "ostrakel/deco/plan_rows.hpp"
#include "ostrakel/deco/planner.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::planner_recorder_test_cpp {

using namespace ostrakel;

namespace {

using Piece = Trevanorner::Recorder::Piece;

// Tests how planned pieces become the rows and segments of a result, and how rows are shown in
// exact or whole minutes. Recorder::add() puts each piece into physical as its own segment and
// into steps as a row, which may merge with the row before it. foldAscentRows() then shortens
// steps alone, while appendRow() and appendSegment() each write to one list. Further tests cover
// the profile samples, compare whole plans run with and without them, and check the rounding in
// PlanRows.
Piece piece(StepKind kind, double from, double to, double minutes, double runtime,
            std::string gas = "Air", std::int64_t cyl = 0) {
    Piece p;
    p.kind = kind;
    p.from = from;
    p.to = to;
    p.minutes = minutes;
    p.runtime = runtime;
    p.cyl = cyl;
    p.gas = std::move(gas);
    return p;
}

// Depth, gas and the rest are fixed because the PlanRows tests vary only kind, duration and the
// run time at the row's end.
PlanStep row(StepKind kind, double duration, double runtime) {
    return PlanStep(0, kind, 10, 10, duration, runtime, 0, "Air", 0.4, 10, 0, false);
}

} // namespace

TEST(PlannerRecorder, StopsMergeOnlyAtOneDepth) {
    Trevanorner::Recorder rec;
    rec.add(piece(StepKind::stop, 6, 6, 2, 30));
    auto second = piece(StepKind::stop, 6, 6, 1, 31);
    second.padding = 1;
    second.ceiling = 3;
    rec.add(second);
    ASSERT_EQ(rec.steps.size(), 1u);
    // The stops of 2 and 1 minutes become one row of 3, which ends at the second's run time and
    // takes on its padding and ceiling.
    EXPECT_EQ(rec.steps[0].durationMin, 3);
    EXPECT_EQ(rec.steps[0].runtimeMin, 31);
    EXPECT_EQ(rec.steps[0].paddingMin, 1);
    EXPECT_EQ(rec.steps[0].ceilingM, 3);
    EXPECT_EQ(rec.physical.size(), 2u);
    // Segments leave padding out, although the second piece carried 1.
    EXPECT_EQ(rec.physical[1].paddingMin, 0);
    EXPECT_EQ(rec.physical[1].id, 1);

    // The next stop up shows as its own row, its travel folded in as shown minutes.
    auto next = piece(StepKind::stop, 3, 3, 1, 33);
    // Counts in the shown row only: 1 + 1 = 2 minutes in steps, while the segment keeps the real 1
    // minute.
    next.shownExtra = 1;
    rec.add(next);
    ASSERT_EQ(rec.steps.size(), 2u);
    EXPECT_EQ(rec.steps[1].startDepth, 3);
    EXPECT_EQ(rec.steps[1].durationMin, 2);
    EXPECT_EQ(rec.steps[1].id, 1);
    EXPECT_EQ(rec.physical.back().durationMin, 1);

    // A level after a stop, another gas, or a switch never merge.
    rec.add(piece(StepKind::level, 3, 3, 1, 34));
    rec.add(piece(StepKind::level, 3, 3, 1, 35, "EAN50", 1));
    rec.add(piece(StepKind::gasSwitch, 3, 3, 0, 35, "EAN50", 1));
    rec.add(piece(StepKind::gasSwitch, 3, 3, 0, 35, "EAN50", 1));
    // Two rows stood before and four pieces came in, so six means that not even the two identical
    // switches merged.
    EXPECT_EQ(rec.steps.size(), 6u);
    for (std::size_t i = 0; i < rec.steps.size(); ++i) {
        // An id is the row's position in steps; merged pieces must not leave gaps.
        EXPECT_EQ(rec.steps[i].id, static_cast<std::int64_t>(i));
    }
}

TEST(PlannerRecorder, AscentsMergeAtOneSpeed) {
    Trevanorner::Recorder rec;
    // Set on the recorder, not on the piece, and stamped on the rows it adds.
    rec.vizuLeg = 3;
    rec.add(piece(StepKind::ascent, 30, 21, 1, 21));
    // 9 m in 1 minute and 6 m in 6/9 of a minute are both 9 m/min, and this piece starts at 21 m
    // where the last one ended, so they join.
    rec.add(piece(StepKind::ascent, 21, 15, 6.0 / 9.0, 21 + 6.0 / 9.0));
    ASSERT_EQ(rec.steps.size(), 1u);
    EXPECT_EQ(rec.steps[0].startDepth, 30);
    EXPECT_EQ(rec.steps[0].endDepth, 15);
    EXPECT_DOUBLE_EQ(rec.steps[0].durationMin, 1 + 6.0 / 9.0);
    EXPECT_EQ(rec.steps[0].vizuLeg, std::optional<std::int64_t>(3));
    EXPECT_EQ(rec.physical.size(), 2u);

    // Another speed starts a new row.
    rec.add(piece(StepKind::ascent, 15, 6, 3, 25));
    // 9 m in 3 minutes is 3 m/min, against 9 m/min before.
    EXPECT_EQ(rec.steps.size(), 2u);
    // A row that does not start where the last ended stays apart.
    rec.add(piece(StepKind::ascent, 5, 2, 1, 26));
    // This ascent also runs at 3 m/min, so only the gap between 6 m and 5 m keeps it apart.
    EXPECT_EQ(rec.steps.size(), 3u);
}

TEST(PlannerRecorder, FoldAscentRows) {
    Trevanorner::Recorder rec;
    rec.add(piece(StepKind::level, 40, 40, 20, 20));
    rec.add(piece(StepKind::ascent, 40, 30, 10.0 / 9, 21));
    rec.add(piece(StepKind::gasSwitch, 30, 30, 0, 21, "EAN50", 1));
    rec.add(piece(StepKind::ascent, 30, 21, 1, 22, "EAN50", 1));
    // The switch stands between the two ascents, so they cannot merge although both run at 9
    // m/min.
    ASSERT_EQ(rec.steps.size(), 4u);

    // A start past the last row folds nothing: no minutes, no start depth, and steps stays as it
    // was.
    const auto nothing = rec.foldAscentRows(10);
    EXPECT_EQ(nothing.minutes, 0);
    EXPECT_FALSE(nothing.start);
    EXPECT_EQ(rec.steps.size(), 4u);

    // From row 1 on, both ascents go and the switch between them stays. Their minutes add up to
    // 10/9 + 1, about 2.11, and the start is the 40 m where the first one began.
    const auto folded = rec.foldAscentRows(1);
    EXPECT_DOUBLE_EQ(folded.minutes, 10.0 / 9 + 1);
    EXPECT_EQ(folded.start, std::optional<double>(40));
    ASSERT_EQ(rec.steps.size(), 2u);
    EXPECT_EQ(rec.steps[0].kind, StepKind::level);
    EXPECT_EQ(rec.steps[1].kind, StepKind::gasSwitch);
    // The switch was row 2; ids are renumbered after the fold so that they still match positions.
    EXPECT_EQ(rec.steps[1].id, 1);
    // The physical segments keep everything.
    EXPECT_EQ(rec.physical.size(), 4u);
}

TEST(PlannerRecorder, RowsAndSegmentsAlone) {
    Trevanorner::Recorder rec;
    rec.inVizu = true;
    auto manual = piece(StepKind::gasSwitch, 21, 21, 0, 30);
    manual.manualSetpoint = 1.4;
    manual.manualSetpointFrom = 1.3;
    rec.appendSegment(manual);
    rec.appendRow(manual);
    // The same row again: appendRow() does not merge, so both stay and the second gets id 1.
    rec.appendRow(manual);
    ASSERT_EQ(rec.physical.size(), 1u);
    ASSERT_EQ(rec.steps.size(), 2u);
    // The manual setpoint belongs to the shown rows only; the segment drops it.
    EXPECT_FALSE(rec.physical[0].manualSetpoint);
    EXPECT_EQ(rec.steps[1].manualSetpoint, std::optional<double>(1.4));
    EXPECT_EQ(rec.steps[1].manualSetpointFrom, std::optional<double>(1.3));
    EXPECT_EQ(rec.steps[1].id, 1);
    EXPECT_TRUE(rec.steps[1].inVizu);
    EXPECT_TRUE(rec.physical[0].inVizu);
}

TEST(PlannerRecorder, ProfilePoints) {
    Trevanorner::Recorder rec;
    TissueState state;
    state.pN2.fill(0.75);
    rec.point(1, 10, 2, &state);
    // profileOn is off by default, and points given before it is set are dropped, not kept for
    // later.
    EXPECT_TRUE(rec.profile.empty());
    rec.profileOn = true;
    rec.point(1, 10, -2, &state);
    rec.point(2, 12, 3, nullptr);
    ASSERT_EQ(rec.profile.size(), 2u);
    // A ceiling of -2 is stored as 0, the surface.
    EXPECT_EQ(rec.profile[0].ceilingM, 0);
    EXPECT_EQ(rec.profile[0].pN2, std::vector<double>(16, 0.75));
    EXPECT_EQ(rec.profile[0].pHe, std::vector<double>(16, 0.0));
    // Without a tissue state the point still counts, but its compartment pressures stay unset
    // rather than zero.
    EXPECT_FALSE(rec.profile[1].pN2);
    EXPECT_EQ(rec.profile[1].ceilingM, 3);
}

// The profile is a record of the run, never an input to it: without it every other figure of the
// result stays the same, to the bit.
TEST(PlannerRecorder, ProfileChangesNothingElse) {
    using planner_test::cylinder;
    using planner_test::level;
    const auto trimix = [](DecoModel model, double depthM, double minutes) {
        PlanSettings settings;
        settings.model = model;
        return planner_test::plan({cylinder(Gas(0.18, 0.45), GasRole::bottom, 24),
                                   cylinder(Gas(0.5, 0), GasRole::deco, 11),
                                   cylinder(Gas(1, 0), GasRole::deco, 7)},
                                  {level(depthM, minutes)}, settings);
    };
    const struct {
        std::string name;
        PlanInput input;
    } cases[] = {
        {"GF 30/70, 60 m / 25 min", trimix(DecoModel::buhlmannGF(30, 70), 60, 25)},
        {"VPM-B +2, 60 m / 25 min", trimix(DecoModel::vpmB(2), 60, 25)},
        {"VPM-B +4, 40 m / 40 min", trimix(DecoModel::vpmB(4), 40, 40)},
        {"GF 30/70, no stops", trimix(DecoModel::buhlmannGF(30, 70), 18, 20)},
        {"rebreather sample", PlanInput::sampleCCR()},
        {"technical sample", PlanInput::sampleTech()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Not const, because its profile is cleared below before the comparison.
        PlanResult with = planner_test::planner(c.input).plan();
        const PlanResult without = planner_test::planner(c.input, {.recordProfile = false}).plan();
        ASSERT_FALSE(with.error) << *with.error;
        EXPECT_FALSE(with.profile().empty());
        EXPECT_TRUE(without.profile().empty());
        // The samples are the one difference allowed; with them gone, the stored form and every
        // compared field must match.
        with.editProfile().clear();
        EXPECT_EQ(toJson(with), toJson(without));
        EXPECT_EQ(with, without);
    }
}

TEST(PlanRows, ExactAndWholeMinutes) {
    const std::vector<PlanStep> steps = {row(StepKind::descent, 2.2, 2.2),
                                         row(StepKind::gasSwitch, 0, 2.2),
                                         row(StepKind::level, 18.2, 20.4)};
    // Run times round up first (2.2 to 3, 20.4 to 21) and durations are the differences between
    // them: 3 - 0 = 3, 3 - 3 = 0, 21 - 3 = 18. Rounding durations alone would give 19 for the
    // level, and the rows would no longer add up.
    const auto whole = PlanRows::wholeMinute(steps);
    EXPECT_EQ(whole[0].runtimeMin, 3);
    EXPECT_EQ(whole[1].runtimeMin, 3);
    EXPECT_EQ(whole[2].runtimeMin, 21);
    EXPECT_EQ(whole[0].durationMin, 3);
    EXPECT_EQ(whole[1].durationMin, 0);
    EXPECT_EQ(whole[2].durationMin, 18);

    const auto exact = PlanRows::exact(steps);
    EXPECT_DOUBLE_EQ(exact[0].durationMin, 2.2);
    EXPECT_EQ(exact[1].durationMin, 0);
    // Exact durations are differences of run times too, so the expected value is written as the
    // same subtraction.
    EXPECT_DOUBLE_EQ(exact[2].durationMin, 20.4 - 2.2);
    EXPECT_EQ(exact[2].runtimeMin, 20.4);

    // A run time a hair above a whole minute stays on it.
    const auto hair = PlanRows::wholeMinute({row(StepKind::level, 20.0000001, 20.0000001)});
    EXPECT_EQ(hair[0].runtimeMin, 20);

    // The switch has no length of its own, so its zero whole minutes hide nothing.
    EXPECT_FALSE(PlanRows::hidesHold(steps));
    EXPECT_EQ(PlanRows::shown(steps, false), whole);
    EXPECT_EQ(PlanRows::shown(steps, true), exact);
}

TEST(PlanRows, ShortHoldKeepsExactTimes) {
    // A 0.3-minute stop inside one whole minute would vanish on whole minutes.
    const std::vector<PlanStep> steps = {row(StepKind::level, 20.2, 20.2),
                                         row(StepKind::stop, 0.3, 20.5),
                                         row(StepKind::stop, 2, 22.5)};
    // Run times 20.2 and 20.5 both round up to 21, which leaves the stop 21 - 21 = 0 minutes.
    ASSERT_EQ(PlanRows::wholeMinute(steps)[1].durationMin, 0);
    EXPECT_TRUE(PlanRows::hidesHold(steps));
    // Even with whole minutes asked for, one hidden hold turns the entire table to exact times, so
    // the two kinds are never mixed.
    EXPECT_EQ(PlanRows::shown(steps, false), PlanRows::exact(steps));
    EXPECT_TRUE(PlanRows::positive(steps[1]));
    // A duration of 5e-10 is rounding noise and counts as zero, while the 0.3-minute stop counts
    // as a real hold.
    EXPECT_FALSE(PlanRows::positive(row(StepKind::gasSwitch, 5e-10, 20)));
}

} // namespace ostrakel_tests::planner_recorder_test_cpp
