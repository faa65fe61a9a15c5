// Cave mode on and off and the starter lines of a new cave plan.
#include "ostrakel/cave/edit/vizu_mode.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_mode_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Follows a plan from open water into cave mode and back. Enabling builds a starter line sized
// from the levels, the simple form builds one from typed numbers, and the empty form leaves a
// placeholder that waits for its first target. Disabling folds a line with depths into one level,
// but a placeholder gives back the levels saved before the switch. The caller has to hand those
// levels over, since they are a separate argument to the call.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

PlanInput openWater(std::vector<double> levelDepths) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    // The cave plan is removed and the levels replaced, so what remains of the fixture is the rest
    // of the input, such as its cylinders.
    input.vizu.reset();
    input.levels.clear();
    for (double depth : levelDepths) {
        input.levels.emplace_back(Uuid::random(), depth, 20, 0);
    }
    return input;
}

std::vector<double> depthsOf(const PlanInput& input) {
    std::vector<double> out;
    for (const auto& p : input.vizu->points) {
        out.push_back(p.depthM);
    }
    return out;
}

TEST(VizuEditEnable, SizedByTheDeepestLevel) {
    struct Case {
        std::vector<double> levels;
        std::vector<double> depths;
    } cases[] = {
        {{21, 35}, {9, 35, 35}},
        {{6}, {6, 6, 6}},
        {{}, {9, 30, 30}},
    };
    for (const auto& c : cases) {
        const PlanInput out = VizuEdit::enable(openWater(c.levels));
        EXPECT_EQ(distancesOf(out), (std::vector<double>{0, 100, 300}));
        EXPECT_EQ(depthsOf(out), c.depths);
        EXPECT_EQ(kindsOf(out),
                  (std::vector<VizuPointKind>{VizuPointKind::entry, VizuPointKind::point,
                                              VizuPointKind::target}));
        EXPECT_EQ(pointsOf(out)[1].name, "T1");
        EXPECT_TRUE(compiledFromLine(out));
    }
    const PlanInput placeholder = VizuEdit::empty(openWater({30}));
    // An input that already has a cave line, even a placeholder, is left alone, so enabling twice
    // does not overwrite anything.
    EXPECT_EQ(VizuEdit::enable(placeholder), placeholder);
}

