// A stage adds gas: carrying one never turns the dive nearer than the same line without it, and
// a stage breathed empty on the way out hands the pair to the back gas instead of failing the
// turn on its own.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::plan_figures_agree_stage_turn_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 1,000 m at 20 m by thirds on twin 12 L of air at 200 bar, a point D1 at `dropM`; with
/// `stageL`, an air stage of that size dropped at D1.
std::optional<Vizu::VizuResult> line(std::optional<double> stageL, double dropM) {
    std::vector<ManualGas> rows{row("Air", {}, 12.0, 2, "bottom")};
    if (stageL) {
        rows.push_back(row("Air", {}, *stageL, 1, "stage"));
    }
    const auto run = stageDroppedAt(UnitSystem::metric, rows, 200, dropM);
    return run.vizu;
}

TEST(PlanFiguresAgree, CarryingAStageNeverTurnsTheDiveNearer) {
    // A walk turned a 1,000 m line at 173 m without a stage, at 68 m with an 11.1 L stage
    // dropped at 100 m and at 0 m ("no turn point leaves enough back gas") with a 3 L one, the
    // back gas full: the stage's shortfall for two divers was failing every turn point.
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    const std::string none = VizuRouteKinds::text("W_RB_NONE");
    for (const double dropM : {100.0, 300.0}) {
        const auto calc = line(std::nullopt, dropM);
        ASSERT_TRUE(calc && !calc->error) << dropM;
        const Vizu::VizuResult& bare = *calc;
        ASSERT_TRUE(bare.turn && bare.turn->limit == Vizu::TurnLimit::rockBottom) << dropM;
        const double bareM = bare.turn->maxPenetrationM;
        ASSERT_GT(bareM, 100.0) << dropM;
        for (const double stageL : {3.0, 7.0, 11.1}) {
            const std::string name =
                std::to_string(stageL) + " L dropped at " + std::to_string(dropM);
            const auto stagedCalc = line(stageL, dropM);
            ASSERT_TRUE(stagedCalc && !stagedCalc->error) << name;
            const Vizu::VizuResult& staged = *stagedCalc;
            ASSERT_TRUE(staged.turn) << name;
            EXPECT_GE(staged.turn->maxPenetrationM, bareM) << name;
            for (const auto& warning : staged.warnings) {
                EXPECT_NE(warning.text, none) << name;
            }
            // A turn point that passes is never named as a problem of the stage's.
            ASSERT_TRUE(staged.outOfGas) << name;
            for (const auto& row : *staged.outOfGas) {
                if (row.inbound && row.distanceM <= staged.turn->maxPenetrationM + 1e-6) {
                    EXPECT_TRUE(row.ok) << name << " at " << row.distanceM;
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stage_turn_test_cpp
