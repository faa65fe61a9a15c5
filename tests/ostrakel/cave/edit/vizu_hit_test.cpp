// Hit testing on the plan and section views, and the edits taps and drags make.
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_hit_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuHit::Frame;
using VizuHit::Geo;
using VizuHit::Hit;
using VizuHit::Kind;
using VizuHit::Pt;

namespace {

// Runs pointer positions in drawing units through VizuHit and compares the cave plans that come
// back. A Frame turns metres into drawing units; the tests use it forwards to place taps and
// drags, and the edits use its inverse to read them back. Picking finds the point or leg under a
// tap, and the tap and drag edits then return a changed copy of the plan. A refused edit returns a
// plan equal to its input, so most refusals here are plain equality checks. The later tests cover
// adding by typed distance and dragging on the plan view, for drawn lines and for lines tied to a
// path.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

/// Two drawing units per metre across from 10, three down from 5.
constexpr Frame sectionFrame{2, 10, 3, 5};

/// The section view of the input's line, every point drawn.
Geo sectionOf(const PlanInput& input, Frame frame = sectionFrame) {
    // The frame travels with the points, so an edit reads a tap with the scales the points were
    // drawn with. A test that changes the frame must build its geometry from that same frame.
    Geo geo{frame, {}};
    for (std::size_t i = 0; i < input.vizu->points.size(); ++i) {
        const VizuPoint& p = input.vizu->points[i];
        // Each drawn point carries its index in the plan, so a hit on it leads straight back to
        // the plan's point.
        geo.points.push_back(
            Pt{static_cast<std::int64_t>(i), frame.x(p.distanceM), frame.y(p.depthM)});
    }
    return geo;
}

// Lets a test name a tap in metres: 60 m becomes 2 * 60 + 10 = 130 units, which the edit has to
// turn back into 60.
double across(double distanceM) {
    return sectionFrame.x(distanceM);
}
double down(double depthM) {
    return sectionFrame.y(depthM);
}

TEST(VizuHitFrame, MapsBothWays) {
    // 12.5 m maps to 35 units and back without loss, so exact comparison holds for these scales.
    EXPECT_EQ(sectionFrame.invX(sectionFrame.x(12.5)), 12.5);
    EXPECT_EQ(sectionFrame.invY(sectionFrame.y(7)), 7);
    // A scale of zero or close to it cannot be divided by; the inverse then answers 0 instead of a
    // huge or infinite distance.
    EXPECT_EQ((Frame{0, 1, 1e-13, 1}.invX(5)), 0);
    EXPECT_EQ((Frame{0, 1, 1e-13, 1}.invY(5)), 0);
}

TEST(VizuHitPick, PointsBeforeLegsAndTies) {
    // The points are numbered 7 to 9, apart from their list positions 0 to 2, which shows what a
    // hit reports. A point hit gives the point's own number, while a leg hit gives the list
    // position of the leg's far end and the fraction along the leg.
    const Geo geo{Frame{}, {Pt{7, 0, 0}, Pt{8, 10, 0}, Pt{9, 10, 10}}};
    struct Case {
        const char* name;
        double x, y, radius;
        Hit hit;
    } cases[] = {
        {"point beats a nearer leg", 1.5, 0.1, 2, Hit{Kind::point, 7, 0}},
        {"equal points: the earlier", 5, 0, 5, Hit{Kind::point, 7, 0}},
        {"leg between points", 5, 0.5, 1, Hit{Kind::segment, 1, 0.5}},
        {"equal legs: the later", 5, 5, 5, Hit{Kind::segment, 2, 0.5}},
        {"leg exactly at the radius", 5, 2, 2, Hit{Kind::segment, 1, 0.5}},
        {"nothing near", 30, 30, 1, Hit{Kind::none, -1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuHit::pick(geo, c.x, c.y, c.radius), c.hit) << c.name;
    }
    EXPECT_EQ(VizuHit::pick(Geo{}, 0, 0, 5), (Hit{Kind::none, -1, 0}));
    // A single point has no leg, so a tap 9 units away with a radius of 5 finds nothing.
    EXPECT_EQ(VizuHit::pick(Geo{Frame{}, {Pt{0, 0, 0}}}, 9, 0, 5), (Hit{Kind::none, -1, 0}));
}

TEST(VizuHitInRect, AnyCornerOrderBordersIncluded) {
    // The first three points lie on the border of the 10 by 10 rectangle and the fourth outside
    // it, so a strict comparison would lose all three.
    const Geo geo{Frame{}, {Pt{4, 0, 0}, Pt{5, 10, 0}, Pt{6, 10, 10}, Pt{7, 20, 5}}};
    const std::vector<std::int64_t> inside{4, 5, 6};
    EXPECT_EQ(VizuHit::inRect(geo, 0, 0, 10, 10), inside);
    EXPECT_EQ(VizuHit::inRect(geo, 10, 10, 0, 0), inside);
    EXPECT_EQ(VizuHit::inRect(geo, 0, 10, 10, 0), inside);
    EXPECT_TRUE(VizuHit::inRect(geo, 30, 30, 40, 40).empty());
}

TEST(VizuHitDistanceOnPath, InterpolatesThePathsOwnDistances) {
    // The first leg is 10 units long in the drawing but stands for 25 m, so distances must be
    // interpolated from the path's values and not measured.
    const std::vector<VizuNavXY> path{{0, 0, 0, 0}, {25, 10, 0, 0}, {40, 10, 10, 0}};
    // The nearest spot is 4/10 along the first leg, which gives 0.4 * 25 = 10 m.
    EXPECT_EQ(VizuHit::distanceOnPath(path, 4, 3), 10);
    // Positions past either end are held at that end: 0 m here and 40 m below.
    EXPECT_EQ(VizuHit::distanceOnPath(path, -5, 0), 0);
    EXPECT_EQ(VizuHit::distanceOnPath(path, 10, 20), 40);
    EXPECT_FALSE(VizuHit::distanceOnPath({path[0]}, 0, 0));
    EXPECT_FALSE(VizuHit::distanceOnPath(path, nan, 0));
}

TEST(VizuHitTapSection, AddsWhereTapped) {
    const PlanInput input = caveInput({{0, 5}, {10, 8}, {30, 12}, {31.5, 12}});
    const Geo geo = sectionOf(input);

    // Beyond the target: a new target, the old one a plain point.
    const PlanInput beyond = VizuHit::tapSection(input, geo, across(60), down(14.26), 1);
    ASSERT_EQ(pointsOf(beyond).size(), 5u);
    EXPECT_EQ(pointsOf(beyond)[4].name, "T4");
    EXPECT_EQ(pointsOf(beyond)[4].distanceM, 60);
    EXPECT_NEAR(pointsOf(beyond)[4].depthM, 14.3, 1e-9);
    EXPECT_TRUE(pointsOf(beyond)[4].depthKnown);
    EXPECT_EQ(pointsOf(beyond)[4].kind, VizuPointKind::target);
    EXPECT_EQ(pointsOf(beyond)[3].kind, VizuPointKind::point);

    // On a leg the point keeps a metre from both ends.
    const PlanInput near = VizuHit::tapSection(input, geo, across(10.4), down(9), 3);
    EXPECT_EQ(distancesOf(near), (std::vector<double>{0, 10, 11, 30, 31.5}));
    EXPECT_EQ(pointsOf(near)[2].name, "T3");
    EXPECT_EQ(pointsOf(near)[2].depthM, 9);

    // A leg under 2 m, a tap on a point, a tap off every leg: nothing.
    EXPECT_EQ(VizuHit::tapSection(input, geo, across(30.8), down(12), 0.5), input);
    EXPECT_EQ(VizuHit::tapSection(input, geo, across(10), down(8), 3), input);
    EXPECT_EQ(VizuHit::tapSection(input, geo, across(20), down(60), 1), input);
    // A depth that is not a number is refused.
    EXPECT_EQ(VizuHit::tapSection(input, geo, across(60), nan, 1), input);
}

TEST(VizuHitTapSection, WithoutADepthScaleTheDepthStaysUnknown) {
    const PlanInput input = caveInput({{0, 5}, {10, 8}});
    Frame flat = sectionFrame;
    // With a zero scale the height of a tap says nothing about depth, so the point is stored at 0
    // m and marked unknown, not given a measured depth of 0.
    flat.sy = 0;
    const PlanInput beyond = VizuHit::tapSection(input, sectionOf(input, flat), across(40), 5, 1);
    ASSERT_EQ(pointsOf(beyond).size(), 3u);
    EXPECT_EQ(pointsOf(beyond)[2].depthM, 0);
    EXPECT_FALSE(pointsOf(beyond)[2].depthKnown);
}

TEST(VizuHitTapSection, PlaceholderTarget) {
    PlanInput bare = caveInput(VizuPlan{});
    // The cave plan is dropped first so that the placeholder line is built from an input without
    // one.
    bare.vizu.reset();
    const PlanInput empty = VizuEdit::empty(bare);
    const Geo geo = sectionOf(empty);
    // On the placeholder the tap moves the existing second point instead of adding a third. 45.3 m
    // becomes 45, and the tap above the surface is held at 0 m but still counts as a known depth.
    const PlanInput placed = VizuHit::tapSection(empty, geo, across(45.3), down(-2), 0.1);
    EXPECT_EQ(distancesOf(placed), (std::vector<double>{0, 45}));
    EXPECT_EQ(pointsOf(placed)[1].depthM, 0);
    EXPECT_TRUE(pointsOf(placed)[1].depthKnown);
    EXPECT_EQ(VizuHit::tapSection(empty, geo, across(0.4), down(5), 0.1), empty);
}

TEST(VizuHitAddAtDistance, OnALineThatIsNotDrawn) {
    const PlanInput input = caveInput({{0, 5}, {20, 10}, {50, 16}});
    // A typed distance too near an existing point is refused, whereas a tap on a leg is shifted to
    // keep its metre.
    EXPECT_EQ(VizuHit::addAtDistance(input, 20.4, std::nullopt), input);
    EXPECT_EQ(VizuHit::addAtDistance(input, 0.4, std::nullopt), input);
    EXPECT_EQ(VizuHit::addAtDistance(input, -5, std::nullopt), input);
    EXPECT_EQ(VizuHit::addAtDistance(input, nan, std::nullopt), input);
    // A depth that is present but not finite refuses the whole edit; it is not treated like a
    // missing depth.
    EXPECT_EQ(VizuHit::addAtDistance(input, 35, nan), input);
    EXPECT_EQ(VizuHit::addAtDistance(input, 35, std::numeric_limits<double>::infinity()), input);

    const PlanInput between = VizuHit::addAtDistance(input, 35, std::nullopt);
    EXPECT_EQ(distancesOf(between), (std::vector<double>{0, 20, 35, 50}));
    EXPECT_EQ(pointsOf(between)[2].name, "T2");
    // Without a given depth the point takes the one on its leg: 15 of 30 m along from 10 to 16 m
    // gives 13 m.
    EXPECT_EQ(pointsOf(between)[2].depthM, 13);
    EXPECT_TRUE(pointsOf(between)[2].depthKnown);
    EXPECT_EQ(pointsOf(VizuHit::addAtDistance(input, 35, -4.0))[2].depthM, 0);

    PlanInput unknown = input;
    // With the depth at one end of the leg unknown there is nothing to interpolate, so the new
    // point is unknown too.
    unknown.vizu.mutate().points[2].depthKnown = false;
    const PlanInput guessed = VizuHit::addAtDistance(unknown, 35, std::nullopt);
    EXPECT_FALSE(pointsOf(guessed)[2].depthKnown);
    EXPECT_EQ(pointsOf(guessed)[2].depthM, 0);
    // Beyond the end the last known depth carries on; a given depth wins.
    const PlanInput beyond = VizuHit::addAtDistance(input, 80.5, std::nullopt);
    // Distances go to whole metres with halves to the even one: 80.5 gives 80, and in the
    // placeholder test 40.5 gives 40 and 41.5 gives 42.
    EXPECT_EQ(pointsOf(beyond)[3].distanceM, 80);
    EXPECT_EQ(pointsOf(beyond)[3].depthM, 16);
    EXPECT_EQ(pointsOf(VizuHit::addAtDistance(input, 80, 22.35))[3].depthM, 22.4);
    // What carries on is the end point's own depth. When that is unknown, the known 10 m at the
    // point before it is not used instead.
    EXPECT_FALSE(pointsOf(VizuHit::addAtDistance(unknown, 80, std::nullopt))[3].depthKnown);
}

TEST(VizuHitAddAtDistance, PlaceholderTarget) {
    PlanInput bare = caveInput(VizuPlan{});
    bare.vizu.reset();
    const PlanInput empty = VizuEdit::empty(bare);
    const PlanInput unknown = VizuHit::addAtDistance(empty, 40.5, std::nullopt);
    EXPECT_EQ(distancesOf(unknown), (std::vector<double>{0, 40}));
    EXPECT_EQ(pointsOf(unknown)[1].depthM, 0);
    EXPECT_FALSE(pointsOf(unknown)[1].depthKnown);
    const PlanInput known = VizuHit::addAtDistance(empty, 41.5, 17.25);
    EXPECT_EQ(distancesOf(known), (std::vector<double>{0, 42}));
    EXPECT_EQ(pointsOf(known)[1].depthM, 17.3);
    EXPECT_TRUE(pointsOf(known)[1].depthKnown);
    EXPECT_EQ(VizuHit::addAtDistance(empty, 0.4, 5.0), empty);
}

TEST(VizuHitDragSection, DepthAndDistance) {
    const PlanInput input = caveInput({{0, 5}, {20, 10}, {50, 16}});
    const Geo geo = sectionOf(input);
    // The last argument says whether the drag may change the distance. Here it may not, so the 20
    // m stay despite a pointer at 40 m, and 12.04 m is stored as 12.
    const PlanInput deeper = VizuHit::dragSection(input, geo, 1, across(40), down(12.04), false);
    EXPECT_EQ(pointsOf(deeper)[1].distanceM, 20);
    EXPECT_EQ(pointsOf(deeper)[1].depthM, 12);

    const PlanInput moved = VizuHit::dragSection(input, geo, 1, across(40.4), down(11), true);
    EXPECT_EQ(pointsOf(moved)[1].distanceM, 40);
    // A middle point stops at its neighbour's distance, so 70 becomes 50. The last point has no
    // neighbour beyond it and follows the drag to 99 m.
    const PlanInput clamped = VizuHit::dragSection(input, geo, 1, across(70), down(11), true);
    EXPECT_EQ(pointsOf(clamped)[1].distanceM, 50);
    EXPECT_EQ(
        pointsOf(VizuHit::dragSection(input, geo, 2, across(99), down(11), true))[2].distanceM, 99);
    // The entry stays at 0 m even when distance may change, and a drag above the surface ends at
    // depth 0.
    const PlanInput entry = VizuHit::dragSection(input, geo, 0, across(30), down(-3), true);
    EXPECT_EQ(pointsOf(entry)[0].distanceM, 0);
    EXPECT_EQ(pointsOf(entry)[0].depthM, 0);

    // A drawn line only changes depth; a frame without a depth scale keeps the depth.
    const PlanInput drawn = VizuFree::start(input);
    EXPECT_EQ(
        pointsOf(VizuHit::dragSection(drawn, geo, 1, across(40), down(11), true))[1].distanceM, 20);
    Frame flat = sectionFrame;
    flat.sy = 0;
    EXPECT_EQ(
        pointsOf(VizuHit::dragSection(input, sectionOf(input, flat), 1, across(20), 99, false))[1]
            .depthM,
        10);
    EXPECT_EQ(VizuHit::dragSection(input, geo, 3, 0, 0, false), input);
    EXPECT_EQ(VizuHit::dragSection(input, geo, 1, nan, down(11), true), input);
}

TEST(VizuHitDragPlan, DrawnAndRouted) {
    const PlanInput drawn = VizuFree::start(caveInput({{0, 5}, {20, 10}, {50, 16}}));
    // The negative second scale turns the drawing upside down: a pointer at -150 means y = 15.
    const Frame plan{10, 0, -10, 0}; // ten units per metre, y growing upwards
    const PlanInput moved = VizuHit::dragPlan(drawn, Geo{plan, {}}, 1, 200, -150);
    EXPECT_EQ(pointsOf(moved)[1].x, 20.0);
    EXPECT_EQ(pointsOf(moved)[1].y, 15.0);
    // Distances are measured again from the drawing: the first leg is hypot(20, 15) = 25 and the
    // second hypot(30, 15), about 33.5, so the end moves from 50 to 58.5 m.
    EXPECT_EQ(distancesOf(moved), (std::vector<double>{0, 25, 58.5}));
    EXPECT_EQ(VizuHit::dragPlan(drawn, Geo{plan, {}}, 1, 5, 0), drawn); // leg under 1 m

    PlanInput routed = caveInput({{0, 5}, {20, 10}, {50, 16}});
    // Without a drawing or a path there is no position to slide along, so the plan comes back
    // unchanged.
    EXPECT_EQ(VizuHit::dragPlan(routed, Geo{plan, {}}, 1, 0, 0), routed);
    routed.vizu.mutate().nav = VizuNav{.path = {{0, 0, 0, 5}, {60, 0, 60, 16}}};
    // The pointer falls on the path at 30.4 m; the distance is stored as 30, but the depth is
    // taken before that rounding.
    const PlanInput slid = VizuHit::dragPlan(routed, Geo{plan, {}}, 1, 0, -304);
    EXPECT_EQ(pointsOf(slid)[1].distanceM, 30);
    // The depth comes from the line's own points at 20 and 50 m, giving 12.08 m; the path's depths
    // would give about 10.6.
    EXPECT_NEAR(pointsOf(slid)[1].depthM, 10 + 10.4 * 6 / 30, 1e-9); // at 30.4 m, unrounded
    // The pointer lies past the path's end at 60 m, and the next point then holds the distance at
    // 50 m.
    EXPECT_EQ(pointsOf(VizuHit::dragPlan(routed, Geo{plan, {}}, 1, 0, -900))[1].distanceM, 50);
    EXPECT_EQ(pointsOf(VizuHit::dragPlan(routed, Geo{plan, {}}, 0, 0, -300))[0].distanceM, 0);
    EXPECT_EQ(VizuHit::dragPlan(routed, Geo{plan, {}}, 5, 0, -300), routed);
}

} // namespace

} // namespace ostrakel_tests::vizu_hit_test_cpp
