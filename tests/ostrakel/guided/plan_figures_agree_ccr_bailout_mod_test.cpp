// A rebreather's bailout breathed at the bottom is judged as the bailout plan breathes it: at
// the bottom limit, with the MOD the technical planner names for it; a deco bailout keeps the
// deco limit.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/planner_text.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_ccr_bailout_mod_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// `depth` m for 20 min on Tx 18/45, bottom bailout `bottom`, EAN50 from 21 m.
ModeTree rebreather(const std::string& bottom, double depth) {
    auto tree =
        withRows(ProvMode::ccrTech, {row(bottom, {}, 11.1), row("EAN50", 21.0, 11.1)}, depth, 20);
    auto& a = tree.answers;
    a.diluent = "Tx 18/45";
    a.setpointLow = 0.7;
    a.setpointHigh = 1.3;
    a.spDescentDepth = 12;
    a.spAscentDepth = 3;
    a.diluentVolumeL = 3;
    a.o2VolumeL = 3;
    a.o2Bar = 200;
    return tree;
}

bool bottomPpO2Warned(const std::optional<PlanResult>& plan, const std::string& gas) {
    return plan && std::any_of(plan->warnings.begin(), plan->warnings.end(), [&](const auto& w) {
               return w.textId == PlannerText::bottomPpO2High.value && !w.textArgs.empty() &&
                      w.textArgs.front().text == gas;
           });
}

bool coded(const DuzeduridRun& run, std::string_view head, const std::string& gas) {
    const std::string prefix = std::string(head) + "(" + gas + ",";
    return std::any_of(run.summary.warnings.begin(), run.summary.warnings.end(),
                       [&](const std::string& code) { return code.starts_with(prefix); });
}

} // namespace

TEST(PlanFiguresAgree, ARebreathersBottomBailoutIsJudgedAtTheBottomLimit) {
    struct Case {
        const char* name;
        const char* gas;
        double depth; ///< m, as the interview stores it
        bool over;    ///< above 1.4 bar at the bottom in fresh water (and within 1.6)
    };
    const Case cases[] = {
        {"Tx 21/35 at 60 m: 1.45 bar", "Tx 21/35", 60, true},
        {"EAN32 at 40 m: 1.58 bar", "EAN32", 40, true},
        {"Tx 21/35 at 50 m: 1.24 bar", "Tx 21/35", 50, false},
        {"EAN32 at 30 m: 1.27 bar", "EAN32", 30, false},
    };
    for (const Variant& v : variants()) {
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.name) + ", " + c.name);
            const ModeTree tree = rebreather(c.gas, c.depth);
            const auto ctx = context(v.units);
            const auto run = DuzeduridMapper::run(tree, ctx);
            ASSERT_FALSE(run.result.error);
            ASSERT_TRUE(run.bailout);
            const auto& s = run.input.settings;
            ASSERT_LT(s.bottomPpO2Max, s.decoSwitchPpO2);
            const auto checks =
                DuzeduridGasFork::checks(tree, *tree.answers.memory(GasBranch::manual).manual, ctx);
            ASSERT_EQ(checks.size(), 2U);
            const auto& bottom = checks[0];
            ASSERT_TRUE(bottom.gas);
            const std::string name = bottom.gas->name();
            // The gas step, its plan's codes and the bailout plan read one verdict.
            EXPECT_DOUBLE_EQ(bottom.limit, s.bottomPpO2Max);
            EXPECT_EQ(bottom.ppO2High, c.over);
            EXPECT_EQ(bottom.modExceeded, c.over);
            EXPECT_EQ(bottomPpO2Warned(run.bailout, name), c.over);
            EXPECT_EQ(coded(run, "ModExceeded", name), c.over);
            // The MOD the step names is the one the technical planner's cylinder line names.
            EXPECT_DOUBLE_EQ(GasTools::limitShownM(bottom.modNamedM),
                             GasTools::modShownM(*bottom.gas, s.bottomPpO2Max, run.input.env));
            // The deco bailout keeps the deco limit: EAN50 at 21 m is no fault.
            EXPECT_DOUBLE_EQ(checks[1].limit, s.decoSwitchPpO2);
            EXPECT_FALSE(checks[1].warn());
            EXPECT_FALSE(coded(run, "ModExceeded", "EAN50"));
            EXPECT_FALSE(coded(run, "PpO2High", "EAN50"));
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_ccr_bailout_mod_test_cpp
