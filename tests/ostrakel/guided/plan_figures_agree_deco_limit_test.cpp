// A guided deco gas carries the diver's limit into the plan: the gas set never reads it as over
// a limit of its own, and every output names one MOD for it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/gas_tools.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_deco_limit_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

DuzeduridRun decoRun(UnitSystem units, double ean50SwitchM) {
    const auto tree = withRows(
        ProvMode::ocTech,
        {row("Tx 21/35", {}, 12.0, 2), row("EAN50", ean50SwitchM, 11.1), row("O2", 6.0, 11.1)}, 60,
        25);
    return DuzeduridMapper::run(tree, context(units));
}

const Cylinder& cylinderOf(const PlanInput& input, const char* name) {
    const auto found = std::find_if(input.cylinders.begin(), input.cylinders.end(),
                                    [&](const Cylinder& c) { return c.gas.name() == name; });
    EXPECT_NE(found, input.cylinders.end()) << name;
    return *found;
}

} // namespace

TEST(PlanFiguresAgree, AGuidedDecoGasKeepsTheDiversLimitAndOneMod) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const double chosen = variant.units == UnitSystem::metric ? 21.0 : 21.336;
        const auto run = decoRun(variant.units, chosen);
        ASSERT_FALSE(run.result.error) << variant.name;
        const PlanInput& input = run.input;
        const double limit = input.settings.decoSwitchPpO2;
        const std::string allowance =
            I18n::text(GasSetText::switchAllowance, I18n::decimal(limit, Digits(2)),
                       I18n::decimal(PlanSettings::switchPpO2AllowanceBar, Digits(2)));
        const auto view = GasProposal::view(input, std::nullopt, std::nullopt);
        for (const char* name : {"EAN50", "O2"}) {
            const std::string which = std::string(variant.name) + " · " + name;
            const Cylinder& c = cylinderOf(input, name);
            ASSERT_TRUE(c.switchPpO2) << which;
            EXPECT_DOUBLE_EQ(*c.switchPpO2, limit) << which;
            // The technical planner's MOD of the carried cylinder is the guided card's.
            EXPECT_EQ(GasTools::switchModText(c.gas, *c.switchPpO2, input.env),
                      GasTools::switchModText(c.gas, limit, input.env))
                << which;
            // Oxygen at 20 ft is truly over the limit; EAN50 at its own stop never is.
            for (const auto& r : view.rows) {
                if (std::string_view(name) == "EAN50" && r.index >= 0 &&
                    input.cylinders[std::size_t(r.index)].id == c.id) {
                    EXPECT_FALSE(contains(r.metrics, allowance)) << which << ": " << r.metrics;
                    EXPECT_EQ(r.severity, std::nullopt) << which << ": " << r.metrics;
                }
            }
        }
        // Still switched at the stop the walk chose.
        const Cylinder& ean50 = cylinderOf(input, "EAN50");
        EXPECT_NEAR(GasProposal::switchDepth(ean50, input), chosen, 1e-9) << variant.name;
    }
}

TEST(PlanFiguresAgree, AShallowerChosenDecoSwitchStaysWhereTheDiverPutIt) {
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        const double chosen = units == UnitSystem::metric ? 15.0 : 15.24;
        const auto run = decoRun(units, chosen);
        ASSERT_FALSE(run.result.error);
        const Cylinder& ean50 = cylinderOf(run.input, "EAN50");
        EXPECT_NEAR(GasProposal::switchDepth(ean50, run.input), chosen, 1e-9);
        ASSERT_TRUE(ean50.switchPpO2);
        EXPECT_LT(*ean50.switchPpO2, run.input.settings.decoSwitchPpO2);
    }
}

} // namespace ostrakel_tests::plan_figures_agree_deco_limit_test_cpp
