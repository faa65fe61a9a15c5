// The shared cursor of the plan and section views and adding a line point at it.
#include "ostrakel/cave/edit/vizu_cursor.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::vizu_cursor_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuCursor::Position;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const std::vector<VizuNavXY> straight{{0, 0, 0, 5}, {50, 50, 0, 20}};

TEST(VizuCursorPath, DrawnNavigatedOrStraight) {
    VizuPlan plan = lineOf({{0, 5}, {50, 20}});
    EXPECT_EQ(VizuCursor::path(plan), straight);
    plan.nav = VizuNav{.path = {{0, 1, 2, 3}, {10, 4, 5, 6}}};
    EXPECT_EQ(VizuCursor::path(plan), plan.nav->path);
    plan.nav->path.resize(1); // one vertex is no route
    EXPECT_EQ(VizuCursor::path(plan), straight);
    plan.points[0].x = 1.0;
    plan.points[0].y = 2.0;
    plan.points[1].x = 3.0;
    plan.points[1].y = 4.0;
    EXPECT_EQ(VizuCursor::path(plan), (std::vector<VizuNavXY>{{0, 1, 2, 5}, {50, 3, 4, 20}}));
    EXPECT_TRUE(VizuCursor::path(VizuPlan{}).empty());
}

TEST(VizuCursorPlan, SnapsOrStaysFree) {
    EXPECT_EQ(VizuCursor::plan(straight, 25, 3, 12, 5), (Position{25, 0, 25, 12}));
    const auto free = VizuCursor::plan(straight, 25, 3, 12, 2);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->x, 25);
    EXPECT_EQ(free->y, 3);
    EXPECT_NEAR(free->distanceM, 50 + std::hypot(25, 3), 1e-9);
    EXPECT_EQ(VizuCursor::plan(straight, 25, 0, 400, 0), (Position{25, 0, 25, 300}));
    EXPECT_EQ(VizuCursor::plan(straight, 25, 0, -4, 0), (Position{25, 0, 25, 0}));
    EXPECT_EQ(VizuCursor::plan(straight, 25, 0.5, 1, 0)->y, 0.5); // 0 snaps only on the line
    EXPECT_EQ(VizuCursor::plan(straight, 9e6, 0, 1, 1)->distanceM, VizuCursor::maxDistanceM);

    // A shared vertex is taken on the later segment, at the vertex's distance.
    const std::vector<VizuNavXY> bent{{0, 0, 0, 0}, {10, 10, 0, 0}, {30, 10, 10, 0}};
    EXPECT_EQ(VizuCursor::plan(bent, 10, 0, 0, 1), (Position{10, 0, 10, 0}));

    for (double bad : {-1.0, nan, inf}) {
        EXPECT_FALSE(VizuCursor::plan(straight, 25, 3, 0, bad)) << bad;
    }
    EXPECT_FALSE(VizuCursor::plan(straight, nan, 3, 0, 1));
    EXPECT_FALSE(VizuCursor::plan(straight, 25, 3, inf, 1));
}

TEST(VizuCursorSection, AlongTheLineAndBeyond) {
    EXPECT_EQ(VizuCursor::section(straight, std::nullopt, -10, 350), (Position{0, 0, 0, 300}));
    EXPECT_EQ(VizuCursor::section(straight, std::nullopt, 20, 7), (Position{20, 0, 20, 7}));
    EXPECT_EQ(VizuCursor::section(straight, std::nullopt, 60, 7), (Position{60, 0, 60, 7}));
    // A cursor beyond the end extends the line toward itself.
    const Position draft{50, 20, 70, 9};
    EXPECT_EQ(VizuCursor::section(straight, draft, 60, 7), (Position{50, 10, 60, 7}));
    EXPECT_EQ(VizuCursor::section(straight, Position{0, 0, 50.0000001, 0}, 60, 7),
              (Position{60, 0, 60, 7}));
    EXPECT_FALSE(VizuCursor::section(straight, std::nullopt, nan, 7));
    EXPECT_FALSE(VizuCursor::section(straight, std::nullopt, 10, inf));
}

TEST(VizuCursor, InvalidPathsGiveNoPosition) {
    const std::vector<std::vector<VizuNavXY>> invalid{
        {{0, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 10, 0, 0}},
        {{0, 0, 0, 0}, {10, nan, 0, 0}},
        {{10, 0, 0, 0}, {5, 10, 0, 0}},
    };
    for (const auto& path : invalid) {
        EXPECT_FALSE(VizuCursor::plan(path, 0, 0, 0, 1));
        EXPECT_FALSE(VizuCursor::section(path, std::nullopt, 0, 0));
    }
    // The depth of a vertex is not tested.
    EXPECT_TRUE(VizuCursor::plan({{0, 0, 0, nan}, {10, 10, 0, 0}}, 0, 0, 0, 1));
}

TEST(VizuCursorAdd, GivesThePointTheCursorsDepth) {
    // Not drawn and not routed: laid out straight first, then drawn at the cursor.
    const PlanInput input = caveInput({{0, 5}, {50, 20}});
    const PlanInput added = VizuCursor::add(input, Position{25, 0, 25, 13.4});
    ASSERT_EQ(pointsOf(added).size(), 3u);
    EXPECT_EQ(pointsOf(added)[1].distanceM, 25);
    EXPECT_EQ(pointsOf(added)[1].depthM, 13.4);
    EXPECT_EQ(pointsOf(added)[1].x, 25.0);

    // Routed but not drawn: added by distance.
    PlanInput routed = input;
    routed.vizu.mutate().nav = VizuNav{.path = straight};
    const PlanInput byDistance = VizuCursor::add(routed, Position{1, 2, 30, 8});
    EXPECT_EQ(distancesOf(byDistance), (std::vector<double>{0, 30, 50}));
    EXPECT_EQ(pointsOf(byDistance)[1].depthM, 8);
    EXPECT_FALSE(pointsOf(byDistance)[1].x);
}

TEST(VizuCursorAdd, NothingAddedGivesTheInputBack) {
    const PlanInput input = caveInput({{0, 5}, {50, 20}});
    EXPECT_EQ(VizuCursor::add(input, Position{25, 0, 25, 301}), input);
    EXPECT_EQ(VizuCursor::add(input, Position{25, 0, 25, -1}), input);
    EXPECT_EQ(VizuCursor::add(input, Position{nan, 0, 25, 5}), input);
    // On the drawn line but within a metre of a point: the lay-out is dropped too.
    EXPECT_EQ(VizuCursor::add(input, Position{49.6, 0, 49.6, 5}), input);
    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_EQ(VizuCursor::add(bare, Position{25, 0, 25, 5}), bare);
}

} // namespace

} // namespace ostrakel_tests::vizu_cursor_test_cpp
