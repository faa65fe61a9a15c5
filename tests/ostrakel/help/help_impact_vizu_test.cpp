// Parameter impact on cave plans: metrics from the full cave calculation.
#include "ostrakel/help/help_impact.hpp"

#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/help/help_impact_internal.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::help_impact_vizu_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;
using HelpImpact::Value;
using HelpText::Mode;
using VizuVerdict::Level;

// Builds a fresh plan on each call, so a test can spoil its copy, as the one-point case does,
// without touching another test.
PlanInput easyLine() {
    return Vizu::withCompiledLevels(fx::comfortableLine());
}

TEST(HelpImpactVizu, OpenCircuitMetrics) {
    const auto easy = HelpImpact::metrics(easyLine());
    EXPECT_EQ(easy.level, Level::green);
    EXPECT_EQ(easy.turnM, 120) << "no red zone: the target";
    ASSERT_TRUE(easy.marginBar);
    ASSERT_TRUE(easy.backExitBar);
    EXPECT_GT(*easy.marginBar, 0);
    // Figures that do not apply to the plan stay unset instead of reading zero, so a reader has to
    // check each optional before using it.
    EXPECT_FALSE(easy.bailoutMarginBar);
    EXPECT_FALSE(easy.ndlMin);
    EXPECT_TRUE(easy.runtimeMin);

    const auto tight = HelpImpact::metrics(Vizu::withCompiledLevels(fx::ocLine()));
    EXPECT_EQ(tight.level, Level::red);
    // Has to be an ASSERT, as the next line dereferences the optional.
    ASSERT_TRUE(tight.turnM);
    EXPECT_LT(*tight.turnM, 300) << "the turn comes before the target";
    EXPECT_LT(*tight.marginBar, 0);

    PlanInput broken = easyLine();
    // A single point makes no line. The calculation then fails, and metrics reports this in its
    // result as red with an error and no turn point.
    broken.vizu.mutate().points.resize(1);
    const auto failed = HelpImpact::metrics(broken);
    EXPECT_EQ(failed.level, Level::red);
    EXPECT_TRUE(failed.error);
    EXPECT_FALSE(failed.turnM);

    // The mode decides: the same plan measured as open circuit runs only the planner.
    EXPECT_FALSE(HelpImpact::metrics(easyLine(), Mode::oc).turnM);
}

TEST(HelpImpactVizu, RebreatherMetricsFollowTheBailoutRange) {
    const PlanInput ccr = Vizu::withCompiledLevels(fx::ccrLine());
    const auto m = HelpImpact::metrics(ccr);
    // The expected range is worked out from the same plan with its default team and effective
    // bailout mode, so the comparison below shows that the turn point of a rebreather plan is the
    // bailout range itself.
    const auto range =
        Vizu::bailoutRange(ccr, Vizu::defaultTeam(ccr), ccr.vizu->bailout.effectiveMode());
    ASSERT_TRUE(range);
    // The fixture has to fall short of the target, or the range would not be what limits the turn.
    EXPECT_FALSE(range->reachesTarget);
    EXPECT_EQ(m.turnM, range->distanceM);
    EXPECT_EQ(m.level, Level::red);
    EXPECT_FALSE(m.marginBar);
    EXPECT_FALSE(m.backExitBar);
}

TEST(HelpImpactVizu, WorkedCavePlan) {
    // The line text compared below is English and in metres, so both globals are pinned for this
    // scope.
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const PlanInput plan = easyLine();
    const auto penetration = HelpImpact::of(plan, "penetration");
    ASSERT_TRUE(penetration);
    EXPECT_EQ(penetration->mode, Mode::vizu);
    EXPECT_EQ(penetration->value, Value::number(120));
    // The variants lie 10 % either side of 120, the lower first: 108, then 132. Nothing on the
    // easy line turns the team early, so the turn follows the target, 132 - 120 = +12 m, at the
    // cost of gas margin.
    ASSERT_EQ(penetration->variants.size(), 2u);
    EXPECT_EQ(penetration->variants[0].value, Value::number(108));
    EXPECT_EQ(penetration->variants[1].value, Value::number(132));
    EXPECT_EQ(*penetration->variants[1].delta.turnM, 12);
    EXPECT_NE(penetration->lines()[1].find("turn point +12 m"), std::string::npos)
        << penetration->lines()[1];
    EXPECT_LT(*penetration->variants[1].delta.marginBar, 0);

    // Where the rule sets the turn: on the tight line another limit binds before either rule.
    const auto rule = HelpImpact::of(Vizu::withCompiledLevels(fx::heldLine(10)), "turn_rule");
    ASSERT_TRUE(rule);
    // The plan already turns on thirds, so quarter is the one alternative offered.
    ASSERT_EQ(rule->variants.size(), 1u);
    EXPECT_EQ(rule->variants[0].value, Value::name("quarter"));
    EXPECT_LT(*rule->variants[0].delta.turnM, 0) << "a stricter rule turns sooner";
    EXPECT_EQ(rule->valueText, HelpText::text("val.turn.thirds"));

    // The bailout range moves by whole legs of the search: an EAN50 of 8 L lets the smaller
    // margin reach one farther.
    const auto margin =
        HelpImpact::of(Vizu::withCompiledLevels(fx::ccrLine(11.1, 8)), "bailout_margin");
    ASSERT_TRUE(margin);
    EXPECT_GT(*margin->variants.front().delta.turnM, 0) << "less margin, farther bailout range";
    // A parameter that has no impact in the requested mode gives an empty result.
    EXPECT_FALSE(HelpImpact::of(plan, "reserve_bar", Mode::vizu));
}

} // namespace

} // namespace ostrakel_tests::help_impact_vizu_test_cpp
