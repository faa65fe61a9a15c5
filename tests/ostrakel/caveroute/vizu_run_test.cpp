// Readings of a planner run over a cave line: litres by a time, arrival times, pressures, levels.
#include "ostrakel/caveroute/vizu_run.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/ostrakel/cave/vizu_synthetic_run.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_run_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

PlanInput flatInput() {
    return inputOf({cylinderOf(0, GasRole::bottom)}, lineOf({{0, 10}, {100, 10}, {200, 10}}));
}

TEST(VizuRun, LitresByATimeFollowThePressureTimeIntegral) {
    const PlanInput input = flatInput();
    // A level at 10 m from 0 to 10 min (100 L), a descent from 10 to 30 m from 10 to 20 min
    // (200 L) and a zero-length switch at 20 min (5 L).
    const Vizu::Run run =
        syntheticRun(input, twoLegLine(),
                     {{10, 10, 10, 10, 0, 100}, {10, 30, 10, 20, 0, 200}, {30, 30, 0, 20, 0, 5}},
                     {10, 20, 30, 40});
    const auto p = [&](double d) { return input.env.pressureAtDepth(d); };
    // Half the descent: its share is the pressure-time integral to 20 m over the whole one.
    const double halfShare = (p(10) + p(20)) / 2 * 5 / ((p(10) + p(30)) / 2 * 10);
    struct Case {
        const char* name;
        double t;
        double litres;
    } cases[] = {
        {"start counts nothing", 0, 0},
        {"a level counts linearly", 5, 50},
        {"1e-9 before a step's end counts it whole", 10 - 1e-9, 100},
        {"1e-12 after a step's start counts none of it", 10 + 1e-12, 100},
        {"half a descent counts less than half its litres", 15, 100 + 200 * halfShare},
        {"a step of no length counts once its end is reached", 20, 305},
        {"the largest time counts everything", Vizu::endOfDive, 305},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(run.cylinderUntil(c.t, 0), c.litres, 1e-9);
    }
    EXPECT_LT(halfShare, 0.5);
    EXPECT_EQ(run.cylinderUntil(Vizu::endOfDive, 1), 0);
}

TEST(VizuRun, RunningSumsGiveWhatTheWalkOverEveryStepGives) {
    const auto result = calculated(ocLineWithStage());
    ASSERT_TRUE(result.mainRun);
    const Vizu::Run& run = *result.mainRun;
    ASSERT_GT(run.steps.size(), 5u);
    const double end = run.steps.back().runtimeMin;
    for (std::int64_t c = -1; c <= 3; ++c) {
        for (double t = -1; t <= end + 1; t += 0.37) {
            SCOPED_TRACE(::testing::Message() << "cylinder " << c << " at " << t);
            const double walk =
                run.until(t, [c](const PlanStep& step) { return step.cylinderIndex == c; });
            EXPECT_DOUBLE_EQ(run.cylinderUntil(t, c), walk);
        }
    }

    // Steps that go back in time cannot be summed in order: the walk still answers.
    const Vizu::Run unordered =
        syntheticRun(flatInput(), twoLegLine(), {{10, 10, 10, 20, 0, 100}, {10, 10, 10, 10, 0, 50}},
                     {10, 20, 30, 40});
    EXPECT_NEAR(unordered.cylinderUntil(10, 0), 50, 1e-9);
    EXPECT_NEAR(unordered.cylinderUntil(15, 0), 100, 1e-9);
}

TEST(VizuRun, ArrivalAndPassingTimes) {
    const PlanInput input = flatInput();
    const Vizu::Run run = syntheticRun(input, twoLegLine(), {}, {10, 20, 30, 40});
    EXPECT_EQ(run.rtIn(0), 0); // no inbound leg to the entry
    EXPECT_EQ(run.rtIn(1), 10);
    EXPECT_EQ(run.rtIn(2), 20);
    EXPECT_EQ(run.rtOut(2, 2), 20); // the turn point: the start of the way out
    EXPECT_EQ(run.rtOut(5, 2), 20); // beyond it as well
    EXPECT_EQ(run.rtOut(1, 2), 30);
    EXPECT_EQ(run.rtOut(0, 2), 40);
    const VizuPlan& cave = *input.vizu;
    EXPECT_DOUBLE_EQ(Vizu::timeIn(run, cave, 100), 10);
    EXPECT_DOUBLE_EQ(Vizu::timeIn(run, cave, 150), 15);
    EXPECT_DOUBLE_EQ(Vizu::timeIn(run, cave, 500), 20);
    VizuPlan onePoint = cave;
    onePoint.points.resize(1);
    EXPECT_EQ(Vizu::timeIn(run, onePoint, 50), 0);
}

TEST(VizuRun, SidemountSidesDropByTheMergedCylindersDrop) {
    // Sides of 12 L at 200 bar and 10 L at 180 bar merged into 22 L; an outside cylinder of no
    // volume is divided by 0.1 L, never by zero.
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               cylinderOf(1, GasRole::bottom, Gas::air, 10, 180),
                               cylinderOf(2, GasRole::deco, Gas::nitrox(50), 0, 150)},
                              lineOf({{0, 10}, {100, 10}, {200, 10}}));
    PlanInput prepared = input;
    prepared.cylinders[0].volumeL = 22;
    const Vizu::Run run =
        syntheticRun(prepared, twoLegLine(), {{10, 10, 10, 10, 0, 440}, {10, 10, 10, 20, 2, 1}},
                     {10, 20, 30, 40});
    const auto bars =
        Vizu::barsAt(input, prepared, std::pair<std::int64_t, std::int64_t>{0, 1}, run, 20);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_DOUBLE_EQ(bars[0], 180);
    EXPECT_DOUBLE_EQ(bars[1], 160);
    EXPECT_DOUBLE_EQ(bars[2], 140);
}

TEST(VizuRun, SameLevelsWithinTolerance) {
    const DiveLevel base(fixedId(1), 20, 10, 0, std::nullopt, 1);
    auto with = [&](auto change) {
        DiveLevel level = base;
        change(level);
        return std::vector<DiveLevel>{level};
    };
    struct Case {
        const char* name;
        std::vector<DiveLevel> other;
        bool same;
    } cases[] = {
        {"another identifier", with([](DiveLevel& l) { l.id = fixedId(9); }), true},
        {"depth 5e-7 m off", with([](DiveLevel& l) { l.depthM += 5e-7; }), true},
        {"depth 2e-6 m off", with([](DiveLevel& l) { l.depthM += 2e-6; }), false},
        {"another cylinder", with([](DiveLevel& l) { l.cylinderIndex = 1; }), false},
        {"another leg", with([](DiveLevel& l) { l.vizuLeg = 2; }), false},
        {"a rate of -1 equals none", with([](DiveLevel& l) { l.travelRateMpm = -1; }), true},
        {"a rate where none was", with([](DiveLevel& l) { l.travelRateMpm = 9; }), false},
        {"one level more", {base, base}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vizu::sameLevels({base}, c.other), c.same);
    }
    EXPECT_TRUE(Vizu::sameLevels({}, {}));
}

} // namespace

} // namespace ostrakel_tests::vizu_run_test_cpp
