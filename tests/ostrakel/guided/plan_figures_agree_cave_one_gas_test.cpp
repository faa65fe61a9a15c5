// Cylinders of one gas that a cave diver carries are breathed as one supply, on the open-circuit
// plan and on the rebreather's bailout alike: none of them reads "not breathed" while another of
// its gas runs short.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace ostrakel_tests::plan_figures_agree_cave_one_gas_test_cpp {

namespace {

using namespace ostrakel_tests::plan_figures;

/// A plan and which of its gas-left blocks carries the two cylinders.
struct Case {
    const char* name;
    GasRemaining::Scenario scenario;
    std::function<PlanInput()> plan;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        {"open circuit, 2 x 7 L EAN50 deco on a 900 m line at 40 m", GasRemaining::Scenario::plan,
         [] {
             return twoOfOneGas(VizuEdit::simple(PlanInput::sampleTech(), 4.572, 40, 900), 1, 7, 7);
         }},
        {"open circuit, 7 L and 11.1 L EAN50 deco", GasRemaining::Scenario::plan,
         [] {
             return twoOfOneGas(VizuEdit::simple(PlanInput::sampleTech(), 4.572, 40, 900), 1, 7,
                                11.1);
         }},
        {"rebreather, 2 x 7 L EAN50 bailout on a 400 m line", GasRemaining::Scenario::bailout,
         [] {
             return twoOfOneGas(VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 21.336, 400), 2, 7,
                                7);
         }},
    };
    return list;
}

} // namespace

TEST(PlanFiguresAgree, CaveCylindersOfOneGasAreBreathedAsOneSupply) {
    forEachPlanCase(cases(), [](const Case& c, const PlanInput& plan) {
        // The open-circuit plan as the cave screens take it, the bailout as its block does.
        Vizu::CalcOptions options;
        options.ndl = true;
        const auto result =
            c.scenario == GasRemaining::Scenario::plan
                ? std::optional<PlanResult>(Vizu::plan(plan, options, VizuFullEngine::hooks()).plan)
                : Planning::bailout(plan, false);
        ASSERT_TRUE(result && !result->error);
        const auto rows = GasRemaining::rows(plan, result, c.scenario);
        std::vector<const GasRemaining::Row*> ean50;
        for (const auto& row : rows) {
            if (row.gas == plan.cylinders.back().gas) {
                ean50.push_back(&row);
            }
        }
        ASSERT_EQ(ean50.size(), 2u);
        // Both are breathed and reach the same pressure, as a diver who shares them out.
        EXPECT_TRUE(ean50[0]->breathed && ean50[1]->breathed);
        EXPECT_NEAR(ean50[0]->leftBar(), ean50[1]->leftBar(), 1e-6);
        for (const auto& line : GasRemaining::lines(plan, result, c.scenario, {})) {
            EXPECT_EQ(line.find(I18n::text(GasLeftText::idle)), std::string::npos) << line;
        }
    });
}

namespace {

/// An open-circuit cave plan carrying two 7 L cylinders of EAN50 as its one deco gas.
struct ShortCase {
    const char* name;
    std::function<PlanInput()> plan;
};

PlanInput twoDecoCylinders(double depthM, double lengthM) {
    return twoOfOneGas(VizuEdit::simple(PlanInput::sampleTech(), 4.572, depthM, lengthM), 1, 7, 7);
}

const std::vector<ShortCase>& shortCases() {
    // Each share beyond one fill: 243 bar each, the whole need 4 cylinders keeping the reserve;
    // and a share whose cylinders rounded up one at a time take one more than the whole need.
    static const std::vector<ShortCase> list{
        {"2 x 7 L EAN50 on a 900 m line at 40 m", [] { return twoDecoCylinders(40, 900); }},
        {"2 x 7 L EAN50 on a 800 m line at 40 m", [] { return twoDecoCylinders(40, 800); }},
    };
    return list;
}

} // namespace

TEST(PlanFiguresAgree, CaveCylindersOfOneGasShortTogetherCountTheCylindersToAddOnce) {
    forEachPlanCase(shortCases(), [](const ShortCase&, const PlanInput& plan) {
        Vizu::CalcOptions options;
        options.ndl = true;
        const auto calc = Vizu::plan(plan, options, VizuFullEngine::hooks());
        ASSERT_FALSE(calc.plan.error);
        const auto rows = GasRemaining::rows(plan, calc.plan, GasRemaining::Scenario::plan);
        const Gas ean50 = plan.cylinders.back().gas;
        double wholeUseBar = 0;
        const GasRemaining::Row* share = nullptr;
        for (const auto& row : rows) {
            if (row.gas == ean50) {
                wholeUseBar += row.usedBar;
                share = &row;
            }
        }
        ASSERT_NE(share, nullptr);
        ASSERT_GT(share->usedBar, share->startBar + 0.5) << "the case no longer needs more";
        // The whole need, each cylinder keeping its reserve: the figure every output counts.
        const GasWords::Fill fill = fillOf(plan.cylinders.back()).keeping(share->reserveBar);
        const std::int64_t whole = GasWords::count(wholeUseBar, fill);
        ASSERT_GE(whole, 3);

        // One warning of the shortage, naming both cylinders and the whole need's count.
        // The reserve shortage sentences, under any reserve rule.
        const std::set<int> shortage{23100, 23101, 24350, 27751, 27752, 27753,
                                     27754, 27755, 27756, 27757, 27758, 27759};
        std::vector<const PlanWarning*> told;
        for (const auto& warning : calc.warnings) {
            if (shortage.contains(warning.textId) && contains(warning.text, ean50.name())) {
                told.push_back(&warning);
            }
        }
        ASSERT_EQ(told.size(), 1u);
        const auto counted = std::find_if(
            told.front()->textArgs.begin(), told.front()->textArgs.end(),
            [](const WarningArg& arg) { return arg.kind == WarningArg::Kind::integer; });
        ASSERT_NE(counted, told.front()->textArgs.end()) << told.front()->text;
        EXPECT_EQ(counted->integer, whole) << told.front()->text;

        // The gas left adds the cylinders the whole need takes beyond the two carried.
        const std::string more = GasWords::moreForSharedUse(share->usedBar, fill, 2);
        ASSERT_FALSE(more.empty());
        bool found = false;
        for (const auto& line :
             GasRemaining::lines(plan, calc.plan, GasRemaining::Scenario::plan)) {
            if (contains(line, ean50.name())) {
                found = true;
                EXPECT_TRUE(contains(line, more)) << line << " / " << more;
            }
        }
        EXPECT_TRUE(found);

        // Read along the dive, the two reach the pressure the gas left gives each.
        const auto bars =
            Vizu::barsAt(plan, calc.input, std::nullopt, *calc.mainRun, Vizu::endOfDive);
        for (const auto& row : rows) {
            if (row.gas == ean50) {
                ASSERT_LT(static_cast<std::size_t>(row.index), bars.size());
                EXPECT_NEAR(bars[static_cast<std::size_t>(row.index)], row.leftBar(), 1e-6)
                    << row.id;
            }
        }
    });
}

} // namespace ostrakel_tests::plan_figures_agree_cave_one_gas_test_cpp
