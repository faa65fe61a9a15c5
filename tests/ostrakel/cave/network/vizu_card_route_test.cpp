// A community card as a surveyed line: station order, the profile, the default target and the
// route.
#include "ostrakel/cave/network/vizu_card_route.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_card_route_test_cpp {

namespace {

using namespace ostrakel;
using Kind = VizuCardPointKind;

VizuCardPoint point(std::string name, double distanceM, double depthM, Kind kind = Kind::other) {
    return VizuCardPoint{
        .name = std::move(name), .distanceM = distanceM, .depthM = depthM, .kind = kind};
}

// The entry depth of 3 m is what the entrance station is later expected to carry.
VizuCard card(std::vector<VizuCardPoint> points, std::vector<VizuCardSump> sumps = {}) {
    VizuCard c;
    c.id = "c1";
    c.name = "Blue";
    c.entryDepthM = 3;
    c.points = std::move(points);
    c.sumps = std::move(sumps);
    return c;
}

// Id and name are joined so that one comparison checks the order, the numbering and the names
// together.
std::vector<std::string> names(const std::vector<VizuCards::LineStation>& line) {
    std::vector<std::string> out;
    for (const auto& s : line) {
        out.push_back(s.id + "=" + s.name);
    }
    return out;
}

TEST(VizuCardLine, OrderedByDistancePointsBeforeSumps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The points are given out of order to show the sorting. The merged sump is 0.8 m from the
    // sump point, so no second station appears. The tie shares 50 m with an ordinary point, stays
    // a station of its own and comes after that point. Ids are numbered after sorting, without
    // gaps for what was left out.
    const VizuCard c = card({point("far", 300, 20), point("s-point", 100, 12, Kind::sump),
                             point("near", 50, 8), point("broken", nan, 9)},
                            {VizuCardSump{.name = "merged", .depthM = 12, .distanceM = 100.8},
                             VizuCardSump{.name = "tie", .depthM = 15, .distanceM = 50.0},
                             VizuCardSump{.name = "unplaced", .depthM = 15}});
    // The sump within a metre of the sump point is that point; a point that cannot be placed
    // is left out rather than breaking the order.
    EXPECT_EQ(names(VizuCards::line(c)),
              (std::vector<std::string>{"e=", "p1=near", "p2=tie", "p3=s-point", "p4=far"}));
    const auto line = VizuCards::line(c);
    EXPECT_TRUE(line.front().entrance);
    EXPECT_EQ(line.front().depthM, 3);
    // This station comes from the card's list of sumps, which has no kind of its own, so the line
    // has to supply it.
    EXPECT_EQ(line[2].kind, Kind::sump);
}

TEST(VizuCardLine, DefaultTarget) {
    // A turn point wins over a line end even when it comes later, and a line end wins over a
    // farther ordinary station. Without either, the last station is taken, even a sump. The
    // entrance is no target.
    struct Case {
        const char* name;
        std::vector<VizuCardPoint> points;
        std::optional<std::string> target;
    } cases[] = {
        {"turn point first",
         {point("a", 10, 5, Kind::lineEnd), point("b", 20, 5, Kind::turnPoint)},
         "p2"},
        {"line end", {point("a", 10, 5, Kind::lineEnd), point("b", 20, 5)}, "p1"},
        {"last station", {point("a", 10, 5), point("b", 20, 5, Kind::sump)}, "p2"},
        {"entrance alone", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuCards::defaultTarget(card(c.points)), c.target) << c.name;
    }
}

TEST(VizuCardLine, ProfileAndRoute) {
    // Both depths are out of range on purpose: 500 is held to 400 and -2 to 0. The distances have
    // two decimals to show the rounding of the legs.
    VizuCard c = card({point("a", 10.04, 500, Kind::tee), point("b", 30.11, -2)});
    c.water = VizuWater::halocline;
    c.haloclineDepthM = 7;
    // Version 0 must come out as 1 in the profile.
    c.version = 0;
    c.site.osmId = "node/1";
    const auto profile = VizuCards::toProfile(c);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, "card:c1");
    EXPECT_EQ(profile->version, 1);
    EXPECT_EQ(profile->siteId, VizuCards::siteId(c));
    EXPECT_TRUE(profile->siteId);
    ASSERT_EQ(profile->stations.size(), 3u);
    EXPECT_EQ(profile->stations[1].depthM, 400);
    EXPECT_EQ(profile->stations[2].depthM, 0);
    EXPECT_EQ(profile->stations[1].features.front().kind, VizuFeatureKind::tee);
    ASSERT_EQ(profile->legs.size(), 2u);
    // Leg lengths are in tenths of a metre: 10.04 gives 10.0, and 30.11 less 10.04 is 20.07, which
    // gives 20.1.
    EXPECT_DOUBLE_EQ(profile->legs[0].lengthM, 10.0);
    EXPECT_DOUBLE_EQ(profile->legs[1].lengthM, 20.1);
    // The water's halocline rides on the first leg when no point marks it.
    ASSERT_EQ(profile->legs[0].features.size(), 1u);
    EXPECT_EQ(profile->legs[0].features[0].depthM, 7);
    EXPECT_TRUE(profile->legs[1].features.empty());

    // Neither point is a turn point or a line end, so the default target is the last station, p2.
    const auto route = VizuCards::toRoute(c, std::nullopt);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->stations.back().id, "p2");
    EXPECT_EQ(VizuCards::toRoute(c, std::string("p1"))->stations.back().id, "p1");
    // The entrance exists as a station but cannot be a target. An unknown id and a card without
    // points give no route either.
    EXPECT_FALSE(VizuCards::toRoute(c, std::string("e")));
    EXPECT_FALSE(VizuCards::toRoute(c, std::string("p9")));
    EXPECT_FALSE(VizuCards::toRoute(card({}), std::nullopt));
}

TEST(VizuCardLine, SiteKey) {
    VizuCard c;
    // A card without any site identifier has no key, rather than an empty one.
    EXPECT_FALSE(VizuCards::siteId(c));
    c.site.wikidataId = "Q1";
    const auto wikidata = VizuCards::siteId(c);
    ASSERT_TRUE(wikidata);
    c.site.osmId = "node/1";
    // With both identifiers present the key changes, so the second one takes precedence over the
    // first.
    EXPECT_NE(VizuCards::siteId(c), wikidata);
    c.site.siteId = "Mine";
    // An explicit site id wins over both of the others and is used as it stands, without a prefix.
    EXPECT_EQ(VizuCards::siteId(c), "Mine");
}

} // namespace

} // namespace ostrakel_tests::vizu_card_route_test_cpp
