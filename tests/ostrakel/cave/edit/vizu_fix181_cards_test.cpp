// The environment, proposed-parameter and calculation-facts cards of the cave plan form.
#include "ostrakel/cave/edit/vizu_fix181_cards.hpp"

#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_fix181_cards_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {

// Runs the card functions on a small cave plan and compares what they return. Envelope functions
// such as setWater, setAltitude and the accept calls take a plan and hand back a changed one, so
// one input can feed several branches of a test. The reading functions envState, gearFacts and
// proposedLines turn a plan, in two of them together with the profile's defaults, into card
// content. Expected texts are built with the same text and unit helpers as the cards, which is why
// those tests first fix the language. The rate helper formats breathing rates for them.
std::string rate(double v) {
    return Units::format(v, UnitQuantity::gasRate);
}

// The rates 20 and 15 are set here because the tests below compute with them; the two also agree
// with a default PlanDefaults, which is what lets the breathing rate chain count as typical.
PlanInput cardInput() {
    PlanInput input = caveInput({{0, 5}, {100, 20}, {200, 25}});
    input.settings.sacBottom = 20;
    input.settings.sacDeco = 15;
    return input;
}

// Without a cave plan the cards have nothing to show, and accepting a proposal must return an
// equal input. Water is the exception, since it also lives in the dive's environment.
TEST(VizuFix181Cards, NoCavePlanNoCards) {
    PlanInput input = cardInput();
    input.vizu.reset();
    EXPECT_FALSE(Cards::envState(input, PlanDefaults{}));
    EXPECT_FALSE(Cards::gearFacts(input, PlanDefaults{}));
    EXPECT_TRUE(Cards::proposedLines(input).empty());
    EXPECT_EQ(Cards::acceptAltitude(input), input);
    EXPECT_EQ(Cards::acceptParams(input), input);
    // The density is written although there is no cave plan to hold the answer, and setWater must
    // not create one just to store it.
    const PlanInput watered = Cards::setWater(input, VizuWater::fresh);
    EXPECT_EQ(watered.env.waterDensity(), 1.0);
    EXPECT_FALSE(watered.vizu);
}

