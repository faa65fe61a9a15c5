// Cylinders of one gas that a cave diver carries are breathed as one supply, on the open-circuit
// plan and on the rebreather's bailout alike: none of them reads "not breathed" while another of
// its gas runs short.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::plan_figures_agree_cave_one_gas_test_cpp {

namespace {

using namespace ostrakel_tests::plan_figures;

/// A plan and which of its gas-left blocks carries the two cylinders.
struct Case {
    const char* name;
    GasRemaining::Scenario scenario;
    std::function<PlanInput()> plan;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        {"open circuit, 2 x 7 L EAN50 deco on a 900 m line at 40 m", GasRemaining::Scenario::plan,
         [] {
             return twoOfOneGas(VizuEdit::simple(PlanInput::sampleTech(), 4.572, 40, 900), 1, 7, 7);
         }},
        {"open circuit, 7 L and 11.1 L EAN50 deco", GasRemaining::Scenario::plan,
         [] {
             return twoOfOneGas(VizuEdit::simple(PlanInput::sampleTech(), 4.572, 40, 900), 1, 7,
                                11.1);
         }},
        {"rebreather, 2 x 7 L EAN50 bailout on a 400 m line", GasRemaining::Scenario::bailout,
         [] {
             return twoOfOneGas(VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 21.336, 400), 2, 7,
                                7);
         }},
    };
    return list;
}

} // namespace

TEST(PlanFiguresAgree, CaveCylindersOfOneGasAreBreathedAsOneSupply) {
    forEachPlanCase(cases(), [](const Case& c, const PlanInput& plan) {
        // The open-circuit plan as the cave screens take it, the bailout as its block does.
        Vizu::CalcOptions options;
        options.ndl = true;
        const auto result =
            c.scenario == GasRemaining::Scenario::plan
                ? std::optional<PlanResult>(Vizu::plan(plan, options, VizuFullEngine::hooks()).plan)
                : Planning::bailout(plan, false);
        ASSERT_TRUE(result && !result->error);
        const auto rows = GasRemaining::rows(plan, result, c.scenario);
        std::vector<const GasRemaining::Row*> ean50;
        for (const auto& row : rows) {
            if (row.gas == plan.cylinders.back().gas) {
                ean50.push_back(&row);
            }
        }
        ASSERT_EQ(ean50.size(), 2u);
        // Both are breathed and reach the same pressure, as a diver who shares them out.
        EXPECT_TRUE(ean50[0]->breathed && ean50[1]->breathed);
        EXPECT_NEAR(ean50[0]->leftBar(), ean50[1]->leftBar(), 1e-6);
        for (const auto& line : GasRemaining::lines(plan, result, c.scenario, {})) {
            EXPECT_EQ(line.find(I18n::text(GasLeftText::idle)), std::string::npos) << line;
        }
    });
}

} // namespace ostrakel_tests::plan_figures_agree_cave_one_gas_test_cpp
