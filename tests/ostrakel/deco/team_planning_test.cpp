// Team gas report: minimum gas, turn pressures, bailout gas carried and gases a diver lacks.
#include "ostrakel/deco/team_planning.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/team_planning_internal.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::team_planning_test_cpp {

using namespace ostrakel;
using planner_test::cylinder;
using planner_test::level;

namespace {

// Absolute tolerance for depths and for litre totals that go through floating-point sums. Checks
// that need another margin write it out, and fills or sizes expected back unchanged are compared
// exactly.
constexpr double eps = 1e-9;

// The stage flag defaults to false, and the tests that compare whole cylinder lists rely on it:
// the default team's deco cylinders are expected as plain, non-stage ones.
TeamCylinder carried(Gas gas, double volumeL, double startBar, bool stage = false) {
    return TeamCylinder{.gas = gas, .volumeL = volumeL, .startBar = startBar, .stage = stage};
}

// The strings and the list come in by value and are moved into the member, so a caller can pass
// temporaries without a copy.
TeamMember member(std::string id, std::string name, double sacLpm,
                  std::vector<TeamCylinder> cylinders) {
    return TeamMember{.id = std::move(id),
                      .name = std::move(name),
                      .sacLpm = sacLpm,
                      .cylinders = std::move(cylinders)};
}

// Air to 30 m (P = 4.04325 bar in salt water at sea level), nitrox 50 from 21 m (P = 3.13425
// bar): one minute of ascent at 9 m/min. Default rates: bottom × 1.5, ascent × 2.
PlanInput ocPlan() {
    // The last argument of a level is an index into the cylinder list, so 0 puts the bottom level
    // on the air cylinder. Cylinders given without a pressure start at 200 bar.
    return planner_test::plan(
        {cylinder(Gas::air, GasRole::bottom, 12), cylinder(Gas::nitrox(50), GasRole::deco, 7)},
        {level(30, 20, 0)});
}

// The open-circuit path must never ask for a bailout plan.
TeamPlanning::Report ocReport(const PlanInput& plan, const std::vector<TeamMember>& members,
                              double problemMinutes) {
    // The report takes the bailout planner as a callable, so a call to it can be caught here.
    // ADD_FAILURE records the failure and carries on, which lets the lambda still return its
    // value; the fatal FAIL would not compile in a function that returns something.
    return detail::teamReport(plan, members, problemMinutes, [](const PlanInput&) {
        ADD_FAILURE() << "bailout plan asked for on an open-circuit plan";
        return std::optional<PlanResult>{};
    });
}

} // namespace

