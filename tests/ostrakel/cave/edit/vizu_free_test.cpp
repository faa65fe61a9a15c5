// Free drawing of the cave line: starting, tapping, moving, removing, jumps and line upkeep.
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_edit_internal.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_free_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Draws and edits a cave line on a plan view and compares the positions, distances and ids that
// result. A line first has to be started, which gives its points coordinates; after that taps,
// moves and removals work on those coordinates, and distances are measured anew from them. A
// refused edit returns the input unchanged, so many checks simply compare output with input. Jumps
// refer to points by id and work without a drawing, while complete and carryJumps mend lines that
// are partly drawn or cut short.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

/// A drawn line through the given plan positions, distances measured from them.
PlanInput drawnInput(const std::vector<std::pair<double, double>>& xy, double depthM = 20) {
    VizuPlan plan;
    for (std::size_t i = 0; i < xy.size(); ++i) {
        // The ids P0, P1 and so on are what the removal test looks for. The zero distance is a
        // placeholder until the positions are measured below.
        plan.points.push_back(VizuPoint{.id = "P" + std::to_string(i),
                                        .distanceM = 0,
                                        .depthM = depthM,
                                        .x = xy[i].first,
                                        .y = xy[i].second});
    }
    // Needs at least one position, as front and back of an empty vector are undefined.
    plan.points.front().kind = VizuPointKind::entry;
    plan.points.back().kind = VizuPointKind::target;
    PlanInput input = caveInput(std::move(plan));
    // Measures the distances with the library's own routine, so a drawn input starts out
    // consistent with its positions.
    input.vizu.mutate().points = *detail::withDistances(input.vizu->points);
    return input;
}

std::vector<std::pair<double, double>> positionsOf(const PlanInput& input) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : input.vizu->points) {
        // A missing coordinate becomes NaN, which equals nothing, not even itself; an undrawn
        // point therefore fails any comparison with expected positions.
        out.emplace_back(p.x.value_or(nan), p.y.value_or(nan));
    }
    return out;
}

TEST(VizuFreeStart, LaysTheLineOutStraight) {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {250, 30}});
    input.vizu.mutate().points[1].x = 7.0; // a partly drawn line is laid out anew
    input.vizu.mutate().points[1].y = 9.0;
    ASSERT_TRUE(VizuFree::canStart(*input.vizu));
    const PlanInput started = VizuFree::start(input);
    // Each point goes to x equal to its distance and y 0, so the line keeps its lengths. The old
    // position (7, 9) is discarded.
    EXPECT_EQ(positionsOf(started),
              (std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {250, 0}}));
    EXPECT_EQ(distancesOf(started), (std::vector<double>{0, 100, 250}));
    // Once fully drawn, the line cannot be started again, so a second call cannot flatten a
    // drawing.
    EXPECT_FALSE(VizuFree::canStart(*started.vizu));
    EXPECT_EQ(VizuFree::start(started), started);

    // A route over a surveyed cave with a path is not drawn over.
    input.vizu.mutate().nav = VizuNav{.path = {VizuNavXY{0, 0, 0, 0}}};
    EXPECT_FALSE(VizuFree::canStart(*input.vizu));
    EXPECT_EQ(VizuFree::start(input), input);
    // It is the path's contents that block drawing: a survey link with an empty path does not.
    input.vizu.mutate().nav->path.clear();
    EXPECT_TRUE(VizuFree::canStart(*input.vizu));

    // A line without points is drawn, with an empty path, and cannot be started.
    EXPECT_TRUE(VizuFree::isDrawn(VizuPlan{}));
    EXPECT_EQ(VizuFree::path(VizuPlan{}), std::vector<VizuNavXY>{});
    EXPECT_FALSE(VizuFree::canStart(VizuPlan{}));
    // Only point 1 has coordinates, so there is no path to give, unlike the empty path of a line
    // without points.
    EXPECT_FALSE(VizuFree::path(*input.vizu));
}

