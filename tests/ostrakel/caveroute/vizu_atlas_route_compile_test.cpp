// Compiling a route into cave points: cuts, placeholders, drop points, walking a plan along the
// compiled points and the depth profile.
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_atlas_route_compile_test_cpp {

using namespace ostrakel;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::testing::linePoint;
using ostrakel::testing::sampleRoute;

namespace {

using Points = std::vector<VizuPoint>;

std::vector<double> distances(const Points& points) {
    std::vector<double> out;
    for (const auto& p : points) {
        out.push_back(p.distanceM);
    }
    return out;
}

// EXPECT is used because ASSERT cannot return from a function with a result. A route that fails to
// compile yields an empty list, which the callers' size checks then stop on.
Points compiled(const VizuAtlasRoute& route) {
    auto points = VizuAtlasRoutes::compile(route);
    EXPECT_TRUE(points.has_value());
    return points.value_or(Points{});
}

} // namespace

TEST(VizuAtlasRouteCompile, CumulativeAndIsCut) {
    auto route = atlasRoute(5.0, {atlasSection("a", 10.0, 1.0), atlasSection("b", {}, 1.0),
                                  atlasSection("c", 5.0, 1.0)});
    // One unknown length leaves that section and those after it without an end distance: c is 5 m
    // long, but where it starts is not known.
    EXPECT_EQ(VizuAtlasRoutes::cumulative(route),
              (std::vector<std::optional<double>>{10.0, std::nullopt, std::nullopt}));
    EXPECT_TRUE(VizuAtlasRoutes::cumulative(atlasRoute(5.0, {})).empty());
    // A target of 5 m lies inside the first section, yet it does not count as a cut while the
    // total is unknown.
    route.targetM = 5;
    EXPECT_FALSE(VizuAtlasRoutes::isCut(route)); // total unknown

    auto sample = sampleRoute();
    EXPECT_FALSE(VizuAtlasRoutes::isCut(sample));
    // A target within a tiny margin of the 150 m total is the end itself, not a cut.
    sample.targetM = 149.9999995;
    EXPECT_FALSE(VizuAtlasRoutes::isCut(sample));
    sample.targetM = 120;
    EXPECT_TRUE(VizuAtlasRoutes::isCut(sample));
}

TEST(VizuAtlasRouteCompile, CompilesEntryAndSections) {
    auto route = sampleRoute();
    // Spaces and line breaks around a label are trimmed, for the entry as for the sections.
    route.entryLabel = "  Spring \n";
    route.sections[0].toLabel = " Hall ";
    route.sections[0].kind = VizuPointKind::restriction;
    route.sections[0].speedMpm = 10;
    route.sections[0].inFactor = 1.5;
    // The junction and its branch end up in the point's note as an arrow followed by the branch
    // name.
    route.sections[0].junction = true;
    route.sections[0].branch = "left";
    const Points points = compiled(route);
    ASSERT_EQ(points.size(), 3u);
    // Each point stands at the end of its section, so the distances are running sums: 0, 100, 100
    // + 50.
    EXPECT_EQ(distances(points), (std::vector<double>{0, 100, 150}));

    const VizuPoint& entry = points[0];
    EXPECT_EQ(entry.id, "entry");
    EXPECT_EQ(entry.name, "Spring");
    EXPECT_EQ(entry.depthM, 5);
    EXPECT_EQ(entry.kind, VizuPointKind::entry);
    EXPECT_TRUE(entry.depthKnown);

    const VizuPoint& hall = points[1];
    EXPECT_EQ(hall.id, "s1");
    EXPECT_EQ(hall.name, "Hall");
    EXPECT_EQ(hall.kind, VizuPointKind::restriction); // keeps its section kind
    EXPECT_EQ(hall.speedMpm, 10.0);
    EXPECT_EQ(hall.inFactor, 1.5);
    // A factor the section does not give becomes 1.0.
    EXPECT_EQ(hall.outFactor, 1.0);
    EXPECT_EQ(hall.note, "\u2192 left");
    // Scooter use is left open here, so that it follows from the kind of the point.
    EXPECT_FALSE(hall.dpv.has_value());
    EXPECT_TRUE(hall.depthKnown);

    const VizuPoint& end = points[2];
    // The last point becomes the target.
    EXPECT_EQ(end.kind, VizuPointKind::target);
    // An unknown depth is stored as 0 with depthKnown false, so the 0 must not be read without
    // that flag.
    EXPECT_EQ(end.depthM, 0);
    EXPECT_FALSE(end.depthKnown);

    // Blocking problems: nothing compiles; a missing depth alone does not block.
    route.sections[1].lengthM.reset();
    EXPECT_FALSE(VizuAtlasRoutes::compile(route).has_value());
}

TEST(VizuAtlasRouteCompile, CutsAtTheTarget) {
    auto route = sampleRoute();
    route.targetM = 120;
    Points points = compiled(route);
    ASSERT_EQ(points.size(), 3u);
    // 120 m falls between s1 at 100 m and s2 at 150 m, so s2 gives way to a new point with the
    // reserved id.
    EXPECT_EQ(points[2].id, VizuAtlasRoutes::cutTarget);
    EXPECT_EQ(points[2].distanceM, 120);
    EXPECT_EQ(points[2].kind, VizuPointKind::target);
    EXPECT_EQ(points[2].depthM, 0);
    EXPECT_FALSE(points[2].depthKnown); // the next point's depth is unknown

    // A target on an existing point adds nothing: s1 stays and becomes the target.
    route.targetM = 100;
    points = compiled(route);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].id, "s1");
    EXPECT_EQ(points[1].kind, VizuPointKind::target);

    // Targets at the end within the margin, past the end, at or below zero, or infinite leave the
    // route uncut with its three points.
    for (const double target :
         {149.9999995, 150.0, 200.0, 0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        route.targetM = target;
        EXPECT_EQ(VizuAtlasRoutes::compile(route)->size(), 3u) << target;
    }
}

