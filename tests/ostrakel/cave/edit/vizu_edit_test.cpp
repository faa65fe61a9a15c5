// Line edits: adding, removing and replacing points, depth shifts, links, targets, recompiling.
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_history.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/util/text_case.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ostrakel_tests::vizu_edit_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Pins down how edits to a cave line behave. An edit takes an input with an index, a distance or a
// transform and hands back a new input whose levels are compiled from the changed line. Refusals
// come in two kinds that the tests tell apart: some give back the very same input, others keep the
// points but still recompile, which is why several tests empty the levels first. The first point
// is the entry and the last one normally the target. Links, stages and jumps refer to points by id
// in any letter case, so they have to follow when points are removed or cut off.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(VizuEditRecompiled, CompilesLevelsAndKeepsLinksValid) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 30}});
    // Emptied so that levels found in the result can only come from the recompile.
    input.levels.clear();
    VizuPlan plan = *input.vizu;
    plan.points[1].sameAs = "p2"; // a later point
    plan.points[2].sameAs = "p0"; // an earlier one, other letter case
    // The jump starts at the later point and leads back to the earlier one; the result must start
    // at P0, in the spelling of the point itself. The link "p0" above keeps the spelling it was
    // given.
    plan.manualJumps = std::vector<VizuJump>{{.id = "j", .fromPointId = "P2", .toPointId = "P0"}};
    const PlanInput out = VizuEdit::recompiled(input, plan);
    EXPECT_FALSE(pointsOf(out)[1].sameAs);
    EXPECT_EQ(pointsOf(out)[2].sameAs, "p0");
    EXPECT_EQ(out.vizu->manualJumps->front().fromPointId, "P0");
    EXPECT_TRUE(compiledFromLine(out));
    EXPECT_EQ(out.levels, Vizu::compiledLevels(out).levels);

    // A link to a point that is gone is cleared too; an input without a plan gets one.
    plan.points[2].sameAs = "gone";
    EXPECT_FALSE(pointsOf(VizuEdit::recompiled(input, plan))[2].sameAs);
    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_TRUE(VizuEdit::recompiled(bare, plan).vizu.has_value());
}

TEST(VizuEditRecompiled, JumpsOfARouteInConflictAreLeftAlone) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    VizuPlan plan = *input.vizu;
    plan.atlasRoute = sampleRoute();
    plan.atlasRoute->conflictPoints = plan.points;
    // A jump from a point to itself would be a candidate for tidying; with conflict points set on
    // the route it has to come back exactly as it went in.
    plan.manualJumps = std::vector<VizuJump>{{.id = "j", .fromPointId = "P1", .toPointId = "P1"}};
    EXPECT_EQ(VizuEdit::recompiled(input, plan).vizu->manualJumps, plan.manualJumps);
}

TEST(VizuEditUpdate, TransformsOnlyAPlan) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    const PlanInput out = VizuEdit::update(input, [](VizuPlan& p) { p.swimSpeedMpm = 12; });
    EXPECT_EQ(out.vizu->swimSpeedMpm, 12);
    EXPECT_TRUE(compiledFromLine(out));
    input.vizu.reset();
    // Comparing the result alone would not show whether the transform ran on some temporary plan,
    // so the call itself is tracked.
    bool called = false;
    EXPECT_EQ(VizuEdit::update(input, [&called](VizuPlan&) { called = true; }), input);
    EXPECT_FALSE(called);
}

TEST(VizuEditDepthAt, AlongTheLine) {
    // Two points share 200 m, and the depth there is that of the first, 30. Before the line the
    // first leg is extended: -50 m gives 10 - 50 * 10 / 100 = 5. Beyond the last point its depth
    // of 50 simply holds.
    const VizuPlan plan = lineOf({{0, 10}, {100, 20}, {200, 30}, {200, 40}, {300, 50}});
    struct Case {
        double distance;
        double depth;
    } cases[] = {{150, 25}, {100, 20}, {300, 50}, {400, 50}, {200, 30}, {-50, 5}, {50, 15}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(VizuEdit::depthAt(plan, c.distance), c.depth) << c.distance;
    }
    EXPECT_EQ(VizuEdit::depthAt(VizuPlan{}, 10), 0);
}

