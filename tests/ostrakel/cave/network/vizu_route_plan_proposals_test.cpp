// Proposed jumps and gaps between loose line ends and other pieces of a network.
#include "ostrakel/cave/network/vizu_route_plan_proposals.hpp"

#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_plan_proposals_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;

namespace {

/// Line "A" from (0, 0) to (50, 12); line "B" from (50, -40) to (50, 40), so the end of A lies
/// `gap` m from the middle of a leg of B.
VizuProfile twoLines(double gap) {
    return netOf({{"a1", 0, 12}, {"a2", 50 - gap, 12}, {"b1", 50, -40}, {"b2", 50, 40}},
                 {netLeg("a1", "a2", 50 - gap, "A"), netLeg("b1", "b2", 80, "B")});
}

TEST(VizuRoutePlanProposals, JumpToTheNearestPointOfAnotherPiece) {
    auto net = twoLines(12);
    net.stations[0].entrance = true;
    const auto out = withProposals(net, Options{});
    ASSERT_EQ(out.legs.size(), 4u);
    const VizuLeg& link = out.legs.back();
    EXPECT_TRUE(link.proposed);
    EXPECT_EQ(link.kind, VizuLegKind::jump);
    EXPECT_EQ(link.from, "a2");
    EXPECT_EQ(link.to, "jump-a2");
    EXPECT_EQ(link.lengthM, 12);
    EXPECT_EQ(link.line, "B");
    // b1 and b2 are loose ends too, but their piece is now joined to A's.
    EXPECT_EQ(withProposals(twoLines(35), Options{}), twoLines(35));

    Options exact;
    exact.maxJumpM = 12;
    EXPECT_EQ(withProposals(net, exact).legs.size(), 4u);
    Options rejected;
    rejected.rejected = {"a2|jump-a2"};
    EXPECT_EQ(withProposals(net, rejected), net);
}

TEST(VizuRoutePlanProposals, ABrokenLineGetsOneGap) {
    auto net = netOf({{"s1", 0, 0}, {"s2", 20, 0}, {"s3", 26, 0}, {"s4", 50, 0}},
                     {netLeg("s1", "s2", 20, "A"), netLeg("s3", "s4", 24, "A")});
    net.stations[0].entrance = true;
    const auto out = withProposals(net, Options{});
    ASSERT_EQ(out.legs.size(), 3u);
    EXPECT_EQ(out.legs.back().kind, VizuLegKind::gap);
    EXPECT_EQ(out.legs.back().lengthM, 6);
    EXPECT_EQ(out.legs.back().from, "s2");
    EXPECT_EQ(out.legs.back().to, "s3");
}

TEST(VizuRoutePlanProposals, EntrancesExploredEndsAndDuplicates) {
    auto net = twoLines(12);
    net.stations[1].entrance = true;
    net.stations[2].entrance = true;
    net.stations[3].entrance = true;
    EXPECT_EQ(withProposals(net, Options{}), net);
    auto explored = twoLines(12);
    explored.legs[0].status = VizuLineStatus::explored;
    explored.stations[2].entrance = true;
    explored.stations[3].entrance = true;
    EXPECT_EQ(withProposals(explored, Options{}), explored);
    auto dup = twoLines(12);
    dup.stations[3].id = "b1";
    EXPECT_THROW(withProposals(dup, Options{}), InvalidNetwork);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_proposals_test_cpp
