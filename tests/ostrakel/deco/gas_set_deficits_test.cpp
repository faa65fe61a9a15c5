// The gas a reviewed set lacks, and the assumptions behind the proposal.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_set_deficits_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

namespace T = GasAgencyText;
using PlanFormatter::gasFullName;

// Expected litre amounts go through the unit formatter instead of being typed as literals, so the
// deficit tests check which volumes are reported and in which order, not how a volume is written.
std::string volume(double litres) {
    return Units::format(litres, UnitQuantity::gasVolume);
}

// The review tests vary gas, volume, the plan cylinder being replaced and the swap flag; the rest
// is fixed filler. An empty `replaces` stands for a cylinder that is added, not exchanged.
BailoutAdvice::Proposal proposal(const Gas& gas, double volumeL, std::optional<Uuid> replaces,
                                 bool certSwap = false) {
    return BailoutAdvice::Proposal{
        GasRole::bottom, gas, volumeL, 200, 0, replaces, std::nullopt, 0, 0, 0, 0, 0, certSwap};
}

// Only gas, required and carried litres matter to the callers. The fourth value is derived so that
// required stays 1.5 times as large: item(ean50, 1000, 400) gets about 666.7 there. The values are
// positional, so a field added to Item shifts them.
BailoutAdvice::Item item(const Gas& gas, double required, double carried) {
    return BailoutAdvice::Item{gas, "", 0, required / 1.5, required, 11.1, 0, carried, 0};
}

BailoutAdvice advice(std::vector<BailoutAdvice::Proposal> missing,
                     std::vector<BailoutAdvice::Item> items,
                     std::optional<BailoutAdvice::Scenario> worst = std::nullopt) {
    // The worst scenario is passed twice, once as the sole list entry and once as the worst value,
    // so the two cannot disagree. With no worst scenario the list stays empty.
    std::vector<BailoutAdvice::Scenario> scenarios;
    if (worst) {
        scenarios.push_back(*worst);
    }
    return BailoutAdvice{60,
                         1,
                         std::move(items),
                         20,
                         {},
                         proposal(Gas::air, 12, std::nullopt),
                         std::move(missing),
                         std::move(scenarios),
                         worst,
                         {}};
}

// The bottom cylinder must stay first and the deco cylinder second, because ccrPlan and the
// replacement test address them by index. The 60 here is the depth that returns as "60 m" in the
// unsuitable gas message.
PlanInput ocPlan() {
    return plan(
        {cylinder(Gas(0.21, 0.35), GasRole::bottom, 12), cylinder(Gas(0.5, 0), GasRole::deco, 7)},
        {level(60, 20)});
}

// Gases, sizes and levels stay those of the open circuit plan; only the mode and the two roles
// change. Differences between the two plans' results therefore come from the breathing mode and
// roles alone.
PlanInput ccrPlan() {
    auto p = ocPlan();
    p.settings.mode = BreathingMode::ccr;
    p.cylinders[0].role = GasRole::diluent;
    p.cylinders[1].role = GasRole::bailout;
    return p;
}

const BailoutAdvice::Scenario turnAt40{BailoutSizing::turn, 40, 900, 30};

} // namespace

TEST(GasSetDeficits, OnlyTheOxygenWithoutAdvice) {
    tests::ScopedLanguage en("en");
    const auto p = ccrPlan();
    EXPECT_TRUE(GasSetReview::deficitsOf(p, std::nullopt, std::nullopt).empty());
    // The third value is the need and the fourth the supply: 400 against 450 gives no line, while
    // 500 against 450 below gives one naming both volumes.
    const OxygenLine enough{3, 200, 400, 450};
    EXPECT_TRUE(GasSetReview::deficitsOf(p, std::nullopt, enough).empty());
    const OxygenLine shortLine{3, 200, 500, 450, 3.0};
    EXPECT_EQ(GasSetReview::deficitsOf(p, std::nullopt, shortLine),
              (std::vector<std::string>{I18n::text(T::defO2, volume(500), volume(450))}));
}

