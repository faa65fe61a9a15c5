// The dive procedure along a planned route.
#include "ostrakel/cave/network/vizu_route_plan_procedure.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/ostrakel/cave/network/vizu_route_net_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel_tests::vizu_route_plan_procedure_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuRoutePlans;
using ostrakel::tests::ScopedLanguage;

namespace {

VizuRoutePlanner::Route straight(const std::vector<VizuLeg>& legs) {
    VizuRoutePlanner::Route r;
    double at = 0;
    r.stations.push_back({.id = legs.front().from, .x = 0, .y = 0});
    r.x.push_back(0);
    for (const auto& leg : legs) {
        at += leg.lengthM;
        r.steps.push_back({leg, true});
        r.stations.push_back({.id = leg.to, .x = at, .y = 0});
        r.x.push_back(at);
    }
    return r;
}

std::vector<std::string> kinds(const std::vector<Step>& steps) {
    std::vector<std::string> out;
    for (const auto& s : steps) {
        out.push_back(s.kind);
    }
    return out;
}

const PlanInput noCave = [] {
    PlanInput p = PlanInput::sampleTech();
    p.vizu.reset();
    return p;
}();

TEST(VizuRoutePlanProcedure, PlainRouteIsBriefTurnExit) {
    const auto route = straight({netLeg("A", "B", 100)});
    const auto steps = procedure(route, VizuProfile{}, {}, noCave, 2, 100);
    EXPECT_EQ(kinds(steps), (std::vector<std::string>{"brief", "turn", "exit"}));
    EXPECT_EQ(steps[2].order, 3);
    EXPECT_EQ(steps[1].way, "in");
    EXPECT_EQ(steps[2].way, "out");
    EXPECT_EQ(steps[1].x, 100.0);
}

TEST(VizuRoutePlanProcedure, PrimaryReelAndItsRecovery) {
    const ScopedLanguage en("en");
    const ostrakel::tests::ScopedUnits metric(UnitSystem::metric);
    const auto route =
        straight({netLeg("E", "S1", 40, "", VizuLegKind::line, VizuLineStatus::primary),
                  netLeg("S1", "T", 100)});
    const std::vector<Landmark> marks{{"lineStart", 40, 1, -1}};
    const auto steps = procedure(route, VizuProfile{}, marks, noCave, 0, 140);
    EXPECT_EQ(kinds(steps),
              (std::vector<std::string>{"brief", "primaryTie1", "primaryTie2", "lineStart",
                                        "arrowPersonal", "turn", "arrowPersonalRemove",
                                        "lineStartUncookie", "primaryRecover", "exit"}));
    EXPECT_EQ(steps[3].count, 1); // no diver still counts as one
    EXPECT_EQ(steps[2].text, VizuRouteText::text("D_primaryTie2", "40 m"));
    EXPECT_EQ(steps[3].text, VizuRouteText::text("D_lineStart", 1));
}

TEST(VizuRoutePlanProcedure, JumpsAndGapsAreNumberedAndTakenBackInReverse) {
    auto route = straight({netLeg("A", "B", 50), netLeg("B", "C", 5, "", VizuLegKind::jump),
                           netLeg("C", "D", 50), netLeg("D", "E", 4, "", VizuLegKind::gap),
                           netLeg("E", "F", 50), netLeg("F", "G", 6, "", VizuLegKind::jump),
                           netLeg("G", "H", 50)});
    // An arrow at every far end: no personal markers.
    for (auto& s : route.stations) {
        s.features = {VizuFeature{VizuFeatureKind::arrow}};
    }
    const std::vector<Landmark> marks{{"jump", 50, 1, 1}, {"gap", 105, 3, 3}, {"jump", 159, 5, 5}};
    const auto steps = procedure(route, VizuProfile{}, marks, noCave, 12, 300);
    std::vector<std::string> labels;
    for (const auto& s : steps) {
        if (!s.label.empty()) {
            labels.push_back(s.label);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"J1", "G1", "J2", "J2", "G1", "J1"}));
    EXPECT_EQ(steps[1].count, 8);
    EXPECT_EQ(steps[1].lengthM, 5.0);
    EXPECT_EQ(kinds(steps).at(steps.size() - 2), "jumpRemove");

    // Events past the turn make neither an in nor an out step.
    const auto shortDive = procedure(route, VizuProfile{}, marks, noCave, 2, 100);
    EXPECT_EQ(kinds(shortDive),
              (std::vector<std::string>{"brief", "jumpSet", "turn", "jumpRemove", "exit"}));
}

TEST(VizuRoutePlanProcedure, RepeatedMarkersAtOnePlaceGiveOneStep) {
    // A junction at the far end of a jump: both ask for a personal marker at 55 m.
    const auto route = straight(
        {netLeg("A", "B", 50), netLeg("B", "C", 5, "", VizuLegKind::jump), netLeg("C", "D", 50)});
    const std::vector<Landmark> marks{{"jump", 50, 1, 1}, {"tee", 55, 2, -1}};
    const auto steps = procedure(route, VizuProfile{}, marks, noCave, 2, 200);
    const auto all = kinds(steps);
    EXPECT_EQ(std::count(all.begin(), all.end(), "arrowPersonal"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "arrowPersonalRemove"), 1);
}

TEST(VizuRoutePlanProcedure, StageDropsByCaseInsensitivePointIds) {
    PlanInput input = PlanInput::sampleTech();
    VizuPlan cave;
    cave.points = {{.id = "p0", .distanceM = 0}, {.id = "p1", .distanceM = 60}};
    cave.stages = {{.cylinderId = "x", .dropPointId = "P1"},
                   {.cylinderId = "y", .dropPointId = "p0"}};
    input.vizu.emplace(cave);
    const auto route = straight({netLeg("A", "B", 100)});
    const auto all = kinds(procedure(route, VizuProfile{}, {}, input, 2, 100));
    EXPECT_EQ(all, (std::vector<std::string>{"brief", "stageDrop", "turn", "stagePick", "exit"}));
}

TEST(VizuRoutePlanProcedure, StepJson) {
    const auto step =
        fromJson(nlohmann::json::parse(R"({"order": 1, "kind": "brief", "way": "in", "atM": 0,
                                 "title": "t", "text": "d", "count": 0, "label": "",
                                 "y": null})"),
                 std::type_identity<Step>{});
    EXPECT_FALSE(step.x);
    EXPECT_FALSE(step.y);
    EXPECT_FALSE(toJson(step).contains("lengthM"));
    EXPECT_THROW(fromJson(nlohmann::json::parse(R"({"order": 1, "kind": "brief", "way": "in",
                                                    "atM": 0, "title": "t", "text": "d",
                                                    "count": 0})"),
                          std::type_identity<Step>{}),
                 DecodingError);
}

} // namespace

} // namespace ostrakel_tests::vizu_route_plan_procedure_test_cpp
