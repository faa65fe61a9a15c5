// The cave calculation end to end: points, times, turn, stages, checks, warnings, identity.
#include "ostrakel/cave/vizu_calc.hpp"

#include "ostrakel/cave/vizu_formatter.hpp"
#include "ostrakel/cave/vizu_run.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

TEST(VizuCalc, OpenCircuitSmoke) {
    I18n::setLanguage("en");
    const PlanInput input = ocLineWithStage();
    const auto result = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_EQ(result.points.size(), 4u);
    ASSERT_TRUE(result.turn);
    ASSERT_TRUE(result.outOfGas);
    EXPECT_EQ(result.outOfGas->size(), 5u);
    for (const auto& w : result.warnings) {
        std::cout << int(w.severity) << " " << w.text << "\n";
    }
    std::cout << VizuFormatter::slate(input, result, true) << "\n";
}

TEST(VizuCalc, RebreatherSmoke) {
    I18n::setLanguage("en");
    const PlanInput input = ccrLine();
    const auto result = Vizu::plan(input, {.checks = true});
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_TRUE(result.bailout);
    EXPECT_EQ(result.bailout->size(), 3u);
    ASSERT_TRUE(result.bailoutRange);
    for (const auto& w : result.warnings) {
        std::cout << int(w.severity) << " " << w.text << "\n";
    }
    std::cout << VizuFormatter::slate(input, result, false) << "\n";
}

} // namespace