// Each need pairs the diver with the highest rate among the others. For Ann that is 20 + 25 = 45
// L/min: 1.5 × 45 × 4.04325 × 2 = 545.83875 L at the bottom plus 2 × 45 × 3.58875 = 322.9875 L for
// the ascent, 868.82625 L in all. The 3.58875 bar is the mean of the pressures at 30 m and 21 m.
TEST(TeamPlanning, OpenCircuitMinimumGasAndTurnsOfThreeDivers) {
    // Ann's stage comes first, yet her reference is the air cylinder; Ben pairs with Ann's 20
    // L/min (not Cy's 18); Cy carries no air and is measured on her first cylinder.
    const std::vector<TeamMember> team{
        member("a", "Ann", 20,
               {carried(Gas::nitrox(50), 7, 200, true), carried(Gas::air, 12, 200)}),
        member("b", "Ben", 25, {carried(Gas::air, 15, 230)}),
        member("c", "Cy", 18, {carried(Gas::nitrox(32), 11.1, 200)}),
    };
    const auto r = ocReport(ocPlan(), team, 2);

    EXPECT_FALSE(r.error);
    EXPECT_NEAR(r.bottomM, 30, eps);
    EXPECT_NEAR(r.switchM, 21, eps);
    ASSERT_EQ(r.minGas.size(), 3u);
    // (1.5 × (own + buddy)) × 4.04325 × 2 min + (2 × (own + buddy)) × 3.58875 × 1 min
    const struct {
        const char* id;
        // Minutes are each diver's own limit: the gas above the minimum, divided by the own bottom
        // rate plus the pair's. For Ann that is (200 − 72.4021875) × 12 ÷ ((30 + 67.5) × 4.04325)
        // = 3.884. The turn pressure instead uses the team's shortest time, Cy's 3.7566: 200 − 30
        // × 4.04325 × 3.7566 ÷ 12 = 162.03 bar.
        double litres, bar, cylinderL, startBar, minutes, turnBar;
    } expected[] = {
        {"a", 868.82625, 72.4021875, 12, 200, 3.8840898173118, 162.0276434426230},
        {"b", 868.82625, 57.92175, 15, 230, 6.0799127293284, 192.0276434426230},
        {"c", 830.21175, 74.7938513513514, 11.1, 200, 3.7566172319176, 163.0539233495791},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].id);
        const auto& g = r.minGas[i];
        EXPECT_EQ(g.memberId, expected[i].id);
        EXPECT_NEAR(g.litres, expected[i].litres, 1e-8);
        // These fields are optional and empty for a diver without cylinders, so they must be
        // checked before the lines below dereference them.
        ASSERT_TRUE(g.bar && g.cylinderL && g.startBar);
        EXPECT_NEAR(*g.bar, expected[i].bar, 1e-9);
        EXPECT_EQ(*g.cylinderL, expected[i].cylinderL);
        EXPECT_EQ(*g.startBar, expected[i].startBar);
        EXPECT_TRUE(g.sufficient);
        const auto& t = r.turns[i];
        EXPECT_EQ(t.memberId, expected[i].id);
        EXPECT_NEAR(t.minutes, expected[i].minutes, 1e-9);
        ASSERT_TRUE(t.turnBar);
        EXPECT_NEAR(*t.turnBar, expected[i].turnBar, 1e-9);
    }
    ASSERT_TRUE(r.turnMinutes);
    EXPECT_NEAR(*r.turnMinutes, 3.7566172319176, 1e-9); // Cy's, the smallest
    EXPECT_TRUE(r.bailout.empty());
    // Ben lacks nitrox 50; Cy lacks air (32 % is near) and nitrox 50.
    EXPECT_EQ(r.issues, TeamPlanning::gasIssues(ocPlan(), team));
    // The line above compares the report with the same function that fills it, so the count is
    // what pins the content: one text for Ben, two for Cy and none for Ann.
    EXPECT_EQ(r.issues.size(), 3u);
}

// With nobody to pair with, the own rate is counted twice, so the shared rate is 20 + 20 = 40
// L/min.
TEST(TeamPlanning, DiverAloneSharesWithThemself) {
    const auto r = ocReport(ocPlan(), {member("solo", "", 20, {carried(Gas::air, 12, 200)})}, 2);
    ASSERT_EQ(r.minGas.size(), 1u);
    // Twice one diver's need: 2 × (30 × 4.04325 × 2 + 40 × 3.58875).
    EXPECT_NEAR(r.minGas[0].litres, 772.29, 1e-9);
    EXPECT_NEAR(*r.minGas[0].bar, 64.3575, 1e-9);
    // (200 − 64.3575) × 12 ÷ (3 × 30 × 4.04325)
    EXPECT_NEAR(*r.turnMinutes, 4.4730517941425, 1e-9);
    // The turn subtracts only the diver's own use, 30 of the 90 L/min that limited the time. That
    // makes it a third of the usable 135.6425 bar, about 45.21 bar, and the turn comes at about
    // 154.79 bar.
    EXPECT_NEAR(*r.turns[0].turnBar, 200 - 30 * 4.04325 * 4.4730517941425 / 12, 1e-9);
}

// The need in litres depends on breathing rates and depth, so it exists even for a diver with no
// cylinder. What relates to a cylinder stays empty, and the diver's own time is 0, which becomes
// the team's time because the smallest one counts.
TEST(TeamPlanning, DiverWithoutCylindersHoldsTheTeamAtTheBottom) {
    const auto r = ocReport(
        ocPlan(),
        {member("a", "Ann", 20, {carried(Gas::air, 12, 200)}), member("b", "Ben", 20, {})}, 1);
    ASSERT_EQ(r.minGas.size(), 2u);
    const auto& none = r.minGas[1];
    EXPECT_GT(none.litres, 0);
    EXPECT_FALSE(none.bar);
    EXPECT_FALSE(none.cylinderL);
    EXPECT_FALSE(none.startBar);
    EXPECT_FALSE(none.sufficient);
    EXPECT_EQ(r.turns[1].minutes, 0);
    EXPECT_FALSE(r.turns[1].turnBar);
    // An empty optional never equals a number, so this also shows that the team time is set, to
    // zero, rather than left out.
    EXPECT_EQ(r.turnMinutes, 0.0);
    // Ann's own time stays above zero; only the shared limit is held down by Ben.
    EXPECT_GT(r.turns[0].minutes, 0);
    EXPECT_EQ(r.turns[0].turnBar, 200.0); // no bottom time: turn at once
}

