// A stage two divers share on the way out: what it lacks beyond its fill is the donor's back gas,
// so the team's one shortfall is the donor's, told once with the cylinders that make it up.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/model/number_field_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_stage_shortfall_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The stage's words between the place and the figure, as its shortfall sentence reads them.
constexpr TextId stageMissingText = VizuText::r3StageMissing;
/// The pair line of a stage the back gas finishes.
constexpr TextId pairCarriedText{29670};

struct Case {
    const char* name;
    double lengthM;
    double dropM; ///< where T1 lies and S1 is dropped
    double stageL;
    double backL; ///< the back gas is twice this, as the guided planner splits it
    bool stageShort;
    bool donorShort;
};

// At 20 m on EAN32, everything filled to 200 bar, by thirds.
constexpr Case cases[] = {
    {"S1 just short, the donor gives the rest", 400, 130, 11.1, 18, true, false},
    {"S1 far short, the donor gives the rest", 300, 100, 3, 18, true, false},
    {"the donor short, S1 lasts", 500, 150, 20, 12, false, true},
    {"S1 and the donor short", 400, 130, 11.1, 12, true, true},
    {"S1 far short and the donor far short", 1000, 150, 7, 12, true, true},
};

DuzeduridRun stagedLine(const Case& c, UnitSystem units) {
    const auto tree =
        Duzedurid::setManual(caveLine(c.lengthM, 20), {row("EAN32", {}, c.backL, 2, "bottom"),
                                                       row("EAN32", {}, c.stageL, 1, "stage")});
    return changed([&c](PlanInput& input) {
        for (auto& cylinder : input.cylinders) {
            cylinder.startPressureBar = 200;
        }
        auto& cave = input.vizu.mutate();
        VizuPoint drop = cave.points.back();
        drop.id = "T1";
        drop.name = "T1";
        drop.distanceM = c.dropM;
        drop.kind = VizuPointKind::point;
        const auto after = std::ranges::find_if(
            cave.points, [&](const VizuPoint& p) { return p.distanceM > c.dropM; });
        cave.points.insert(after, drop);
        for (auto& stage : cave.stages) {
            stage.dropPointId = drop.id;
        }
    })(tree, context(units));
}