TEST(VizuFix181Cards, WaterAndAltitudeMakeTheEnvironmentStated) {
    const PlanInput input = cardInput();
    const PlanInput halocline = Cards::setWater(input, VizuWater::halocline);
    // A halocline is calculated as salt water at 1.03, so the environment alone cannot tell the
    // two apart; the diver's actual choice is kept in envAnswer.
    EXPECT_EQ(halocline.env.waterDensity(), 1.03);
    EXPECT_EQ(halocline.env.water(), WaterType::salt);
    EXPECT_EQ(halocline.vizu->envAnswer->water, VizuWater::halocline);
    // One answer is not enough: the altitude is still open, so the environment does not count as
    // stated yet.
    EXPECT_FALSE(halocline.env.stated());

    // Either order states the environment on the second answer.
    const PlanInput both = *Cards::setAltitude(halocline, 350);
    EXPECT_EQ(both.env.stated(), true);
    EXPECT_EQ(both.env.altitudeM(), 350);
    const PlanInput altitudeFirst = *Cards::setAltitude(input, 350);
    EXPECT_FALSE(altitudeFirst.env.stated());
    EXPECT_EQ(Cards::setWater(altitudeFirst, VizuWater::fresh).env.stated(), true);
    // Accepting the altitude without a water leaves `stated` alone.
    const PlanInput accepted = Cards::acceptAltitude(input);
    EXPECT_TRUE(accepted.vizu->envAnswer->altitude);
    EXPECT_FALSE(accepted.env.stated());
    // With the water already answered, accepting the altitude and then the parameters ends with a
    // stated environment.
    EXPECT_EQ(Cards::acceptParams(Cards::acceptAltitude(halocline)).env.stated(), true);

    // Both limits are inclusive; a step of 0.1 beyond either one is refused below.
    for (double ok : {-500.0, 6000.0}) {
        EXPECT_TRUE(Cards::setAltitude(input, ok)) << ok;
    }
    // NaN compares false with both limits, so a check written only as "below the minimum or above
    // the maximum" would let it through. A refused value gives an empty optional, not a clamped
    // altitude.
    for (double bad : {-500.1, 6000.1, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(Cards::setAltitude(input, bad)) << bad;
    }
}

TEST(VizuFix181Cards, EnvStateDensityAndSource) {
    PlanInput input = cardInput();
    PlanDefaults defaults;
    auto state = Cards::envState(input, defaults);
    // A fresh plan has no environment answer, yet the card still has a density and a source to
    // show.
    EXPECT_EQ(state->answer, VizuEnvAnswer{});
    EXPECT_EQ(state->density, 1.0); // the fixture's fresh water
    EXPECT_EQ(state->sourceKey, "SRC_DEFAULT");

    // The shown density is the plan's own; the profile only decides the source label. The match is
    // not exact: 1.0504 against 1.05 differs by 0.0004 and still counts as the profile's, while
    // 1.025 against 1.03 differs by 0.005 and does not. A profile without a density gives the
    // default label.
    struct Case {
        double stated;
        std::optional<double> profile;
        double shown;
        const char* source;
    } cases[] = {
        {1.0504, 1.05, 1.0504, "SRC_PROFILE"},
        {1.025, 1.0251, 1.025, "SRC_PROFILE"},
        {1.025, 1.03, 1.025, "SRC_DEFAULT"},
        {1.025, std::nullopt, 1.025, "SRC_DEFAULT"},
    };
    for (const auto& c : cases) {
        input.env = DiveEnvironment::fromStored(0, WaterType::salt, c.stated, std::nullopt);
        defaults.waterDensity = c.profile;
        state = Cards::envState(input, defaults);
        EXPECT_NEAR(state->density, c.shown, 1e-12) << c.stated;
        EXPECT_EQ(state->sourceKey, c.source) << c.stated;
    }
    // Outside the range the water type's default is shown.
    input.env = DiveEnvironment::fromStored(0, WaterType::fresh, 1.051, std::nullopt);
    // The profile holds the very same 1.051, but the value on show is the fallback 1.0, so the
    // label must not name the profile.
    defaults.waterDensity = 1.051;
    EXPECT_EQ(Cards::envState(input, defaults)->density, 1.0);
    EXPECT_EQ(Cards::envState(input, defaults)->sourceKey, "SRC_DEFAULT");
}

TEST(VizuFix181Cards, ProposedParameters) {
    // Both sides of the comparisons are looked up in the current language, so it is held fixed for
    // the length of the test.
    const tests::ScopedLanguage english("en");
    PlanInput input = cardInput();
    input.vizu.mutate().swimSpeedMpm = 12;
    input.vizu.mutate().targetHoldMin = 5;
    input.vizu.mutate().turnReserveBar = 30;
    // The whole vector is compared, so the order of the lines is checked as well as their wording.
    // The indexes are used again below for the rebreather.
    const std::vector<std::string> oc{
        VizuFix181Text::text("P_RMV", rate(20), rate(15)),
        VizuFix181Text::text("P_SPEED", Units::format(12, UnitQuantity::speed)),
        VizuFix181Text::text("P_HOLD", "5"),
        VizuFix181Text::text("P_RESERVE", Units::format(30, UnitQuantity::pressure)),
        VizuFix181Text::text("P_TEAM", 2),
        VizuFix181Text::text("P_CURRENT"),
    };
    EXPECT_EQ(Cards::proposedLines(input), oc);

    // A current after the entry removes the current line; one on the entry does not.
    input.vizu.mutate().points[0].inFactor = 1.5;
    EXPECT_EQ(Cards::proposedLines(input).back(), VizuFix181Text::text("P_CURRENT"));
    input.vizu.mutate().points[2].outFactor = 1.2;
    // The current line was the last of six, so five remain once point 2 has a current of its own.
    EXPECT_EQ(Cards::proposedLines(input).size(), oc.size() - 1);

    input.settings.mode = BreathingMode::ccr;
    // On a rebreather the breathing rates, the reserve and the team size drop out, leaving swim
    // speed and hold time. The current line was already gone, as point 2 keeps its factor.
    EXPECT_EQ(Cards::proposedLines(input), (std::vector<std::string>{oc[1], oc[2]}));
    EXPECT_TRUE(Cards::proposedLines(Cards::acceptParams(input)).empty());
}

TEST(VizuFix181Cards, BreathingRateChain) {
    const tests::ScopedLanguage english("en");
    PlanInput input = cardInput();
    PlanDefaults defaults;
    EXPECT_TRUE(Cards::rmvTypical(input, defaults));
    auto facts = Cards::gearFacts(input, defaults);
    // The chain leads from the plan's rates to those used in the calculation: 20 times 1.5 gives
    // 30 at the bottom, and 15 times 2 gives 30 for deco.
    EXPECT_EQ(facts->rmv, VizuFix181Text::text("RMV_CHAIN_TYPICAL", rate(20), rate(15), "1.5", "2",
                                               rate(30), rate(30)));

    // The profile's rates differ: the chain is not typical, the rates are still proposed.
    defaults.sacBottom = 18;
    EXPECT_FALSE(Cards::rmvTypical(input, defaults));
    EXPECT_EQ(
        Cards::gearFacts(input, defaults)->rmv,
        VizuFix181Text::text("RMV_CHAIN", rate(20), rate(15), "1.5", "2", rate(30), rate(30)));
    EXPECT_EQ(Cards::proposedLines(input).front(),
              VizuFix181Text::text("P_RMV", rate(20), rate(15)));

    // A calculated bottom rate entered directly wins over a factor, so its factor is shown as a
    // dash and 27 is used as it stands. The deco side still multiplies: 15 times 1.2 is 18.
    input.settings.sacBottomCalc = 27;
    input.settings.sacDecoFactor = 1.2;
    EXPECT_EQ(
        Cards::gearFacts(input, defaults)->rmv,
        VizuFix181Text::text("RMV_CHAIN", rate(20), rate(15), "—", "1.2", rate(27), rate(18)));
    // With the stored rule and both overrides gone, each factor falls back to 1 and the rates pass
    // through unchanged.
    input.settings.sacRuleStored.reset();
    input.settings.sacBottomCalc.reset();
    input.settings.sacDecoFactor.reset();
    EXPECT_EQ(Cards::gearFacts(input, defaults)->rmv,
              VizuFix181Text::text("RMV_CHAIN", rate(20), rate(15), "1", "1", rate(20), rate(15)));
    // Accepting the parameters ends the typical state even though the numbers still equal the
    // defaults.
    EXPECT_FALSE(Cards::rmvTypical(Cards::acceptParams(cardInput()), PlanDefaults{}));
}

TEST(VizuFix181Cards, ModelRebreatherAndDecoGases) {
    const tests::ScopedLanguage english("en");
    PlanInput input = cardInput();
    PlanDefaults defaults;
    input.settings.model = DecoModel::buhlmannGF(30, 70);
    auto facts = Cards::gearFacts(input, defaults);
    EXPECT_EQ(facts->model, VizuFix181Text::text("MODEL_LINE", "ZHL-16C GF 30/70"));
    // The profile's model is offered only when it differs from the plan's; here both are GF 30/70.
    EXPECT_FALSE(facts->modelProfile);
    input.settings.model = DecoModel::vpmB(2);
    EXPECT_EQ(Cards::gearFacts(input, defaults)->modelProfile, "ZHL-16C GF 30/70");
    // Taking the offer puts the profile's model into the plan, replacing the VPM-B one set above.
    EXPECT_EQ(Cards::takeProfileModel(input, defaults).settings.model,
              DecoModel::buhlmannGF(30, 70));
    // These facts were read while the plan was open circuit, so the rebreather lines are absent.
    EXPECT_FALSE(facts->setpoints);
    EXPECT_FALSE(facts->o2);

    input.cylinders = {cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas::air, 7),
                       cylinderOf(3, GasRole::deco, Gas::oxygen, 3),
                       cylinderOf(4, GasRole::deco, Gas::nitrox(50), 7)};
    // The switched-off nitrox stage must not be listed, and neither must the bottom cylinder; the
    // two remaining deco gases appear in cylinder order.
    input.cylinders[3].enabled = false;
    EXPECT_EQ(Cards::gearFacts(input, defaults)->decoProposed,
              VizuFix181Text::text("DECO_PROPOSED", I18n::text(TextId{95}) + " 7 L, O2 3 L"));
    {
        // In feet and psi a cylinder is named by its gas at the working pressure, as the gas
        // lines name it: a 7 L stage filled to 200 bar is 49 cu ft, not 0.2 cu ft of water.
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        // The oxygen figure follows the same way: 3 L at 200 bar is 600 L of gas, about 21 cu ft.
        EXPECT_EQ(Cards::gearFacts(input, defaults)->decoProposed,
                  VizuFix181Text::text("DECO_PROPOSED",
                                       I18n::text(TextId{95}) + " 49 cu ft, O2 21 cu ft"));
    }
    input.settings.gasSetProposed = false;
    // The cylinders are unchanged; the line depends on the gas set still being a proposal.
    EXPECT_FALSE(Cards::gearFacts(input, defaults)->decoProposed);

    input.settings.mode = BreathingMode::ccr;
    input.settings.setpointByDepth = true;
    facts = Cards::gearFacts(input, defaults);
    // The open-circuit rate chain gives way to setpoints and oxygen in this mode.
    EXPECT_FALSE(facts->rmv);
    // With setpoints switched by depth, the low setpoint is appended to the same string after a
    // space.
    EXPECT_EQ(facts->setpoints, VizuFix181Text::text("SP_LINE", "1.20", "1.30") + " " +
                                    VizuFix181Text::text("SP_LOW", "0.70"));
    EXPECT_EQ(facts->o2,
              VizuFix181Text::text("O2_PROPOSED", Units::format(3, UnitQuantity::gasVolume),
                                   Units::format(200, UnitQuantity::pressure),
                                   Units::format(1, UnitQuantity::gasRate, 2)));
    EXPECT_EQ(Cards::density(VizuWater::fresh), 1.0);
    EXPECT_EQ(Cards::density(VizuWater::salt), 1.03);
}

} // namespace

} // namespace ostrakel_tests::vizu_fix181_cards_test_cpp
