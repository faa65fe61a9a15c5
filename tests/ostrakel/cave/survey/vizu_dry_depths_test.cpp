// Dry surveys: why their depths are unknown, and the depths assumed from the drop below the
// entrance, carried into a route's plan points.
#include "ostrakel/cave/survey/vizu_dry_depths.hpp"

#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_dry_depths_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// The height z counts upward and the depth downward, so a lower z means a deeper station. An empty
// z is a station without a height. The defaults describe a station that is not an entrance and has
// no depth reading.
VizuStation station(std::string id, std::optional<double> z, bool known, double depthM = 0,
                    bool entrance = false) {
    return VizuStation{.id = std::move(id),
                       .depthM = depthM,
                       .x = 0,
                       .y = 0,
                       .z = z,
                       .entrance = entrance,
                       .depthKnown = known};
}

// Returns a pointer into the profile's own list, valid as long as that profile lives and its
// stations are not changed, or null if no station has this id.
const VizuStation* find(const VizuProfile& p, std::string_view id) {
    for (const auto& s : p.stations) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

TEST(VizuDryDepths, ADrySurveyIsKnownAndItsDropsAssumed) {
    const auto result = VizuSurvey::parse("dry_pitch.svx", fixtureText("survex/dry_pitch.svx"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& dry = *result.profile;
    EXPECT_TRUE(VizuDryDepths::isDry(dry));
    for (const auto& s : dry.stations) {
        EXPECT_EQ(s.depthKnown, s.entrance) << s.id; // no reading: only the entrance is known
    }
    // The dry survey is left as it was; the assumed depths come in a separate profile. Since all
    // its stations now have a depth, that profile no longer counts as dry.
    const auto assumed = VizuDryDepths::assumedDrop(dry);
    ASSERT_TRUE(assumed);
    EXPECT_FALSE(VizuDryDepths::isDry(*assumed));
    // A 10 m pitch, 20 m level, a 5 m climb, then 10 m down a slope of 30 degrees.
    const struct {
        const char* id;
        double depthM;
    } cases[] = {{"0", 0}, {"1", 10}, {"2", 10}, {"3", 5}, {"4", 10}};
    // Depths follow the height below the entrance, not the distance travelled: the level passage
    // keeps station 2 at 10, the climb brings 3 up to 5, and 10 m at 30 degrees adds 10 · sin 30°
    // = 5, back to 10.
    for (const auto& c : cases) {
        const auto* s = find(*assumed, c.id);
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_TRUE(s->depthKnown) << c.id;
        EXPECT_DOUBLE_EQ(s->depthM, c.depthM) << c.id;
    }
}

// One real reading is enough to refuse the assumption, since depths measured from the entrance
// would contradict those measured from the water.
TEST(VizuDryDepths, SurveysWithDepthReadingsAreNotDry) {
    for (const char* file : {"survex/diving_feet.svx", "survex/cylpolar.svx"}) {
        const auto result = VizuSurvey::parse("wet.svx", fixtureText(file));
        ASSERT_TRUE(result.profile) << file;
        EXPECT_FALSE(VizuDryDepths::isDry(*result.profile)) << file;
        EXPECT_FALSE(VizuDryDepths::assumedDrop(*result.profile)) << file;
    }
}

TEST(VizuDryDepths, WhatCountsAsDryAndWhatTheDropIsMeasuredFrom) {
    // Drops are taken from the highest entrance: with entrances at 40 and 48, a station at 30.04
    // lies 17.96 down, rounded to 18, where the lower one would give about 10. A station above the
    // entrance, 60 against 50, gets 0 rather than a negative depth. Depths already known, such as
    // those of the entrances, stay as they are.
    const struct {
        const char* name;
        std::vector<VizuStation> stations;
        bool dry;
        // The outer optional is empty when no assumed profile is expected at all.
        std::optional<std::vector<std::optional<double>>> depths; // per station, none = unknown
    } cases[] = {
        {"only unknown depths below an entrance",
         {station("e", 50, true, 0, true), station("a", 42, false), station("b", 60, false)},
         true,
         std::vector<std::optional<double>>{0.0, 8.0, 0.0}},
        {"the highest of two entrances, so no depth is taken too shallow",
         {station("low", 40, true, 0, true), station("high", 48, true, 0, true),
          station("a", 30.04, false)},
         true,
         std::vector<std::optional<double>>{0.0, 0.0, 18.0}},
        {"a station without a height stays unknown",
         {station("e", 10, true, 0, true), station("a", std::nullopt, false),
          station("b", 4, false)},
         true,
         std::vector<std::optional<double>>{0.0, std::nullopt, 6.0}},
        {"a drop deeper than any station depth stays unknown",
         {station("e", 0, true, 0, true), station("a", -450, false), station("b", -20, false)},
         true,
         std::vector<std::optional<double>>{0.0, std::nullopt, 20.0}},
        {"a depth reading: the water, not the entrance, sets the depths",
         {station("e", 0, true, 0, true), station("a", -5, true, 6), station("b", -9, false)},
         false,
         std::nullopt},
        {"no entrance with a height: nothing to measure from",
         {station("e", std::nullopt, true, 0, true), station("a", -5, false)},
         true,
         std::nullopt},
        {"every depth known: nothing to fill",
         {station("e", 0, true, 0, true), station("a", -5, true, 0)},
         false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        VizuProfile p;
        p.stations = c.stations;
        // The two answers are checked separately because they can differ: a survey whose entrance
        // has no height is dry, yet offers nothing to measure a drop from.
        EXPECT_EQ(VizuDryDepths::isDry(p), c.dry) << c.name;
        const auto assumed = VizuDryDepths::assumedDrop(p);
        ASSERT_EQ(assumed.has_value(), c.depths.has_value()) << c.name;
        if (!assumed) {
            continue;
        }
        // Stations are compared by position, so the assumed profile has to keep their order.
        for (std::size_t i = 0; i < c.stations.size(); ++i) {
            const auto& s = assumed->stations[i];
            const auto& want = (*c.depths)[i];
            EXPECT_EQ(s.depthKnown, want.has_value()) << c.name << " " << s.id;
            // A wrong depthKnown does not stop the test, so both sides are checked again before
            // the expected value is read.
            if (want && s.depthKnown) {
                EXPECT_DOUBLE_EQ(s.depthM, *want) << c.name << " " << s.id;
            }
        }
    }
}

TEST(VizuDryDepths, TheAssumedDropReachesTheRoutesPlanPoints) {
    const auto result = VizuSurvey::parse("dry_pitch.svx", fixtureText("survex/dry_pitch.svx"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& dry = *result.profile;
    const std::string target = dry.stations.back().id;
    // The same question is asked before and after the assumption: the route to the last station
    // lacks depths in the dry survey and lacks none once the drops are filled in.
    EXPECT_FALSE(VizuRoutePlanner::missingDepths(dry, target, {}, std::nullopt).empty());
    const auto assumed = VizuDryDepths::assumedDrop(dry);
    ASSERT_TRUE(assumed);
    EXPECT_TRUE(VizuRoutePlanner::missingDepths(*assumed, target, {}, std::nullopt).empty());
    const auto route = VizuRoutePlanner::route(*assumed, target, {}, std::nullopt, std::nullopt);
    ASSERT_TRUE(route);
    double deepest = 0;
    for (const auto& point : route->points) {
        EXPECT_TRUE(point.depthKnown);
        deepest = std::max(deepest, point.depthM);
    }
    // Stations 1, 2 and 4 all lie at 10, so the deepest plan point must match the station depths
    // exactly, with nothing added or lost on the way.
    EXPECT_DOUBLE_EQ(deepest, 10);
}

} // namespace

} // namespace ostrakel_tests::vizu_dry_depths_test_cpp
