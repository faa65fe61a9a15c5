// A stage a circuit picks up again where it comes back: what two divers sharing it from there
// lack is told once, as the donor's back gas where the out-of-gas cases judge the pick-up, else
// as the stage's own shortfall, with one figure on the stage table, the warnings and the prints.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_through_stage_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

constexpr TextId stageMissingText = VizuText::r3StageMissing;
/// The pair line of a stage the back gas finishes.
constexpr TextId pairCarriedText{29670};

struct Case {
    const char* name;
    double stageL;
    double pickupM; ///< where the circuit comes back to T1, the stage's drop at 200 m
    bool stageShort;
};

// A 1,000 m circuit at 20 m on EAN32, twin 12 L and one stage, all filled to 200 bar, by thirds.
constexpr Case cases[] = {
    {"11.1 L S1 short for two from 900 m", 11.1, 900, true},
    {"7 L S1 far short for two from 800 m", 7, 800, true},
    {"7 L S1 short for two from 300 m, before the point of no return", 7, 300, true},
    {"40 L S1 lasts for two from 900 m", 40, 900, false},
};

DuzeduridRun circuit(const Case& c, bool outOfGas, UnitSystem units) {
    // No row takes a 40 L cylinder: the stage is typed within a row's sizes and given its
    // volume in the plan, where it is the last cylinder.
    const auto tree = Duzedurid::setManual(
        caveLine(1000, 20),
        {row("EAN32", {}, 12, 2, "bottom"),
         row("EAN32", {}, std::min(c.stageL, ManualGas::maxVolumeL), 1, "stage")});
    return changed([&c, outOfGas](PlanInput& input) {
        for (auto& cylinder : input.cylinders) {
            cylinder.startPressureBar = 200;
        }
        input.cylinders.back().volumeL = c.stageL;
        auto& cave = input.vizu.mutate();
        cave.routeKind = VizuRouteKind::circuit;
        cave.outOfGas.enabled = outOfGas;
        const auto insert = [&cave](VizuPoint point) {
            const auto after = std::ranges::find_if(
                cave.points, [&](const VizuPoint& p) { return p.distanceM > point.distanceM; });
            cave.points.insert(after, std::move(point));
        };
        VizuPoint drop = cave.points.back();
        drop.id = "T1";
        drop.name = "T1";
        drop.distanceM = 200;
        drop.kind = VizuPointKind::point;
        VizuPoint back = drop;
        back.id = "T1b";
        back.name = "T1b";
        back.distanceM = c.pickupM;
        back.sameAs = drop.id;
        insert(drop);
        insert(back);
        for (auto& stage : cave.stages) {
            stage.dropPointId = drop.id;
        }
    })(tree, context(units));
}

/// The text between the markers `text` was rendered with.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const auto a = text.find(from);
    const auto b = text.find(to);
    if (a == std::string::npos || b == std::string::npos || b < a) {
        ADD_FAILURE() << "no markers in " << text;
        return text;
    }
    return text.substr(a + from.size(), b - a - from.size());
}