TEST(VizuEditAddPoint, HalfwayBeforeTheTarget) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {300, 30}});
    input.vizu.mutate().points[1].name = "T1";
    input.vizu.mutate().points[2].inFactor = 1.5;
    // The first point goes half way between 100 and 300 m, at 200 m and 25 m deep; the second half
    // way between that one and the target, at 250 m and 27.5 m deep. Names continue after T1, and
    // inFactor is taken over from the target, the one point here that was given 1.5.
    const PlanInput once = VizuEdit::addPoint(input);
    const PlanInput twice = VizuEdit::addPoint(once);
    EXPECT_EQ(distancesOf(twice), (std::vector<double>{0, 100, 200, 250, 300}));
    // A new point lies between its neighbours in depth too, marked as assumed, so that it
    // neither stops the calculation nor is drawn at the surface.
    const double depths[] = {25, 27.5};
    for (std::size_t i : {2u, 3u}) {
        const VizuPoint& p = pointsOf(twice)[i];
        EXPECT_EQ(p.name, i == 2 ? "T2" : "T3");
        EXPECT_DOUBLE_EQ(p.depthM, depths[i - 2]);
        EXPECT_TRUE(p.depthKnown);
        EXPECT_TRUE(p.depthAssumed);
        EXPECT_EQ(p.kind, VizuPointKind::point);
        EXPECT_EQ(p.inFactor, 1.5);
    }
    EXPECT_EQ(pointsOf(twice).back().kind, VizuPointKind::target);
    // The message on the right is evaluated only when the check fails, so the empty optional of a
    // valid plan is never dereferenced.
    EXPECT_FALSE(twice.vizu->validationError()) << *twice.vizu->validationError();
    // Entering a depth makes it the diver's own.
    const PlanInput set = VizuEdit::shiftDepth(twice, 2, 1);
    EXPECT_FALSE(pointsOf(set)[2].depthAssumed);
    // A neighbour of unknown depth gives nothing to go by: the new point is unknown too.
    PlanInput unknown = caveInput({{0, 5}, {100, 20}, {300, 30}});
    unknown.vizu.mutate().points[2].depthKnown = false;
    const VizuPoint blind = pointsOf(VizuEdit::addPoint(unknown))[2];
    EXPECT_FALSE(blind.depthKnown);
    EXPECT_FALSE(blind.depthAssumed);

    // 112.5 rounds half away from zero.
    EXPECT_EQ(pointsOf(VizuEdit::addPoint(caveInput({{0, 5}, {100, 9}, {125, 9}})))[2].distanceM,
              113);
}

