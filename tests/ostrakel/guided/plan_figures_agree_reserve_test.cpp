// A cave plan's reserves and its time from the target: each cylinder warned by the reserve its
// gas-left row names, a shortfall never said as a pressure no cylinder holds, and the time from
// the target to the surface named by one word on every output.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/guided/plan_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace ostrakel_tests::plan_figures_agree_reserve_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

struct CavePlan {
    const char* name;
    double lengthM;
    double depthM;
    std::optional<double> decoGasL; ///< an EAN50 deco gas of this size
    VizuRouteKind kind = VizuRouteKind::outAndBack;
};

DuzeduridRun runOf(const CavePlan& plan, UnitSystem units) {
    auto tree = caveLine(plan.lengthM, plan.depthM);
    if (plan.decoGasL) {
        tree = Duzedurid::setManual(tree, {row("Air", {}, 12.0, 2, "bottom"),
                                           row("EAN50", 21.0, *plan.decoGasL, 1, "deco")});
    }
    const VizuRouteKind kind = plan.kind;
    return changed([kind](PlanInput& input) { input.vizu.mutate().routeKind = kind; })(
        tree, context(units));
}

/// The warning a gas-left row's shortfall reads: its figures, its reserve and its rule.
std::string rowWarning(const PlanInput& input, const GasRemaining::Row& row) {
    const Cylinder& cylinder = input.cylinders.at(static_cast<std::size_t>(row.index));
    return GasWords::reserveWarning(
               row.leftBar() < 0 ? WarningSeverity::danger : WarningSeverity::warning,
               GasWords::usageGas(cylinder, false), row.usedBar, fillOf(cylinder), row.reserveBar,
               GasRemaining::reserveRule(input, row.index))
        .text;
}

bool warned(const Vizu::VizuResult& result, const std::string& text) {
    return std::ranges::any_of(result.warnings,
                               [&](const PlanWarning& w) { return w.text == text; });
}

TEST(PlanFiguresAgree, ADecoGasBelowItsReserveIsWarnedOnTheCaveResult) {
    // The cave result dropped the deco planner's warning for a deco gas that ended below its
    // reserve, while the gas left named the shortfall: only back gas and stages got theirs back.
    struct Case {
        CavePlan plan;
        bool belowReserve;
    };
    const Case cases[] = {
        {{"3 L EAN50 on 1,000 m at 30 m: beyond its fill", 1000, 30, 3.0}, true},
        {{"4 L EAN50 on 500 m at 20 m: below its reserve", 500, 20, 4.0}, true},
        {{"11.1 L EAN50 on 300 m at 20 m: keeps it", 300, 20, 11.1}, false},
        {{"3 L EAN50 on a 1,000 m traverse", 1000, 20, 3.0, VizuRouteKind::traverse}, true},
    };
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.plan.name) + " · " + variant.name;
            const auto run = runOf(c.plan, variant.units);
            ASSERT_TRUE(run.vizu && !run.vizu->error) << name;
            std::size_t decoRows = 0;
            for (const auto& row :
                 GasRemaining::rows(run.input, run.vizu->plan, GasRemaining::Scenario::plan)) {
                if (GasRemaining::reserveKind(run.input, row.index) !=
                    GasRemaining::ReserveKind::decoGas) {
                    continue;
                }
                ++decoRows;
                EXPECT_EQ(row.aboveReserveBar() < 0, c.belowReserve)
                    << name << ": the case no longer shows what it tests";
                const std::string expected = rowWarning(run.input, row);
                EXPECT_EQ(warned(*run.vizu, expected), c.belowReserve) << name << ": " << expected;
                // The slate and the wet notes print the result's warnings.
                if (c.belowReserve) {
                    const auto notes =
                        PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu);
                    EXPECT_TRUE(contains(notes, expected)) << name << "\n" << notes;
                }
            }
            EXPECT_EQ(decoRows, 1u) << name;
        }
    }
}

TEST(PlanFiguresAgree, AThroughTripJudgesEachCylinderByTheReserveItsRowNames) {
    // A traverse warned "plus the 50 bar reserve" for every cylinder beside gas-left rows naming
    // the 67 bar back-gas reserve, and said nothing of a back gas ending between the two.
    const CavePlan plans[] = {
        {"560 m traverse: back gas between the two reserves", 560, 20, std::nullopt,
         VizuRouteKind::traverse},
        {"1,000 m traverse: back gas empty", 1000, 20, std::nullopt, VizuRouteKind::traverse},
        {"1,000 m traverse with a 3 L deco gas", 1000, 20, 3.0, VizuRouteKind::traverse},
        {"560 m circuit", 560, 20, std::nullopt, VizuRouteKind::circuit},
    };
    for (const auto& plan : plans) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(plan.name) + " · " + variant.name;
            const auto run = runOf(plan, variant.units);
            ASSERT_TRUE(run.vizu && !run.vizu->error && run.vizu->through) << name;
            std::size_t below = 0;
            for (const auto& row :
                 GasRemaining::rows(run.input, run.vizu->plan, GasRemaining::Scenario::plan)) {
                const std::string expected = rowWarning(run.input, row);
                const bool short_ = row.aboveReserveBar() < 0;
                below += short_ ? 1 : 0;
                EXPECT_EQ(warned(*run.vizu, expected), short_) << name << ": " << expected;
                // The plan's general reserve is named for no cylinder its row judges otherwise.
                const Cylinder& cylinder = run.input.cylinders.at(std::size_t(row.index));
                if (row.reserveBar != run.input.settings.reserveBar) {
                    const std::string general =
                        GasWords::reserveText(cylinder.gas.name(), row.usedBar, fillOf(cylinder),
                                              run.input.settings.reserveBar);
                    EXPECT_FALSE(warned(*run.vizu, general)) << name << ": " << general;
                }
            }
            EXPECT_GE(below, 1u) << name << ": the case no longer shows what it tests";
        }
    }
}

