// How far the turn gas carries the diver, the dive team's matched turns and a stage's carry.
#include "ostrakel/cave/engine/vizu_turn.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "tests/ostrakel/cave/vizu_synthetic_run.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::vizu_turn_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

/// Points at 0, 100 and 200 m, all at 10 m; each inbound leg 10 minutes drawing 200 L of
/// cylinder 0, the way out 400 L more. The turn is at 20 min.
struct Line {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::bottom)},
                              lineOf({{0, 10}, {100, 10}, {200, 10}}));
    Vizu::Run run = syntheticRun(input, twoLegLine(),
                                 {{10, 10, 10, 10, 0, 200},
                                  {10, 10, 10, 20, 0, 200},
                                  {10, 10, 10, 30, 0, 200},
                                  {10, 10, 10, 40, 0, 200}},
                                 {10, 20, 30, 40});
};

TEST(VizuPenetration, BisectsTheLegWhereTheAllowanceRunsOut) {
    Line line;
    PlanSettings settings;
    settings.sacBottomCalc = 20;
    const VizuPlan& cave = *line.input.vizu;
    const double atTarget = 20 * line.run.pressureAt(10); // litres per minute at the target
    struct Case {
        const char* name;
        double allowedL;
        double distanceM;
        double rt;
        double extraMin;
    } cases[] = {
        // Nothing to use: the entry, at the start of the first leg.
        {"no allowance", 0, 0, 0, 0},
        // 300 L: 200 on the first leg, 100 of the second leg's 200: halfway along it.
        {"runs out halfway along the second leg", 300, 150, 15, 0},
        // Exactly the first leg's gas: found at the end of that leg, not on the next one.
        {"runs out on arrival at a point", 200, 100, 10, 0},
        // 500 L: 100 L left at the target last 100 / atTarget minutes at the last leg's
        // 10 m/min.
        {"outlasts the line", 500, 200 + 10 * 100 / atTarget, 20 + 100 / atTarget, 100 / atTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = Vizu::penetration(line.run, cave, settings, 0, c.allowedL);
        EXPECT_NEAR(p.distanceM, c.distanceM, 1e-6);
        EXPECT_NEAR(p.rt, c.rt, 1e-6);
        EXPECT_NEAR(p.extraMin, c.extraMin, 1e-9);
    }
}

TEST(VizuPenetration, HoldAtTheTargetAndAZeroLengthLastLeg) {
    // A 10-minute hold at the target (level 2, drawing 200 L) before the way out at 30 min.
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom)}, lineOf({{0, 10}, {100, 10}, {100, 10}}));
    auto compiled = twoLegLine();
    compiled.levels.insert(compiled.levels.begin() + 2,
                           DiveLevel(fixedId(7), 10, 10, 0, std::nullopt, 2));
    compiled.exitStart = 3;
    const Vizu::Run run =
        syntheticRun(input, compiled,
                     {{10, 10, 10, 10, 0, 200}, {10, 10, 10, 20, 0, 200}, {10, 10, 10, 30, 0, 200}},
                     {10, 20, 30, 40, 50});
    PlanSettings settings;
    settings.sacBottomCalc = 20;
    VizuPlan cave = *input.vizu;
    // 500 L: 400 by the arrival, the last 100 during the hold: the target, between the arrival
    // at 20 min and the way out at 30 min.
    const auto hold = Vizu::penetration(run, cave, settings, 0, 500);
    EXPECT_DOUBLE_EQ(hold.distanceM, 100);
    EXPECT_NEAR(hold.rt, 25, 1e-6);
    EXPECT_EQ(hold.extraMin, 0);
    // 700 L outlast the line; the last leg has no length, so the plan's speed carries on.
    cave.swimSpeedMpm = 12;
    const auto beyond = Vizu::penetration(run, cave, settings, 0, 700);
    const double extra = 100 / (20 * run.pressureAt(10));
    EXPECT_NEAR(beyond.distanceM, 100 + 12 * extra, 1e-9);
    EXPECT_NEAR(beyond.rt, 30 + extra, 1e-9);
}

