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

/// The plan Apply all builds from `advice`, calculated as the screen's check calculates it.
Vizu::VizuResult appliedAsChecked(const VizuStageAdvisor::StageAdvice& advice,
                                  const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    options.ndl = true;
    return Vizu::plan(VizuStageAdvisor::applyAll(advice, input), options, VizuFullEngine::hooks());
}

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
            const auto result = appliedAsChecked(checked.advice, input);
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

TEST(PlanFiguresAgree, TheStageAdvisorsFirstProposalPassesItsCheckUnchanged) {
    // The advisor sized a stage by its use on the legs alone; the check then grew the walked
    // line's S1, which the plan also breathes at the pickup and on the way out, to keep its
    // reserve: the advice shown was not the advisor's.
    struct Case {
        const char* name;
        PlanInput input;
    };
    const Case cases[] = {
        {"2 300 ft at 70 ft on 2 x 88", newPlanLine(2300 * 0.3048, 70 * 0.3048, 24)},
        {"1 500 ft at 100 ft on 2 x 88", newPlanLine(1500 * 0.3048, 100 * 0.3048, 24)},
        {"900 m at 25 m on 2 x 12 L", newPlanLine(900, 25, 24)},
        {"3 000 ft at 60 ft on 2 x 104", newPlanLine(3000 * 0.3048, 60 * 0.3048, 32)},
        {"1 200 m at 20 m, new kit", ostrakel::testing::advisedLine(1200, 20, false)},
        {"800 m at 35 m, new kit", ostrakel::testing::advisedLine(800, 35, false)}};
    int staged = 0;
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        const tests::ScopedLanguage language("en");
        for (const auto& c : cases) {
            const std::string name =
                std::string(c.name) + (system == UnitSystem::metric ? ", metric" : ", imperial");
            const auto own = VizuStageAdvisor::advise(c.input);
            if (own.error || !own.reachesTarget || own.proposals.empty()) {
                continue;
            }
            ++staged;
            // Judged as the screen's check judges it: no stage below its reserve.
            const auto result = appliedAsChecked(own, c.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto stages = VizuRoute::stageCylinders(result.input, *result.input.vizu);
            for (const auto& row :
                 GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan)) {
                if (std::ranges::find(stages, row.index) != stages.end()) {
                    EXPECT_FALSE(row.breathed && row.belowReserve())
                        << name << ": " << row.id << " used " << row.usedL << " L";
                }
            }
            // The check offers the advisor's own layout whenever that layout passes.
            const auto checked =
                VizuAdviceCheck::advise(c.input, std::nullopt, std::nullopt, std::nullopt);
            if (VizuAdviceCheck::check(own, c.input).passes) {
                EXPECT_EQ(checked.advice.proposals, own.proposals) << name;
            }
        }
    }
    EXPECT_GT(staged, 0) << "some line of the table takes stages";
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_advised_stage_reserve_test_cpp