TEST(VizuEditAddPoint, AnAssumedDepthFollowsItsNeighboursOnEveryEdit) {
    // T2 was added half way between 100 m at 20 m and 300 m at 30 m: when the diver then gave
    // its neighbour T3 a depth of his own, T2 kept the 25 m it was added at.
    PlanInput input = caveInput({{0, 5}, {100, 20}, {300, 30}});
    input = VizuEdit::addPoint(VizuEdit::addPoint(input));
    // T3 was added at 27.5 m; the step of 0.5 makes it 28 m and a given depth, which fixes one end
    // for T2.
    input = VizuEdit::shiftDepth(input, 3, 0.5);
    ASSERT_EQ(distancesOf(input), (std::vector<double>{0, 100, 200, 250, 300}));
    ASSERT_FALSE(pointsOf(input)[3].depthAssumed);
    ASSERT_DOUBLE_EQ(pointsOf(input)[3].depthM, 28);
    // Between P1 at 20 m and T3 at 28 m, on the line itself: a depth taken to the tenth it is
    // shown in would lie off it and move the times.
    ASSERT_TRUE(pointsOf(input)[2].depthAssumed);
    // T2 lies 100 m into the 150 m between P1 and T3, so it takes two thirds of the 8 m between
    // their depths.
    ASSERT_DOUBLE_EQ(pointsOf(input)[2].depthM, 20 + 8.0 * 2 / 3);

    // Makes an edit that types a depth into a point. The assumed mark is cleared as part of it,
    // because a typed depth has to count as given. Index and depth are captured by value, since
    // the returned edit outlives this call.
    const auto typedAt = [](std::int64_t index, double depthM) {
        return [index, depthM](const PlanInput& in) {
            VizuPoint point = in.vizu->points[static_cast<std::size_t>(index)];
            point.depthM = depthM;
            point.depthAssumed = false;
            return VizuEdit::updatePoint(in, index, point);
        };
    };
    struct Case {
        const char* name;
        std::function<PlanInput(const PlanInput&)> edit;
        double assumedM;       ///< T2 after the edit
        std::size_t untouched; ///< a point of given depth the edit leaves alone
    };
    // T2 is always worked out between the nearest given depths on either side. With P1 at 10 m it
    // is 10 + 18 * 2 / 3 = 22. Changing the target does nothing, because T3 lies between and is
    // given. With T3 removed the target takes its place as the far end, and half way from 20 to 30
    // m is 25.
    const Case cases[] = {
        {"the next given depth deeper", typedAt(3, 34), 20 + 14.0 * 2 / 3, 1},
        {"the given depth before it shallower", typedAt(1, 10), 22, 3},
        {"the next given depth by a step",
         [](const PlanInput& in) { return VizuEdit::shiftDepth(in, 3, 2); }, 20 + 10.0 * 2 / 3, 4},
        {"the target, beyond the next given depth", typedAt(4, 40), 20 + 8.0 * 2 / 3, 3},
        {"the next given depth removed",
         [](const PlanInput& in) { return VizuEdit::removePoint(in, 3); }, 25, 1},
    };
    for (const auto& c : cases) {
        // A fresh history for each case, opened on the plan's id before the edit is recorded, so
        // that a single undo leads straight back to the input.
        VizuHistory history;
        history.open(input.id);
        const PlanInput edited = c.edit(input);
        history.record(input, edited);
        // Points are matched by id, not by index, because removing T3 moves the target from index
        // 4 to 3. The index given here counts in the line before the edit.
        const auto find = [&](std::size_t i) {
            return std::ranges::find(pointsOf(edited), pointsOf(input)[i].id, &VizuPoint::id);
        };
        const auto t2 = find(2);
        ASSERT_NE(t2, pointsOf(edited).end()) << c.name;
        EXPECT_TRUE(t2->depthAssumed) << c.name;
        EXPECT_DOUBLE_EQ(t2->depthM, c.assumedM) << c.name;
        // A depth the diver gave stays his, whatever its neighbours do.
        const auto kept = find(c.untouched);
        ASSERT_NE(kept, pointsOf(edited).end()) << c.name;
        EXPECT_FALSE(kept->depthAssumed) << c.name;
        EXPECT_EQ(kept->depthM, pointsOf(input)[c.untouched].depthM) << c.name;
        EXPECT_EQ(edited.levels, Vizu::compiledLevels(edited).levels) << c.name;
        // One undo has to restore the depth T2 had before as well as the edited point, since both
        // changed in the same edit.
        const auto undone = history.undo(edited);
        ASSERT_TRUE(undone) << c.name;
        EXPECT_EQ(pointsOf(*undone), pointsOf(input)) << c.name;
        EXPECT_EQ(undone->levels, input.levels) << c.name;
    }

    // Next to a depth nobody gave there is nothing to follow: the assumed depth stays.
    PlanInput blind = input;
    blind.vizu.mutate().points[3].depthKnown = false;
    // P1 goes from 20 to 10 m, yet T2 stays at about 25.33 m, because its other neighbour T3 is
    // now unknown.
    EXPECT_DOUBLE_EQ(pointsOf(typedAt(1, 10)(blind))[2].depthM, 20 + 8.0 * 2 / 3);
}

