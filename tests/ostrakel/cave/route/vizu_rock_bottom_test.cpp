// The rock-bottom turn search: known verdicts, the whole-metre walk from the entry and its lines.
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_rock_bottom_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

struct Search {
    PlanInput prepared;
    VizuPlan cave;
    std::int64_t back;
    std::vector<std::int64_t> stages;
};

Search searchOf(const PlanInput& input) {
    auto ready = Vizu::prepared(input);
    EXPECT_TRUE(ready.input) << ready.error.value_or("");
    PlanInput prepared = *ready.input;
    VizuPlan cave = *prepared.vizu;
    const auto back = VizuRoute::bottomCylinder(prepared, cave);
    auto stages = VizuRoute::stageCylinders(prepared, cave);
    return {std::move(prepared), std::move(cave), back, std::move(stages)};
}

std::optional<double> turnOf(const Search& s, const std::vector<Vizu::ScenarioRow>& rows) {
    return VizuRockBottom::turnM(s.prepared, s.cave, s.back, s.stages, std::nullopt, rows);
}

/// Plenty of back gas: every scenario passes.
PlanInput generous(std::vector<std::pair<double, double>> points) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 30, 300)}, lineOf(points));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    return input;
}

Vizu::ScenarioRow inboundRow(std::int64_t point, bool ok, std::optional<std::string> error = {}) {
    Vizu::ScenarioRow row;
    row.point = point;
    row.inbound = true;
    row.ok = ok;
    row.error = std::move(error);
    return row;
}

/// Whether the out-of-gas scenarios that a turn at `distanceM` must survive all pass.
bool survives(const Search& s, double distanceM) {
    const VizuPlan cut = VizuRoute::truncate(s.cave, distanceM);
    const auto last = static_cast<std::int64_t>(cut.points.size()) - 1;
    const auto rows = Vizu::outOfGas(s.prepared, cut, s.back, s.stages, {}, std::nullopt);
    return std::all_of(rows.begin(), rows.end(), [&](const Vizu::ScenarioRow& row) {
        return row.ok || (row.inbound && row.point != last);
    });
}

TEST(VizuRockBottom, KnownVerdictsAndTheWalkOverPoints) {
    const Search s = searchOf(generous({{0, 5}, {100, 10}, {200, 12}}));
    // Every engine row passes: nothing limits the turn.
    EXPECT_EQ(turnOf(s, {inboundRow(1, true), inboundRow(2, true)}), std::nullopt);
    // Without rows the search runs; with all trials passing the farthest whole metre is the
    // target's own.
    EXPECT_EQ(turnOf(s, {}), 200.0);
    // A known failure (or an error) at point 1 fails that point without a planner run, so
    // the walk stops a metre short of it although the gas would carry farther.
    EXPECT_EQ(turnOf(s, {inboundRow(1, false), inboundRow(2, true)}), 99.0);
    EXPECT_EQ(turnOf(s, {inboundRow(1, true, "planner"), inboundRow(2, false)}), 99.0);
    // A later row for the same point replaces the earlier one.
    EXPECT_EQ(turnOf(s, {inboundRow(1, false), inboundRow(1, true), inboundRow(2, false)}), 200.0);
}

TEST(VizuRockBottom, TwoPointLineAndTheWalkFloor) {
    // Two points: every whole metre from the entry to the target is tried.
    EXPECT_EQ(turnOf(searchOf(generous({{0, 5}, {150, 10}})), {}), 150.0);
    // On a 1.5 m last leg the whole metre 401 lies inside it and passes.
    EXPECT_EQ(turnOf(searchOf(generous({{0, 5}, {400, 10}, {401.5, 10}})), {}), 401.0);
}

TEST(VizuRockBottom, LimitedTurnIsTheLastWholeMetreThatSurvives) {
    const Search s = searchOf(ocLine(12, 200));
    const auto rows = Vizu::outOfGas(s.prepared, s.cave, s.back, s.stages, {}, std::nullopt);
    ASSERT_FALSE(std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r.ok; }));
    const auto rb = turnOf(s, rows);
    ASSERT_TRUE(rb);
    EXPECT_EQ(*rb, std::floor(*rb));
    EXPECT_GT(*rb, 0.0);
    EXPECT_LT(*rb, 300.0);
    EXPECT_TRUE(survives(s, *rb));
    EXPECT_FALSE(survives(s, *rb + 1));

    // Far too little gas: even the first leg fails and the answer is the entry.
    const Search tiny = searchOf(ocLine(2, 50));
    EXPECT_EQ(turnOf(tiny, {}), 0.0);
}

