// The back gas's turn is one figure: the gauge at the turn reads as the turn pressure does, and
// the turn lies where the exact rule puts it in either unit system.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace ostrakel_tests::plan_figures_agree_turn_pressure_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// A line from 5 m at the entry down to `depthM` by 50 m and on at that depth to `lengthM`,
/// turned by thirds on twin 12 L of EAN32 filled to `fillBar`; without the out-of-gas check the
/// thirds alone turn it.
PlanInput thirdsLine(double lengthM, double depthM, double fillBar) {
    using namespace ostrakel::testing;
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::nitrox(32), 24, fillBar)},
                              lineOf({{0, 5}, {50, depthM}, {lengthM, depthM}}));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    auto& cave = input.vizu.mutate();
    cave.turnRule = TurnRule::thirds;
    cave.outOfGas.enabled = false;
    input.name = "Go";
    return Vizu::withCompiledLevels(input);
}

Vizu::VizuResult planned(const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    return Vizu::plan(input, options, VizuFullEngine::hooks());
}

TEST(PlanFiguresAgree, TheGaugeAtTheTurnReadsAsTheTurnPressureOnEveryOutput) {
    // A Go plan by thirds of 200 bar, its target where the gauge reaches 133.33: "turn on Back
    // gas at 133 bar (turn pressure 134 bar)", "turn 134 (133)", "Back gas turn 134 (plan 133)",
    // one quantity taken up as the turn pressure and down as the gauge.
    struct Fill {
        UnitSystem units;
        double bar;
    };
    // Fills whose two thirds lie less than half a step above a whole one of the gauge.
    const Fill fills[] = {
        {UnitSystem::metric, 200},
        {UnitSystem::imperial,
         Units::metricFromDisplay(3002, UnitQuantity::pressure, UnitSystem::imperial)}};
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const double fill = std::ranges::find(fills, variant.units, &Fill::units)->bar;
        const auto far = planned(thirdsLine(1000, 20, fill));
        ASSERT_TRUE(far.turn && far.turn->beforeTarget && !far.error) << variant.name;
        const double turnM = far.turn->maxPenetrationM;
        // The target at the turn, and a little short of it: the gauge there is at or above
        // the turn pressure, and reads so.
        for (const double shortM : {0.0, 0.4, 2.0}) {
            const std::string name =
                std::string(variant.name) + " · " + std::to_string(shortM) + " m short of the turn";
            auto plan = thirdsLine(turnM - shortM, 20, fill);
            const auto result = planned(plan);
            ASSERT_TRUE(result.turn && !result.turn->beforeTarget && !result.error) << name;
            const auto& t = result.turn->cylinders.front();
            ASSERT_GE(t.actualBar + 1e-6, t.turnBar) << name;
            const std::string unit = Units::label(UnitQuantity::pressure);
            const std::string turn = VizuFormat::turnPressure(t.turnBar, fill);
            const std::string gauge = VizuFormat::turnPressure(t.actualBar, fill);
            ASSERT_GE(figure(gauge), figure(turn)) << name;
            const std::string taken = VizuFormat::pressureLeft(t.actualBar, fill);
            const std::string label = VizuFormatter::cylinderLabel(plan, *plan.vizu, 0);

            // The itinerary's turn row: its event and its carried gas.
            const auto& rows = result.itinerary;
            const auto turnRow =
                std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.leg == 1; });
            ASSERT_NE(turnRow, rows.end()) << name;
            const auto cells = VizuItinerary::cells(plan, rows);
            const auto& cell = cells[static_cast<std::size_t>(turnRow - rows.begin())];
            ASSERT_GE(cell.size(), 5u) << name;
            EXPECT_TRUE(contains(cell[2], gauge + " " + unit)) << name << ": " << cell[2];
            EXPECT_TRUE(contains(cell[4], label + " " + gauge + " " + unit))
                << name << ": " << cell[4];
            if (taken != gauge) {
                EXPECT_FALSE(contains(cell[4], taken + " " + unit)) << name << ": " << cell[4];
            }

            // The point table's target row and the stage table's back-gas row.
            const std::string plannedGauge = I18n::text(VizuText::planBar, gauge);
            const auto points = VizuFormatter::pointCells(plan, result);
            ASSERT_FALSE(points.empty()) << name;
            EXPECT_TRUE(contains(points.back().back(), turn + " (" + plannedGauge + ")"))
                << name << ": " << points.back().back();
            const auto named = VizuTrackText::turnCylinders(result);
            const auto stages = VizuFormatter::stageCells(plan, result, &named);
            ASSERT_FALSE(stages.empty()) << name;
            const std::string backRow = stages.back()[5];
            EXPECT_EQ(figure(backRow.substr(0, backRow.find(')'))), figure(turn + gauge))
                << name << ": " << backRow;

            // The slate and the cave sheet print those rows, beside the turn line's figure.
            const auto slate = VizuInventorySheet::slate(plan, result);
            const auto sheet = VizuSheet::text(VizuSheet::build(plan, result));
            const auto turnLine = VizuFormatter::turnLine(plan, result);
            ASSERT_TRUE(turnLine) << name;
            EXPECT_TRUE(contains(*turnLine, label + " " + turn + " " + unit)) << name;
            for (const auto* output : {&slate, &sheet}) {
                EXPECT_TRUE(contains(*output, *turnLine)) << name << "\n" << *output;
                EXPECT_FALSE(contains(*output, "(" + I18n::text(VizuText::planBar, taken) + ")") &&
                             taken != gauge)
                    << name << "\n"
                    << *output;
            }
            EXPECT_TRUE(contains(slate, turn + " (" + plannedGauge + ")")) << name << "\n" << slate;
            // The sheet has no unit row: its line names the same figures with their units.
            const std::string sheetRow =
                VizuFormatter::stageCells(plan, result, &named, {}, true).back()[5];
            EXPECT_TRUE(contains(sheet, sheetRow)) << name << "\n" << sheet;
        }
    }
}

TEST(PlanFiguresAgree, TheTurnDistanceIsOneInBothUnitSystems) {
    // The turn is planned from the exact rule pressure: a gauge read in psi never moves it.
    for (const double fill : {200.0, 207.0, 232.0}) {
        std::optional<double> metres[2];
        for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits scoped(units);
            const auto result = planned(thirdsLine(1000, 20, fill));
            ASSERT_TRUE(result.turn && result.turn->beforeTarget) << fill;
            metres[units == UnitSystem::metric ? 0 : 1] = result.turn->maxPenetrationM;
            EXPECT_NEAR(result.turn->cylinders.front().turnBar, fill - fill / 3, 1e-6) << fill;
        }
        EXPECT_NEAR(*metres[0], *metres[1], 1e-6) << fill;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_turn_pressure_test_cpp