TEST(VizuEditRemovePoint, RefusalsStillRecompile) {
    PlanInput two = caveInput({{0, 5}, {100, 20}});
    two.levels.clear();
    // A line of two points can lose neither of them, and indexes outside the line are refused too.
    // The points stay, but the emptied levels must be filled again.
    for (std::int64_t index : {0, 1, -1, 5}) {
        const PlanInput out = VizuEdit::removePoint(two, index);
        EXPECT_EQ(out.vizu->points, two.vizu->points) << index;
        EXPECT_TRUE(compiledFromLine(out)) << index;
    }
    // Two points would be left here, so this refusal concerns the entry itself and not the length
    // of the line.
    PlanInput three = caveInput({{0, 5}, {100, 20}, {200, 20}});
    EXPECT_EQ(VizuEdit::removePoint(three, 0).vizu->points, three.vizu->points);
}

TEST(VizuEditRemovePoint, LastPointHandsOverTheTarget) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}, {300, 30}});
    VizuPlan& plan = input.vizu.mutate();
    plan.points[2].kind = VizuPointKind::restriction;
    // The drop point names P3 in lower case. When P3 is removed the stage loses that reference but
    // keeps its fraction of 0.25, and P2 becomes the target although it was a restriction.
    plan.stages = {VizuStage{.cylinderId = "c", .dropPointId = "p3", .dropFraction = 0.25}};
    plan.points[1].sameAs = "P0";
    const PlanInput out = VizuEdit::removePoint(input, 3);
    EXPECT_EQ(idsOf(out), (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(pointsOf(out)[2].kind, VizuPointKind::target);
    EXPECT_EQ(out.vizu->stages,
              (std::vector<VizuStage>{VizuStage{.cylinderId = "c", .dropFraction = 0.25}}));

    // A link to the removed point goes with it.
    VizuPlan& linked = input.vizu.mutate();
    linked.points[2].sameAs = "P1";
    // With P1 gone, P2 moves up to index 1, which is where its cleared link is looked for.
    EXPECT_FALSE(pointsOf(VizuEdit::removePoint(input, 1))[1].sameAs);
}

TEST(VizuEditUpdatePoint, OrderAndKinds) {
    const PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}, {300, 30}});
    // The entry stays at 0 m whatever distance is asked for. The points are then ordered by
    // distance, and on a tie the old order holds: P1 moved to 200 m stays before P2. Kinds follow
    // the new places: a target in the middle turns into a plain point, and a plain point that ends
    // up last becomes the target. A restriction set on the last point is kept.
    struct Case {
        const char* name;
        std::int64_t index;
        double distance;
        VizuPointKind kind;
        std::vector<std::string> ids;
        std::vector<VizuPointKind> kinds;
    } cases[] = {
        {"entry forced to 0",
         0,
         50,
         VizuPointKind::point,
         {"P0", "P1", "P2", "P3"},
         {VizuPointKind::entry, VizuPointKind::point, VizuPointKind::point, VizuPointKind::target}},
        {"moved past a neighbour",
         1,
         250,
         VizuPointKind::point,
         {"P0", "P2", "P1", "P3"},
         {VizuPointKind::entry, VizuPointKind::point, VizuPointKind::point, VizuPointKind::target}},
        {"tie keeps its place",
         1,
         200,
         VizuPointKind::point,
         {"P0", "P1", "P2", "P3"},
         {VizuPointKind::entry, VizuPointKind::point, VizuPointKind::point, VizuPointKind::target}},
        {"last as restriction",
         3,
         300,
         VizuPointKind::restriction,
         {"P0", "P1", "P2", "P3"},
         {VizuPointKind::entry, VizuPointKind::point, VizuPointKind::point,
          VizuPointKind::restriction}},
        {"middle as target",
         1,
         100,
         VizuPointKind::target,
         {"P0", "P1", "P2", "P3"},
         {VizuPointKind::entry, VizuPointKind::point, VizuPointKind::point, VizuPointKind::target}},
        {"moved beyond the target",
         1,
         400,
         VizuPointKind::point,
         {"P0", "P2", "P3", "P1"},
         {VizuPointKind::entry, VizuPointKind::point, VizuPointKind::point, VizuPointKind::target}},
    };
    for (const auto& c : cases) {
        VizuPoint point = pointsOf(input)[static_cast<std::size_t>(c.index)];
        point.distanceM = c.distance;
        point.kind = c.kind;
        const PlanInput out = VizuEdit::updatePoint(input, c.index, point);
        EXPECT_EQ(idsOf(out), c.ids) << c.name;
        EXPECT_EQ(kindsOf(out), c.kinds) << c.name;
    }
    // P2 is written over the entry, but its 200 m are not taken along.
    EXPECT_EQ(pointsOf(VizuEdit::updatePoint(input, 0, pointsOf(input)[2]))[0].distanceM, 0);
}