/// The staged line planned and checked with the out-of-gas cases off.
Vizu::VizuResult plannedWithoutOutOfGas(const Case& c, UnitSystem units) {
    auto source = stagedLine(c, units).input;
    source.vizu.mutate().outOfGas.enabled = false;
    return checked(source);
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

/// The count of "that takes N more" in an English text; -1 without one.
long long moreCountIn(const std::string& text) {
    const std::string lead = "that takes ";
    const auto at = text.find(lead);
    if (at == std::string::npos) {
        return -1;
    }
    return std::stoll(text.substr(at + lead.size()));
}

TEST(PlanFiguresAgree, AStageSharedOnTheWayOutIsToldOnceAsWhatTheTeamLacks) {
    // A walk read "T1: S1 does not last for two divers: 11,776 L missing" beside "Problem at T1:
    // 53 bar (582 L)" on the wet notes, and a failing row told the stage's litres inside the
    // donor's shortfall and again as the stage's own. "9 more cylinders" named no size.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const bool english = std::string(variant.language) == "en";
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " · " + variant.name;
            auto run = stagedLine(c, variant.units);
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->outOfGas) << name;
            const Vizu::VizuResult& result = *run.vizu;
            PlanInput& plan = run.input;
            plan.name = "Reference line";
            const VizuPlan& cave = *plan.vizu;
            ASSERT_EQ(result.stages.size(), 1u) << name;
            const auto& stage = result.stages.front();
            ASSERT_EQ(stage.pairLeftBar < -0.5, c.stageShort) << name << ": " << stage.pairLeftBar;
            const auto& rows = *result.outOfGas;
            const auto worst = std::ranges::find_if(rows, [](const auto& r) { return r.worst; });
            ASSERT_NE(worst, rows.end()) << name;
            const double floorBar = cave.outOfGas.floorBar;
            ASSERT_TRUE(worst->donorBar) << name;
            ASSERT_EQ(*worst->donorBar < floorBar - 1e-9, c.donorShort)
                << name << ": " << *worst->donorBar;

            std::vector<std::string> outputs{
                PlanFormatter::wetNotes(plan, result.plan, &result, plan.name),
                VizuSheet::text(VizuSheet::build(plan, result)),
                VizuInventorySheet::slate(plan, result)};
            for (const auto& warning : result.warnings) {
                outputs.push_back(warning.text);
            }
            const auto oogLine = VizuFormatter::outOfGasLine(plan, result);
            ASSERT_TRUE(oogLine) << name;
            outputs.push_back(*oogLine);
            const auto pair = VizuFormatter::pairLines(plan, result);
            ASSERT_EQ(pair.size(), 1u) << name;
            outputs.push_back(pair.front());

            // No output tells the stage as short on its own: what it lacks is back gas drawn.
            const std::string label = Vizu::stageLabel(plan, cave, 0);
            const std::string stageWords =
                between(I18n::text(stageMissingText, "\x01", label, "\x02", ""), "\x01", "\x02");
            for (const auto& shown : outputs) {
                EXPECT_FALSE(contains(shown, stageWords)) << name << "\n" << shown;
            }
            if (c.stageShort) {
                EXPECT_EQ(pair.front(), I18n::text(pairCarriedText, label)) << name;
            }
            EXPECT_TRUE(contains(outputs[2], pair.front())) << name << "\n" << outputs[2];

            if (!c.donorShort) {
                EXPECT_TRUE(std::ranges::all_of(rows, [](const auto& r) { return r.ok; })) << name;
                continue;
            }
            // The team's shortfall is the donor's, the stage's litres inside it: one figure on
            // the wet notes, the slate and the warnings.
            const double deficit = -*worst->donorBar;
            ASSERT_GT(deficit, 0.5) << name;
            const std::string figure = Units::formatUp(deficit, UnitQuantity::pressure);
            EXPECT_TRUE(contains(*oogLine, figure)) << name << ": " << *oogLine;
            for (const std::size_t page : {std::size_t{0}, std::size_t{2}}) {
                EXPECT_TRUE(contains(outputs[page], figure)) << name << "\n" << outputs[page];
            }
            std::string told = *oogLine;
            told.resize(told.size() - std::string(" ✗").size());
            EXPECT_TRUE(
                std::ranges::any_of(result.warnings, [&](const auto& w) { return w.text == told; }))
                << name << ": " << told;

            if (!(deficit > VizuFormatter::backShortFill(plan, cave).bar + 0.5)) {
                continue;
            }
            // Beyond a fill, the cylinders to add name their size and fill in the diver's units,
            // and hold the shortfall shown with every cylinder keeping its reserve, the short
            // set's own too.
            const GasWords::Fill back = VizuFormatter::backShortFill(plan, cave);
            ASSERT_GT(back.eachL, 0) << name;
            ASSERT_GT(back.reserveBar, 0) << name;
            const std::string size =
                NumberFieldRules::cylinderSizeText(back.eachL, back.eachSizeBar);
            const std::string fill = Units::format(back.bar, UnitQuantity::pressure);
            const auto sized = GasWords::moreArg(deficit, back).shownText();
            ASSERT_FALSE(sized.empty()) << name;
            EXPECT_TRUE(contains(sized, size) && contains(sized, fill)) << name << ": " << sized;
            EXPECT_TRUE(contains(*oogLine, sized)) << name << ": " << *oogLine;
            if (variant.units == UnitSystem::imperial) {
                EXPECT_FALSE(contains(*oogLine, " bar") || contains(*oogLine, " L "))
                    << name << ": " << *oogLine;
            }
            if (english) {
                const long long n = moreCountIn(*oogLine);
                const double eachL = back.eachL;
                const double setL = eachL * static_cast<double>(back.perSet);
                const double missingL = std::ceil(deficit - 1e-9) * setL + back.reserveBar * setL;
                const double usableL = (back.bar - back.reserveBar) * eachL;
                EXPECT_EQ(n % back.perSet, 0) << name << ": " << *oogLine;
                EXPECT_GE(static_cast<double>(n) * usableL, missingL - 1e-6)
                    << name << ": " << *oogLine;
                EXPECT_LT(static_cast<double>(n - back.perSet) * usableL, missingL)
                    << name << ": " << *oogLine;
            }
        }
    }
}