TEST(VizuAtlasRouteCompile, CutPointTakesTheLegItReplaces) {
    Points line{linePoint("e", 0, 10, VizuPointKind::entry), linePoint("a", 50, 20),
                linePoint("r", 100, 30, VizuPointKind::restriction), linePoint("t", 200, 30)};
    // Speed and factors of a leg are stored on the point where it ends, so these belong to the way
    // from a to r.
    line[2].speedMpm = 8;
    line[2].outFactor = 2;
    // 75 m is halfway between a (50 m, 20 m deep) and r (100 m, 30 m deep), which gives a depth of
    // 25 m.
    Points cut = VizuAtlasRoutes::cut(line, 75);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[2].depthM, 25);
    EXPECT_TRUE(cut[2].depthKnown);
    EXPECT_EQ(cut[2].dpv, false); // the leg to a restriction is swum
    EXPECT_EQ(cut[2].speedMpm, 8.0);
    EXPECT_EQ(cut[2].outFactor, 2.0);
    // The shortened leg must be travelled like the one it replaces, although it now ends at a
    // target and not at a restriction.
    EXPECT_TRUE(VizuAtlasRoutes::legSame(cut[2], line[2]));

    cut = VizuAtlasRoutes::cut(line, 25);
    EXPECT_FALSE(cut[1].dpv.has_value()); // the leg to a plain point is ridden by default
    // Halfway from the entry at 10 m to a at 20 m is 15 m.
    EXPECT_EQ(cut[1].depthM, 15);

    // A kept restriction becomes the target and is still swum.
    cut = VizuAtlasRoutes::cut(line, 100.0000005);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[2].id, "r");
    EXPECT_EQ(cut[2].kind, VizuPointKind::target);
    // The scooter use is written out because the new kind no longer implies swimming.
    EXPECT_EQ(cut[2].dpv, false);

    // A target within the margin of the entry never turns the entry into the target.
    cut = VizuAtlasRoutes::cut(line, 1e-7);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].kind, VizuPointKind::entry);
    EXPECT_EQ(cut[1].id, VizuAtlasRoutes::cutTarget);
    EXPECT_EQ(cut[1].kind, VizuPointKind::target);
}

TEST(VizuAtlasRouteCompile, Placeholder) {
    // Too deep, negative, missing and not a number: each of these entry depths comes out as 0.
    for (const std::optional<double> depth :
         {std::optional<double>(350.0), std::optional(-1.0), std::optional<double>(),
          std::optional(std::nan(""))}) {
        auto route = atlasRoute(depth, {});
        // Labels are limited to 40 characters.
        route.entryLabel = std::string(50, 'L');
        const Points points = VizuAtlasRoutes::placeholder(route);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].id, "entry");
        EXPECT_EQ(points[0].name, std::string(40, 'L'));
        EXPECT_EQ(points[0].kind, VizuPointKind::entry);
        EXPECT_EQ(points[1].id, VizuAtlasRoutes::placeholderTarget);
        EXPECT_EQ(points[1].kind, VizuPointKind::target);
        // Both points lie at distance 0, so the placeholder has no length, and its depth counts as
        // known even where the 0 replaces an unusable value.
        for (const auto& p : points) {
            EXPECT_EQ(p.depthM, 0);
            EXPECT_EQ(p.distanceM, 0);
            EXPECT_TRUE(p.depthKnown);
        }
    }
    // 300 m is still accepted and reaches both ends of the line, unlike the 350 m above.
    EXPECT_EQ(VizuAtlasRoutes::placeholder(atlasRoute(300.0, {}))[1].depthM, 300);
}