TEST(VizuEditUpdatePoint, RefusesOutsideTheLineAndNumbersThatCannotBeStored) {
    const PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}});
    VizuPoint point = pointsOf(input)[1];
    EXPECT_EQ(VizuEdit::updatePoint(input, 3, point).vizu, input.vizu);
    EXPECT_EQ(VizuEdit::updatePoint(input, -1, point).vizu, input.vizu);
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and without it the braced list would have no common element type to loop over.
    for (auto change :
         {+[](VizuPoint& p) { p.depthM = nan; }, +[](VizuPoint& p) { p.distanceM = inf; },
          +[](VizuPoint& p) { p.x = nan; }, +[](VizuPoint& p) { p.speedMpm = inf; },
          +[](VizuPoint& p) { p.outFactor = nan; }}) {
        VizuPoint bad = point;
        change(bad);
        EXPECT_EQ(VizuEdit::updatePoint(input, 1, bad).vizu, input.vizu);
    }
}

TEST(VizuEditShiftDepth, RoundsClampsAndMarksKnown) {
    PlanInput input = caveInput({{0, 5}, {100, 12.2}, {200, 25}});
    input.vizu.mutate().points[1].depthKnown = false;
    // The sum is rounded to a tenth and kept from going below the surface: 12.2 + 0.04 gives 12.2
    // again, 12.2 + 0.06 gives 12.3, and 12.2 - 20 gives 0. Even a step that leaves the number as
    // it was marks the depth as known.
    struct Case {
        double delta;
        double depth;
    } cases[] = {{-20, 0}, {1, 13.2}, {0.04, 12.2}, {0.06, 12.3}, {-12.25, 0}};
    for (const auto& c : cases) {
        const PlanInput out = VizuEdit::shiftDepth(input, 1, c.delta);
        const VizuPoint& p = pointsOf(out)[1];
        EXPECT_NEAR(p.depthM, c.depth, 1e-12) << c.delta;
        EXPECT_TRUE(p.depthKnown) << c.delta;
    }
    // An index past the end or a step that is not finite gives back the same input, without a
    // recompile.
    EXPECT_EQ(VizuEdit::shiftDepth(input, 3, 1), input);
    EXPECT_EQ(VizuEdit::shiftDepth(input, 1, nan), input);
    EXPECT_EQ(VizuEdit::shiftDepth(input, 1, inf), input);
}