TEST(VizuMatchTeam, EveryDiverTurnsAfterTheLitresOfTheMostLimited) {
    VizuPlan cave = lineOf({{0, 5}, {100, 20}});
    cave.turnRule = TurnRule::thirds;
    const TeamCylinder back12{Gas::air, 12, 200, false};
    const TeamCylinder back15{Gas::air, 15, 200, false};
    const TeamCylinder stage{Gas::nitrox(50), 11.1, 210, true};
    const std::vector<TeamMember> team{
        TeamMember{"a", "Ann", 20, {back12, stage, stage}},
        TeamMember{"b", "Bo", 20, {back15, stage}},
        TeamMember{"c", "Cy", 20, {}},
    };
    const auto [limit, rows] = Vizu::matchTeam(cave, team);
    // 12 L × (200 − 133.33) = 800 L against 15 L × 66.67 = 1000 L.
    ASSERT_TRUE(limit);
    EXPECT_NEAR(*limit, 800, 1e-9);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(*rows[0].turnBar, 200 - 800.0 / 12, 1e-9); // the rule's own turn
    EXPECT_NEAR(*rows[1].turnBar, 200 - 800.0 / 15, 1e-9); // above the rule's 133.33
    EXPECT_GT(*rows[1].turnBar, cave.turnPressure(200));
    EXPECT_FALSE(rows[2].turnBar);
    EXPECT_TRUE(rows[2].stageDropBars.empty());
    // Both carry a first stage; only Ann a second, which keeps its own rule pressure.
    ASSERT_EQ(rows[0].stageDropBars.size(), 2u);
    EXPECT_NEAR(*rows[0].stageDropBars[0], cave.dropPressure(210, std::nullopt, std::nullopt),
                1e-9);
    EXPECT_NEAR(*rows[0].stageDropBars[1], cave.dropPressure(210, std::nullopt, std::nullopt),
                1e-9);
    ASSERT_EQ(rows[1].stageDropBars.size(), 1u);
}

TEST(VizuMatchTeam, CylinderWithoutVolumeIsLeftOut) {
    VizuPlan cave = lineOf({{0, 5}, {100, 20}});
    const std::vector<TeamMember> team{
        TeamMember{"a", "A", 20, {{Gas::air, 0, 200, false}, {Gas::air, 12, 200, false}}},
        TeamMember{"b", "B", 20, {{Gas::air, 15, 200, false}}},
    };
    const auto [limit, rows] = Vizu::matchTeam(cave, team);
    // A's empty cylinder neither sets the limit to 0 nor divides: his 12 L is his back gas.
    ASSERT_TRUE(limit);
    EXPECT_NEAR(*limit, 800, 1e-9);
    EXPECT_NEAR(*rows[0].turnBar, 200 - 800.0 / 12, 1e-9);
    EXPECT_TRUE(std::isfinite(*rows[1].turnBar));
}

TEST(VizuCarry, CountsAllOpenCircuitGasSinceTheStageWasFirstBreathed) {
    // The stage (cylinder 1) breathed on the first leg (200 L), the back gas on the second.
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom), cylinderOf(1, GasRole::bottom)},
                              lineOf({{0, 10}, {100, 10}, {200, 10}}));
    const Vizu::Run run =
        syntheticRun(input, twoLegLine(), {{10, 10, 10, 10, 1, 200}, {10, 10, 10, 20, 0, 200}},
                     {10, 20, 30, 40});
    PlanSettings settings;
    const VizuPlan& cave = *input.vizu;
    EXPECT_NEAR(*Vizu::carryTo(run, cave, settings, 1, 300, 0, {1}), 150, 1e-6);
    EXPECT_NEAR(*Vizu::carryTo(run, cave, settings, 1, 100, 0, {1}), 50, 1e-6);
    EXPECT_FALSE(Vizu::carryTo(run, cave, settings, 1, 1000, 0, {1})); // outlasts the line
    EXPECT_FALSE(Vizu::carryTo(run, cave, settings, 5, 100, 0, {5}));  // never breathed
}

} // namespace

} // namespace ostrakel_tests::vizu_turn_test_cpp