// The minimum does not depend on the fill, so the figure from a 200 bar cylinder can be used as
// the fill of the next report. Here it is (1.5 × 40 × 4.04325 × 3 + 2 × 40 × 3.58875) ÷ 12 =
// 84.57375 bar.
TEST(TeamPlanning, FillEqualToMinimumGasIsSufficient) {
    const auto plan = ocPlan();
    const auto first = ocReport(plan, {member("a", "", 20, {carried(Gas::air, 12, 200)})}, 3);
    const double needed = *first.minGas[0].bar;

    const auto exact = ocReport(plan, {member("a", "", 20, {carried(Gas::air, 12, needed)})}, 3);
    EXPECT_TRUE(exact.minGas[0].sufficient);
    EXPECT_EQ(exact.turnMinutes, 0.0);

    // The closest double below the need: the comparison is expected to have no tolerance, so even
    // this smallest step down makes the fill insufficient.
    const double below = std::nextafter(needed, 0.0);
    const auto shy = ocReport(plan, {member("a", "", 20, {carried(Gas::air, 12, below)})}, 3);
    EXPECT_FALSE(shy.minGas[0].sufficient);
    EXPECT_EQ(shy.turnMinutes, 0.0); // never negative
    EXPECT_GT(*shy.turns[0].turnBar, 0);
}

// Both divers need a rate of 0, since a breathing buddy would still add to the pair's rate and
// keep the divisor above zero.
TEST(TeamPlanning, BreathingNothingAllowsNoBottomTime) {
    // Rates of 0 would divide the remaining gas by nothing: no unbounded bottom time.
    const auto r = ocReport(ocPlan(),
                            {member("a", "", 0, {carried(Gas::air, 12, 200)}),
                             member("b", "", 0, {carried(Gas::air, 12, 200)})},
                            2);
    EXPECT_EQ(r.minGas[0].litres, 0);
    EXPECT_EQ(r.turns[0].minutes, 0);
    EXPECT_EQ(r.turnMinutes, 0.0);
    EXPECT_EQ(r.turns[0].turnBar, 200.0);
}