TEST(PlanFiguresAgree, AStageACircuitPicksUpIsToldShortOnceWithOneFigure) {
    // A circuit's stage card read "S1 ... is breathed empty: the back gas gives the rest" beside
    // the warning "T1b: stage S1 does not last for two divers: 88 bar missing" and the out-of-gas
    // line "the donor's back gas is 48 bar short", whose figure already holds the stage's gas.
    std::size_t toldAsDonors = 0;
    std::size_t toldAsOwn = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases) {
            for (const bool outOfGas : {true, false}) {
                const std::string name = std::string(c.name) +
                                         (outOfGas ? " · out of gas on" : "") + " · " +
                                         variant.name;
                auto run = circuit(c, outOfGas, variant.units);
                ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->through) << name;
                const Vizu::VizuResult& result = *run.vizu;
                PlanInput& plan = run.input;
                plan.name = "Reference circuit";
                const VizuPlan& cave = *plan.vizu;
                ASSERT_EQ(result.stages.size(), 1u) << name;
                const auto& stage = result.stages.front();
                const std::int64_t pickup = VizuRoute::returnIndex(cave, stage.dropPoint);
                ASSERT_EQ(cave.points.at(static_cast<std::size_t>(pickup)).name, "T1b") << name;
                ASSERT_GT(stage.pairNeedL, 0) << name;
                ASSERT_EQ(stage.pairLeftBar < -0.5, c.stageShort)
                    << name << ": " << stage.pairLeftBar;
                ASSERT_EQ(outOfGas, result.outOfGas.has_value()) << name;
                // Judged there: the row standing at the pick-up shares the stage from it.
                const auto judged = result.outOfGas
                                        ? std::ranges::find_if(*result.outOfGas,
                                                               [&](const auto& r) {
                                                                   return r.point == pickup &&
                                                                          r.donorBar && !r.error;
                                                               })
                                        : std::vector<Vizu::ScenarioRow>::const_iterator{};
                const bool asDonors = result.outOfGas && judged != result.outOfGas->end();

                std::vector<std::string> outputs{
                    PlanFormatter::wetNotes(plan, result.plan, &result, plan.name),
                    VizuSheet::text(VizuSheet::build(plan, result)),
                    VizuInventorySheet::slate(plan, result)};
                for (const auto& warning : result.warnings) {
                    outputs.push_back(warning.text);
                }
                if (const auto line = VizuFormatter::outOfGasLine(plan, result)) {
                    outputs.push_back(*line);
                }
                const auto pair = VizuFormatter::pairLines(plan, result);
                ASSERT_EQ(pair.size(), 1u) << name;
                outputs.push_back(pair.front());

                const std::string label = Vizu::stageLabel(plan, cave, 0);
                const std::string stageWords = between(
                    I18n::text(stageMissingText, "\x01", label, "\x02", ""), "\x01", "\x02");
                const auto missing = std::ranges::count_if(
                    result.warnings, [](const auto& w) { return w.textId == stageMissingText; });
                if (!c.stageShort || asDonors) {
                    // No output tells the stage short on its own.
                    EXPECT_EQ(missing, 0) << name;
                    for (const auto& shown : outputs) {
                        EXPECT_FALSE(contains(shown, stageWords)) << name << "\n" << shown;
                    }
                }
                if (!c.stageShort) {
                    continue;
                }
                if (asDonors) {
                    ++toldAsDonors;
                    // The stage table defers to the out-of-gas line, whose donor figure holds
                    // the stage's gas: that row fails.
                    EXPECT_EQ(pair.front(), I18n::text(pairCarriedText, label)) << name;
                    EXPECT_LT(*judged->donorBar, cave.outOfGas.floorBar) << name;
                    EXPECT_FALSE(judged->ok) << name;
                    continue;
                }
                ++toldAsOwn;
                // Told as the stage's own: once among the warnings, with the stage table's
                // figure, and printed with the plan.
                const std::string figure =
                    Units::formatUp(-stage.pairLeftBar, UnitQuantity::pressure);
                EXPECT_EQ(missing, 1) << name;
                EXPECT_TRUE(contains(pair.front(), figure)) << name << ": " << pair.front();
                const auto warning = std::ranges::find_if(
                    result.warnings, [](const auto& w) { return w.textId == stageMissingText; });
                ASSERT_NE(warning, result.warnings.end()) << name;
                EXPECT_TRUE(contains(warning->text, figure)) << name << ": " << warning->text;
                EXPECT_TRUE(contains(outputs[0], warning->text)) << name << "\n" << outputs[0];
            }
        }
    }
    // Both roads are walked: a pick-up the out-of-gas rows judge, and one they do not.
    EXPECT_GE(toldAsDonors, variants().size()) << "the cases no longer show what they test";
    EXPECT_GE(toldAsOwn, 3 * variants().size()) << "the cases no longer show what they test";
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_through_stage_test_cpp
