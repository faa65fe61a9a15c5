// Stages the advice sizes keep their reserve once applied: the proposal is judged by the plan's
// own gas use and reserve, so Apply all never leaves a stage short and the verdict lowered.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ostrakel_tests::plan_figures_agree_advised_stage_reserve_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

TEST(PlanFiguresAgree, AppliedStageAdviceLeavesNoStageBelowItsReserve) {
    struct Case {
        const char* name;
        double lengthM;
        double depthM;
        double backL;
    };
    // The first is the walked line, whose S1 ended a few psi under its reserve.
    const Case cases[] = {{"2 300 ft at 70 ft on 2 x 88", 2300 * 0.3048, 70 * 0.3048, 24},
                          {"1 500 ft at 100 ft on 2 x 88", 1500 * 0.3048, 100 * 0.3048, 24},
                          {"900 m at 25 m on 2 x 12 L", 900, 25, 24},
                          {"3 000 ft at 60 ft on 2 x 104", 3000 * 0.3048, 60 * 0.3048, 32}};
    int staged = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + ", " + c.name;
            const PlanInput input = newPlanLine(c.lengthM, c.depthM, c.backL);
            const auto checked =
                VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt);
            if (checked.advice.error || checked.advice.proposals.empty()) {
                continue;
            }
            ++staged;
            const PlanInput applied = VizuStageAdvisor::applyAll(checked.advice, input);
            Vizu::CalcOptions options;
            options.checks = true;
            options.ndl = true;
            const auto result = Vizu::plan(applied, options, VizuFullEngine::hooks());
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto stages = VizuRoute::stageCylinders(result.input, *result.input.vizu);
            std::string block;
            for (const auto& text :
                 GasRemaining::lines(result.input, result.plan, GasRemaining::Scenario::plan)) {
                block += "\n" + text;
            }
            for (const auto& row :
                 GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan)) {
                if (std::ranges::find(stages, row.index) == stages.end()) {
                    continue;
                }
                EXPECT_FALSE(row.breathed && row.belowReserve()) << name << block;
                // A proposed fill is one the diver's units fill to.
                EXPECT_DOUBLE_EQ(row.startBar,
                                 Units::roundDefault(row.startBar, UnitQuantity::pressure))
                    << name;
            }
            // The screen's check grades the plan Apply all builds as the advice said it would.
            EXPECT_EQ(VizuAdviceCheck::check(checked.advice, input), checked.applied) << name;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const auto shown = VizuVerdict::shown(*track, result);
            if (checked.applied.passes) {
                EXPECT_NE(shown.level, VizuVerdict::Level::red) << name << ": " << shown.headline;
            }
        }
    }
    EXPECT_GT(staged, 0) << "some line of the table takes stages";
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_advised_stage_reserve_test_cpp