// Each report must equal a default one except for the error and its id. That holds for the depths
// too, so a valid plan without a team reports no bottom or switch depth.
TEST(TeamPlanning, EmptyTeamOrUnplannablePlanGivesEmptyReport) {
    const TeamMember diver = member("a", "", 20, {carried(Gas::air, 12, 200)});
    PlanInput slowAscent = ocPlan();
    slowAscent.settings.ascentRate = 0;
    PlanInput noLevels = ocPlan();
    noLevels.levels.clear();
    const struct {
        const char* name;
        PlanInput plan;
        std::vector<TeamMember> members;
        bool hasError;
    } cases[] = {
        {"valid plan, no team", ocPlan(), {}, false},
        {"invalid plan, no team", slowAscent, {}, true},
        {"invalid plan", slowAscent, {diver}, true},
        {"no levels", noLevels, {diver}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ocReport(c.plan, c.members, 2);
        TeamPlanning::Report empty;
        // The expected text and id come from the validator itself, so the test follows changes in
        // wording. The hasError column below keeps it from passing if the validator accepted a
        // broken plan.
        empty.error = validationError(c.plan);
        // The text's id is kept with it, so that a kept report reads in a later language.
        empty.errorId = validationTextId(c.plan).value_or(TextId{0});
        EXPECT_EQ(r, empty);
        // Id 0 stands for no error here, so the id and the text must be set or missing together.
        EXPECT_EQ(r.errorId != 0, c.hasError);
        EXPECT_EQ(r.error.has_value(), c.hasError);
    }
}

namespace {

// Loop on trimix 18/45 from a bottom cylinder, which on a rebreather is no team gas; bailout
// trimix 21/35 in two cylinders and nitrox 50 as deco gas from 21 m; a disabled air cylinder.
PlanInput ccrPlan() {
    // The usage entries in the tests refer to these cylinders by index, so their order matters: 0
    // is the loop, 1 and 4 the trimix bailout, 2 the nitrox and 3 the disabled air.
    PlanSettings settings;
    settings.mode = BreathingMode::ccr;
    PlanInput plan = planner_test::plan({cylinder(Gas::trimix(18, 45), GasRole::bottom, 3),
                                         cylinder(Gas::trimix(21, 35), GasRole::bailout, 11.1),
                                         cylinder(Gas::nitrox(50), GasRole::deco, 7),
                                         cylinder(Gas::air, GasRole::bailout, 11.1),
                                         cylinder(Gas::trimix(21, 35), GasRole::bailout, 11.1)},
                                        {level(60, 25, 0)}, settings);
    // The disabled cylinder sits before the last one on purpose of the indices: usage for cylinder
    // 4 is only counted if indices run over the full list, disabled cylinders included.
    plan.cylinders[3].enabled = false;
    return plan;
}

// Starts from a failure result for the plan and clears its error, which leaves a successful result
// that carries just the given usage.
PlanResult bailoutResult(const PlanInput& plan, std::vector<GasUsage> usage) {
    PlanResult result = Planning::failure(plan, "unused");
    result.error.reset();
    result.gasUsage = std::move(usage);
    return result;
}

} // namespace

// Usage is added up by gas over the bailout and deco cylinders: 1500 + 300 = 1800 L of Tx21/35 and
// 600 L of EAN50. The loop cylinder, the rebreather's oxygen and index 9, beyond the five
// cylinders, must not count; with index 9 the nitrox would come to 1599 L.
TEST(TeamPlanning, RebreatherBailoutGasAgainstWhatTheTeamCarries) {
    const auto plan = ccrPlan();
    const std::vector<GasUsage> usage{
        GasUsage(1, "Tx21/35", 1500, 0, 0, true),
        GasUsage(GasUsage::rebreatherOxygen, "O2", 100, 0, 0, true),
        GasUsage(0, "Tx18/45", 200, 0, 0, true), // the loop: not bailout gas
        GasUsage(2, "EAN50", 600, 0, 0, true),
        GasUsage(9, "EAN50", 999, 0, 0, true), // names no cylinder
        GasUsage(4, "Tx21/35", 300, 0, 0, true),
    };
    int calls = 0;
    const std::vector<TeamMember> team{
        member("a", "A", 20,
               {carried(Gas::trimix(21, 35), 11.1, 200), carried(Gas::nitrox(50), 7, 200, true)}),
        // Below the 50 bar reserve adds nothing; the small cylinder adds 150 × 3.
        member("b", "B", 20,
               {carried(Gas::trimix(21, 35), 11.1, 40), carried(Gas::trimix(21, 35), 3, 200)}),
    };
    const auto r = detail::teamReport(plan, team, 2, [&](const PlanInput& p) {
        ++calls;
        EXPECT_EQ(p, plan);
        return std::optional<PlanResult>(bailoutResult(p, usage));
    });
    // One bailout plan must serve the whole report, however many gases and members it covers.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(r.error) << *r.error;
    EXPECT_NEAR(r.bottomM, 60, eps);
    EXPECT_NEAR(r.switchM, 21, eps);
    // Minimum gas and turn pressures belong to open circuit; on a rebreather the bailout list
    // takes their place.
    EXPECT_TRUE(r.minGas.empty());
    EXPECT_TRUE(r.turns.empty());
    EXPECT_FALSE(r.turnMinutes);
    ASSERT_EQ(r.bailout.size(), 2u);

    EXPECT_EQ(r.bailout[0].gas, "Tx21/35");
    EXPECT_NEAR(r.bailout[0].requiredL, 1800, eps);
    EXPECT_NEAR(r.bailout[0].perMemberL.at("a"), 150 * 11.1, eps);
    // The 40 bar cylinder counts as 0 and not as (40 − 50) × 11.1 = −111 L, which would cut B's
    // share to 339 L.
    EXPECT_NEAR(r.bailout[0].perMemberL.at("b"), 450, eps);
    EXPECT_NEAR(r.bailout[0].teamL, 150 * 11.1 + 450, eps);
    EXPECT_TRUE(r.bailout[0].teamSufficient());

    EXPECT_EQ(r.bailout[1].gas, "EAN50");
    EXPECT_NEAR(r.bailout[1].requiredL, 600, eps);
    // B stays in the map with 0 L, so each member has an entry for each gas. A has (200 − 50) × 7
    // = 1050 L.
    EXPECT_EQ(r.bailout[1].perMemberL, (std::map<std::string, double>{{"a", 1050}, {"b", 0}}));
    EXPECT_NEAR(r.bailout[1].teamL, 1050, eps);

    // B carries only helium mixes: nitrox 50 is missing, not near.
    tests::ScopedLanguage english("en");
    // A has no Tx18/45 and nobody carries air, yet neither is raised: the loop's bottom cylinder
    // and the disabled cylinder are not gases the team must carry.
    EXPECT_EQ(TeamPlanning::gasIssues(plan, team),
              std::vector<std::string>{"B does not carry EAN50, a gas of this plan."});
}

// Two failures are told apart. No bailout plan at all gives a fixed text with its id, while a plan
// that failed passes its own text on with id 0. The depths are filled in both cases, and the
// expected gas issues stay empty although A carries nothing.
TEST(TeamPlanning, RebreatherWithoutUsableBailoutPlanReportsWhy) {
    const auto plan = ccrPlan();
    const std::vector<TeamMember> team{member("a", "A", 20, {})};

    const auto none = detail::teamReport(
        plan, team, 2, [](const PlanInput&) { return std::optional<PlanResult>{}; });
    TeamPlanning::Report expected;
    expected.bottomM = 60;
    expected.switchM = 21;
    expected.error = I18n::text(TextId{339});
    expected.errorId = 339;
    EXPECT_EQ(none, expected);
    expected.errorId = 0; // a text the bailout plan composed has no id of its own

    const auto failed = detail::teamReport(plan, team, 2, [](const PlanInput& p) {
        return std::optional<PlanResult>(Planning::failure(p, "scenario failed"));
    });
    expected.error = "scenario failed";
    EXPECT_EQ(failed, expected);
}

// Runs the public entry point with the real bailout planner, where the tests above pass in their
// own, and checks the litres against that planner's usage.
TEST(TeamPlanning, ReportOnARebreatherPlanUsesItsBailoutPlan) {
    // Loop on trimix 18/45 to 60 m; bailout trimix 21/35, nitrox 50 and oxygen, 11.1 L at 200 bar
    // each, all three carried by both divers of the starting team.
    const PlanInput plan = PlanInput::sampleCCR();
    const auto team = TeamPlanning::defaultTeam(plan);
    const auto r = TeamPlanning::report(plan, team, 2);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_NEAR(r.bottomM, 60, eps);
    EXPECT_EQ(r.switchM, 0); // no deco-role gas
    EXPECT_TRUE(r.minGas.empty());
    EXPECT_TRUE(r.issues.empty());

    const auto bailout = Planning::bailout(plan, false);
    ASSERT_TRUE(bailout && !bailout->error);
    // Rebuilds the expected need independently: entries with an index below 1 are skipped and the
    // rest are added up by gas name, since several cylinders can hold one gas.
    std::map<std::string, double> used;
    for (const GasUsage& u : bailout->gasUsage) {
        if (u.cylinderIndex >= 1) {
            used[u.gasName] += u.litres;
        }
    }
    // With no usage the loop below would check nothing and the test would pass without proving
    // anything.
    ASSERT_FALSE(used.empty());
    ASSERT_EQ(r.bailout.size(), used.size());
    for (const auto& gas : r.bailout) {
        SCOPED_TRACE(gas.gas);
        EXPECT_NEAR(gas.requiredL, used.at(gas.gas), 1e-9);
        EXPECT_GT(gas.requiredL, 0);
        // Each diver has (200 − 50) × 11.1 = 1665 L above the reserve, and two of them make the
        // 3330 L below.
        EXPECT_EQ(gas.perMemberL,
                  (std::map<std::string, double>{{team[0].id, 1665}, {team[1].id, 1665}}));
        EXPECT_NEAR(gas.teamL, 3330, 1e-9);
    }
}

// The margin absorbs rounding in the sums and no more: a shortage of 1e-9 L passes, one of 1e-6 L
// does not.
TEST(TeamPlanning, TeamSufficientWithinOneBillionthOfALitre) {
    const struct {
        double teamL;
        bool sufficient;
    } cases[] = {{1000, true}, {1000 - 1e-9, true}, {999.999999, false}, {1200, true}};
    for (const auto& c : cases) {
        const TeamPlanning::BailoutGas gas{
            .gas = "Air", .requiredL = 1000, .teamL = c.teamL, .perMemberL = {}};
        EXPECT_EQ(gas.teamSufficient(), c.sufficient) << c.teamL;
    }
}

// Nitrox 30 is in the plan twice, as bottom and as deco gas, but is expected in one text per
// diver. Texts follow the plan's order of gases, while the order of a diver's own cylinders does
// not matter: the first diver lists them the other way round. Tx30/20 has the same oxygen as EAN30
// and still is not near it, because of its helium.
TEST(TeamPlanning, GasIssuesNameNearAndMissingMixes) {
    // The expected texts are English, so the language has to be fixed before the first one is
    // made.
    tests::ScopedLanguage english("en");
    const auto plan = planner_test::plan(
        {cylinder(Gas::nitrox(30), GasRole::bottom), cylinder(Gas::trimix(18, 45), GasRole::deco),
         cylinder(Gas::nitrox(30), GasRole::deco), cylinder(Gas::oxygen, GasRole::deco)},
        {level(30, 20, 0)});
    const struct {
        const char* name;
        TeamMember diver;
        std::vector<std::string> issues;
    } cases[] = {
        {"carries every gas",
         member("a", "Ann", 20,
                {carried(Gas::oxygen, 3, 200), carried(Gas::trimix(18, 45), 12, 200),
                 carried(Gas::nitrox(30), 12, 200)}),
         {}},
        {"32 % is near 30 %, trimix near trimix",
         member("b", "Ben", 20,
                {carried(Gas::nitrox(32), 12, 200), carried(Gas::trimix(21, 35), 12, 200),
                 carried(Gas::oxygen, 3, 200)}),
         {"Ben carries EAN32, not the planned EAN30: the switch depth and the decompression "
          "differ with that mix.",
          "Ben carries Tx21/35, not the planned Tx18/45: the switch depth and the decompression "
          "differ with that mix."}},
        {"50 % is 0.20 away; helium is never near a mix without",
         member("c", " \t ", 20,
                {carried(Gas::trimix(30, 20), 12, 200), carried(Gas::nitrox(50), 7, 200)}),
         {"#1 does not carry EAN30, a gas of this plan.",
          "#1 carries Tx30/20, not the planned Tx18/45: the switch depth and the decompression "
          "differ with that mix.",
          "#1 does not carry O2, a gas of this plan."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each diver is checked in a team of one, which is why the blank name reads as "#1".
        EXPECT_EQ(TeamPlanning::gasIssues(plan, {c.diver}), c.issues);
    }
    // Texts come member by member, labelled by position; a blank-named second diver is "#2".
    const auto two = TeamPlanning::gasIssues(
        plan, {cases[0].diver, member("x", "  ", 20, {carried(Gas::nitrox(50), 7, 200)})});
    // All three belong to the second diver, whose nitrox 50 is near none of the planned gases. The
    // first diver carries everything and adds no text.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0], "#2 does not carry EAN30, a gas of this plan.");
    EXPECT_TRUE(TeamPlanning::gasIssues(plan, {}).empty());
}

// Both divers get the plan's enabled bottom, deco and bailout cylinders with their size and fill,
// and the plan's bottom rate. The disabled oxygen and the diluent are left out.
TEST(TeamPlanning, DefaultTeamCarriesThePlansTeamGases) {
    PlanInput oc = planner_test::plan({cylinder(Gas::trimix(21, 35), GasRole::bottom, 24, 230),
                                       cylinder(Gas::nitrox(50), GasRole::deco, 7),
                                       cylinder(Gas::air, GasRole::bailout, 11.1),
                                       cylinder(Gas::oxygen, GasRole::deco, 3),
                                       cylinder(Gas::trimix(10, 70), GasRole::diluent, 3)},
                                      {level(45, 20, 0)});
    oc.cylinders[3].enabled = false;
    oc.settings.sacBottom = 17;
    const auto team = TeamPlanning::defaultTeam(oc);
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0].name, "A");
    EXPECT_EQ(team[1].name, "B");
    // The ids must differ because the bailout report keys each member's litres by id; equal ids
    // would merge two divers into one entry.
    EXPECT_NE(team[0].id, team[1].id);
    EXPECT_EQ(team[0].id.size(), 36u);
    EXPECT_EQ(team[0].sacLpm, 17);
    EXPECT_EQ(team[0].cylinders, team[1].cylinders);
    EXPECT_EQ(team[0].cylinders, (std::vector<TeamCylinder>{carried(Gas::trimix(21, 35), 24, 230),
                                                            carried(Gas::nitrox(50), 7, 200),
                                                            carried(Gas::air, 11.1, 200)}));

    // On a rebreather the bottom cylinder is left out as well. The two trimix bailout cylinders
    // stay separate entries although they hold the same gas.
    const auto ccrTeam = TeamPlanning::defaultTeam(ccrPlan());
    EXPECT_EQ(ccrTeam[0].cylinders,
              (std::vector<TeamCylinder>{carried(Gas::trimix(21, 35), 11.1, 200),
                                         carried(Gas::nitrox(50), 7, 200),
                                         carried(Gas::trimix(21, 35), 11.1, 200)}));
}

// Two levels share the greatest depth of 30 m and the first decides, so the gas is cylinder 1,
// air. Letting a later equal depth win would give nitrox 28, and taking the first level nitrox 32.
TEST(TeamPlanning, BottomGasIsTheFirstDeepestLevelsGas) {
    const auto plan = planner_test::plan(
        {cylinder(Gas::nitrox(32), GasRole::bottom), cylinder(Gas::air, GasRole::bottom),
         cylinder(Gas::nitrox(28), GasRole::bottom)},
        {level(20, 10, 0), level(30, 10, 1), level(30, 10, 2), level(25, 10, 0)});
    EXPECT_EQ(TeamPlanning::bottomGas(plan), Gas::air);
}

// The index names the diver to leave out. Diver 1 has the highest rate, 25, so only for that one
// does the answer drop to 20. A diver alone gets the own rate, an index past the end leaves nobody
// out, and an empty team gives 0.
TEST(TeamPlanning, MaxOtherIsTheHungriestBuddy) {
    const std::vector<TeamMember> team{member("a", "", 20, {}), member("b", "", 25, {}),
                                       member("c", "", 18, {})};
    EXPECT_EQ(TeamPlanning::maxOther(team, 0), 25);
    EXPECT_EQ(TeamPlanning::maxOther(team, 1), 20);
    EXPECT_EQ(TeamPlanning::maxOther(team, 2), 25);
    EXPECT_EQ(TeamPlanning::maxOther({team[0]}, 0), 20);
    EXPECT_EQ(TeamPlanning::maxOther(team, 7), 25);
    EXPECT_EQ(TeamPlanning::maxOther({}, 0), 0);
}

// Rounding up never shows a turn pressure below the computed one, beyond the tiny margin. The
// margin keeps float noise from adding a whole bar: 12.0000000005 stays 12 while 12.1 becomes 13.
// Negative values show as 0.
TEST(TeamPlanning, TurnShownRoundsUpBeyondOneBillionth) {
    const struct {
        double value, shown;
    } cases[] = {{12, 12}, {12.0000000005, 12}, {12.1, 13}, {0, 0}, {-0.5, 0}, {149.999, 150}};
    for (const auto& c : cases) {
        EXPECT_EQ(TeamPlanning::turnShown(c.value), c.shown) << c.value;
    }
}

// The base member sits on two limits at once, 40 characters and eight cylinders, so a single
// addition to either makes it invalid.
TEST(TeamMember, ValidityLimits) {
    const TeamMember ok = member("a", std::string(40, 'x'), 20,
                                 std::vector<TeamCylinder>(8, carried(Gas::air, 12, 200)));
    // If the base were invalid, every case expecting false would pass for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(ok.isValid());
    // Changes a fresh copy each time, so a case differs from the valid base only in what it sets.
    const auto with = [&](auto change) {
        TeamMember m = ok;
        change(m);
        return m;
    };
    // Comparisons with NaN are false, so a check that only rejects values below or above a limit
    // would let it through.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        TeamMember member;
        bool valid;
    } cases[] = {
        {"41 characters", with([](TeamMember& m) { m.name = std::string(41, 'x'); }), false},
        {"40 accented characters", with([](TeamMember& m) {
             m.name.clear();
             for (int i = 0; i < 40; ++i) {
                 // A letter followed by a combining acute accent in UTF-8: three bytes and two
                 // code points, but one visible character. Forty of them take 120 bytes and must
                 // still fit the limit of 40.
                 m.name += "e\xCC\x81";
             }
         }),
         true},
        {"4.9 L/min", with([](TeamMember& m) { m.sacLpm = 4.9; }), false},
        {"60.5 L/min", with([](TeamMember& m) { m.sacLpm = 60.5; }), false},
        {"5 and 60 L/min", with([](TeamMember& m) { m.sacLpm = 5; }), true},
        {"rate not a number", with([](TeamMember& m) { m.sacLpm = nan; }), false},
        {"nine cylinders", with([](TeamMember& m) { m.cylinders.push_back(m.cylinders[0]); }),
         false},
        {"no cylinders", with([](TeamMember& m) { m.cylinders.clear(); }), true},
        {"0.05 L", with([](TeamMember& m) { m.cylinders[3].volumeL = 0.05; }), false},
        {"401 bar", with([](TeamMember& m) { m.cylinders[3].startBar = 401; }), false},
        {"no oxygen", with([](TeamMember& m) { m.cylinders[0].gas = Gas(0, 0.5); }), false},
        {"fractions over 1", with([](TeamMember& m) { m.cylinders[0].gas = Gas(0.5, 0.51); }),
         false},
        {"helium not a number", with([](TeamMember& m) { m.cylinders[0].gas = Gas(0.5, nan); }),
         false},
    };
    // The volume and pressure cases change the fourth cylinder, so they fail only if the check
    // looks beyond the first one.
    for (const auto& c : cases) {
        EXPECT_EQ(c.member.isValid(), c.valid) << c.name;
    }
}

