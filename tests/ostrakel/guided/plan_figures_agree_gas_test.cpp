// One figure per quantity of gas: a use reads alike on the result, the slate, the wet notes and
// the warnings, and a bailout comparison names the larger need of each gas; every depth figure
// of a step reads in the water the plan is made in.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_gas_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 60 m for 25 min on trimix with two deco gases, as a walk planned it.
DuzeduridRun trimix(UnitSystem units) {
    const auto tree = withRows(
        ProvMode::ocTech,
        {row("Tx 19/43", {}, 12.0, 4), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)}, 60, 25);
    return DuzeduridMapper::run(tree, context(units));
}

/// 45 m for 28 min on the loop with twin bailout and twin deco gas, as a walk planned it.
DuzeduridRun bailout(UnitSystem units) {
    auto tree = withRows(
        ProvMode::ccrTech,
        {row("Tx 21/35", {}, 3.0), row("Tx 25/28", {}, 11.1, 2), row("EAN50", 21.0, 7.0, 2)}, 45,
        28);
    tree.answers.diluent = "Tx 21/35";
    return DuzeduridMapper::run(tree, context(units));
}

} // namespace

TEST(PlanFiguresAgree, AUseReadsOneFigureOnTheResultTheSlateAndTheWarnings) {
    struct Case {
        const char* name;
        DuzeduridRun (*run)(UnitSystem);
        GasRemaining::Scenario scenario;
    } const cases[] = {
        {"trimix", trimix, GasRemaining::Scenario::plan},
        {"bailout", bailout, GasRemaining::Scenario::bailout},
    };
    for (const auto& variant : variants()) {
        for (const auto& c : cases) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto run = c.run(variant.units);
            const std::string name = std::string(variant.name) + " · " + c.name;
            ASSERT_FALSE(run.result.error) << name;
            const std::optional<PlanResult> judged =
                c.scenario == GasRemaining::Scenario::bailout ? run.bailout : run.result;
            const auto rows = GasRemaining::rows(run.input, judged, c.scenario);
            ASSERT_FALSE(rows.empty()) << name;
            const std::string slateText = PlanFormatter::slate(
                run.input, run.input.name, run.result, run.bailout ? &*run.bailout : nullptr, {});
            const std::string notes =
                PlanFormatter::wetNotes(run.input, run.result, nullptr, run.input.name);
            for (const auto& r : rows) {
                if (!r.breathed) {
                    continue;
                }
                const std::string which = name + " · " + r.gas.name();
                // A use is a need: taken up, the same on every output.
                const std::string used = GasWords::use(r.usedBar, {r.startBar});
                if (r.usedBar < r.startBar) {
                    EXPECT_EQ(used, Units::formatUp(r.usedBar, UnitQuantity::pressure)) << which;
                }
                EXPECT_TRUE(contains(GasRemaining::usedText(r), used))
                    << which << ": " << GasRemaining::usedText(r) << " vs " << used;
                EXPECT_TRUE(contains(GasRemaining::usedBarText(r), used)) << which;
                EXPECT_TRUE(contains(slateText, GasRemaining::usedBarText(r))) << which;
                if (c.scenario == GasRemaining::Scenario::plan) {
                    EXPECT_TRUE(contains(notes, GasRemaining::usedBarText(r))) << which;
                }
                if (r.index >= 0) {
                    const Cylinder& cylinder =
                        run.input.cylinders[static_cast<std::size_t>(r.index)];
                    EXPECT_EQ(GasWords::usedOf(r.usedBar, fillOf(cylinder)).front(), used) << which;
                    EXPECT_TRUE(contains(GasWords::reserveText(r.gas.name(), r.usedBar,
                                                               fillOf(cylinder), r.reserveBar),
                                         used))
                        << which;
                }
                // Left is the fill less the use as it reads: the two add up to the fill.
                const auto figure = [](const std::string& text) {
                    std::string digits;
                    for (const char ch : text) {
                        if (std::isdigit(static_cast<unsigned char>(ch))) {
                            digits += ch;
                        }
                    }
                    return std::stod(digits);
                };
                if (!r.empty()) {
                    const double sum =
                        figure(used) + figure(Units::formatLeft(r.leftBar(), r.startBar));
                    const double fill = figure(Units::format(r.startBar, UnitQuantity::pressure));
                    EXPECT_EQ(sum, fill) << which;
                }
            }
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_gas_test_cpp

namespace ostrakel_tests::plan_figures_agree_gas_test_cpp {

TEST(PlanFiguresAgree, ABailoutComparisonNamesTheLargerNeedOfEachGas) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto run = bailout(variant.units);
        ASSERT_TRUE(run.bailout) << variant.name;
        const auto found = std::find_if(
            run.bailout->warnings.begin(), run.bailout->warnings.end(), [](const PlanWarning& w) {
                return w.textId == CcrText::comparison || w.textId == CcrText::comparisonPerGas;
            });
        ASSERT_NE(found, run.bailout->warnings.end()) << variant.name;
        EXPECT_TRUE(PlanIssues::isScenarioComparison(found->text)) << found->text;
        const PlanResult turn = Planning::bailoutScenario(run.input, true);
        const PlanResult end = Planning::bailoutScenario(run.input, false);
        bool turnMore = false;
        bool endMore = false;
        for (const auto& t : turn.gasUsage) {
            for (const auto& e : end.gasUsage) {
                if (t.cylinderIndex != e.cylinderIndex || t.cylinderIndex < 0) {
                    continue;
                }
                const Cylinder& cylinder =
                    run.input.cylinders[static_cast<std::size_t>(t.cylinderIndex)];
                if (cylinder.role != GasRole::bailout && cylinder.role != GasRole::deco) {
                    continue;
                }
                turnMore = turnMore || t.barUsed > e.barUsed + 1e-9;
                endMore = endMore || e.barUsed > t.barUsed + 1e-9;
                // The larger need of the gas is the one the note leaves the diver with.
                const std::string larger =
                    GasWords::shown(t.gasName) + " " +
                    GasWords::use(std::max(t.barUsed, e.barUsed), fillOf(cylinder));
                EXPECT_TRUE(contains(found->text, larger))
                    << variant.name << ": " << found->text << " / " << larger;
            }
        }
        // The walk's plan: the turn point needs more back gas, the end of the bottom more EAN50.
        ASSERT_TRUE(turnMore && endMore) << variant.name << ": " << found->text;
        EXPECT_EQ(found->textId, CcrText::comparisonPerGas) << found->text;
        const auto tail = found->text.substr(found->text.rfind(';'));
        EXPECT_FALSE(contains(tail, I18n::text(CcrText::nameTurn))) << found->text;
        EXPECT_FALSE(contains(tail, I18n::text(CcrText::nameEnd))) << found->text;
    }
}

// The water and altitude the diver answered set every depth figure of the guided steps: a gas
// row's ppO₂ and MOD and the diluent's line read in the plan's own water, never the defaults'.
TEST(PlanFiguresAgree, TheStepsReadTheWaterAndAltitudeTheDiverAnswered) {
    struct Case {
        const char* name;
        std::optional<WaterType> water;
        std::optional<double> altitudeM;
    } const cases[] = {
        {"defaults (salt)", std::nullopt, std::nullopt},
        {"fresh", WaterType::fresh, std::nullopt},
        {"salt", WaterType::salt, std::nullopt},
        {"lake at 2000 m", WaterType::fresh, 2000.0},
    };
    const tests::ScopedLanguage language("en");
    // The defaults are salt at sea level: an answer the steps ignore reads as salt.
    auto c = context(UnitSystem::metric);
    c.env = DiveEnvironment(0, WaterType::salt);
    std::vector<double> diluentPpO2;
    for (const auto& k : cases) {
        auto tree = withRows(ProvMode::ccrTech, {row("Tx 21/35", {}, 3.0), row("EAN50", 21.0, 7.0)},
                             45, 25);
        tree.answers.diluent = "Tx 21/35";
        if (k.water) {
            tree.answers.water = std::string(toString(*k.water));
        }
        tree.answers.altitudeM = k.altitudeM;
        const auto run = DuzeduridMapper::run(tree, c);
        ASSERT_FALSE(run.result.error) << k.name;
        const auto& env = run.input.env;
        if (k.water) {
            EXPECT_EQ(env.water(), *k.water) << k.name;
        }

        const auto dil = DuzeduridCcr::diluent(
            *tree.answers.diluent, 45, DuzeduridMapper::env(tree.answers, c.env), std::nullopt);
        ASSERT_TRUE(dil.valid()) << k.name;
        EXPECT_NEAR(dil.ppO2, 0.21 * env.pressureAtDepth(45), 1e-9) << k.name;
        EXPECT_NEAR(dil.endM, env.depthAtPressure(env.pressureAtDepth(45) * 0.65), 1e-9) << k.name;
        diluentPpO2.push_back(dil.ppO2);

        const auto rows = *tree.answers.memory(GasBranch::manual).manual;
        const auto checks = DuzeduridGasFork::checks(tree, rows, c);
        ASSERT_EQ(checks.size(), rows.size()) << k.name;
        for (const auto& check : checks) {
            ASSERT_TRUE(check.gas) << k.name;
            const std::string which = std::string(k.name) + " · " + check.gas->name();
            EXPECT_NEAR(check.ppO2, check.gas->fO2 * env.pressureAtDepth(check.depth), 1e-9)
                << which;
            EXPECT_NEAR(check.mod,
                        env.depthAtPressure((check.limit + DuzeduridMapper::ppO2Tolerance) /
                                            check.gas->fO2),
                        1e-9)
                << which;
        }
    }
    // 45 m in fresh water: 0.21 × (1.013 + 45 × 0.0981) = 1.14, not the salt 1.17.
    EXPECT_EQ(I18n::decimal(diluentPpO2[1], Digits{2}), "1.14");
    EXPECT_EQ(I18n::decimal(diluentPpO2[2], Digits{2}), "1.17");
    EXPECT_LT(diluentPpO2[3], diluentPpO2[1]);
}

} // namespace ostrakel_tests::plan_figures_agree_gas_test_cpp