TEST(VizuAtlasRouteCompile, DropPointsAreReinserted) {
    const Points route{linePoint("e", 0, 10, VizuPointKind::entry), linePoint("a", 50, 20),
                       linePoint("b", 80, 26), linePoint("t", 120, 30, VizuPointKind::target)};
    VizuPlan cave;
    // The depths 99 and 1 do not fit the route on purpose: they must not reappear in the result.
    // "near" lies so close to point a that it counts as the same place.
    cave.points = {linePoint("e", 0, 10, VizuPointKind::entry), linePoint("drop", 60, 99),
                   linePoint("near", 50.0000000001, 1), linePoint("gone-later", 100, 1),
                   linePoint("b", 80, 26)};
    cave.points[1].name = "Stage cache";
    cave.points[1].note = "tie off";
    const auto stage = [](std::optional<std::string> drop) {
        VizuStage s;
        s.cylinderId = "c";
        s.dropPointId = std::move(drop);
        return s;
    };
    // The second stage names the first one's point in capitals: inserted once.
    cave.stages = {stage("DROP"),       stage("drop"), stage("near"),      stage("missing"),
                   stage(std::nullopt), stage("B"),    stage("gone-later")};
    const Points out = VizuAtlasRoutes::withDropPoints(route, cave);
    // Two points join the route, at 60 m and 100 m. The other stages add nothing: "near" coincides
    // with a, "missing" names no point, one stage has no drop point, and "B" is already on the
    // route.
    EXPECT_EQ(distances(out), (std::vector<double>{0, 50, 60, 80, 100, 120}));
    const VizuPoint& drop = out[2];
    // The id, name and note come from the plan's own point; the depth comes from the route.
    EXPECT_EQ(drop.id, "drop");
    EXPECT_EQ(drop.name, "Stage cache");
    EXPECT_EQ(drop.note, "tie off");
    EXPECT_EQ(drop.kind, VizuPointKind::point);
    // 10 of the 30 m from a (20 m deep) to b (26 m deep): 20 + 6 / 3 = 22.
    EXPECT_DOUBLE_EQ(drop.depthM, 22);
    EXPECT_TRUE(drop.depthKnown);
    EXPECT_EQ(out[4].id, "gone-later");
    // Halfway from b at 26 m to t at 30 m.
    EXPECT_DOUBLE_EQ(out[4].depthM, 28);

    // Without stages, or when no drop point fits, the points stay as they are.
    cave.stages = {stage("near")};
    EXPECT_EQ(VizuAtlasRoutes::withDropPoints(route, cave), route);
    cave.stages.clear();
    EXPECT_EQ(VizuAtlasRoutes::withDropPoints(route, cave), route);
}

TEST(VizuAtlasRouteCompile, LegSame) {
    // The points differ in id, distance and depth, none of which says how a leg is travelled.
    VizuPoint a = linePoint("a", 1, 1);
    VizuPoint b = linePoint("b", 2, 2);
    EXPECT_TRUE(VizuAtlasRoutes::legSame(a, b));
    b.dpv = true; // the default scooter use of a plain point
    EXPECT_TRUE(VizuAtlasRoutes::legSame(a, b));
    // With dpv unset the kind decides: a restriction is swum and a plain point ridden, so the legs
    // differ.
    b.kind = VizuPointKind::restriction;
    b.dpv.reset();
    EXPECT_FALSE(VizuAtlasRoutes::legSame(a, b));
    b = linePoint("b", 2, 2);
    b.speedMpm = 12;
    EXPECT_FALSE(VizuAtlasRoutes::legSame(a, b));
    // A difference of a millionth is still the same speed.
    a.speedMpm = 12.000001;
    EXPECT_TRUE(VizuAtlasRoutes::legSame(a, b));
    a.inFactor = 1.1;
    EXPECT_FALSE(VizuAtlasRoutes::legSame(a, b));
}

