// Placing the entrance and the target from a tap on the drawn network.
#include "ostrakel/cave/network/vizu_route_plan_place.hpp"

#include "ostrakel/caveplan/vizu_route_text.hpp"

#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_plan_place_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;
using ostrakel::tests::ScopedLanguage;

namespace {

VizuProfile line40() {
    auto net = netOf({{"A", 0, 0}, {"B", 40, 0}, {"C", 80, 0}},
                     {netLeg("A", "B", 40), netLeg("B", "C", 40)});
    net.stations[2].entrance = true;
    return net;
}

PlacedOk ok(const Placed& placed) {
    return std::get<PlacedOk>(placed);
}

TEST(VizuRoutePlanPlace, EntranceOnTheLineSplitsAndIsTheOnlyEntrance) {
    const auto placed = placeEntrance(line40(), 20, 0.5, Options{});
    ASSERT_TRUE(std::holds_alternative<PlacedOk>(placed));
    const auto& p = ok(placed);
    EXPECT_EQ(p.id, "entrance");
    EXPECT_FALSE(p.question);
    EXPECT_EQ(p.profile.legs[0].lengthM, 20);
    EXPECT_EQ(p.profile.legs[1].lengthM, 20);
    for (const auto& s : p.profile.stations) {
        EXPECT_EQ(s.entrance, s.id == "entrance") << s.id;
    }

    auto taken = line40();
    taken.stations[0].id = "entrance";
    taken.legs[0].from = "entrance";
    EXPECT_EQ(ok(placeEntrance(taken, 20, 0, Options{})).id, "entrance~2");

    // A tap 1 m from a station lands on it; nothing is added.
    const auto& near = ok(placeEntrance(line40(), 39, 0, Options{}));
    EXPECT_EQ(near.id, "B");
    EXPECT_EQ(near.profile.stations.size(), 3u);
}

TEST(VizuRoutePlanPlace, EntranceInOpenWaterGetsAPrimaryReel) {
    const ScopedLanguage en("en");
    struct Case {
        double y;
        bool placed;
        bool asked;
    } cases[] = {{80, true, true}, {60, true, false}, {200, true, true}, {200.1, false, false}};
    for (const auto& c : cases) {
        const auto placed = placeEntrance(line40(), 20, c.y, Options{});
        ASSERT_EQ(std::holds_alternative<PlacedOk>(placed), c.placed) << c.y;
        if (!c.placed) {
            EXPECT_EQ(std::get<PlacedRefused>(placed).text,
                      VizuRouteText::text("ERR_NO_LINE_NEAR"));
            continue;
        }
        const auto& p = ok(placed);
        EXPECT_EQ(p.question.has_value(), c.asked) << c.y;
        const VizuLeg& primary = p.profile.legs.back();
        EXPECT_EQ(primary.status, VizuLineStatus::primary);
        EXPECT_EQ(primary.from, p.id);
        EXPECT_EQ(primary.to, "line-start");
        EXPECT_EQ(primary.lengthM, c.y);
        EXPECT_EQ(primary.line, "A");
        const auto* e = p.profile.station(p.id);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->entrance);
        EXPECT_FALSE(e->depthKnown);
        if (p.question) {
            EXPECT_EQ(p.question->id, "primary:long");
            EXPECT_EQ(p.question->atM, 0.0);
            EXPECT_TRUE(p.question->changesRoute);
        }
    }
}

TEST(VizuRoutePlanPlace, TargetsAndRefusals) {
    const ScopedLanguage en("en");
    auto explored = line40();
    for (auto& leg : explored.legs) {
        leg.status = VizuLineStatus::explored;
    }
    EXPECT_EQ(std::get<PlacedRefused>(placeEntrance(explored, 20, 0, Options{})).text,
              VizuRouteText::text("ERR_NETWORK"));
    const auto refused = std::get<PlacedRefused>(placeTarget(explored, 20, 1, Options{}));
    ASSERT_TRUE(refused.question);
    EXPECT_EQ(refused.question->id, "target:explored");
    EXPECT_TRUE(refused.question->blocking);
    EXPECT_EQ(refused.text, VizuRouteText::text("Q_TARGET_EXPLORED"));

    const auto& target = ok(placeTarget(line40(), 60, 2, Options{}));
    EXPECT_EQ(target.id, "target");
    EXPECT_TRUE(target.profile.station("C")->entrance); // entrance flags left alone
    EXPECT_TRUE(std::holds_alternative<PlacedRefused>(placeTarget(line40(), 60, 6, Options{})));

    // Two legs equally far: the earlier one wins.
    const auto cross = netOf({{"A", 0, 0}, {"B", 20, 0}, {"C", 0, 2}, {"D", 20, 2}},
                             {netLeg("C", "D", 20, "low"), netLeg("A", "B", 20, "high")});
    const auto& tie = ok(placeTarget(cross, 10, 1, Options{}));
    EXPECT_EQ(tie.profile.legs[0].to, tie.id);

    auto dup = line40();
    dup.stations[1].id = "A";
    EXPECT_TRUE(std::holds_alternative<PlacedRefused>(placeEntrance(dup, 20, 0, Options{})));
    EXPECT_TRUE(std::holds_alternative<PlacedRefused>(placeTarget(dup, 20, 0, Options{})));

    // Jumps and proposed legs are never tapped onto.
    auto jump = netOf({{"A", 0, 0}, {"B", 20, 0}}, {netLeg("A", "B", 20, "A", VizuLegKind::jump)});
    EXPECT_TRUE(std::holds_alternative<PlacedRefused>(placeTarget(jump, 10, 0, Options{})));
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_place_test_cpp
