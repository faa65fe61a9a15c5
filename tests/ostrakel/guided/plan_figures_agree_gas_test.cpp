// One figure per quantity of gas: a use reads alike on the result, the slate, the wet notes and
// the warnings, and a bailout comparison names the larger need of each gas.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/set_fill.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_gas_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 60 m for 25 min on trimix with two deco gases, as a walk planned it.
DuzeduridRun trimix(UnitSystem units) {
    const auto tree = withRows(
        ProvMode::ocTech,
        {row("Tx 19/43", {}, 12.0, 4), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)}, 60, 25);
    return DuzeduridMapper::run(tree, context(units));
}

/// 60 m for 25 min on the loop with twin bailout and twin deco gas.
DuzeduridRun bailout(UnitSystem units) {
    auto tree = withRows(
        ProvMode::ccrTech,
        {row("Tx 21/35", {}, 3.0), row("Tx 25/28", {}, 11.1, 2), row("EAN50", 21.0, 7.0, 2)}, 60,
        25);
    tree.answers.diluent = "Tx 21/35";
    return DuzeduridMapper::run(tree, context(units));
}

} // namespace

TEST(PlanFiguresAgree, AUseReadsOneFigureOnTheResultTheSlateAndTheWarnings) {
    struct Case {
        const char* name;
        DuzeduridRun (*run)(UnitSystem);
        GasRemaining::Scenario scenario;
    } const cases[] = {
        {"trimix", trimix, GasRemaining::Scenario::plan},
        {"bailout", bailout, GasRemaining::Scenario::bailout},
    };
    for (const auto& variant : variants()) {
        for (const auto& c : cases) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto run = c.run(variant.units);
            const std::string name = std::string(variant.name) + " · " + c.name;
            ASSERT_FALSE(run.result.error) << name;
            const std::optional<PlanResult> judged =
                c.scenario == GasRemaining::Scenario::bailout ? run.bailout : run.result;
            const auto rows = GasRemaining::rows(run.input, judged, c.scenario);
            ASSERT_FALSE(rows.empty()) << name;
            const std::string slateText = PlanFormatter::slate(
                run.input, run.result, run.bailout ? &*run.bailout : nullptr, {});
            const std::string notes = PlanFormatter::wetNotes(run.input, run.result, nullptr);
            for (const auto& r : rows) {
                if (!r.breathed) {
                    continue;
                }
                const std::string which = name + " · " + r.gas.name();
                // A use is a need: taken up, the same on every output.
                const std::string used = GasWords::use(r.usedBar, {r.startBar});
                if (r.usedBar < r.startBar) {
                    EXPECT_EQ(used, Units::formatUp(r.usedBar, UnitQuantity::pressure)) << which;
                }
                EXPECT_TRUE(contains(GasRemaining::usedText(r), used))
                    << which << ": " << GasRemaining::usedText(r) << " vs " << used;
                EXPECT_TRUE(contains(GasRemaining::usedBarText(r), used)) << which;
                EXPECT_TRUE(contains(slateText, GasRemaining::usedBarText(r))) << which;
                if (c.scenario == GasRemaining::Scenario::plan) {
                    EXPECT_TRUE(contains(notes, GasRemaining::usedBarText(r))) << which;
                }
                if (r.index >= 0) {
                    const Cylinder& cylinder =
                        run.input.cylinders[static_cast<std::size_t>(r.index)];
                    EXPECT_EQ(GasWords::usedOf(r.usedBar, fillOf(cylinder)).front(), used) << which;
                    EXPECT_TRUE(contains(GasWords::reserveText(r.gas.name(), r.usedBar,
                                                               fillOf(cylinder), r.reserveBar),
                                         used))
                        << which;
                }
                // Left is rounded as any pressure: used and left add up to the fill or one more.
                const auto figure = [](const std::string& text) {
                    std::string digits;
                    for (const char ch : text) {
                        if (std::isdigit(static_cast<unsigned char>(ch))) {
                            digits += ch;
                        }
                    }
                    return std::stod(digits);
                };
                if (!r.empty()) {
                    const double sum =
                        figure(used) + figure(Units::formatLeft(r.leftBar(), r.startBar));
                    const double fill = figure(Units::format(r.startBar, UnitQuantity::pressure));
                    EXPECT_TRUE(sum == fill || sum == fill + 1) << which << ": " << sum;
                }
            }
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_gas_test_cpp
