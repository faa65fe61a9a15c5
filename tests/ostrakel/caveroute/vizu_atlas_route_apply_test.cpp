// Applying a route to a plan, sealing after edits (and sealing its own result again), cutting,
// restoring, detaching and the checks of a plan that carries a route.
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_atlas_route_apply_test_cpp {

using namespace ostrakel;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::testing::linePoint;

namespace {

using Points = std::vector<VizuPoint>;

// Entry at 5 m, 100 m to 12 m ("Hall"), 50 m to 15 m ("Dome").
VizuAtlasRoute completeRoute() {
    auto r = atlasRoute(5.0, {atlasSection("s1", 100.0, 12.0), atlasSection("s2", 50.0, 15.0)});
    r.sections[0].toLabel = "Hall";
    r.sections[1].toLabel = "Dome";
    return r;
}

// The second section loses its length and the origin that goes with it. One unknown length is
// enough to stop the route from compiling, so applying it yields the placeholder line.
VizuAtlasRoute incompleteRoute() {
    auto r = completeRoute();
    r.sections[1].lengthM.reset();
    r.sections[1].lengthOrigin = VizuValueOrigin::unknown;
    return r;
}

// The cave part is removed so that whatever cave plan a test finds afterwards comes from the call
// under test.
PlanInput plainInput() {
    PlanInput input = PlanInput::sampleTech();
    input.vizu.reset();
    return input;
}

PlanInput applied(const VizuAtlasRoute& route) {
    return VizuAtlasRoutes::applyTo(plainInput(), route);
}

// The input must hold a cave plan. The result refers into that input, so one taken from a
// temporary may be used within the same expression but not kept.
const VizuPlan& caveOf(const PlanInput& input) {
    return *input.vizu;
}

// Imitates an edit of the line: the points change while the route and the levels stay as they
// were, which is the state sealing has to sort out. The input is a copy, so the caller's plan
// stays usable as the baseline.
PlanInput withPoints(PlanInput input, Points points) {
    input.vizu.mutate().points = std::move(points);
    return input;
}

std::vector<std::string> ids(const Points& points) {
    std::vector<std::string> out;
    for (const auto& p : points) {
        out.push_back(p.id);
    }
    return out;
}

// The level that stands in for a route that cannot be calculated.
void expectPlaceholderLevel(const PlanInput& input, double depthM, std::int64_t cylinder) {
    // A failed ASSERT leaves this helper, not the calling test; it guards the access to levels[0]
    // below.
    ASSERT_EQ(input.levels.size(), 1u);
    const DiveLevel& level = input.levels[0];
    EXPECT_EQ(level.id.text(), "00000000-0000-4000-8000-0186A0000000");
    EXPECT_EQ(level.depthM, depthM);
    EXPECT_EQ(level.durationMin, VizuAtlasRoutes::placeholderMinutes);
    EXPECT_EQ(level.cylinderIndex, cylinder);
    EXPECT_FALSE(level.travelRateMpm.has_value());
    EXPECT_EQ(level.vizuLeg, 0);
}

} // namespace

TEST(VizuAtlasRouteApply, IncompleteRouteGivesPlaceholders) {
    const auto route = incompleteRoute();
    const PlanInput out = applied(route);
    // The comparison covers the whole cave plan, so any field beyond the points and the route must
    // still have its default.
    VizuPlan expected;
    expected.points = VizuAtlasRoutes::placeholder(route);
    expected.atlasRoute = route;
    EXPECT_EQ(caveOf(out), expected);
    expectPlaceholderLevel(out, 5, 0);

    // The level takes the back cylinder, else the first cylinder.
    PlanInput input = plainInput();
    // The back cylinder moves from index 0 to index 2 and the level follows it. Once its role is
    // deco the choice falls to index 0, and index 0 is also used when there are no cylinders at
    // all.
    std::swap(input.cylinders[0], input.cylinders[2]);
    expectPlaceholderLevel(VizuAtlasRoutes::applyTo(input, route), 5, 2);
    input.cylinders[2].role = GasRole::deco;
    expectPlaceholderLevel(VizuAtlasRoutes::applyTo(input, route), 5, 0);
    input.cylinders.clear();
    expectPlaceholderLevel(VizuAtlasRoutes::applyTo(input, route), 5, 0);
}

TEST(VizuAtlasRouteApply, CompleteRouteBecomesTheLine) {
    PlanInput input = plainInput();
    VizuPlan cave;
    // The old line is 200 m long and the route 150 m, so "drop" at 60 m fits on the new line and
    // "gone" at 170 m does not.
    cave.points = {linePoint("old-entry", 0, 5, VizuPointKind::entry), linePoint("drop", 60, 3),
                   linePoint("gone", 170, 3), linePoint("end", 200, 20, VizuPointKind::target)};
    // "DROP" differs from the point's id in case, which must not prevent the match.
    cave.stages = {VizuStage{.cylinderId = "a", .dropPointId = "DROP"},
                   VizuStage{.cylinderId = "b", .dropPointId = "gone"},
                   VizuStage{.cylinderId = "c"}};
    cave.nav = VizuNav{.profileId = "p"};
    cave.entrance = VizuEntrance{.label = "North"};
    cave.swimSpeedMpm = 12;
    input.vizu = cave;

    const auto route = completeRoute();
    const PlanInput out = VizuAtlasRoutes::applyTo(input, route);
    const VizuPlan& plan = caveOf(out);
    // Of the old points just "drop" survives, because a stage names it and it lies within the
    // route. It is placed by distance, between the entry at 0 m and s1 at 100 m.
    EXPECT_EQ(ids(plan.points), (std::vector<std::string>{"entry", "drop", "s1", "s2"}));
    // The depth is interpolated on the new line, not taken from the old point's 3 m: 60 of 100 m
    // between 5 m and 12 m gives 5 + 7 * 0.6 = 9.2 m.
    EXPECT_DOUBLE_EQ(plan.points[1].depthM, 5 + 7 * 0.6);
    // The stage keeps its own spelling of the id, so later lookups must ignore case as well.
    EXPECT_EQ(plan.stages[0].dropPointId, "DROP");
    EXPECT_FALSE(plan.stages[1].dropPointId.has_value()); // beyond the route: cleared
    EXPECT_EQ(plan.stages[1].cylinderId, "b");
    // The navigation record does not outlive the line it was made with, while the entrance and the
    // swim speed carry over.
    EXPECT_FALSE(plan.nav.has_value());
    EXPECT_EQ(plan.atlasRoute, route);
    EXPECT_EQ(plan.entrance, cave.entrance);
    EXPECT_EQ(plan.swimSpeedMpm, 12);
    EXPECT_FALSE(VizuAtlasRoutes::gateKey(plan, false).has_value());
    // The levels are compiled from the new line: cave legs only. (The stages above name no
    // cylinder of the input, so that plan keeps its levels.)
    const PlanInput compiled = applied(route);
    // Without this check an empty level list would pass the loop below unnoticed.
    ASSERT_FALSE(compiled.levels.empty());
    for (const auto& level : compiled.levels) {
        EXPECT_TRUE(level.vizuLeg.has_value());
    }
}

// Sealing must settle after one pass. The cases cover lines that match their route, lines cut
// short, lines that departed from it and plans without a route; whatever the first pass does, a
// second finds nothing left to change.
TEST(VizuAtlasRouteApply, SealingItsOwnResultChangesNothing) {
    const auto route = completeRoute();
    const PlanInput fresh = applied(route);
    Points moved = caveOf(fresh).points;
    // s1 belongs at 100 m, so at 110 m the line no longer follows the route.
    moved[1].distanceM = 110;
    auto cutRoute = route;
    cutRoute.targetM = 120;
    // An empty list of conflict points is a different state from no list, and has to settle too.
    auto emptyConflict = route;
    emptyConflict.conflictPoints = Points{};

    struct Case {
        const char* name;
        PlanInput input;
    } cases[] = {
        {"applied", fresh},
        {"cut", VizuAtlasRoutes::cutAt(fresh, 120)},
        {"cut at a point", applied([&] {
             auto r = route;
             // The target falls exactly on s1, so the cut can end on an existing point instead of
             // adding one.
             r.targetM = 100;
             return r;
         }())},
        {"moved point", withPoints(fresh, moved)},
        {"cut short by the user",
         withPoints(fresh, VizuAtlasRoutes::cut(caveOf(fresh).points, 120))},
        {"last point removed",
         withPoints(fresh, Points(caveOf(fresh).points.begin(), caveOf(fresh).points.end() - 1))},
        {"placeholder", applied(incompleteRoute())},
        {"conflict", applied(emptyConflict)},
        {"route lost a length under a compiled line",
         [&] {
             // The points are still the compiled ones, but the route behind them can no longer
             // produce them.
             PlanInput p = fresh;
             p.vizu.mutate().atlasRoute = incompleteRoute();
             return p;
         }()},
        {"placeholder line of a complete route",
         [&] {
             // The reverse state: placeholder points under a route that does compile.
             PlanInput p = applied(incompleteRoute());
             p.vizu.mutate().atlasRoute = route;
             return p;
         }()},
        {"no route", plainInput()},
    };
    for (const auto& c : cases) {
        // forStorage returns a plan in either case, while sealed returns a value when there is
        // something to change. An empty result for the stored plan is therefore the proof that it
        // is stable.
        const PlanInput once = VizuAtlasRoutes::forStorage(c.input);
        EXPECT_FALSE(VizuAtlasRoutes::sealed(once).has_value()) << c.name;
    }
}

TEST(VizuAtlasRouteApply, SealingAnAppliedPlanChangesNothing) {
    const PlanInput fresh = applied(completeRoute());
    EXPECT_FALSE(VizuAtlasRoutes::sealed(fresh).has_value());
    EXPECT_EQ(VizuAtlasRoutes::forStorage(fresh), fresh);
    // Without a route the plan passes through unchanged.
    const PlanInput plain = plainInput();
    EXPECT_EQ(VizuAtlasRoutes::forStorage(plain), plain);
}

TEST(VizuAtlasRouteApply, SealingSetsAsideADepartedLine) {
    const PlanInput fresh = applied(completeRoute());
    Points moved = caveOf(fresh).points;
    moved[1].distanceM = 110;
    const PlanInput edited = withPoints(fresh, moved);
    // The gate key tells the two stages apart: a departed line is stale before sealing and a
    // conflict afterwards.
    EXPECT_EQ(VizuAtlasRoutes::gateKey(edited.vizu, false), "GATE_STALE");

    const auto sealed = VizuAtlasRoutes::sealed(edited);
    ASSERT_TRUE(sealed.has_value());
    const VizuPlan& plan = caveOf(*sealed);
    // The edited line is not lost. It moves into the route's conflict points, and the placeholder
    // takes its place as the plan's line, together with the placeholder level.
    EXPECT_EQ(plan.atlasRoute->conflictPoints, moved);
    EXPECT_EQ(plan.points, VizuAtlasRoutes::placeholder(completeRoute()));
    expectPlaceholderLevel(*sealed, 5, 0);
    EXPECT_EQ(VizuAtlasRoutes::gateKey(plan, false), "GATE_CONFLICT");

    // A plan whose route lost a length keeps its compiled points as conflict points.
    PlanInput lost = fresh;
    lost.vizu.mutate().atlasRoute = incompleteRoute();
    const auto lostSealed = VizuAtlasRoutes::sealed(lost);
    ASSERT_TRUE(lostSealed.has_value());
    EXPECT_EQ(caveOf(*lostSealed).atlasRoute->conflictPoints, caveOf(fresh).points);
}

TEST(VizuAtlasRouteApply, SealingRecordsACutMadeOnTheLine) {
    const PlanInput fresh = applied(completeRoute());
    const Points& line = caveOf(fresh).points;
    // Dropping the last of three points leaves a line that still follows the route but ends early,
    // at s1.
    const auto sealed = VizuAtlasRoutes::sealed(withPoints(fresh, {line[0], line[1]}));
    ASSERT_TRUE(sealed.has_value());
    // A shortened line is taken as the user's cut, not as a conflict: the last remaining point's
    // 100 m becomes the route's target, and s1 becomes the target point.
    EXPECT_EQ(caveOf(*sealed).atlasRoute->targetM, 100.0);
    EXPECT_EQ(ids(caveOf(*sealed).points), (std::vector<std::string>{"entry", "s1"}));
    EXPECT_EQ(caveOf(*sealed).points[1].kind, VizuPointKind::target);
    EXPECT_FALSE(caveOf(*sealed).atlasRoute->conflictPoints.has_value());
}

TEST(VizuAtlasRouteApply, CutAt) {
    const PlanInput fresh = applied(completeRoute());
    const auto targetOf = [](const PlanInput& p) { return caveOf(p).atlasRoute->targetM; };
    // A cut is taken down to whole metres, 123.7 to 123, both in the route and on the line. Below
    // one metre that would leave 0, which is no valid target, so 0.4 stays as it is.
    EXPECT_EQ(targetOf(VizuAtlasRoutes::cutAt(fresh, 123.7)), 123.0);
    EXPECT_EQ(caveOf(VizuAtlasRoutes::cutAt(fresh, 123.7)).points.back().distanceM, 123.0);
    EXPECT_EQ(targetOf(VizuAtlasRoutes::cutAt(fresh, 0.4)), 0.4);
    const PlanInput cut = VizuAtlasRoutes::cutAt(fresh, 120, "2024-05-01");
    EXPECT_EQ(caveOf(cut).atlasRoute->updatedAt, "2024-05-01");
    // Cutting at the full 150 m means no cut: the target is cleared, and the points removed at 120
    // m come back because the line is compiled anew from the route.
    EXPECT_FALSE(targetOf(VizuAtlasRoutes::cutAt(cut, 150)).has_value());
    EXPECT_FALSE(targetOf(VizuAtlasRoutes::cutAt(cut, 150.0000005)).has_value());
    EXPECT_EQ(caveOf(VizuAtlasRoutes::cutAt(cut, 150)).points, caveOf(fresh).points);

    for (const double bad : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        // Starting from a plan that is already cut shows that a refused target neither replaces
        // nor clears the existing one.
        EXPECT_EQ(VizuAtlasRoutes::cutAt(cut, bad), cut) << bad;
    }
    const PlanInput incomplete = applied(incompleteRoute());
    // The total length is unknown here, so the cut leaves the plan alone even though 50 m lies
    // within the known first section.
    EXPECT_EQ(VizuAtlasRoutes::cutAt(incomplete, 50), incomplete);
    const PlanInput plain = plainInput();
    EXPECT_EQ(VizuAtlasRoutes::cutAt(plain, 50), plain);
}

TEST(VizuAtlasRouteApply, Restore) {
    const PlanInput fresh = applied(completeRoute());
    // With nothing to restore the plan is returned as it is, and even the given date is not
    // recorded.
    EXPECT_EQ(VizuAtlasRoutes::restore(fresh, "2024-05-01"), fresh);
    Points moved = caveOf(fresh).points;
    moved[1].distanceM = 110;
    // The moved point guarantees that sealing returns a value; on an unchanged plan there would be
    // nothing to dereference.
    const PlanInput conflict = *VizuAtlasRoutes::sealed(withPoints(fresh, moved));
    const PlanInput back = VizuAtlasRoutes::restore(conflict, "2024-05-02");
    // Restoring discards the edited line and compiles the route again, so the result has the
    // points of the freshly applied plan.
    EXPECT_FALSE(caveOf(back).atlasRoute->conflictPoints.has_value());
    EXPECT_EQ(caveOf(back).atlasRoute->updatedAt, "2024-05-02");
    EXPECT_EQ(caveOf(back).points, caveOf(fresh).points);
}

TEST(VizuAtlasRouteApply, CanDetachAndDetach) {
    const PlanInput fresh = applied(completeRoute());
    EXPECT_TRUE(VizuAtlasRoutes::canDetach(fresh));
    const PlanInput plain = VizuAtlasRoutes::detach(fresh);
    EXPECT_FALSE(caveOf(plain).atlasRoute.has_value());
    // Detaching a plan that follows its route drops the route and leaves the line alone.
    EXPECT_EQ(caveOf(plain).points, caveOf(fresh).points);

    // A plan in conflict keeps its own points as the line.
    Points moved = caveOf(fresh).points;
    moved[1].distanceM = 110;
    PlanInput conflict = *VizuAtlasRoutes::sealed(withPoints(fresh, moved));
    // "S1" matches the kept point s1 without regard to case, and the stage keeps this spelling
    // after detaching.
    conflict.vizu.mutate().stages = {VizuStage{.cylinderId = "a", .dropPointId = "S1"}};
    ASSERT_TRUE(VizuAtlasRoutes::canDetach(conflict));
    const PlanInput own = VizuAtlasRoutes::detach(conflict);
    EXPECT_EQ(caveOf(own).points, moved);
    EXPECT_FALSE(caveOf(own).atlasRoute.has_value());
    EXPECT_EQ(caveOf(own).stages[0].dropPointId, "S1");
    EXPECT_FALSE(VizuAtlasRoutes::sealed(own).has_value());
    // A stage dropped at a point the kept line lacks fails the plain plan's validation.
    PlanInput lostDrop = conflict;
    lostDrop.vizu.mutate().stages.push_back(VizuStage{.cylinderId = "b", .dropPointId = "x"});
    EXPECT_FALSE(VizuAtlasRoutes::canDetach(lostDrop));

    // Decided on the conflict points, whatever the route's problems.
    PlanInput incompleteConflict = conflict;
    incompleteConflict.vizu.mutate().atlasRoute->sections[1].lengthM.reset();
    EXPECT_TRUE(VizuAtlasRoutes::canDetach(incompleteConflict));
    // One conflict point is too few, although the same route could be detached a moment ago with
    // the full list.
    incompleteConflict.vizu.mutate().atlasRoute->conflictPoints = Points{moved[0]};
    EXPECT_FALSE(VizuAtlasRoutes::canDetach(incompleteConflict)); // one point is no line

    // A demonstration value, or a problem without conflict points, keeps the route.
    PlanInput demo = fresh;
    demo.vizu.mutate().atlasRoute->sections[0].depthOrigin = VizuValueOrigin::demo;
    EXPECT_FALSE(VizuAtlasRoutes::canDetach(demo));
    // When canDetach says no, detach returns the plan unchanged, so a caller that skips the check
    // loses nothing.
    EXPECT_EQ(VizuAtlasRoutes::detach(demo), demo);
    const PlanInput incomplete = applied(incompleteRoute());
    EXPECT_FALSE(VizuAtlasRoutes::canDetach(incomplete));
    EXPECT_EQ(VizuAtlasRoutes::detach(incomplete), incomplete);
    EXPECT_FALSE(VizuAtlasRoutes::canDetach(plainInput()));
}

TEST(VizuAtlasRouteApply, IsSealed) {
    int calls = 0;
    const auto fails = [&](const PlanInput& p) -> std::optional<std::string> {
        ++calls;
        // The callback must be handed a plan without its route. A plan without any cave part
        // satisfies this too.
        EXPECT_TRUE(!p.vizu || !p.vizu->atlasRoute.has_value());
        return "invalid";
    };
    const auto passes = [&](const PlanInput&) -> std::optional<std::string> {
        ++calls;
        return std::nullopt;
    };
    EXPECT_TRUE(VizuAtlasRoutes::isSealed(plainInput(), passes));
    // A cave plan that passes its own validation is not sealed.
    EXPECT_FALSE(VizuAtlasRoutes::isSealed(applied(completeRoute()), fails));
    // The two checks above are settled before the callback is needed: one plan has no route, the
    // other has a valid cave plan.
    EXPECT_EQ(calls, 0);
    // The placeholder line fails the cave plan's validation; the rest decides.
    const PlanInput placeholder = applied(incompleteRoute());
    // The callback's answer decides: an error text gives true, no error gives false. One call for
    // each check brings the count to 2.
    EXPECT_TRUE(VizuAtlasRoutes::isSealed(placeholder, fails));
    EXPECT_FALSE(VizuAtlasRoutes::isSealed(placeholder, passes));
    EXPECT_EQ(calls, 2);
}

} // namespace ostrakel_tests::vizu_atlas_route_apply_test_cpp
