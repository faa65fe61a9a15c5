// Cutting a cave line so that the dive turns at a chosen distance.
#include "ostrakel/caveroute/vizu_route.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_route_truncate_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Cuts one four-point line with VizuRoute::truncate and looks at what survives. The fixture makes
// the third point a restriction and fills the parts a cut has to deal with: positions on two
// points, a hold at the target, an atlas route and three stages. The tests cut inside a leg,
// exactly at a point, inside the first leg, and at or past the end, where the plan must come back
// equal to a fresh sample().
VizuPlan sample() {
    VizuPlan plan = lineOf({{0, 5}, {100, 10}, {200, 20}, {300, 20}});
    plan.points[2].kind = VizuPointKind::restriction;
    plan.points[2].speedMpm = 8;
    plan.points[2].inFactor = 1.5;
    plan.points[1].x = 0.0;
    plan.points[1].y = 0.0;
    plan.points[2].x = 100.0;
    plan.points[2].y = 50.0;
    plan.targetHoldMin = 5;
    plan.atlasRoute = sampleRoute();
    plan.stages = {VizuStage{.cylinderId = "a", .dropPointId = "P1"},
                   VizuStage{.cylinderId = "b", .dropPointId = "p3"}, VizuStage{.cylinderId = "c"}};
    return plan;
}

TEST(VizuRouteTruncate, PlaceholderInsideALeg) {
    const VizuPlan cut = VizuRoute::truncate(sample(), 150);
    ASSERT_EQ(cut.points.size(), 3u);
    const VizuPoint& end = cut.points[2];
    EXPECT_EQ(end.id, VizuRoute::cutId);
    EXPECT_EQ(end.kind, VizuPointKind::target);
    // 150 m is halfway along the leg from 100 to 200 m, so depth is (10 + 20) / 2 = 15 and the
    // position is midway between (0, 0) and (100, 50). Speed and factor are not interpolated: they
    // are those of the point the leg leads to.
    EXPECT_EQ(end.distanceM, 150);
    EXPECT_EQ(end.depthM, 15);
    EXPECT_EQ(end.speedMpm, 8);
    EXPECT_EQ(end.inFactor, 1.5);
    EXPECT_EQ(end.dpv, false); // the cut leg ends at a restriction: still swum
    EXPECT_EQ(end.x, 50.0);
    EXPECT_EQ(end.y, 25.0);
    EXPECT_TRUE(end.depthKnown);
    EXPECT_EQ(cut.stages[0].dropPointId, "P1");
    // A drop point that lies on the removed part moves to the new end, so the stage still has a
    // place to be left; a stage with no drop point gains none.
    EXPECT_EQ(cut.stages[1].dropPointId, std::string(VizuRoute::cutId));
    EXPECT_FALSE(cut.stages[2].dropPointId);
    EXPECT_EQ(cut.targetHoldMin, 0);
    EXPECT_FALSE(cut.atlasRoute);
}

TEST(VizuRouteTruncate, AtAPointAndBeyondTheLine) {
    const VizuPlan atPoint = VizuRoute::truncate(sample(), 200);
    ASSERT_EQ(atPoint.points.size(), 3u);
    EXPECT_EQ(atPoint.points[2], sample().points[2]);
    EXPECT_EQ(atPoint.targetHoldMin, 0);
    EXPECT_FALSE(atPoint.atlasRoute);

    // Within the first leg point 0 stays; at or beyond the end nothing changes.
    EXPECT_EQ(VizuRoute::truncate(sample(), 40).points.size(), 2u);
    EXPECT_FALSE(VizuRoute::truncate(sample(), 40).points[1].x); // the entry is undrawn
    // 299.9999999999 is 1e-10 m short of the end and counts as the end. Comparing whole plans also
    // shows that the hold and the atlas route are kept when nothing is cut.
    for (double d : {300.0, 299.9999999999, 500.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(VizuRoute::truncate(sample(), d), sample()) << d;
    }
    EXPECT_EQ(VizuRoute::truncate(VizuPlan{}, 10), VizuPlan{});
}

} // namespace

} // namespace ostrakel_tests::vizu_route_truncate_test_cpp
