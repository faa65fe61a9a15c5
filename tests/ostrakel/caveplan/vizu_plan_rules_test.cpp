// Turn and stage drop pressures of the cave plan, the turn rule facts and point names.
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::vizu_plan_rules_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// The line's shape does not matter to these rules. A custom rule reads the fraction, and leaving
// it out tests the fallback.
VizuPlan withRule(TurnRule rule, double reserveBar, std::optional<double> fraction = {}) {
    VizuPlan plan = lineOf({{0, 0}, {100, 10}});
    plan.turnRule = rule;
    plan.turnReserveBar = reserveBar;
    plan.turnFraction = fraction;
    return plan;
}

// The turn pressure is the start minus the rule's share of the gas above the reserve. Thirds from
// 210 bar with 30 in reserve: 180 usable, 60 spent, turn at 150. halfPlus15 leaves the reserve
// out: 210 / 2 + 15 is 120.
TEST(VizuPlanRules, TurnPressures) {
    struct Case {
        TurnRule rule;
        double reserve, start;
        std::optional<double> fraction;
        double expected;
    } cases[] = {
        {TurnRule::thirds, 0, 200, {}, 133.33333333333334},
        {TurnRule::quarter, 0, 200, {}, 150},
        {TurnRule::sixth, 0, 200, {}, 166.66666666666669},
        {TurnRule::fifth, 0, 200, {}, 160},
        {TurnRule::halfPlus15, 0, 200, {}, 115},
        {TurnRule::custom, 0, 200, {}, 133.33333333333334},
        {TurnRule::custom, 0, 200, 0.4, 120},
        {TurnRule::thirds, 30, 210, {}, 150},
        {TurnRule::quarter, 30, 210, {}, 165},
        {TurnRule::halfPlus15, 30, 210, {}, 120},
        // Below the reserve the turn pressure lies above the start: nothing is clamped.
        {TurnRule::thirds, 60, 30, {}, 40},
    };
    for (const auto& c : cases) {
        const VizuPlan plan = withRule(c.rule, c.reserve, c.fraction);
        // This comparison allows a few units in the last place, which is why two of the values are
        // checked again for exact equality.
        EXPECT_DOUBLE_EQ(plan.turnPressure(c.start), c.expected) << rawValue(c.rule);
    }
    // Exactly, not just nearly: these feed the gas plan as they are.
    EXPECT_EQ(withRule(TurnRule::thirds, 0).turnPressure(200), 133.33333333333334);
    EXPECT_EQ(withRule(TurnRule::sixth, 0).turnPressure(200), 166.66666666666669);
}

TEST(VizuPlanRules, SharesAndSoftShares) {
    // Half plus a fixed margin is no constant fraction of the gas, so there is no share to return.
    EXPECT_EQ(withRule(TurnRule::halfPlus15, 0).turnShare(), std::nullopt);
    EXPECT_EQ(withRule(TurnRule::custom, 0, 0.4).turnShare(), 0.4);
    EXPECT_EQ(withRule(TurnRule::custom, 0).turnShare(), 0.3333333333333333);
    // The stored 0.3 is ignored, because a fraction counts under the custom rule alone.
    EXPECT_EQ(withRule(TurnRule::fifth, 0, 0.3).turnShare(), 0.2);
    // A share is soft when it spends more than a third of the usable gas. Thirds with a stored 0.4
    // is not soft, since that fraction is not in use.
    EXPECT_TRUE(withRule(TurnRule::custom, 0, 0.4).softTurnShare());
    EXPECT_FALSE(withRule(TurnRule::custom, 0, 0.3333333333333333).softTurnShare());
    EXPECT_FALSE(withRule(TurnRule::thirds, 0, 0.4).softTurnShare());

    EXPECT_FALSE(TurnRules::softShare(std::nullopt));
    // The limit is one third plus a tolerance of about 1e-9, so a third that picked up rounding
    // noise is not reported. This value sits just at the edge and the next one just beyond it.
    EXPECT_FALSE(TurnRules::softShare(0.33333333433333334));
    EXPECT_TRUE(TurnRules::softShare(0.3333333344));

    // The five offered rules and the retired one make up the six cases. The retired rule has to
    // stay in the enum so that stored plans still read.
    EXPECT_EQ(TurnRules::offered.size(), 5u);
    EXPECT_EQ(
        std::count(TurnRules::offered.begin(), TurnRules::offered.end(), TurnRule::halfPlus15), 0);
    EXPECT_TRUE(TurnRules::retired(TurnRule::halfPlus15));
    EXPECT_FALSE(TurnRules::retired(TurnRule::fifth));
    EXPECT_EQ(allCases<TurnRule>().size(), 6u);
    EXPECT_EQ(allCases<StageRule>().size(), 4u);
}

