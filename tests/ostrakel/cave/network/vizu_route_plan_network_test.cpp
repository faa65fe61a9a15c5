// Network primitives: keys, fresh ids, pieces, projections and leg splitting.
#include "ostrakel/cave/network/vizu_route_plan_network.hpp"

#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_plan_network_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;

namespace {

TEST(VizuRoutePlanNetwork, KeysIdsAndLines) {
    EXPECT_EQ(legKey("a", "b"), "a|b");
    EXPECT_EQ(legKey("b", "a"), "a|b");
    EXPECT_EQ(legKey("a", "a"), "a|a");
    EXPECT_EQ(legKey("\u00e9", "z"), "z|\u00e9"); // code point order, not locale order

    const auto net = netOf({{"B"}, {"B~2"}, {"C"}}, {netLeg("B", "C", 5, "X")});
    EXPECT_EQ(freshId(net, "B"), "B~3");
    EXPECT_EQ(freshId(net, "D"), "D");
    EXPECT_EQ(lineOf(net, "C"), "X");
    EXPECT_FALSE(lineOf(net, "B~2"));
    EXPECT_TRUE(uniqueStations(net));
    EXPECT_FALSE(uniqueStations(netOf({{"A"}, {"A"}}, {})));
    EXPECT_EQ(oneDecimal(-0.25), -0.2);
    EXPECT_EQ(oneDecimal(2.25), 2.3);
}

TEST(VizuRoutePlanNetwork, PiecesFollowUnexploredLegsOfAnyKind) {
    auto net = netOf({{"A"}, {"B"}, {"C"}, {"D"}},
                     {netLeg("A", "B", 10),
                      netLeg("B", "C", 10, "A", VizuLegKind::line, VizuLineStatus::explored),
                      netLeg("C", "D", 3, "A", VizuLegKind::jump)});
    net.legs[2].proposed = true;
    const auto c = components(net);
    EXPECT_EQ(c[0], c[1]);
    EXPECT_NE(c[1], c[2]);
    EXPECT_EQ(c[2], c[3]);
}

TEST(VizuRoutePlanNetwork, ProjectionClampsAndHandlesPointLegs) {
    const auto net = netOf({{"A", 0, 0}, {"B", 10, 0}, {"C", 10, 0}},
                           {netLeg("A", "B", 10), netLeg("B", "C", 0)});
    const auto index = stationIndex(net);
    const auto beyond = project(net, index, 0, 15, 3);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->t, 1);
    EXPECT_DOUBLE_EQ(beyond->d, std::hypot(5, 3));
    const auto flat = project(net, index, 1, 4, 4);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->t, 0);
    EXPECT_EQ(flat->x, 10);
    auto undrawn = net;
    undrawn.stations[0].y.reset();
    EXPECT_FALSE(project(undrawn, stationIndex(undrawn), 0, 1, 1));
}

TEST(VizuRoutePlanNetwork, SplitSnapsToEndsAndDividesTheSurveyedLength) {
    auto net = netOf({{"A", 0, 0, 10}, {"B", 10, 0, 20}}, {netLeg("A", "B", 10)});
    net.legs[0].side = VizuSide::left;
    net.legs[0].features = {VizuFeature{VizuFeatureKind::flow}};
    const auto at = [&](double t) { return Projection{0, t, 10 * t, 0, 0}; };

    auto [same, a] = splitAt(net, at(0.1), "x");
    EXPECT_EQ(a, "A");
    EXPECT_EQ(same, net);
    EXPECT_EQ(splitAt(net, at(0.9), "x").second, "B");

    auto [split, id] = splitAt(net, at(0.5), "x");
    EXPECT_EQ(id, "x");
    ASSERT_EQ(split.legs.size(), 2u);
    EXPECT_EQ(split.legs[0].lengthM, 5);
    EXPECT_EQ(split.legs[1].lengthM, 5);
    EXPECT_EQ(split.legs[0].side, VizuSide::left);
    EXPECT_TRUE(split.legs[0].features.empty());
    EXPECT_FALSE(split.legs[1].side);
    EXPECT_EQ(split.legs[1].features.size(), 1u);
    EXPECT_EQ(split.stations.back().depthM, 15);
    EXPECT_TRUE(split.stations.back().depthKnown);

    // Surveyed and drawn length 9 at a quarter: 2.25 and 6.75 both round up.
    auto nine = netOf({{"A", 0, 0}, {"B", 9, 0}}, {netLeg("A", "B", 9)});
    nine.stations[1].depthKnown = false;
    const auto [quarter, qid] = splitAt(nine, Projection{0, 0.25, 2.25, 0, 0}, "x");
    EXPECT_EQ(quarter.legs[0].lengthM, 2.3);
    EXPECT_EQ(quarter.legs[1].lengthM, 6.8);
    EXPECT_FALSE(quarter.stations.back().depthKnown);
    EXPECT_EQ(quarter.stations.back().depthM, 0);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_network_test_cpp