TEST(GasSetDeficits, ReplacementsOfPlanCylinders) {
    tests::ScopedLanguage en("en");
    const auto p = ocPlan();
    const Cylinder& bottom = p.cylinders[0];
    // Both fractions differ from the plan's 0.21/0.35 by 0.002, yet this must count as the same
    // gas: the expected message is the one about size, not about an unsuitable gas.
    const auto sameGasBigger = proposal(Gas(0.212, 0.348), 24, bottom.id);
    // The gas really changes here, but the set swap flag still selects the size message. The next
    // proposal has the same gas without the flag and is reported as unsuitable.
    const auto swapped = proposal(Gas(0.18, 0.45), 24, bottom.id, true);
    const auto unsuitable = proposal(Gas(0.18, 0.45), 12, bottom.id);
    // A random id matches no cylinder in the plan, and the proposal after it replaces nothing.
    // Neither may produce a line, so five proposals yield three messages.
    const auto elsewhere = proposal(Gas(0.18, 0.45), 12, Uuid::random());
    const auto added = proposal(Gas(0.18, 0.45), 12, std::nullopt);
    const auto list = GasSetReview::deficitsOf(
        p, advice({sameGasBigger, swapped, unsuitable, elsewhere, added}, {}), std::nullopt);
    EXPECT_EQ(list, (std::vector<std::string>{
                        I18n::text(T::defMainShort, gasFullName(bottom.gas), SetName::of(bottom),
                                   SetName::of(sameGasBigger.cylinder())),
                        I18n::text(T::defMainShort, gasFullName(bottom.gas), SetName::of(bottom),
                                   SetName::of(swapped.cylinder())),
                        I18n::text(T::defUnsuitable, gasFullName(bottom.gas), "60 m",
                                   gasFullName(Gas(0.18, 0.45))),
                    }));
    // Checks the wording itself, since the comparison above builds both sides with SetName: 24 L
    // has to read as a twin set.
    EXPECT_NE(list[0].find("2 × 12 L"), std::string::npos) << list[0];
}

TEST(GasSetDeficits, ShortAndMissingGas) {
    tests::ScopedLanguage en("en");
    const Gas ean50(0.5, 0);
    // One item for each case: nothing carried, partly carried, short only by rounding, and more
    // than enough. Only the first two may be reported, the first as missing and the second as
    // short.
    const auto items = std::vector<BailoutAdvice::Item>{
        item(ean50, 1000, 0), item(ean50, 1000, 400),
        item(ean50, 1000, 999.9999995), // short by less than a microlitre
        item(ean50, 1000, 1200)};
    const std::string scenario = I18n::text(1300) + " · 40 m";
    const std::string planned = I18n::text(T::defPlan);

    EXPECT_EQ(GasSetReview::deficitsOf(ccrPlan(), advice({}, items, turnAt40), std::nullopt),
              (std::vector<std::string>{
                  I18n::text(T::defMissing, gasFullName(ean50), volume(1000), scenario),
                  I18n::text(T::defShort, gasFullName(ean50), volume(1000), volume(400), scenario),
              }));
    // Open circuit: a short gas names the planned dive even with a worst scenario.
    EXPECT_EQ(GasSetReview::deficitsOf(ocPlan(), advice({}, items, turnAt40), std::nullopt),
              (std::vector<std::string>{
                  I18n::text(T::defMissing, gasFullName(ean50), volume(1000), scenario),
                  I18n::text(T::defShort, gasFullName(ean50), volume(1000), volume(400), planned),
              }));
    // Without a worst scenario the missing gas names the planned dive too.
    EXPECT_EQ(GasSetReview::deficitsOf(ccrPlan(), advice({}, items), std::nullopt).front(),
              I18n::text(T::defMissing, gasFullName(ean50), volume(1000), planned));
}