// A stage's fraction replaces thirds as well as custom, but half and halfPlus7 ignore it. From 207
// bar, 0.25 leaves 155.25, taken up to 156, while half leaves 103.5, taken up to 104.
TEST(VizuPlanRules, DropPressures) {
    const VizuPlan plan = withRule(TurnRule::thirds, 0);
    // Taken up to the whole bar the gauge reads: a limit between two steps would read as two.
    EXPECT_EQ(plan.dropPressure(207, StageRule::thirds, std::nullopt), 138);
    EXPECT_EQ(plan.dropPressure(207, StageRule::half, 0.25), 104);
    // The margin is added before rounding: 103.5 + 7 is 110.5, which goes up to 111.
    EXPECT_EQ(plan.dropPressure(207, StageRule::halfPlus7, std::nullopt), 111);
    EXPECT_EQ(plan.dropPressure(207, StageRule::custom, 0.25), 156);
    EXPECT_EQ(plan.dropPressure(207, StageRule::thirds, 0.25), 156);
    // Two thirds of 207 is exactly 138, so noise in the last digits must not push it up to 139.
    EXPECT_DOUBLE_EQ(plan.dropPressure(207, StageRule::custom, std::nullopt), 138);
    EXPECT_EQ(plan.dropPressure(232, StageRule::thirds, std::nullopt), 155);
    {
        // In psi to the whole psi: the thirds of 232 bar are 2,243.3 psi.
        const ostrakel::tests::ScopedUnits imperial(UnitSystem::imperial);
        const double drop = plan.dropPressure(232, StageRule::thirds, std::nullopt);
        // The result is still in bar, so it is converted back for the check, and the tolerance
        // absorbs that conversion.
        EXPECT_NEAR(Units::display(drop, UnitQuantity::pressure), 2244, 1e-9);
    }

    // A stage without its own rule follows the plan's.
    VizuPlan halves = plan;
    halves.stageRule = StageRule::half;
    EXPECT_EQ(halves.dropPressure(200, std::nullopt, std::nullopt), 100);
    // The reserve is left out of the usable gas.
    halves.turnReserveBar = 30;
    // The rule passed in takes precedence over the plan's half: a third of the 180 bar above the
    // reserve is 60, and 210 - 60 is 150.
    EXPECT_EQ(halves.dropPressure(210, StageRule::thirds, std::nullopt), 150);
}

// Without a fraction of its own the plan keeps back one third, and a stored value replaces that.
TEST(VizuPlanRules, BackReserve) {
    VizuPlan plan = lineOf({{0, 0}, {100, 10}});
    EXPECT_EQ(plan.backReserve(), 0.3333333333333333);
    plan.backReserveFraction = 0.5;
    EXPECT_EQ(plan.backReserve(), 0.5);
}

TEST(VizuPlanRules, RetiredRuleStillReadsAndComputes) {
    // The second argument is an empty tag that only tells the overloaded reader which type to
    // build.
    const auto plan = fromJson(
        nlohmann::json::parse(
            R"({"points":[{"distanceM":0,"depthM":0},{"distanceM":100,"depthM":5}],"turnRule":"halfPlus15"})"),
        std::type_identity<VizuPlan>{});
    EXPECT_EQ(plan.turnRule, TurnRule::halfPlus15);
    // The retired rule is not turned into another one on reading: 180 / 2 + 15 is 105.
    EXPECT_EQ(plan.turnPressure(180), 105);
}

// A point without a name is called by its role at either end of the line and by its distance in
// between.
TEST(VizuPlanPointName, NamesAndFallbacks) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    VizuPlan plan = lineOf({{0, 0}, {1234, 10}, {2000, 20}});
    // Blanks alone count as no name, and that includes the wide space U+3000, which a check for
    // ASCII spaces would miss.
    plan.points[0].name = " \t\u3000";
    EXPECT_EQ(plan.pointName(0), I18n::text(VizuText::entry));
    EXPECT_EQ(plan.pointName(1), "1\u202F234 m");
    EXPECT_EQ(plan.pointName(2), I18n::text(VizuText::target));
    // An index outside the line gives an empty name on either side, so callers need no range check
    // of their own.
    EXPECT_EQ(plan.pointName(3), "");
    EXPECT_EQ(plan.pointName(-1), "");
    plan.points[1].name = "  Sump 1 ";
    // Trimming serves only to decide whether there is a name. The name is returned as typed,
    // spaces included.
    EXPECT_EQ(plan.pointName(1), "  Sump 1 ");
    plan.routeKind = VizuRouteKind::circuit;
    // On a circuit the last point is where the diver comes out, so it is no longer called the
    // target.
    EXPECT_EQ(plan.pointName(2), VizuRouteKinds::text("EXIT"));
    {
        const ScopedUnits imperial(UnitSystem::imperial);
        plan.points[1].name.clear();
        // The fallback name is built anew in the active unit: 1234 m is 4,048.6 ft, shown as
        // 4,049.
        EXPECT_EQ(plan.pointName(1), "4\u202F049 ft");
    }
}

// The distance is added after the name, except when the name already is the distance, which would
// show it twice.
TEST(VizuPlanPointAt, NameWithDistance) {
    const ScopedLanguage en("en");
    const ScopedUnits metric(UnitSystem::metric);
    VizuPlan plan = lineOf({{0, 0}, {1234, 10}, {2000, 20}});
    EXPECT_EQ(plan.pointAt(1), "1\u202F234 m");
    EXPECT_EQ(plan.pointAt(0), I18n::text(VizuText::entry) + " \u00B7 0 m");
    plan.points[1].name = "Dome";
    EXPECT_EQ(plan.pointAt(1), "Dome \u00B7 1\u202F234 m");
    EXPECT_EQ(plan.pointAt(3), "");
    EXPECT_EQ(plan.pointAt(-1), "");
}

} // namespace

} // namespace ostrakel_tests::vizu_plan_rules_test_cpp
