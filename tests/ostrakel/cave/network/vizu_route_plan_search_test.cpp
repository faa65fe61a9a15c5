// Route search: fewest spools first or shortest, never over explored line.
#include "ostrakel/cave/network/vizu_route_plan_search.hpp"

#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_plan_search_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;

namespace {

// The direct jump costs one spool for 10 m, while the two laid lines cost none for 250 + 250 = 500
// m, so the two settings of the last argument have to pick different routes.
TEST(VizuRoutePlanSearch, SpoolsFirstOrDistanceOnly) {
    const auto net = netOf({{"A"}, {"B"}, {"C"}}, {netLeg("A", "C", 10, "J", VizuLegKind::jump),
                                                   netLeg("A", "B", 250), netLeg("C", "B", 250)});
    const auto line = search(net, "A", "C", true);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->spools, 0);
    EXPECT_EQ(line->lengthM, 500);
    ASSERT_EQ(line->steps.size(), 2u);
    EXPECT_TRUE(line->steps[0].forward);
    EXPECT_FALSE(line->steps[1].forward); // C–B swum from B to C
    const auto jump = search(net, "A", "C", false);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->spools, 1);
    EXPECT_EQ(jump->lengthM, 10);

    // Start equal to target gives a route that is present but empty, unlike an unreachable target,
    // which gives no value.
    const auto still = search(net, "B", "B", true);
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->steps.empty());
    EXPECT_EQ(still->lengthM, 0);
}

TEST(VizuRoutePlanSearch, RefusesExploredUnknownAndDuplicates) {
    const auto net = netOf({{"A"}, {"B"}, {"C"}},
                           {netLeg("A", "B", 10), netLeg("B", "C", 10, "A", VizuLegKind::line,
                                                         VizuLineStatus::explored)});
    // The one leg that reaches C is explored, so C counts as unreachable although the leg exists.
    EXPECT_FALSE(search(net, "A", "C", true));
    EXPECT_FALSE(search(net, "A", "Z", true));
    // Renaming C to A makes two stations share an id. The search then refuses the net, even for B,
    // although the leg A–B is untouched.
    auto dup = net;
    dup.stations[2].id = "A";
    EXPECT_FALSE(search(dup, "A", "B", true));
}

TEST(VizuRoutePlanSearch, TiesGoToTheEarlierLegWithinANanometre) {
    // Two ways into D of equal length (within 1e-9 m): the leg listed first into D wins.
    const auto net =
        netOf({{"A"}, {"B"}, {"C"}, {"D"}}, {netLeg("A", "B", 5), netLeg("A", "C", 5),
                                             netLeg("C", "D", 5 + 1e-10), netLeg("B", "D", 5)});
    // The way through C is 1e-10 m longer, yet it wins because C–D is listed before B–D. A plain
    // comparison of lengths would pick B.
    const auto found = search(net, "A", "D", true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->steps.back().leg.from, "C");
}

TEST(VizuRoutePlanSearch, QueuePopsInOrder) {
    // With true, entries compare by their first number, then the second, then the station, which
    // breaks the tie between the two {0, 9} entries.
    Queue q(true);
    q.push({1, 0, 0});
    q.push({0, 9, 3});
    q.push({0, 9, 1});
    q.push({0, 2, 5});
    EXPECT_EQ(q.pop()->station, 5u);
    EXPECT_EQ(q.pop()->station, 1u);
    EXPECT_EQ(q.pop()->station, 3u);
    EXPECT_EQ(q.pop()->station, 0u);
    EXPECT_FALSE(q.pop());
    // With false the second number decides: {1, 1, 0} comes out before {0, 2, 1} although its
    // first number is higher.
    Queue metres(false);
    metres.push({1, 1, 0});
    metres.push({0, 2, 1});
    EXPECT_EQ(metres.pop()->station, 0u);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_search_test_cpp