TEST(VizuAtlasRouteCompile, Walk) {
    const Points route{linePoint("e", 0, 10, VizuPointKind::entry), linePoint("a", 50, 20),
                       linePoint("b", 80, 26), linePoint("t", 120, 30, VizuPointKind::target)};
    // The result counts the compiled points that the plan has matched in order, or is empty once
    // the plan departs from the route.
    const auto walk = [&](const Points& plan, std::optional<double> assumed = std::nullopt) {
        return VizuAtlasRoutes::walk(plan, route, assumed);
    };
    EXPECT_EQ(walk(route), 4);
    EXPECT_TRUE(VizuAtlasRoutes::onRoute(route, route, std::nullopt));

    Points plan = route;
    plan[1].id = "A"; // ids ignore letter case
    // An added plain point is allowed when it lies on the leg. Between a (50 m, 20 m deep) and b
    // (80 m, 26 m deep) the depth at 60 m is 22 m, so 23 m below is a departure, and so is another
    // kind.
    plan.insert(plan.begin() + 2, linePoint("extra", 60, 22));
    EXPECT_EQ(walk(plan), 4);
    plan[2].kind = VizuPointKind::restriction;
    EXPECT_FALSE(walk(plan).has_value());
    plan[2].kind = VizuPointKind::point;
    plan[2].depthM = 23;
    EXPECT_FALSE(walk(plan).has_value());

    // A line cut inside the leg to compiled point 2 matched points 0 and 1.
    Points cut = VizuAtlasRoutes::cut(route, 65);
    EXPECT_EQ(walk(cut), 2);
    // Following part of the route is not enough here: the cut line matched 2 of 4 points.
    EXPECT_FALSE(VizuAtlasRoutes::onRoute(cut, route, std::nullopt));
    // A kept point as target ends the walk after it.
    EXPECT_EQ(walk(VizuAtlasRoutes::cut(route, 80)), 3);

    struct Case {
        const char* name;
        std::function<void(Points&)> change;
    } departures[] = {
        {"moved point", [](Points& p) { p[2].distanceM = 81; }},
        {"deeper point", [](Points& p) { p[2].depthM = 27; }},
        {"new kind", [](Points& p) { p[1].kind = VizuPointKind::sump; }},
        {"faster leg", [](Points& p) { p[2].speedMpm = 20; }},
        {"swum leg", [](Points& p) { p[2].dpv = false; }},
        {"other entry", [](Points& p) { p[0].id = "x"; }},
        {"entry not at 0", [](Points& p) { p[0].distanceM = 1; }},
        {"entry kind", [](Points& p) { p[0].kind = VizuPointKind::point; }},
        {"beyond the route", [](Points& p) { p.push_back(linePoint("more", 130, 30)); }},
        {"backwards", [](Points& p) { std::swap(p[1], p[2]); }},
        {"one point", [](Points& p) { p.resize(1); }},
        {"unknown depth", [](Points& p) { p[1].depthKnown = false; }},
    };
    for (const auto& c : departures) {
        // Each case changes its own copy of the full line, so exactly one departure is tested at a
        // time.
        Points p = route;
        c.change(p);
        EXPECT_FALSE(walk(p).has_value()) << c.name;
    }
}

TEST(VizuAtlasRouteCompile, WalkWithUnknownDepths) {
    Points route{linePoint("e", 0, 10, VizuPointKind::entry), linePoint("a", 50, 0),
                 linePoint("t", 100, 30, VizuPointKind::target)};
    route[1].depthKnown = false;
    Points plan = route;
    // Unknown in both the plan and the route counts as equal.
    EXPECT_EQ(VizuAtlasRoutes::walk(plan, route, std::nullopt), 3);
    // The plan knows a depth the route does not: only the assumed depth is accepted.
    plan[1].depthKnown = true;
    plan[1].depthM = 18;
    EXPECT_FALSE(VizuAtlasRoutes::walk(plan, route, std::nullopt).has_value());
    // 18 m is accepted because it is the assumed depth handed in; with 19 m the same plan fails.
    EXPECT_EQ(VizuAtlasRoutes::walk(plan, route, 18.0), 3);
    EXPECT_FALSE(VizuAtlasRoutes::walk(plan, route, 19.0).has_value());

    // A point inserted in a leg with an unknown end has no depth either, and still follows.
    VizuPlan cave;
    // The recorded depth of 3 m is not used as a substitute when the route cannot supply one.
    cave.points = {linePoint("drop", 75, 3)};
    VizuStage stage;
    stage.dropPointId = "drop";
    cave.stages = {stage};
    const Points withDrop = VizuAtlasRoutes::withDropPoints(route, cave);
    ASSERT_EQ(withDrop.size(), 4u);
    EXPECT_FALSE(withDrop[2].depthKnown);
    // The inserted drop point is passed over: the count refers to the route's three points, not to
    // the plan's four.
    EXPECT_EQ(VizuAtlasRoutes::walk(withDrop, route, std::nullopt), 3);
}