TEST(VizuEditSetSameAs, OnlyEarlierPoints) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}});
    // The three refused ids are a later point, the point itself and one that is not on the line.
    // An accepted link is stored in the point's own spelling, so "p0" becomes "P0".
    EXPECT_FALSE(pointsOf(VizuEdit::setSameAs(input, 1, "p2"))[1].sameAs);
    EXPECT_FALSE(pointsOf(VizuEdit::setSameAs(input, 1, "p1"))[1].sameAs);
    EXPECT_FALSE(pointsOf(VizuEdit::setSameAs(input, 1, "nowhere"))[1].sameAs);
    const PlanInput linked = VizuEdit::setSameAs(input, 2, "p0");
    EXPECT_EQ(pointsOf(linked)[2].sameAs, "P0");
    EXPECT_FALSE(pointsOf(VizuEdit::setSameAs(linked, 2, std::nullopt))[2].sameAs);
    EXPECT_EQ(VizuEdit::setSameAs(linked, 7, "P0").vizu, linked.vizu);
}

TEST(VizuEditMakeTarget, CutsTheLineAtWholeMetres) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 30}, {300, 30}});
    VizuPlan& plan = input.vizu.mutate();
    plan.targetHoldMin = 4;
    plan.stages = {VizuStage{.cylinderId = "a", .dropPointId = "P1"},
                   VizuStage{.cylinderId = "b", .dropPointId = "P2"}, VizuStage{.cylinderId = "c"}};
    plan.manualJumps = std::vector<VizuJump>{
        {.id = "j", .fromPointId = "P1", .toPointId = "P3"},
    };

    // The distance is cut down to whole metres, 150.9 to 150, and the depth there is read off the
    // leg from P1 to P2: 20 + 10 * 50 / 100 = 25.
    const PlanInput cut = VizuEdit::makeTarget(input, 150.9);
    ASSERT_EQ(pointsOf(cut).size(), 3u);
    const VizuPoint& target = pointsOf(cut)[2];
    EXPECT_EQ(target.distanceM, 150);
    EXPECT_EQ(target.depthM, 25);
    EXPECT_EQ(target.kind, VizuPointKind::target);
    // A cut inside a leg creates a new point. It needs an id of its own, 36 characters in lower
    // case, instead of the fixed id used for cuts.
    EXPECT_NE(target.id, VizuRoute::cutId);
    EXPECT_EQ(target.id, lowerCased(target.id));
    EXPECT_EQ(target.id.size(), 36u);
    EXPECT_EQ(cut.vizu->stages[0].dropPointId, "P1");
    EXPECT_FALSE(cut.vizu->stages[1].dropPointId); // dropped beyond the cut
    EXPECT_FALSE(cut.vizu->stages[2].dropPointId);
    EXPECT_EQ(cut.vizu->targetHoldMin, 4);
    ASSERT_TRUE(cut.vizu->manualJumps);
    // The jump led to P3, beyond the cut, so its end is moved to the new target instead of
    // pointing at a lost point.
    EXPECT_EQ(cut.vizu->manualJumps->front().toPointId, target.id);

    // A point exactly at the cut becomes the target and keeps the stages dropped beyond it.
    const PlanInput atPoint = VizuEdit::makeTarget(input, 200.4);
    EXPECT_EQ(idsOf(atPoint), (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(atPoint.vizu->stages[1].dropPointId, "P2");
    ASSERT_TRUE(atPoint.vizu->manualJumps);
    EXPECT_EQ(atPoint.vizu->manualJumps->front().toPointId, "P2");

    // At or beyond the target nothing is cut.
    EXPECT_EQ(VizuEdit::makeTarget(input, 300).vizu->points, input.vizu->points);
    // Here the whole input is compared, levels included, unlike the cut at 300 m, where only the
    // points have to match.
    for (double d : {nan, inf, -inf, -5.0}) {
        EXPECT_EQ(VizuEdit::makeTarget(input, d), input) << d;
    }
}

TEST(VizuEditMakeTarget, WithAnAtlasRoute) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.vizu.mutate().atlasRoute =
        atlasRoute(5.0, {atlasSection("s1", 200.0, 12.0), atlasSection("s2", 300.0, 20.0)});
    // The sections add up to 200 + 300 = 500 m. Short of that the target is kept in whole metres,
    // 499.7 as 499; at 500 m or beyond no target is stored. A distance of 0.5 stays 0.5, where
    // whole metres would have made it 0.
    struct Case {
        double distance;
        std::optional<double> targetM;
    } cases[] = {{499.7, 499}, {500, std::nullopt}, {600, std::nullopt}, {0.5, 0.5}, {250, 250}};
    for (const auto& c : cases) {
        const PlanInput out = VizuEdit::makeTarget(input, c.distance);
        ASSERT_TRUE(out.vizu->atlasRoute) << c.distance;
        EXPECT_EQ(out.vizu->atlasRoute->targetM, c.targetM) << c.distance;
    }
    for (double d : {0.0, -3.0, inf, nan}) {
        EXPECT_EQ(VizuEdit::makeTarget(input, d), input) << d;
    }
    // Once a section has no length, the length of the route cannot be added up, so even a target
    // at 100 m is refused.
    input.vizu.mutate().atlasRoute->sections[1].lengthM.reset();
    EXPECT_EQ(VizuEdit::makeTarget(input, 100), input);
}

