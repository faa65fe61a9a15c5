// Landmarks along a planned route, positions along it and nearby arrows.
#include "ostrakel/cave/network/vizu_route_plan_landmarks.hpp"

#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_route_plan_landmarks_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;

namespace {

/// A route made by hand: stations in a row along x, one step per leg.
VizuRoutePlanner::Route routeOf(const VizuProfile& net, const std::vector<std::string>& ids) {
    VizuRoutePlanner::Route r;
    double at = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        r.stations.push_back(*net.station(ids[i]));
        if (i > 0) {
            for (const auto& leg : net.legs) {
                if ((leg.from == ids[i - 1] && leg.to == ids[i]) ||
                    (leg.to == ids[i - 1] && leg.from == ids[i])) {
                    r.steps.push_back({leg, leg.to == ids[i]});
                    at += leg.lengthM;
                    break;
                }
            }
        }
        r.x.push_back(at);
    }
    return r;
}

VizuProfile sample() {
    auto net = netOf({{"E", 0, 0}, {"S1", 40, 0}, {"S2", 140, 0}, {"S3", 145, 0}, {"T", 195, 0}},
                     {netLeg("E", "S1", 40, "", VizuLegKind::line, VizuLineStatus::primary),
                      netLeg("S1", "S2", 100), netLeg("S2", "S3", 5, "", VizuLegKind::jump),
                      netLeg("S3", "T", 50, "B")});
    return net;
}

TEST(VizuRoutePlanLandmarks, PrimaryEndJumpsAndJunctions) {
    auto net = sample();
    const auto marks = landmarks(net, routeOf(net, {"E", "S1", "S2", "S3", "T"}));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], (Landmark{"lineStart", 40, 1, -1}));
    EXPECT_EQ(marks[1], (Landmark{"jump", 140, 2, 2}));

    // Three laid lines at S3 make it a junction; a tee feature does too; the ends never are.
    net.stations.push_back({.id = "X", .x = 145, .y = 10});
    net.stations.push_back({.id = "Y", .x = 145, .y = -10});
    net.legs.push_back(netLeg("S3", "X", 10, "C"));
    net.legs.push_back(netLeg("S3", "Y", 10, "D"));
    net.stations[4].features = {VizuFeature{VizuFeatureKind::tee}};
    auto route = routeOf(net, {"E", "S1", "S2", "S3", "T"});
    auto withTee = landmarks(net, route);
    ASSERT_EQ(withTee.size(), 3u);
    EXPECT_EQ(withTee[2], (Landmark{"tee", 145, 3, -1}));

    // Primary and proposed legs do not count toward a junction.
    auto thin = sample();
    thin.legs.push_back(netLeg("S1", "S3", 3));
    thin.legs.back().proposed = true;
    EXPECT_EQ(landmarks(thin, routeOf(thin, {"E", "S1", "S2", "S3", "T"})).size(), 2u);
}

TEST(VizuRoutePlanLandmarks, LineStartComesBeforeAJumpAtTheSameStation) {
    const auto net = netOf({{"E", 0, 0}, {"S1", 30, 0}, {"S2", 35, 0}},
                           {netLeg("E", "S1", 30, "", VizuLegKind::line, VizuLineStatus::primary),
                            netLeg("S1", "S2", 5, "", VizuLegKind::jump)});
    const auto marks = landmarks(net, routeOf(net, {"E", "S1", "S2"}));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].kind, "lineStart");
    EXPECT_EQ(marks[1].kind, "jump");
    EXPECT_EQ(marks[1].atM, 30);
}

TEST(VizuRoutePlanLandmarks, CoordinatesAndArrows) {
    auto net = sample();
    net.stations[0].x = 0.04;
    net.stations[2].features = {VizuFeature{VizuFeatureKind::arrow}};
    const auto route = routeOf(net, {"E", "S1", "S2", "S3", "T"});
    EXPECT_EQ(coordinates(route, 0).first, 0.0);
    EXPECT_EQ(coordinates(route, 90).first, 90.0);
    EXPECT_EQ(coordinates(route, 900).first, 195.0);
    EXPECT_TRUE(arrowNear(route, 130));
    EXPECT_FALSE(arrowNear(route, 129.99));
    auto lacking = route;
    lacking.stations[1].y.reset();
    EXPECT_FALSE(coordinates(lacking, 10).first);
    EXPECT_FALSE(coordinates(lacking, 10).second);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_landmarks_test_cpp