TEST(VizuAtlasRouteCompile, ProfilePoints) {
    auto route =
        atlasRoute(std::nullopt, {atlasSection("a", 10.0, 10.0), atlasSection("b", 10.0, {}),
                                  atlasSection("c", 10.0, 12.0)});
    auto profile = VizuAtlasRoutes::profilePoints(route);
    EXPECT_EQ(profile.points, (std::vector<VizuAtlasRoutes::ProfilePoint>{
                                  {0, std::nullopt}, {10, 10.0}, {20, std::nullopt}, {30, 12.0}}));
    // A segment joins two neighbouring points of known depth. Here known and unknown alternate, so
    // there is none.
    EXPECT_TRUE(profile.segments.empty());

    route.entryDepthM = 4;
    route.sections[1].depthM = 11;
    route.sections.push_back(atlasSection("d", {}, 20.0));
    profile = VizuAtlasRoutes::profilePoints(route);
    EXPECT_EQ(profile.points.size(), 4u); // the section of unknown length is left out
    // The pairs are indices into points. With the entry and b filled in, each neighbouring pair
    // can be joined.
    EXPECT_EQ(profile.segments,
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {1, 2}, {2, 3}}));
}

TEST(VizuAtlasRouteCompile, RefusedFiguresMeasureNothing) {
    // A refused −25 m depth was drawn 25 m above the water, and a refused −100 m length moved
    // every later point back along the route.
    struct Case {
        // The first section takes the tested figures and a fixed one of 20 m length and 12 m depth
        // follows it, which shows how far a refused value reaches.
        const char* name;
        std::optional<double> entryDepthM;
        std::optional<double> lengthM;
        std::optional<double> depthM;
        std::vector<VizuAtlasRoutes::ProfilePoint> points;
        // Expected end distance of each section, as cumulative gives it.
        std::vector<std::optional<double>> ends;
    };
    // A refused depth costs just that depth: the point stays at 10 m and the next at 10 + 20 = 30
    // m. A refused length removes both section points, since neither has a known distance. The
    // limits themselves are accepted: 0 and 300 m of depth, and 50000 m of length, with the next
    // point at 50020 m.
    const Case cases[] = {
        {"negative depth",
         5.0,
         10.0,
         -25.0,
         {{0, 5.0}, {10, std::nullopt}, {30, 12.0}},
         {10.0, 30.0}},
        {"depth past the bound",
         5.0,
         10.0,
         300.5,
         {{0, 5.0}, {10, std::nullopt}, {30, 12.0}},
         {10.0, 30.0}},
        {"negative entry depth",
         -3.0,
         10.0,
         10.0,
         {{0, std::nullopt}, {10, 10.0}, {30, 12.0}},
         {10.0, 30.0}},
        {"negative length", 5.0, -100.0, 10.0, {{0, 5.0}}, {std::nullopt, std::nullopt}},
        {"length past the bound", 5.0, 50000.5, 10.0, {{0, 5.0}}, {std::nullopt, std::nullopt}},
        {"accepted bounds",
         0.0,
         50000.0,
         300.0,
         {{0, 0.0}, {50000, 300.0}, {50020, 12.0}},
         {50000.0, 50020.0}},
    };
    for (const Case& c : cases) {
        const auto route = atlasRoute(
            c.entryDepthM, {atlasSection("a", c.lengthM, c.depthM), atlasSection("b", 20.0, 12.0)});
        EXPECT_EQ(VizuAtlasRoutes::profilePoints(route).points, c.points) << c.name;
        // Both functions are checked on the same route, because the profile and the end distances
        // must agree on which lengths count.
        EXPECT_EQ(VizuAtlasRoutes::cumulative(route), c.ends) << c.name;
    }
}

} // namespace ostrakel_tests::vizu_atlas_route_compile_test_cpp
