// Atlas routes and sections of the feed cache, section links, pin building and the diff.
#include "ostrakel/community/atlas_pin_build.hpp"

#include "tests/ostrakel/community/atlas_pin_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ostrakel_tests::atlas_pin_build_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

using Strings = std::vector<std::string>;
using Links = std::map<std::string, std::string>;

std::vector<std::pair<std::string, std::string>> summary(const std::vector<AtlasChange>& changes) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : changes) {
        out.emplace_back(c.key, c.change);
    }
    return out;
}

} // namespace

TEST(AtlasPinBuild, RoutesSectionsAndNames) {
    auto cache = atlasCache();
    cache.values["c1/r/main/s/a#route.sections"] = datum(AnyJSON::Array{}, 11);
    cache.values["c1/r/third#route.note"] = datum("x", 12);
    cache.values["c10/r/z#route.sections"] = datum(AnyJSON::Array{}, 13);
    cache.values["c1/r/Alpha#route.sections"] = datum(AnyJSON::Array{}, 14);
    EXPECT_EQ(AtlasPins::atlasRoutes(cache, "c1"),
              (Strings{"c1/r/Alpha", mainRoute, "c1/r/other"}));
    EXPECT_TRUE(AtlasPins::atlasRoutes(cache, "c2").empty());

    EXPECT_EQ(AtlasPins::atlasSections(cache, mainRoute), (Strings{sectionA, sectionB, sectionC}));
    cache.values["c1/r/s1#route.sections"] = datum("c1/r/s1/s/a", 15);
    cache.values["c1/r/s2#route.sections"] = datum(AnyJSON::Object{{"a", 1}}, 16);
    cache.values["c1/r/s3#route.sections"] = datum(AnyJSON::Array{"x", 3, true, "y"}, 17);
    EXPECT_TRUE(AtlasPins::atlasSections(cache, "c1/r/s1").empty());
    EXPECT_TRUE(AtlasPins::atlasSections(cache, "c1/r/s2").empty());
    EXPECT_TRUE(AtlasPins::atlasSections(cache, "c1/r/none").empty());
    EXPECT_EQ(AtlasPins::atlasSections(cache, "c1/r/s3"), (Strings{"x", "y"}));

    cache.values["c1/r/main/s/n#section.label"] = datum(7, 18);
    cache.values["c1/r/main/s/e#section.label"] = datum("", 19);
    struct Case {
        const char* entity;
        const char* name;
    };
    for (const auto& c :
         {Case{sectionA, "Hall"}, Case{sectionB, "b"}, Case{"c1/r/main/s/x/s/deep", "deep"},
          Case{"c1/r/main/s/n", "n"}, Case{"c1/r/main/s/e", ""}, Case{"plain", "plain"}}) {
        EXPECT_EQ(AtlasPins::atlasSectionName(cache, c.entity), c.name) << c.entity;
    }
}

TEST(AtlasPinBuild, LinksSectionsPositionByPosition) {
    auto cache = atlasCache();
    const auto route = planRoute();
    EXPECT_EQ(AtlasPins::linkSections(route, cache, mainRoute),
              (Links{{sectionA, "p1"}, {sectionB, "p2"}}));
    EXPECT_TRUE(AtlasPins::linkSections(route, cache, "c1/r/none").empty());

    cache.values["c1/r/twice#route.sections"] = datum(AnyJSON::Array{"t/s/a", "t/s/a"}, 11);
    EXPECT_EQ(AtlasPins::linkSections(route, cache, "c1/r/twice"), (Links{{"t/s/a", "p2"}}));
}

TEST(AtlasPinBuild, BuildPinsCaveLinkedSectionsAndTheirRoutes) {
    const auto cache = atlasCache();
    auto route = planRoute();

    const auto bare = AtlasPins::build(route, cache);
    EXPECT_EQ(bare, (AtlasPin{.vizuId = "c1", .seq = 10, .keys = {{"c1#name", 1}}}));

    const Links links{{sectionA, "p1"}, {sectionB, "p2"}};
    const auto pin = AtlasPins::build(
        route, cache, links,
        Links{{"c1/r/main/s/a#section.depthM", "cite"}, {"c1/r/main/s/a#section.gone", "old"}});
    EXPECT_EQ(pin.keys,
              (std::map<std::string, std::int64_t>{{"c1#name", 1},
                                                   {"c1/r/main#route.sections", 2},
                                                   {"c1/r/main/s/a#section.depthM", 4},
                                                   {"c1/r/main/s/a#section.label", 5},
                                                   {"c1/r/main/s/b#section.lengthM", 6}}));
    EXPECT_EQ(pin.sections, links);
    EXPECT_EQ(pin.adopted, (Links{{"c1/r/main/s/a#section.depthM", "cite"}}));

    // Without maps the route's current pin supplies them.
    route = AtlasPins::pinned(route, pin);
    const auto again = AtlasPins::build(route, cache);
    EXPECT_EQ(again, pin);
    EXPECT_EQ(AtlasPins::pinned(route, std::nullopt).source.pin, std::nullopt);
    auto unpinned = route;
    unpinned.source.pin.reset();
    EXPECT_EQ(AtlasPins::pinned(route, std::nullopt), unpinned);
}

