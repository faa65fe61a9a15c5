// The rebreather's descent setpoint assumption and its sentences.
#include "ostrakel/deco/ccr_descent.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::ccr_descent_test_cpp {

using namespace ostrakel;

namespace {

// These tests check the setpoint a closed-circuit rebreather is assumed to hold on the descent,
// and the sentences that report it. The helper builds settings that differ only in the bottom
// setpoint, and a test changes further fields where it needs them. CcrDescent::of turns settings
// and an environment into a result, or into nothing for open circuit, and the text functions then
// read that result. Expected texts are built from the same text ids, so the language has to be set
// before either side is made.
PlanSettings ccr(double bottom) {
    PlanSettings s;
    s.model = DecoModel::buhlmannGF(30, 70);
    s.mode = BreathingMode::ccr;
    s.bottomSetpoint = bottom;
    return s;
}

} // namespace

TEST(CcrDescent, ClampAtSeaLevel) {
    const DiveEnvironment sea(0, WaterType::salt);
    PlanSettings oc = ccr(1.3);
    oc.mode = BreathingMode::oc;
    EXPECT_FALSE(CcrDescent::of(oc, sea));

    // 0.7 bar is below the 0.95055 bar of oxygen available at the surface, so the loop holds it
    // from the start and the clamp depth stays 0.
    const auto low = CcrDescent::of(ccr(0.7), sea);
    ASSERT_TRUE(low);
    EXPECT_NEAR(low->oxygenAtSurface, 0.95055, 1e-12);
    EXPECT_EQ(low->clampDepthM, 0);
    EXPECT_FALSE(low->clamped());
    EXPECT_EQ(low->surfacePpO2, 0.7);

    const auto high = CcrDescent::of(ccr(1.3), sea);
    ASSERT_TRUE(high);
    EXPECT_TRUE(high->clamped());
    // The clamp ends where ambient pressure less 0.0627 bar equals the setpoint: 1.3 + 0.0627 =
    // 1.3627. The same 0.0627 separates the surface pressure of 1.01325 from 0.95055.
    EXPECT_NEAR(sea.pressureAtDepth(high->clampDepthM), 1.3627, 1e-12);
    EXPECT_NEAR(high->surfacePpO2, 0.95055, 1e-12);

    // At altitude less oxygen reaches the surface, so a lower setpoint is clamped too.
    const auto mountain = CcrDescent::of(ccr(0.9), DiveEnvironment(2000, WaterType::fresh));
    ASSERT_TRUE(mountain);
    EXPECT_TRUE(mountain->clamped());
    // The same 0.9 bar lies below 0.95055 at sea level, so the altitude alone causes the clamp
    // above.
    EXPECT_FALSE(CcrDescent::of(ccr(0.9), sea)->clamped());
}

TEST(CcrDescent, DepthsRoundUpInDisplayUnits) {
    tests::ScopedLanguage en("en");
    EXPECT_EQ(CcrDescent::depthUpText(3.2), "4 m");
    EXPECT_EQ(CcrDescent::depthUpText(4.0), "4 m");
    // The scope starts here so that the metric texts above are made first. 3.2 m is about 10.5 ft,
    // which rounds up to 11; rounding to 4 m before converting would give 14.
    tests::ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(CcrDescent::depthUp(3.2), 11);
    EXPECT_EQ(CcrDescent::depthUpText(3.2), "11 ft");
}

TEST(CcrDescent, WordsAndShortLine) {
    tests::ScopedLanguage en("en");
    const DiveEnvironment sea(0, WaterType::salt);
    const auto high = *CcrDescent::of(ccr(1.3), sea);
    const std::string clampDepth = CcrDescent::depthUpText(high.clampDepthM);
    // A clamped fixed setpoint yields two sentences in this order: the setpoint itself, then the
    // depth from which it is reached together with the surface oxygen, 0.95055 shown as 0.95.
    EXPECT_EQ(CcrDescent::words(high),
              (std::vector<std::string>{I18n::text(2686, "1.3"),
                                        I18n::text(2687, "1.3", clampDepth, "0.95")}));
    EXPECT_EQ(CcrDescent::shortText(high), I18n::text(2689, "1.3", clampDepth));
    EXPECT_EQ(CcrDescent::shortText(*CcrDescent::of(ccr(0.7), sea)), I18n::text(2688, "0.7"));

    // By depth: a low setpoint below the surface oxygen and a reachable high one say nothing.
    PlanSettings byDepth = ccr(1.2);
    // With this flag the low setpoint applies down to the switch depth and bottomSetpoint takes
    // the role of the high one. At 20 m ambient pressure is about 3 bar, so 1.2 is reachable at
    // once.
    byDepth.setpointByDepth = true;
    byDepth.descentLowSetpoint = 0.7;
    byDepth.descentSwitchDepth = 20;
    const auto reachable = *CcrDescent::of(byDepth, sea);
    EXPECT_TRUE(CcrDescent::words(reachable).empty());
    EXPECT_EQ(CcrDescent::shortText(reachable), I18n::text(2690, "0.7", "20 m", "1.2"));

    // A high setpoint not reachable at the switch depth: the second sentence names the surface
    // oxygen, not the loop's surface ppO2.
    byDepth.bottomSetpoint = 1.4;
    // 1.4 bar needs about 1.4627 bar of ambient pressure, while 1 m of sea water gives only about
    // 1.11. The high setpoint is therefore clamped beyond the switch, and thenClampDepthM holds
    // the depth where that ends.
    byDepth.descentSwitchDepth = 1;
    const auto late = *CcrDescent::of(byDepth, sea);
    ASSERT_TRUE(late.thenClampDepthM);
    const auto words = CcrDescent::words(late);
    // Only the clamp sentence appears here, without the setpoint sentence a fixed setpoint gets.
    // The size is asserted because the next check indexes the list.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0],
              I18n::text(2687, "1.4", CcrDescent::depthUpText(*late.thenClampDepthM), "0.95"));
}

} // namespace ostrakel_tests::ccr_descent_test_cpp
