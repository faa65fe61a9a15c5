// Profile chart pieces from schedule steps and samples.
#include "ostrakel/docs/profile_chart_geometry.hpp"

#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/profile_point.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::profile_chart_geometry_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::ProfileChartGeometry;

// The runtime is the time at the end of the step, so a step covers runtime minus duration up to
// runtime. The tests must pass matching pairs: duration 2 with runtime 12 means minutes 10 to 12.
PlanStep step(StepKind kind, double depth, double duration, double runtime, std::int64_t cylinder,
              std::string gas = "Air") {
    return PlanStep(0, kind, depth, depth, duration, runtime, cylinder, std::move(gas), 1.0, depth,
                    0, false);
}

TEST(ProfileChartGeometry, GasAtSharedBoundariesAndGaps) {
    const std::vector<PlanStep> steps{step(StepKind::level, 30, 10, 10, 0),
                                      step(StepKind::ascent, 21, 2, 12, 1)};
    // The level step ends at minute 10 and the ascent starts there. The later step wins a shared
    // boundary.
    EXPECT_EQ(gasAt(10, steps), 1);
    EXPECT_EQ(gasAt(5, steps), 0);
    EXPECT_EQ(gasAt(0, steps), 0);
    // Times a rounding error outside the schedule still count as its first or last step, while
    // minute 13, a full minute past the end, gives -1.
    EXPECT_EQ(gasAt(-1e-10, steps), 0);
    EXPECT_EQ(gasAt(12 + 1e-10, steps), 1);
    EXPECT_EQ(gasAt(13, steps), -1);
    EXPECT_EQ(gasAt(1, {}), -1);
}

TEST(ProfileChartGeometry, GasOrderBySegmentsMarksAndStops) {
    std::vector<PlanStep> steps;
    // Runtimes count up from 1 with a duration of 1, so the six steps join without gaps. Cylinder
    // -1 stands for no cylinder and is left out, and repeats of 0 keep only their first place.
    for (const std::int64_t cylinder : {0, 0, -1, 2, 0, 1}) {
        steps.push_back(
            step(StepKind::level, 10, 1, static_cast<double>(steps.size() + 1), cylinder));
    }
    EXPECT_EQ(gasOrder(steps), (std::vector<std::int64_t>{0, 2, 1}));

    // The switch takes no time at minute 22. The air break covers 35 to 40, which leaves minutes
    // 23 to 35 without a step.
    const std::vector<PlanStep> dive{
        step(StepKind::descent, 40, 2, 2, 0),    step(StepKind::level, 40, 18, 20, 0),
        step(StepKind::ascent, 21, 2, 22, 0),    step(StepKind::gasSwitch, 21, 0, 22, 1, "EAN50"),
        step(StepKind::stop, 21, 1, 23, 1),      step(StepKind::airBreak, 6, 5, 40, 0),
        step(StepKind::safetyStop, 3, 3, 43, 1), step(StepKind::stop, 6, 12, 55, 1)};
    const std::vector<ProfilePoint> points{
        {0, 0, 0}, {2, 40, 0}, {20, 40, 0}, {22, 21, 0}, {60, 0, 0}};
    // Each neighbouring pair of samples gives one segment of first index, last index and cylinder.
    // Segments on the same gas are not merged, and the pair starting at the switch minute 22
    // already has cylinder 1.
    EXPECT_EQ(segments(points, dive),
              (std::vector<Segment>{{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 1}}));
    EXPECT_EQ(segments({points[0]}, dive), std::vector<Segment>{});
    EXPECT_EQ(segments({points[3], {24, 12, 0}}, dive), (std::vector<Segment>{{0, 1, 1}}));
    EXPECT_EQ(segments({{100, 0, 0}, {102, 0, 0}}, dive), (std::vector<Segment>{{0, 1, -1}}));
    EXPECT_EQ(switchMarks(dive), (std::vector<SwitchMark>{{22, 21, "EAN50", 1, false}}));
    // Only steps of kind stop are listed, not the safety stop or the air break. The start is
    // derived: runtime 55 less 12 minutes gives 43.
    EXPECT_EQ(stops(dive), (std::vector<StopSpan>{{22, 23, 21, 1}, {43, 55, 6, 12}}));
}

} // namespace

} // namespace ostrakel_tests::profile_chart_geometry_test_cpp