TEST(VizuFreeAddAt, FirstTapOnThePlaceholderLine) {
    PlanInput empty = VizuEdit::empty(caveInput(VizuPlan{}));
    // The placeholder is built again after the cave plan is cleared, so it comes from an input
    // without one.
    empty.vizu.reset();
    empty = VizuEdit::empty(empty);
    // Undrawn placeholder: nothing to tap on yet.
    EXPECT_EQ(VizuFree::addAt(empty, 12.34, 0, 1), empty);
    const PlanInput started = VizuFree::start(empty);
    // Both placeholder points have distance 0, so they start on the same spot.
    EXPECT_EQ(positionsOf(started), (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
    // The tap would leave a leg of 0.5 m, under the 1 m minimum.
    EXPECT_EQ(VizuFree::addAt(started, 0.5, 0, 1), started);
    // The waiting second point is moved to the tap instead of a third being added. Coordinates are
    // rounded to 0.1 m, so 12.34 becomes 12.3.
    const PlanInput placed = VizuFree::addAt(started, 12.34, 0, 1);
    EXPECT_EQ(positionsOf(placed), (std::vector<std::pair<double, double>>{{0, 0}, {12.3, 0}}));
    EXPECT_EQ(distancesOf(placed), (std::vector<double>{0, 12.3}));
}

TEST(VizuFreeAddAt, SnapsToALegOrAppendsATarget) {
    const PlanInput input = drawnInput({{0, 0}, {10, 0}, {10, 10}});
    // A tap within the radius of a leg is projected onto it and inserted there: (4.04, 0.5) lands
    // at (4.04, 0), rounded to (4, 0). The radius is inclusive, so a tap 2 m away with radius 2
    // still snaps. Otherwise the tap becomes a new end point, and a negative radius forces that
    // even for a tap right on the line.
    struct Case {
        const char* name;
        double x, y, radius;
        std::vector<std::pair<double, double>> positions;
        std::size_t added;
    } cases[] = {
        {"on the first leg", 4.04, 0.5, 1, {{0, 0}, {4, 0}, {10, 0}, {10, 10}}, 1},
        // (5, 5) lies as far from both legs: the later one wins.
        {"tie goes to the later leg", 5, 5, 5, {{0, 0}, {10, 0}, {10, 5}, {10, 10}}, 2},
        {"exactly at the radius", 5, 2, 2, {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, 1},
        {"outside every radius", 30, 10, 2, {{0, 0}, {10, 0}, {10, 10}, {30, 10}}, 3},
        {"negative radius", 5, 0, -1, {{0, 0}, {10, 0}, {10, 10}, {5, 0}}, 3},
    };
    for (const auto& c : cases) {
        const PlanInput out = VizuFree::addAt(input, c.x, c.y, c.radius);
        EXPECT_EQ(positionsOf(out), c.positions) << c.name;
        const VizuPoint& p = pointsOf(out)[c.added];
        // The name does not follow the index: an insertion is T2 whether it lands at 1 or 2.
        EXPECT_EQ(p.name, c.added == 3 ? "T3" : "T2") << c.name;
        EXPECT_EQ(p.kind, c.added == 3 ? VizuPointKind::target : VizuPointKind::point) << c.name;
        EXPECT_EQ(p.depthM, 20) << c.name;
        EXPECT_TRUE(p.depthKnown) << c.name;
        // After an append the former target becomes an ordinary point, so the line does not end up
        // with two targets.
        EXPECT_EQ(pointsOf(out)[2].kind,
                  c.added == 3 ? VizuPointKind::point : pointsOf(out)[2].kind)
            << c.name;
    }
    // An insertion interpolates known depths; an unknown end leaves the depth unknown.
    PlanInput sloped = drawnInput({{0, 0}, {10, 0}});
    sloped.vizu.mutate().points[1].depthM = 30;
    // The tap lies a quarter of the way along: 20 plus 0.25 times 10 gives 22.5.
    EXPECT_EQ(pointsOf(VizuFree::addAt(sloped, 2.5, 0, 1))[1].depthM, 22.5);
    sloped.vizu.mutate().points[0].depthKnown = false;
    const PlanInput unknown = VizuFree::addAt(sloped, 2.5, 0, 1);
    EXPECT_FALSE(pointsOf(unknown)[1].depthKnown);
    // The stored 0 is only a filler; depthKnown has to be read first.
    EXPECT_EQ(pointsOf(unknown)[1].depthM, 0);
}

TEST(VizuFreeAddAt, Refusals) {
    const PlanInput input = drawnInput({{0, 0}, {10, 0}});
    EXPECT_EQ(VizuFree::addAt(input, nan, 0, 1), input);
    EXPECT_EQ(VizuFree::addAt(input, 0, std::numeric_limits<double>::infinity(), 1), input);
    // The tap is 0.5 m from the last point and outside the radius of 0.1, so it would append a leg
    // that is too short.
    EXPECT_EQ(VizuFree::addAt(input, 10.5, 0, 0.1), input); // a leg under 1 m
    std::vector<std::pair<double, double>> many;
    // Points 2 m apart keep each leg long enough, and the tap at 100 lies 40 m past the end, so
    // only the number of points can be the reason for the refusal.
    for (int i = 0; i < 31; ++i) {
        many.emplace_back(i * 2.0, 0);
    }
    const PlanInput full = drawnInput(many);
    EXPECT_EQ(VizuFree::addAt(full, 100, 0, 1), full);
    const PlanInput undrawn = caveInput({{0, 5}, {100, 20}});
    EXPECT_EQ(VizuFree::addAt(undrawn, 5, 0, 1), undrawn);
}

TEST(VizuFreeDistances, RoundedAfterEveryLeg) {
    // The running total is rounded at each step: 1.04 becomes 1.0, then 2.04 becomes 2.0 and 3.04
    // becomes 3.0. Rounding only at the end would give 3.1 for the last point.
    EXPECT_EQ(distancesOf(drawnInput({{0, 0}, {1.04, 0}, {2.08, 0}, {3.12, 0}})),
              (std::vector<double>{0, 1.0, 2.0, 3.0}));
    // The leg is exactly 1.25 m long, a tie between 1.2 and 1.3, and the tie is not rounded up.
    EXPECT_EQ(distancesOf(drawnInput({{0, 0}, {0.75, 1}})), (std::vector<double>{0, 1.2}));
    EXPECT_EQ(distancesOf(drawnInput({{0, 0}, {3, 4}, {3, 14}})), (std::vector<double>{0, 5, 15}));
}

TEST(VizuFreeMove, KeepsLegsAtLeastAMetre) {
    const PlanInput input = drawnInput({{0, 0}, {10, 0}, {20, 0}});
    const PlanInput moved = VizuFree::move(input, 1, 10.04, 5.06);
    // The target position is rounded to 0.1 m before it is stored, in both directions.
    EXPECT_EQ(positionsOf(moved)[1], std::make_pair(10.0, 5.1));
    // This would leave 0.9 m to the next point, so the legs on both sides of a moved point matter.
    EXPECT_EQ(VizuFree::move(input, 1, 19.1, 0), input);
    // Index 3 is one past the last point; it is refused like a position that is not finite.
    EXPECT_EQ(VizuFree::move(input, 3, 5, 5), input);
    EXPECT_EQ(VizuFree::move(input, 1, nan, 5), input);
    const PlanInput undrawn = caveInput({{0, 5}, {100, 20}});
    EXPECT_EQ(VizuFree::move(undrawn, 1, 5, 5), undrawn);
}

TEST(VizuFreeRemove, RemeasuresADrawnLine) {
    const PlanInput input = drawnInput({{0, 0}, {0, 10}, {10, 10}});
    const PlanInput removed = VizuFree::remove(input, 1);
    EXPECT_EQ(idsOf(removed), (std::vector<std::string>{"P0", "P2"}));
    // The gap is closed by a straight leg from (0, 0) to (10, 10), 14.14 m, not by the 20 m of the
    // two old legs.
    EXPECT_EQ(distancesOf(removed), (std::vector<double>{0, 14.1}));
    // Nothing removed: the entry, or a line of two points.
    EXPECT_EQ(VizuFree::remove(input, 0).vizu->points, input.vizu->points);
    const PlanInput undrawn = caveInput({{0, 5}, {100, 20}, {200, 20}});
    // Without a drawing there is nothing to measure, so the remaining points keep the distances
    // they were given.
    EXPECT_EQ(distancesOf(VizuFree::remove(undrawn, 1)), (std::vector<double>{0, 200}));
}

TEST(VizuFreeJumps, AddRemoveAndSpan) {
    PlanInput input = caveInput({{0, 5}, {50, 9}, {100, 9}, {130, 9}, {150, 9}, {200, 9}});
    // The ends are given in reverse; the jump is stored with the point nearer the entry first.
    const PlanInput one = VizuFree::addJump(input, 5, 2, 40.0);
    ASSERT_TRUE(one.vizu->manualJumps);
    const VizuJump jump = one.vizu->manualJumps->front();
    EXPECT_EQ(jump.fromPointId, "P2");
    EXPECT_EQ(jump.toPointId, "P5");
    EXPECT_EQ(jump.lengthM, 40.0);
    // The length of a UUID in text form, so the jump gets an id of its own that removal can use.
    EXPECT_EQ(jump.id.size(), 36u);
    // The same two ends are a duplicate in either order and with any length, so the first jump and
    // its 40 m stay.
    EXPECT_EQ(VizuFree::addJump(one, 2, 5, std::nullopt), one);
    PlanInput otherCase = one;
    // Point ids are compared without regard to case, so p2 still counts as P2.
    otherCase.vizu.mutate().manualJumps->front().fromPointId = "p2";
    EXPECT_EQ(VizuFree::addJump(otherCase, 5, 2, std::nullopt), otherCase);
    // A jump needs two different points, and with six points the valid indexes are 0 to 5.
    for (auto [a, b] : {std::pair{3, 3}, std::pair{-1, 2}, std::pair{2, 6}}) {
        EXPECT_EQ(VizuFree::addJump(input, a, b, std::nullopt), input) << a << "," << b;
    }
    EXPECT_EQ(VizuFree::addJump(input, 1, 2, nan), input);

    VizuJump span{.fromPointId = "P2", .toPointId = "P3", .lengthM = 40};
    // The span is measured along the line, from 100 to 130, and ignores the jump's own length of
    // 40.
    EXPECT_EQ(VizuFree::spanM(*input.vizu, span), 30);
    span.toPointId = "nowhere";
    EXPECT_FALSE(VizuFree::spanM(*input.vizu, span));

    EXPECT_EQ(VizuFree::removeJump(one, "none"), one);
    // Removal also ignores case. Taking out the last jump clears the optional itself, so the plan
    // does not keep an empty list.
    std::string id = jump.id;
    for (auto& c : id) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_FALSE(VizuFree::removeJump(one, id).vizu->manualJumps.has_value());
}

TEST(VizuFreeJumps, AtMostTwenty) {
    std::vector<std::pair<double, double>> line;
    for (int i = 0; i < 12; ++i) {
        line.emplace_back(i * 10.0, 9);
    }
    PlanInput input = caveInput(line);
    int added = 0;
    // Twelve points give 66 pairs, far more than needed. The counter counts attempts, refused ones
    // included, so 25 calls with distinct pairs run past the limit.
    for (int a = 0; a < 12 && added < 25; ++a) {
        for (int b = a + 1; b < 12 && added < 25; ++b, ++added) {
            input = VizuFree::addJump(input, a, b, std::nullopt);
        }
    }
    EXPECT_EQ(input.vizu->manualJumps->size(), VizuFree::maxJumps);
}

TEST(VizuFreeComplete, PlacesUndrawnPoints) {
    VizuPlan plan = lineOf({{0, 0}, {5, 0}, {10, 0}, {25, 0}});
    plan.points[0].x = 0.0;
    plan.points[0].y = 0.0;
    plan.points[2].x = 0.0;
    plan.points[2].y = 10.0;
    const VizuPlan done = VizuFree::complete(plan);
    // Between two drawn points the position follows the distance: 5 of 10 m puts it halfway, at
    // (0, 5).
    EXPECT_EQ(done.points[1].x, 0.0);
    EXPECT_EQ(done.points[1].y, 5.0);
    // Past the last drawn point the line keeps its last direction: from (0, 10) another 15 m along
    // y gives (0, 25).
    EXPECT_EQ(done.points[3].x, 0.0);
    EXPECT_EQ(done.points[3].y, 25.0);
    EXPECT_EQ(done.points[2], plan.points[2]);

    // Only the entry drawn: continued along x.
    VizuPlan entryOnly = lineOf({{0, 0}, {25, 0}});
    entryOnly.points[0].x = 3.0;
    entryOnly.points[0].y = 4.0;
    // With a single anchor there is no direction to continue, so the 25 m are added to x: 3 plus
    // 25 is 28.
    EXPECT_EQ(VizuFree::complete(entryOnly).points[1].x, 28.0);
    EXPECT_EQ(VizuFree::complete(entryOnly).points[1].y, 4.0);

    // Before the first anchor: back along x from it; a point with only x counts as undrawn.
    VizuPlan late = lineOf({{0, 0}, {10, 0}, {30, 0}});
    late.points[0].x = 1.0;
    late.points[2].x = 50.0;
    late.points[2].y = 7.0;
    const VizuPlan lateDone = VizuFree::complete(late);
    // The anchor is at x 50 and distance 30, so the entry lies 30 m back, at 20, and the middle
    // point 20 m back, at 30. The entry's lone x of 1 is overwritten.
    EXPECT_EQ(lateDone.points[0].x, 20.0);
    EXPECT_EQ(lateDone.points[1].x, 30.0);
    EXPECT_EQ(lateDone.points[1].y, 7.0);

    // With no anchor at all the plan comes back as it was, without invented positions.
    EXPECT_EQ(VizuFree::complete(lineOf({{0, 0}, {10, 0}})), lineOf({{0, 0}, {10, 0}}));
    const VizuPlan drawn = *drawnInput({{0, 0}, {10, 0}}).vizu;
    EXPECT_EQ(VizuFree::complete(drawn), drawn);
}

TEST(VizuFreeCarryJumps, RepointsJumpsPastTheEnd) {
    VizuPlan plan = lineOf({{0, 0}, {10, 0}, {20, 0}});
    // The line has only P0 to P2, so P8 and P9 stand for points that were cut off. Only a jump
    // whose start still exists can be saved, by ending it at the last point.
    plan.manualJumps = std::vector<VizuJump>{
        {.id = "cut", .fromPointId = "P1", .toPointId = "P9"},
        {.id = "fromLast", .fromPointId = "P2", .toPointId = "P9"},
        {.id = "fromGone", .fromPointId = "P8", .toPointId = "P9"},
        {.id = "fine", .fromPointId = "P0", .toPointId = "P1"},
    };
    const VizuPlan carried = VizuFree::carryJumps(plan);
    EXPECT_EQ((*carried.manualJumps)[0].toPointId, "P2");
    // Ending this jump at the last point would join P2 to itself, so it is left alone.
    EXPECT_EQ((*carried.manualJumps)[1].toPointId, "P9");
    // The start is gone too, so there is no sound end to tie the jump to and it stays as it was.
    EXPECT_EQ((*carried.manualJumps)[2].toPointId, "P9");
    EXPECT_EQ((*carried.manualJumps)[3], (*plan.manualJumps)[3]);
}

} // namespace

} // namespace ostrakel_tests::vizu_free_test_cpp
