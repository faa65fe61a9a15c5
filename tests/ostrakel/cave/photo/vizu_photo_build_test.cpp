// Building cave points and their photo draft from a traced route.
#include "ostrakel/cave/photo/vizu_photo_build.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_photo_build_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPhotoPlan;

namespace {

// Turns routes traced in pixels into cave points plus a matching photo draft, and checks
// distances, positions, errors, limits and rounding. The tests share this scale of 0.1 m per pixel
// with a relative error of 0.05, so 10 pixels make one metre. Evenly spaced routes come from
// `straight`, while bent or annotated ones are written out by hand. The points and the draft are
// read side by side by index, as both follow the order of the route.
const Scale tenthMetre{0.1, 0.05, Capture::photo};

// Lays the points along y = 0 from the origin, so `count` points have `count - 1` gaps of exactly
// `stepPx`.
std::vector<RoutePoint> straight(int count, double stepPx) {
    std::vector<RoutePoint> route;
    for (int i = 0; i < count; ++i) {
        route.push_back({{i * stepPx, 0}});
    }
    return route;
}

} // namespace

TEST(VizuPhotoBuild, BentRouteGivesKindsDistancesPositionsAndErrors) {
    const std::vector<RoutePoint> route{{{0, 0}}, {{100, 0}}, {{100, 100}}};
    // The capture passed here differs from the one in the scale, which shows below that the draft
    // takes the argument.
    const auto built = build(route, tenthMetre, Capture::scanned, 12.5);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->points.size(), 3u);
    const VizuPointKind kinds[] = {VizuPointKind::entry, VizuPointKind::point,
                                   VizuPointKind::target};
    // Distances run along the route: two legs of 100 pixels give 10 m and 20 m, not the 14.1 m
    // straight back to the entry.
    const double distances[] = {0, 10, 20};
    const double xs[] = {0, 10, 10};
    const double ys[] = {0, 0, -10}; // down the picture is south
    // The entry has no error. The others equal 5 % of the distance plus 0.3 m: 0.5 + 0.3 = 0.8 and
    // 1.0 + 0.3 = 1.3.
    const std::optional<double> errors[] = {std::nullopt, 0.8, 1.3};
    std::set<std::string> ids;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& p = built->points[i];
        const auto& d = built->draft.points[i];
        EXPECT_EQ(p.kind, kinds[i]) << i;
        EXPECT_DOUBLE_EQ(p.distanceM, distances[i]) << i;
        EXPECT_EQ(p.x, xs[i]) << i;
        EXPECT_EQ(p.y, ys[i]) << i;
        // Without a depth in the route the point holds 0 m and counts as known. The draft keeps an
        // empty value, so the absence can be seen there.
        EXPECT_DOUBLE_EQ(p.depthM, 0) << i;
        EXPECT_TRUE(p.depthKnown) << i;
        EXPECT_EQ(p.id.size(), 36u);
        // The id is the link between a point and its draft entry, which is why it must be unique
        // within the plan; the set below would shrink on a repeat.
        EXPECT_EQ(d.pointId, p.id);
        EXPECT_EQ(d.depth, Value{}) << i;
        EXPECT_EQ(d.distance.errM, errors[i]) << i;
        EXPECT_FALSE(d.distance.confirmed);
        ids.insert(p.id);
    }
    EXPECT_EQ(built->draft.points[0].distance, Value{});
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(built->draft.capture, Capture::scanned);
    EXPECT_EQ(built->draft.rulerM, 12.5);
    EXPECT_EQ(built->draft.mPerPx, 0.1);
    EXPECT_EQ(built->draft.errRel, 0.05);
    EXPECT_EQ(built->draft.version, 1);
    EXPECT_FALSE(built->draft.source);
}