TEST(VizuEditMakeTargetAt, InnerPointsOnly) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 30}, {300, 30}});
    // When the line is cut at this point it keeps its special kind, whereas the plain P1 turns
    // into the target.
    input.vizu.mutate().points[2].kind = VizuPointKind::sump;
    input.vizu.mutate().targetHoldMin = 3;
    input.levels.clear();

    const PlanInput atOne = VizuEdit::makeTargetAt(input, 1);
    EXPECT_EQ(idsOf(atOne), (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(pointsOf(atOne)[1].kind, VizuPointKind::target);
    EXPECT_EQ(atOne.vizu->targetHoldMin, 3);
    EXPECT_EQ(pointsOf(VizuEdit::makeTargetAt(input, 2))[2].kind, VizuPointKind::sump);

    // The entry, the present target and indexes outside the line leave the points alone, but the
    // levels are compiled again.
    for (std::int64_t index : {0, 3, -1, 9}) {
        const PlanInput out = VizuEdit::makeTargetAt(input, index);
        EXPECT_EQ(out.vizu->points, input.vizu->points) << index;
        EXPECT_TRUE(compiledFromLine(out)) << index;
    }
    input.vizu.mutate().atlasRoute = sampleRoute();
    // The levels are still empty here, so equality also shows that with an atlas route nothing is
    // recompiled.
    EXPECT_EQ(VizuEdit::makeTargetAt(input, 3), input);
}

TEST(VizuEditStageOf, MatchesRegardlessOfCase) {
    VizuPlan plan;
    plan.stages = {VizuStage{.cylinderId = "abc-1", .dropFraction = 0.2},
                   VizuStage{.cylinderId = "ABC-1"}};
    // Both stages match when case is ignored; the first in the list wins, which the fraction of
    // 0.2 shows.
    EXPECT_EQ(VizuEdit::stageOf(plan, "Abc-1")->dropFraction, 0.2);
    EXPECT_FALSE(VizuEdit::stageOf(plan, "abc-2"));
}

// Without a plan there is no line to compile from, so each edit has to leave the existing levels
// in place; comparing whole inputs covers that.
TEST(VizuEditNoPlan, EveryEditReturnsTheInput) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.vizu.reset();
    EXPECT_EQ(VizuEdit::addPoint(input), input);
    EXPECT_EQ(VizuEdit::removePoint(input, 1), input);
    EXPECT_EQ(VizuEdit::updatePoint(input, 1, VizuPoint{}), input);
    EXPECT_EQ(VizuEdit::shiftDepth(input, 1, 1), input);
    EXPECT_EQ(VizuEdit::setSameAs(input, 1, "P0"), input);
    EXPECT_EQ(VizuEdit::makeTarget(input, 50), input);
    EXPECT_EQ(VizuEdit::makeTargetAt(input, 1), input);
}

} // namespace

} // namespace ostrakel_tests::vizu_edit_test_cpp