TEST(GasSetAssumptions, OpenCircuit) {
    // The literals below, such as "3.0 L" and "1.40", use a decimal point, so the language has to
    // be fixed before any text is built.
    tests::ScopedLanguage en("en");
    auto p = ocPlan();
    p.settings.model = DecoModel::buhlmannGF(30, 70);
    const auto& s = p.settings;
    // A turn scenario is supplied on purpose: open circuit must still give its own scenario line
    // with "50 bar", and a dash for the bailout rate.
    const auto list = GasSetReview::assumptionsOf(p, advice({}, {}, turnAt40));
    EXPECT_EQ(list, (std::vector<std::string>{
                        I18n::text(T::assumeSac, GasRule::calcText(s, true),
                                   GasRule::calcText(s, false), "—"),
                        I18n::text(T::assumeCyl, "3.0 L / 5.5 L / 7.0 L / 11.1 L / 12.0 L",
                                   "200 bar", "50 bar"),
                        I18n::text(T::assumeDeco, "ZHL-16C GF 30/70", "1.40", "1.60", "30 m",
                                   I18n::text(T::o2nYes), "3 m", "3 m"),
                        I18n::text(T::assumeOcScen, "50 bar"),
                        I18n::text(T::assumeConfigSame),
                        I18n::text(T::assumeNotEnough),
                    }));
}

TEST(GasSetAssumptions, Rebreather) {
    tests::ScopedLanguage en("en");
    auto p = ccrPlan();
    p.settings.ccrO2Lpm = 0.80;
    p.settings.bailoutSAC = 20;
    p.settings.o2Narcotic = false;
    const auto& s = p.settings;
    const auto a = advice({}, {}, turnAt40);
    const auto list = GasSetReview::assumptionsOf(p, a);
    // ASSERT stops the test on a wrong count, because the checks below index up to 5.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], I18n::text(T::assumeSac, GasRule::calcText(s, true),
                                  GasRule::calcText(s, false), "20 L/min"));
    // The oxygen rate drops trailing zeros: 0.80 becomes "0.8", and 1.0 further down becomes "1".
    EXPECT_EQ(list[2], I18n::text(T::assumeCcrCyl, "2.0 L / 3.0 L", "2.0 L / 3.0 L", "0.8 L/min"));
    EXPECT_EQ(list[3].find(I18n::text(T::o2nNo)) != std::string::npos, true) << list[3];
    EXPECT_EQ(list[4],
              I18n::text(T::assumeCcrScen, BailoutAdvisor::sizingText(turnAt40, a.scenarios)));
    EXPECT_EQ(list[5], I18n::text(T::assumeNotEnough));
    // Without advice there is no sizing to name, but the line keeps its place and shows a dash.
    EXPECT_EQ(GasSetReview::assumptionsOf(p, std::nullopt)[4], I18n::text(T::assumeCcrScen, "—"));

    // Without a bailout rate and without a stored rule: the bottom rate with the 1.5 margin.
    p.settings.bailoutSAC.reset();
    // Both optionals must be empty to reach the fallback, which shows the bottom rate and the
    // factor separately, "18 L/min" and "1.5", not their product.
    p.settings.sacRuleStored.reset();
    p.settings.sacBottom = 18;
    p.settings.ccrO2Lpm = 1.0;
    const auto legacy = GasSetReview::assumptionsOf(p, a);
    EXPECT_EQ(legacy[0], I18n::text(T::assumeSac, GasRule::calcText(p.settings, true),
                                    GasRule::calcText(p.settings, false),
                                    I18n::text(T::assumeBailoutMargin, "18 L/min", "1.5")));
    EXPECT_NE(legacy[2].find(" 1 L/min"), std::string::npos) << legacy[2];
    // Under the rule the bailout rate is the bottom planning rate.
    p.settings.sacRuleStored = 1;
    // The bailout rate is still unset here, so only the stored rule changes the result: the third
    // argument now equals the first.
    EXPECT_EQ(GasSetReview::assumptionsOf(p, a)[0],
              I18n::text(T::assumeSac, GasRule::calcText(p.settings, true),
                         GasRule::calcText(p.settings, false),
                         GasRule::calcText(p.settings, true)));

    // Switching comes last because the earlier expectations are English. The second scope nests in
    // the first, and the rate must now carry a decimal comma.
    tests::ScopedLanguage de("de");
    p.settings.ccrO2Lpm = 0.85;
    EXPECT_NE(GasSetReview::assumptionsOf(p, a)[2].find("0,85 "), std::string::npos);
}

} // namespace ostrakel_tests::gas_set_deficits_test_cpp