TEST(VizuPhotoBuild, RefusesRoutesThatCannotBecomeAPlan) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each limit is tried from both sides: 2 to 31 points are taken, and a gap of 10 pixels (1 m)
    // passes where 9 pixels (0.9 m) fails. The scale must be finite and above zero, and so must
    // each refused case differ from a good one in a single respect.
    struct Case {
        const char* name;
        std::vector<RoutePoint> route;
        Scale scale;
        bool built;
    } cases[] = {
        {"one point", straight(1, 20), tenthMetre, false},
        {"two points", straight(2, 20), tenthMetre, true},
        {"31 points", straight(31, 20), tenthMetre, true},
        {"32 points", straight(32, 20), tenthMetre, false},
        {"scale 0", straight(3, 20), {0, 0.05, Capture::photo}, false},
        {"scale negative", straight(3, 20), {-0.1, 0.05, Capture::photo}, false},
        {"scale infinite", straight(3, 20), {inf, 0.05, Capture::photo}, false},
        {"0.9 m apart", straight(3, 9), tenthMetre, false},
        {"1 m apart", straight(3, 10), tenthMetre, true},
        {"position not finite", {{{0, 0}}, {{inf, 0}}}, tenthMetre, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(c.route, c.scale, Capture::photo, std::nullopt).has_value(), c.built)
            << c.name;
    }
}

TEST(VizuPhotoBuild, TheLeastGapARefusalNamesIsAccepted) {
    // "At least 3 ft apart" named a gap of 0.91 m, which the build refuses.
    struct Case {
        const char* name;
        UnitSystem units;
        const char* least;
        double shown;
        double belowShown;
    } cases[] = {
        {"metric", UnitSystem::metric, "1 m", 1, 0.9},
        {"imperial", UnitSystem::imperial, "4 ft", 4, 3},
    };
    for (const auto& c : cases) {
        // Both guards must be in place before the label is made and the gap converted, since each
        // reads the current settings.
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage english("en");
        // The label is rounded up, not to the nearest: 1 m is 3.28 ft, and 3 ft would be only 0.91
        // m, so the least whole figure is 4 ft.
        EXPECT_EQ(VizuFormat::metresAtLeast(minPointGapM), c.least) << c.name;
        const auto builds = [&](double shownGap) {
            // The displayed gap is turned into metres and then pixels, so 4 ft becomes 1.2192 m
            // and about 12.19 pixels.
            const double gapPx =
                Units::metricFromDisplay(shownGap, UnitQuantity::depth) / tenthMetre.mPerPx;
            return build(straight(3, gapPx), tenthMetre, Capture::photo, std::nullopt).has_value();
        };
        EXPECT_TRUE(builds(c.shown)) << c.name << ": the figure named is taken";
        EXPECT_FALSE(builds(c.belowShown)) << c.name;
    }
}

TEST(VizuPhotoBuild, DepthsNamesAndStepwiseRounding) {
    // The steps are 10.6 pixels, or 1.06 m, so rounding to a tenth matters at each point. The
    // depths cover none, too large, negative and valid.
    std::vector<RoutePoint> route{{{0, 0}, std::string(50, 'a')},
                                  {{10.6, 0}, "deep", Value{350.0}},
                                  {{21.2, 0}, "up", Value{-1.0}},
                                  {{31.8, 0}, "", Value{12.0, 0.5, Origin::user, true}}};
    const auto built = build(route, tenthMetre, Capture::photo, std::nullopt);
    ASSERT_TRUE(built);
    // A name of 50 letters is cut to its first 40 and the route is still accepted.
    EXPECT_EQ(built->points[0].name, std::string(40, 'a'));
    // Each 1.06 m segment is added and rounded in turn: 1.1, 2.2, 3.3 (not 3.2).
    EXPECT_DOUBLE_EQ(built->points[1].distanceM, 1.1);
    // 1.1 + 1.06 = 2.16, which rounds to 2.2.
    EXPECT_DOUBLE_EQ(built->points[2].distanceM, 2.2);
    // 2.2 + 1.06 = 3.26 gives 3.3, whereas the unrounded sum of 3.18 would give 3.2.
    EXPECT_DOUBLE_EQ(built->points[3].distanceM, 3.3);
    for (int i : {1, 2}) {
        // A depth out of range does not refuse the route; it is dropped from both the point and
        // the draft.
        EXPECT_DOUBLE_EQ(built->points[i].depthM, 0) << i;
        EXPECT_EQ(built->draft.points[i].depth, Value{}) << i;
    }
    EXPECT_DOUBLE_EQ(built->points[3].depthM, 12);
    // A valid depth keeps its error, origin and confirmation unchanged.
    EXPECT_EQ(built->draft.points[3].depth, (Value{12.0, 0.5, Origin::user, true}));
}

} // namespace ostrakel_tests::vizu_photo_build_test_cpp