TEST(TeamMember, JsonNeedsAllFourKeys) {
    const TeamMember m =
        member("3f2a", "Ann", 18.5,
               {carried(Gas::trimix(21, 35), 12, 230), carried(Gas::nitrox(50), 7, 200, true)});
    const auto json = toJson(m);
    // Comparing the dumped text also pins the order of the keys and the omission of the stage key
    // when it is false: only the second cylinder has it.
    EXPECT_EQ(
        json.dump(),
        R"({"id":"3f2a","name":"Ann","sacLpm":18.5,"cylinders":[{"gas":{"fHe":0.35,"fO2":0.21},)"
        R"("volumeL":12.0,"startBar":230.0},{"gas":{"fHe":0.0,"fO2":0.5},"volumeL":7.0,)"
        R"("startBar":200.0,"stage":true}]})");
    // The type_identity argument carries no data; it only selects the overload for the type to
    // decode.
    EXPECT_EQ(fromJson(nlohmann::json::parse(json.dump()), std::type_identity<TeamMember>{}), m);

    for (const char* key : {"id", "name", "sacLpm", "cylinders"}) {
        // Parsed anew for each key, so exactly one key is missing at a time.
        nlohmann::json missing = nlohmann::json::parse(json.dump());
        missing.erase(key);
        EXPECT_THROW(fromJson(missing, std::type_identity<TeamMember>{}), DecodingError) << key;
    }
    // Wrong types are refused, not converted: a number as id, then a string as rate. The last one
    // has all four keys but a cylinder without gas or start pressure, so the error has to come up
    // from the nested value.
    for (const char* bad : {R"({"id":1,"name":"","sacLpm":20,"cylinders":[]})",
                            R"({"id":"a","name":"","sacLpm":"20","cylinders":[]})",
                            R"({"id":"a","name":"","sacLpm":20,"cylinders":[{"volumeL":12}]})"}) {
        EXPECT_THROW(fromJson(nlohmann::json::parse(bad), std::type_identity<TeamMember>{}),
                     DecodingError)
            << bad;
    }
    // Equal members must have equal hashes, or lookups in unordered containers would miss them.
    EXPECT_EQ(std::hash<TeamMember>{}(m), std::hash<TeamMember>{}(TeamMember(m)));
}

} // namespace ostrakel_tests::team_planning_test_cpp
