// A rebreather cave plan's bailout gas is headed with where its check's worst case leaves the
// loop, the first row of the bailout table, never the route's last level.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::plan_figures_agree_ccr_bailout_heading_test_cpp {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

// Runs each dive under each unit and language variant, takes the first off-loop step of the worst
// bailout case, and requires the bailout heading to name that step's start depth.
TEST(PlanFiguresAgree, ARebreatherCaveBailoutIsHeadedWhereItsTableStarts) {
    struct Case {
        const char* name;
        // Depths and length are in metres whatever units are displayed: 4.572 is 15 ft, 21.336 is
        // 70 ft and 701.04 is 2 300 ft.
        double entryM;
        double depthM;
        double lengthM;
    };
    // "at the 15 ft level" headed a table whose bailout started at 70 ft.
    const Case cases[] = {{"2 300 ft at 70 ft", 4.572, 21.336, 701.04},
                          {"3 000 ft at 100 ft", 4.572, 30.48, 914.4},
                          {"300 m at 40 m", 6, 40, 300}};
    for (const auto& variant : variants()) {
        // Both scoped settings must outlive the inner loop, since the heading and the expected
        // text are formatted under them.
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + " " + c.name);
            auto plan = VizuEdit::simple(PlanInput::sampleCCR(), c.entryM, c.depthM, c.lengthM);
            plan.settings.bailoutTurnPoint = false;
            const auto worst = Vizu::worstBailoutCase(plan);
            // A failed assertion leaves the whole test, so the steps below are read only from a
            // case that exists and has no error.
            ASSERT_TRUE(worst && !worst->result.error);
            const auto& steps = worst->result.steps;
            const auto first = std::find_if(steps.begin(), steps.end(),
                                            [](const PlanStep& step) { return !step.isLoop; });
            ASSERT_NE(first, steps.end());
            // Keeps the two candidate depths apart: with a 6 m entry the bailout must start below
            // 7 m, or a heading naming the entry level could pass unnoticed.
            ASSERT_GT(first->startDepth, c.entryM + 1);
            const std::string heading =
                GasRemaining::heading(plan, GasRemaining::Scenario::bailout);
            // The expected depth comes from the step found above, so it follows the planner's
            // result rather than a fixed figure.
            EXPECT_EQ(heading, I18n::text(GasLeftText::headLevel,
                                          Units::format(first->startDepth, UnitQuantity::depth)));
            EXPECT_EQ(heading.find(Units::format(c.entryM, UnitQuantity::depth)),
                      std::string::npos);
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_ccr_bailout_heading_test_cpp