TEST(VizuRockBottom, ApplyMovesTheTurnAndRaisesTurnPressures) {
    PlanInput input = ocLine(12, 200);
    const auto hooks = VizuRockBottom::withSearch();
    const Vizu::VizuResult plain = Vizu::plan(input);
    const Vizu::VizuResult checked = Vizu::plan(input, {.checks = true}, hooks);
    ASSERT_TRUE(plain.turn && checked.turn) << checked.error.value_or("");
    const Vizu::TurnInfo& rule = *plain.turn;
    const Vizu::TurnInfo& turn = *checked.turn;
    ASSERT_EQ(turn.limit, Vizu::TurnLimit::rockBottom);
    EXPECT_TRUE(turn.rockBottomChecked);
    EXPECT_EQ(turn.rockBottomM, turn.maxPenetrationM);
    EXPECT_LT(turn.maxPenetrationM, rule.maxPenetrationM);
    EXPECT_TRUE(turn.beforeTarget);
    EXPECT_EQ(turn.extraM, 0.0);
    EXPECT_EQ(turn.usedL, rule.usedL);
    EXPECT_EQ(turn.ruleM, rule.ruleM);
    ASSERT_EQ(turn.cylinders.size(), rule.cylinders.size());
    for (std::size_t i = 0; i < turn.cylinders.size(); ++i) {
        EXPECT_EQ(turn.cylinders[i].ruleBar, rule.cylinders[i].ruleBar);
        EXPECT_GE(turn.cylinders[i].turnBar, turn.cylinders[i].ruleBar);
    }

    // A rock bottom at the rule's turn (within 1e-9 m), or none, only marks the turn checked.
    const auto& run = *plain.mainRun;
    const auto ready = Vizu::prepared(input);
    for (const std::optional<double> rb :
         {std::optional<double>{}, std::optional<double>(rule.maxPenetrationM - 1e-10)}) {
        const Vizu::TurnInfo same = VizuRockBottom::apply(input, *ready.input, std::nullopt, run,
                                                          *ready.input->vizu, rule, rb);
        Vizu::TurnInfo expected = rule;
        expected.rockBottomM = rb;
        expected.rockBottomChecked = true;
        EXPECT_EQ(same, expected);
    }
}

TEST(VizuRockBottom, LimitAndCheckLines) {
    PlanInput oc = ocLine(24, 232);
    Vizu::VizuResult result = Vizu::plan(oc);
    ASSERT_TRUE(result.turn);
    const std::string ruleLine = VizuRouteKinds::text(
        "LIMIT_LINE", VizuRouteKinds::text("LIMIT_RULE", VizuFormat::ruleName(*oc.vizu)));
    EXPECT_EQ(VizuRockBottom::limitLine(oc, result), ruleLine);
    // Not checked yet, and the full check has not run.
    EXPECT_EQ(VizuRockBottom::checkLine(oc, result), VizuRouteKinds::text("RB_PENDING"));
    result.checked = true;
    EXPECT_EQ(VizuRockBottom::checkLine(oc, result), std::nullopt);
    result.turn->rockBottomChecked = true;
    result.turn->limit = Vizu::TurnLimit::rockBottom;
    EXPECT_EQ(VizuRockBottom::checkLine(oc, result),
              VizuRouteKinds::text("LIMIT_LINE", VizuRouteKinds::text("LIMIT_RB")));

    PlanInput off = oc;
    off.vizu.mutate().outOfGas.enabled = false;
    EXPECT_EQ(VizuRockBottom::checkLine(off, result), std::nullopt);
    PlanInput ccr = oc;
    ccr.settings.mode = BreathingMode::ccr;
    EXPECT_EQ(VizuRockBottom::checkLine(ccr, result), std::nullopt);
    PlanInput bare = oc;
    bare.vizu = std::nullopt;
    EXPECT_EQ(VizuRockBottom::limitLine(bare, result), std::nullopt);
    result.turn.reset();
    EXPECT_EQ(VizuRockBottom::limitLine(oc, result), std::nullopt);
}

} // namespace

} // namespace ostrakel_tests::vizu_rock_bottom_test_cpp