TEST(AtlasPinBuild, PinOfPlan) {
    const auto plan = pinnedPlan();
    ASSERT_TRUE(AtlasPins::pinOf(plan));
    EXPECT_EQ(AtlasPins::pinOf(plan)->sections.size(), 2u);

    auto noCave = plan;
    noCave.vizu.reset();
    auto noRoute = plan;
    noRoute.vizu.mutate().atlasRoute.reset();
    auto noPin = plan;
    noPin.vizu.mutate().atlasRoute->source.pin.reset();
    auto moved = atlasCache();
    moved.values.erase("c1#name");
    for (const auto* p : {&noCave, &noRoute, &noPin}) {
        EXPECT_FALSE(AtlasPins::pinOf(*p));
        EXPECT_TRUE(AtlasPins::diffOf(*p, moved).empty());
    }
    EXPECT_EQ(AtlasPins::diffOf(plan, moved).size(), 1u);
}

TEST(AtlasPinBuild, DiffOfPinAgainstCache) {
    const auto cache = atlasCache();
    const auto pin = *AtlasPins::pinOf(pinnedPlan(cache));

    auto same = cache;
    same.reverted = {1, 2, 4, 5, 6};
    EXPECT_TRUE(AtlasPins::diff(pin, same).empty());

    auto moved = cache;
    moved.seq = 20;
    moved.values["c1/r/main/s/a#section.depthM"] = navigation(13.0, 11);
    moved.values.erase("c1/r/main/s/b#section.lengthM");
    moved.values.erase("c1/r/main/s/a#section.label");
    moved.values["c1/r/main/s/b#section.depthM"] = navigation(30.0, 12); // added
    moved.values["c1/r/main/s/d#section.depthM"] = navigation(30.0, 10); // not after the pin
    moved.values["c1/r/main/s/b#section.note"] = datum("new", 13);       // added reference
    moved.values["c1#depthM"] = navigation(80.0, 14);                    // the cave's own entity
    moved.values["c10/s/x#section.depthM"] = navigation(1.0, 15);        // another cave
    const auto changes = AtlasPins::diff(pin, moved);
    EXPECT_EQ(summary(changes), (std::vector<std::pair<std::string, std::string>>{
                                    {"c1/r/main/s/a#section.depthM", "changed"},
                                    {"c1/r/main/s/a#section.label", "removed"},
                                    {"c1/r/main/s/b#section.depthM", "added"},
                                    {"c1/r/main/s/b#section.lengthM", "removed"}}));
    EXPECT_EQ(changes[0], (AtlasChange{.key = "c1/r/main/s/a#section.depthM",
                                       .cls = "navigation",
                                       .fromSeq = 4,
                                       .toSeq = 11,
                                       .change = "changed"}));
    EXPECT_EQ(changes[1].cls, "reference");
    EXPECT_EQ(changes[1].toSeq, std::nullopt);
    EXPECT_EQ(changes[2], (AtlasChange{.key = "c1/r/main/s/b#section.depthM",
                                       .cls = "navigation",
                                       .fromSeq = std::nullopt,
                                       .toSeq = 12,
                                       .change = "added"}));
    EXPECT_EQ(changes[3].cls, "navigation");
    EXPECT_EQ(changes[3].fromSeq, 6);

    // A reverted pinned number turns changed and removed alike into "reverted".
    moved.reverted = {4, 5, 6};
    for (const auto& c : AtlasPins::diff(pin, moved)) {
        EXPECT_EQ(c.change, c.fromSeq ? "reverted" : "added") << c.key;
    }
}

} // namespace ostrakel_tests::atlas_pin_build_test_cpp