TEST(VizuEditSimple, PenetrationAndKeptFields) {
    struct Case {
        double penetration;
        std::vector<double> distances;
    } cases[] = {{4, {0, 3, 10}}, {250, {0, 83, 250}}, {125, {0, 42, 125}}, {-7, {0, 3, 10}}};
    for (const auto& c : cases) {
        EXPECT_EQ(distancesOf(VizuEdit::simple(openWater({}), 6, 25, c.penetration)), c.distances)
            << c.penetration;
    }
    PlanInput withPlan = caveInput({{0, 5}, {100, 20}});
    VizuPlan& plan = withPlan.vizu.mutate();
    // The turn rule does not depend on the line's points, so it survives. The stage names a drop
    // point on the old line and is removed with it.
    plan.turnRule = TurnRule::quarter;
    plan.stages = {VizuStage{.cylinderId = "s", .dropPointId = "P1"}};
    plan.manualJumps = std::vector<VizuJump>{{.id = "j", .fromPointId = "P0", .toPointId = "P1"}};
    const PlanInput out = VizuEdit::simple(withPlan, 4, 18, 90);
    EXPECT_EQ(out.vizu->turnRule, TurnRule::quarter);
    EXPECT_TRUE(out.vizu->stages.empty());
    EXPECT_FALSE(out.vizu->manualJumps); // its ends are gone with the old line
    EXPECT_EQ(distancesOf(out), (std::vector<double>{0, 30, 90}));
    // Each of the three numbers is tried in turn as not finite, and one bad number is enough to
    // leave the whole plan as it was.
    for (double bad : {nan, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(VizuEdit::simple(withPlan, bad, 18, 90), withPlan);
        EXPECT_EQ(VizuEdit::simple(withPlan, 4, bad, 90), withPlan);
        EXPECT_EQ(VizuEdit::simple(withPlan, 4, 18, bad), withPlan);
    }
}

TEST(VizuEditEmpty, PlaceholderLineAndLevel) {
    PlanInput input = openWater({30});
    // The level should breathe an enabled bottom gas. The first cylinder has the wrong role and
    // the second is switched off, so index 2 is the right answer.
    input.cylinders = {cylinderOf(1, GasRole::deco), cylinderOf(2, GasRole::bottom)};
    input.cylinders[1].enabled = false;
    input.cylinders.push_back(cylinderOf(3, GasRole::bottom));
    const PlanInput out = VizuEdit::empty(input);
    EXPECT_TRUE(VizuEdit::isEmptyRoute(*out.vizu));
    for (const auto& p : out.vizu->points) {
        // Depth 0 together with the unknown mark is what sets a placeholder apart from a line
        // measured at the surface.
        EXPECT_FALSE(p.depthKnown);
        EXPECT_EQ(p.depthM, 0);
    }
    ASSERT_EQ(out.levels.size(), 1u);
    EXPECT_EQ(out.levels[0].durationMin, -1);
    EXPECT_EQ(out.levels[0].depthM, 0);
    EXPECT_EQ(out.levels[0].vizuLeg, 0);
    EXPECT_EQ(out.levels[0].cylinderIndex, 2);
    input.cylinders[2].enabled = false;
    // With no enabled bottom gas left the index falls back to 0, which is still a valid position
    // in the list, although that cylinder is a deco gas.
    EXPECT_EQ(VizuEdit::empty(input).levels[0].cylinderIndex, 0);
    EXPECT_EQ(VizuEdit::empty(out), out);
}

TEST(VizuEditDisable, FoldsTheLegsIntoOneLevel) {
    PlanInput input = caveInput({{0, 5}, {100, 42}, {200, 30}});
    input.levels = {DiveLevel(Uuid::random(), 5, 1.5, 0, std::nullopt, std::int64_t{0}),
                    DiveLevel(Uuid::random(), 42, 12.2, 0, 9.0, std::int64_t{1}),
                    DiveLevel(Uuid::random(), 30, 30, 0, 9.0, std::int64_t{2}),
                    DiveLevel(Uuid::random(), 30, 8.1, 0, 9.0, std::int64_t{-2}),
                    DiveLevel(Uuid::random(), 5, 7, 0)};
    const PlanInput out = VizuEdit::disable(input);
    EXPECT_FALSE(out.vizu);
    ASSERT_EQ(out.levels.size(), 1u);
    // The folded level takes the greatest depth, not that of the line's end at 30 m.
    EXPECT_EQ(out.levels[0].depthM, 42);
    EXPECT_EQ(out.levels[0].durationMin, 44); // 1.5 + 12.2 + 30, rounded up
    EXPECT_EQ(out.levels[0].cylinderIndex, 0);
    EXPECT_FALSE(out.levels[0].vizuLeg);

    // With neither levels nor points to fold, the result is still a usable plan: one level of 1
    // minute at 30 m.
    input.levels.clear();
    input.vizu.mutate().points.clear();
    const PlanInput bare = VizuEdit::disable(input);
    EXPECT_EQ(bare.levels[0].durationMin, 1);
    EXPECT_EQ(bare.levels[0].depthM, 30);
    // Without a cave plan there is nothing to disable, and the levels stay as they are.
    EXPECT_EQ(VizuEdit::disable(bare), bare);
}

TEST(VizuEditDisable, ALineWithoutDepthGivesBackTheOpenWaterLevels) {
    PlanInput before = openWater({40, 21});
    before.cylinders.resize(2, before.cylinders.front());
    // The second level uses the second cylinder, an index that is out of range once the cave plan
    // has just one.
    before.levels[1].cylinderIndex = 1;
    const PlanInput placeholder = VizuEdit::empty(before);
    // What the diver planned before the switch, whatever cylinders the cave plan left.
    for (std::size_t cylinders : {std::size_t{2}, std::size_t{1}}) {
        PlanInput cave = placeholder;
        cave.cylinders.resize(cylinders, cave.cylinders.front());
        // The placeholder carries no depths, so the saved levels are used instead of a fold.
        const PlanInput back = VizuEdit::disable(cave, before.levels);
        EXPECT_FALSE(back.vizu);
        ASSERT_EQ(back.levels.size(), 2u);
        EXPECT_EQ(back.levels[0], before.levels[0]);
        EXPECT_EQ(back.levels[1].depthM, 21);
        EXPECT_EQ(back.levels[1].durationMin, before.levels[1].durationMin);
        // The index is kept while the cylinder exists and otherwise set to 0. This is why the
        // second level is compared field by field and the first one as a whole.
        EXPECT_EQ(back.levels[1].cylinderIndex, cylinders == 2 ? 1 : 0) << cylinders;
    }
    // Without levels to come back to, never a plan at 0 m.
    const PlanInput bare = VizuEdit::disable(placeholder);
    ASSERT_EQ(bare.levels.size(), 1u);
    EXPECT_EQ(bare.levels[0].depthM, 30);
    EXPECT_EQ(bare.levels[0].durationMin, 1);
    // A drawn line is the plan: it folds as before, the old levels unused.
    const PlanInput drawn =
        *VizuEdit::firstTarget(placeholder, 200, 25.0, std::nullopt, std::nullopt);
    EXPECT_EQ(VizuEdit::disable(drawn, before.levels).levels.size(), 1u);
    EXPECT_EQ(VizuEdit::disable(drawn, before.levels).levels[0].depthM, 25);
    // Taking a switch back restores the levels even from a line with depths.
    const PlanInput line = VizuEdit::enable(before);
    // Unlike disabling, restoring does not look at the line: the saved levels come back whole,
    // even though the line has depths to fold.
    EXPECT_EQ(VizuEdit::restore(line, before.levels).levels, before.levels);
    EXPECT_FALSE(VizuEdit::restore(line, before.levels).vizu);
}

TEST(VizuEditFirstTarget, OnlyOnThePlaceholderLine) {
    const PlanInput empty = VizuEdit::empty(openWater({}));
    // A target less than a metre from the entry is refused, as is a distance that is not a number.
    EXPECT_FALSE(VizuEdit::firstTarget(empty, 0.9, 5.0, std::nullopt, std::nullopt));
    EXPECT_FALSE(VizuEdit::firstTarget(empty, nan, 5.0, std::nullopt, std::nullopt));
    const auto placed = VizuEdit::firstTarget(empty, 123.45, 17.25, 10.0, 20.0);
    ASSERT_TRUE(placed);
    const VizuPoint& target = pointsOf(*placed)[1];
    // Distances are kept to a tenth here, so 123.45 gives 123.5, while a tap in the section view
    // places the target on a whole metre.
    EXPECT_EQ(target.distanceM, 123.5);
    EXPECT_EQ(target.depthM, 17.3);
    EXPECT_TRUE(target.depthKnown);
    EXPECT_EQ(target.x, 10.0);
    EXPECT_EQ(target.y, 20.0);
    // Giving the target a full position also puts the entry at the origin, so that the drawing has
    // both ends.
    EXPECT_EQ(pointsOf(*placed)[0].x, 0.0);
    EXPECT_EQ(pointsOf(*placed)[0].y, 0.0);

    const auto shallow = VizuEdit::firstTarget(empty, 50, -3.0, std::nullopt, std::nullopt);
    EXPECT_EQ(pointsOf(*shallow)[1].depthM, 0);
    EXPECT_TRUE(pointsOf(*shallow)[1].depthKnown);
    // A missing depth and one that is not a number are treated alike: the target is still placed,
    // with its depth unknown. A bad distance, in contrast, refuses the edit.
    for (std::optional<double> depth : {std::optional<double>{}, std::optional<double>{nan}}) {
        const auto unknown = VizuEdit::firstTarget(empty, 50, depth, std::nullopt, std::nullopt);
        EXPECT_FALSE(pointsOf(*unknown)[1].depthKnown);
        EXPECT_EQ(pointsOf(*unknown)[1].depthM, 0);
    }
    // Only x: the target has it, the entry keeps its (absent) position.
    const auto onlyX = VizuEdit::firstTarget(empty, 50, 5.0, 7.0, std::nullopt);
    EXPECT_EQ(pointsOf(*onlyX)[1].x, 7.0);
    EXPECT_FALSE(pointsOf(*onlyX)[1].y);
    EXPECT_FALSE(pointsOf(*onlyX)[0].x);

    PlanInput routed = empty;
    // The two points still lie at zero, but the route means this is no longer a placeholder.
    routed.vizu.mutate().atlasRoute = sampleRoute();
    EXPECT_FALSE(VizuEdit::firstTarget(routed, 50, 5.0, std::nullopt, std::nullopt));
    // The first target can be placed just once; after that the line is real and needs the ordinary
    // edits.
    EXPECT_FALSE(VizuEdit::firstTarget(*placed, 60, 5.0, std::nullopt, std::nullopt));
}

} // namespace

} // namespace ostrakel_tests::vizu_mode_test_cpp