TEST(PlanFiguresAgree, AStageBreathedBeyondItsFillWithNoBackGasSaysTheGasMissing) {
    // "Stage S1 runs out before its drop at Target: ... short 1 732 bar missing" for a 200 bar
    // stage: no cylinder holds a pressure beyond its fill. Beyond one fill the gas is said as a
    // volume with the cylinders it takes; within one, the pressure and the gas it stands for.
    struct Case {
        const char* name;
        double volumeL;
        double fillBar;
        double usedBar;
    };
    const Case cases[] = {{"3 L at 200 bar, 1 932 bar used", 3.0, 200, 1932},
                          {"11.1 L at 232 bar, 300 bar used", 11.1, 232, 300},
                          {"7 L at 200 bar, 650 bar used", 7.0, 200, 650}};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name = std::string(c.name) + " · " + variant.name;
            const Cylinder cylinder(Uuid(), Gas::air, GasRole::deco, c.volumeL, c.fillBar, true);
            const double missing = c.usedBar - c.fillBar;
            const auto warning = Vizu::overBreathedStage(
                Vizu::plainArg("S1"), Vizu::plainArg("Target"), c.usedBar, cylinder, 0.0,
                Vizu::plainArg("1/3"), WarningArg::format("pressureUp", 134.0), std::nullopt);
            const std::string pressure = Units::formatUp(missing, UnitQuantity::pressure);
            const std::string volume =
                WarningArg::format("volumeUp", missing * c.volumeL).shownText();
            EXPECT_TRUE(contains(warning.text, volume)) << name << ": " << warning.text;
            EXPECT_EQ(contains(warning.text, pressure), missing <= c.fillBar + 0.5)
                << name << ": " << warning.text;
            if (missing > c.fillBar + 0.5) {
                EXPECT_TRUE(contains(warning.text,
                                     GasWords::moreArg(missing, fillOf(cylinder)).shownText()))
                    << name << ": " << warning.text;
            }
        }
    }
}

TEST(PlanFiguresAgree, ACaveDivesTimeFromTheTargetHasOneNameOnEveryOutput) {
    // The result's "TTS" tile and its "From the target back to the surface" line gave one figure
    // under two names, and the technical planner's chip a third ("Back").
    for (const char* code : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        const tests::ScopedLanguage language(code);
        // Named from the target even where it is short: "TTS" alone is the time from the exit.
        EXPECT_EQ(VizuExtraText::text("TIME_RETURN_CHIP", "87 min"),
                  PT::ttsTitle(ProvMode::vizu) + " 87 min")
            << code;
        EXPECT_TRUE(contains(VizuExtraText::text("TIME_RETURN", "87 min"), "TTS")) << code;
        EXPECT_TRUE(contains(VizuExtraText::text("TIME_UNKNOWN"), "TTS")) << code;
    }
    std::size_t lines = 0;
    forEachRun([&lines](const ModeTree&, const DuzeduridRun& run, const std::string& name) {
        if (!run.vizu || run.vizu->error || run.vizu->through) {
            return;
        }
        const auto minutes = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(minutes) << name;
        ++lines;
        // The tile, the chip and the line: one figure, the way out and every stop after it.
        const std::string figure =
            PlanFormatter::clock(static_cast<double>(minutes->fromTargetMin()));
        // A card's run has no summary of the guided planner's.
        if (!run.summary.gas.empty()) {
            EXPECT_EQ(run.summary.tts, static_cast<double>(minutes->fromTargetMin())) << name;
        }
        EXPECT_EQ(VizuTimePresentation::remainingLine(*run.vizu, true),
                  PT::ttsTitle(ProvMode::vizu) + " " + figure)
            << name;
        const std::string line = VizuTimePresentation::remainingLine(*run.vizu, false);
        EXPECT_EQ(line, VizuExtraText::text("TIME_RETURN", figure)) << name;
        const auto notes = PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu);
        EXPECT_TRUE(contains(notes, line)) << name << "\n" << notes;
    });
    EXPECT_GE(lines, 20u);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_reserve_test_cpp
