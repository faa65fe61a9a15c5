// A stage's drop pressure is one figure: the limit the outputs name and the pressure the stage
// holds on reaching it never read as two figures for one gauge reading.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::plan_figures_agree_stage_drop_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// {0} the stage, {1} its drop pressure, {2} what it holds on arrival.
constexpr TextId dropAtText{30491};

/// A 1,000 m line at 20 m on twin 12 L, with an 11 L EAN40 stage filled to 232 bar and dropped
/// by thirds at `dropM`.
DuzeduridRun droppedAt(UnitSystem units, double dropM) {
    return stageDroppedAt(
        units, {row("Air", {}, 12.0, 2, "bottom"), row("EAN40", {}, 11.0, 1, "stage")}, 232, dropM);
}

/// The drop placed so the stage reaches it holding what lies between the thirds of its fill and
/// the next whole pressure step above: the case where a limit taken up and a pressure left
/// taken down read two figures.
DuzeduridRun betweenTheSteps(UnitSystem units) {
    const double third = 232 - 232.0 / 3;
    const double above =
        Units::metricFromDisplay(std::ceil(Units::display(third, UnitQuantity::pressure, units)),
                                 UnitQuantity::pressure, units);
    const double wanted = (third + above) / 2;
    double near = 20;
    double far = 900;
    for (int i = 0; i < 30; ++i) {
        const double mid = (near + far) / 2;
        const auto run = droppedAt(units, mid);
        const bool reached = run.vizu && !run.vizu->error && !run.vizu->stages.empty() &&
                             run.vizu->stages.front().actualBar > wanted;
        (reached ? near : far) = mid;
    }
    return droppedAt(units, near);
}

/// Each stage's limit and arrival as the stage table, the itinerary and the turn line tell
/// them: one limit, one arrival, and an arrival below the limit only with the warning that says
/// the stage was breathed below it.
void expectOneDropFigure(const std::string& name, const PlanInput& input,
                         const Vizu::VizuResult& result) {
    ASSERT_FALSE(result.error) << name;
    ASSERT_FALSE(result.stages.empty()) << name;
    const auto cells = VizuFormatter::stageCells(input, result);
    const auto itinerary = VizuItinerary::cells(input, result.itinerary);
    const auto turn = VizuTrackText::turnLine(input, result);
    for (const auto& info : result.stages) {
        const std::string label = Vizu::stageLabel(input, *input.vizu, info.stage);
        const double fill = VizuFormatter::fill(input, info.cylinderIndex);
        const std::string limit = VizuFormat::turnPressure(info.ruleBar, fill);
        const std::string arrival = VizuFormat::pressureLeft(info.actualBar, fill);
        const std::string unit = " " + Units::label(UnitQuantity::pressure);
        const std::string at = name + " · " + label + " ≥" + limit + " (" + arrival + ")";
        if (!info.overBreathed()) {
            EXPECT_GE(figure(arrival), figure(limit)) << at;
        } else {
            EXPECT_TRUE(std::ranges::any_of(result.warnings, [&](const PlanWarning& w) {
                return w.severity == WarningSeverity::danger && contains(w.text, label);
            })) << at;
        }
        const auto row = std::ranges::find_if(
            cells, [&](const auto& r) { return !r.empty() && r.front() == label; });
        ASSERT_NE(row, cells.end()) << at;
        // What the stage holds on arrival is labelled as such, in the itinerary's words.
        EXPECT_EQ((*row)[5], "≥" + limit + " (" + VizuFormat::onArrival(arrival) + ")") << at;
        // Where the turn line names the drop, it names the limit the table does.
        const std::string dropWords = I18n::text(VizuText::stageDropLine, label, "");
        if (turn && contains(*turn, dropWords)) {
            EXPECT_TRUE(contains(*turn, I18n::text(VizuText::stageDropLine, label, limit + unit)))
                << at << ": " << *turn;
        }
        // The itinerary drops the stage at the limit the turn line names, never at what it
        // holds on arrival: that figure is told beside it, labelled as the table labels it.
        const std::string drop =
            I18n::text(dropAtText, label, limit + unit, VizuFormat::onArrival(arrival + unit));
        std::size_t told = 0;
        for (const auto& r : itinerary) {
            for (const auto& cell : r) {
                if (contains(cell, drop)) {
                    ++told;
                }
                // Never the arrival as the drop, where the two figures differ.
                EXPECT_FALSE(arrival != limit &&
                             contains(cell, I18n::text(VizuText::stageDropLine, label,
                                                       arrival + unit + " (")))
                    << at << ": " << cell;
            }
        }
        EXPECT_GT(told, 0u) << at << ": " << drop;
    }
}

TEST(PlanFiguresAgree, AStageDropIsOneFigureOnEveryOutput) {
    // The walk's S2 read "≥155" as its drop and 154 as what it held there: the thirds of 232 bar
    // (154.67) taken up for the limit and the pressure left on reaching it taken down.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        // The walk's plan: its stages as the advice proposes them, all applied.
        const PlanInput input = ostrakel::testing::advisedLine(700, 21);
        Vizu::CalcOptions options;
        options.checks = true;
        options.ndl = true;
        const auto result = Vizu::plan(input, options, VizuFullEngine::hooks());
        expectOneDropFigure(std::string("advice · ") + variant.name, input, result);

        const auto run = betweenTheSteps(variant.units);
        ASSERT_TRUE(run.vizu) << variant.name;
        expectOneDropFigure(std::string("between the steps · ") + variant.name, run.input,
                            *run.vizu);
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stage_drop_test_cpp