TEST(PlanFiguresAgree, ACountOfCylindersToAddNamesTheCylinder) {
    // With the out-of-gas cases off the stage's own shortfall stays, told once as the gas
    // missing, its count of cylinders naming the stage's size and fill.
    const Case& c = cases[4];
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const std::string name = variant.name;
        const auto result = plannedWithoutOutOfGas(c, variant.units);
        ASSERT_FALSE(result.error) << name;
        ASSERT_EQ(result.stages.size(), 1u) << name;
        const auto& stage = result.stages.front();
        ASSERT_LT(stage.pairLeftBar, -200) << name << ": short by more than its fill";
        const Cylinder& cylinder =
            result.input.cylinders[static_cast<std::size_t>(stage.cylinderIndex)];
        const std::string size =
            NumberFieldRules::cylinderSizeText(cylinder.volumeL, cylinder.sizePressureBar());
        const auto missing = std::ranges::count_if(
            result.warnings, [](const auto& w) { return w.textId == stageMissingText; });
        EXPECT_EQ(missing, 1) << name;
        std::vector<std::string> lines = VizuFormatter::pairLines(result.input, result);
        for (const auto& warning : result.warnings) {
            if (warning.textId == stageMissingText) {
                lines.push_back(warning.text);
            }
        }
        ASSERT_EQ(lines.size(), 2u) << name;
        for (const auto& line : lines) {
            EXPECT_TRUE(contains(line, size)) << name << ": " << line;
        }
    }
}

TEST(PlanFiguresAgree, WithoutTheOutOfGasCasesAStageShortfallIsToldOnceInPressure) {
    // The wet notes read "S1 does not last for two divers: 20 bar (214 L) missing" beside gas-left
    // rows and a pair line telling it in bar alone; beyond a fill the warning gave litres alone.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases) {
            if (!c.stageShort) {
                continue;
            }
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto result = plannedWithoutOutOfGas(c, variant.units);
            ASSERT_FALSE(result.error) << name;
            ASSERT_EQ(result.stages.size(), 1u) << name;
            const auto& stage = result.stages.front();
            ASSERT_LT(stage.pairLeftBar, -0.5) << name;
            const double shortfall = -stage.pairLeftBar;
            const auto pair = VizuFormatter::pairLines(result.input, result);
            ASSERT_EQ(pair.size(), 1u) << name;
            const std::string figure = Units::formatUp(shortfall, UnitQuantity::pressure);
            EXPECT_TRUE(contains(pair.front(), figure)) << name << ": " << pair.front();
            const auto warning = std::ranges::find_if(
                result.warnings, [](const auto& w) { return w.textId == stageMissingText; });
            ASSERT_NE(warning, result.warnings.end()) << name;
            EXPECT_TRUE(contains(warning->text, figure)) << name << ": " << warning->text;
            // The count of cylinders names their size; apart from it no volume is told.
            std::string told = warning->text;
            const std::string more =
                GasWords::moreArg(shortfall,
                                  VizuFormatter::shortFill(result.input, stage.cylinderIndex))
                    .shownText();
            if (const auto at = told.find(more); !more.empty() && at != std::string::npos) {
                told.erase(at, more.size());
            }
            EXPECT_FALSE(contains(told, " " + Units::label(UnitQuantity::gasVolume)))
                << name << ": " << warning->text;
            const std::string notes =
                PlanFormatter::wetNotes(result.input, result.plan, &result, "Reference line");
            EXPECT_TRUE(contains(notes, warning->text)) << name << "\n" << notes;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stage_shortfall_test_cpp
