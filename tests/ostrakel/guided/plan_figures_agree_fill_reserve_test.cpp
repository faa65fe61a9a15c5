// A fill's reserve is one figure: it reads alike for the back gas and for a stage.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_fill_reserve_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

TEST(PlanFiguresAgree, AFillsReserveIsOneFigureForTheBackGasAndAStage) {
    // "the 68 bar stage reserve" beside "the 67 bar back-gas reserve" for one 200 bar fill by
    // thirds: the stage's was built from its drop taken up, then doubled.
    struct Case {
        const char* name;
        UnitSystem units;
        double fillBar;
        const char* shown;
    } cases[] = {
        {"200 bar", UnitSystem::metric, 200, "67"},
        {"200 bar read in psi", UnitSystem::imperial, 200, "967"},
        {"3 000 psi", UnitSystem::imperial,
         Units::metricFromDisplay(3000, UnitQuantity::pressure, UnitSystem::imperial), "1000"},
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        PlanInput input = ostrakel::testing::ocLineWithStage();
        for (auto& cylinder : input.cylinders) {
            cylinder.startPressureBar = c.fillBar;
        }
        auto& cave = input.vizu.mutate();
        cave.stageRule = StageRule::thirds;
        cave.stages.front().rule = StageRule::thirds;
        const double back = GasRemaining::reserveBar(input, 0);
        const double stage = GasRemaining::reserveBar(input, 1);
        EXPECT_NEAR(back, stage, 1e-9) << c.name;
        // Taken up once from the exact third: never below it, never a step above.
        const double exact = Units::display(c.fillBar / 3, UnitQuantity::pressure);
        const double shown = Units::display(back, UnitQuantity::pressure);
        EXPECT_GE(shown + 1e-9, exact) << c.name;
        EXPECT_LT(shown, exact + 1) << c.name;
        EXPECT_EQ(figure(Units::format(back, UnitQuantity::pressure)), std::stod(c.shown))
            << c.name;
        EXPECT_EQ(Units::format(stage, UnitQuantity::pressure),
                  Units::format(back, UnitQuantity::pressure))
            << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_fill_reserve_test_cpp
