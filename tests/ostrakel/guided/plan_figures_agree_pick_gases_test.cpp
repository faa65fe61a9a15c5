// The offered gas sets against the gas warnings of their own plans: a set raises none it does
// not name, and the rebreather's bailout is proposed so that its plan raises none at all.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/gas/icd_rule.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_pick_gases_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

ModeTree calculated(ProvMode mode, double depthM, double minutes) {
    auto tree = Duzedurid::newTree(mode);
    tree.answers.depth = depthM;
    tree.answers.time = minutes;
    tree.answers.branch = GasBranch::calc;
    return tree;
}

/// The warnings on the choice of gas the plan and its bailout raise, as the result lists them.
std::vector<std::string> gasWarnings(const DuzeduridRun& run) {
    std::vector<PlanWarning> all = run.result.warnings;
    if (run.bailout) {
        all.insert(all.end(), run.bailout->warnings.begin(), run.bailout->warnings.end());
    }
    std::vector<std::string> texts;
    for (const auto& warning : all) {
        const auto category = PlanIssues::category(warning.text);
        if (category == PlanIssues::Category::counterdiffusion ||
            category == PlanIssues::Category::narcosisDensity) {
            texts.push_back(warning.text);
        }
    }
    return texts;
}

} // namespace

TEST(PlanFiguresAgree, NoOfferedSetRaisesAGasWarningItsCardDoesNotName) {
    // A CCR 60 m set proposed a Tx19/43 bailout against a Tx18/45 diluent, and the result then
    // warned of counter-diffusion and of 5.8 g/l; the 60 m open-circuit set's own switch to
    // EAN50 was warned of only after it was taken.
    struct Case {
        const char* name;
        ProvMode mode;
        double depthM;
        double minutes;
    };
    const Case cases[] = {
        {"OC 45 m", ProvMode::ocTech, 45, 25},   {"OC 60 m", ProvMode::ocTech, 60, 25},
        {"OC 80 m", ProvMode::ocTech, 80, 20},   {"CCR 45 m", ProvMode::ccrTech, 45, 30},
        {"CCR 60 m", ProvMode::ccrTech, 60, 25}, {"CCR 80 m", ProvMode::ccrTech, 80, 20}};
    bool named = false;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto c = context(variant.units);
        for (const auto& one : cases) {
            SCOPED_TRACE(std::string(variant.name) + " " + one.name);
            const auto tree = calculated(one.mode, one.depthM, one.minutes);
            const auto cards = DuzeduridGasFork::calcCards(tree, c);
            ASSERT_FALSE(cards.empty());
            for (const auto& card : cards) {
                SCOPED_TRACE(static_cast<int>(card.pick));
                // The plan the diver gets on taking the card.
                const auto run = DuzeduridMapper::run(Duzedurid::setCalcPick(tree, card.pick), c);
                const auto onCard = card.gasWarnings();
                for (const auto& raised : gasWarnings(run)) {
                    EXPECT_NE(std::find(onCard.begin(), onCard.end(), raised), onCard.end())
                        << raised;
                    named = true;
                }
                if (one.mode == ProvMode::ccrTech && one.depthM <= 60) {
                    // Where the helium steps allow (at 80 m they stop at Tx14/56, and the
                    // agency's Tx21/35 is its deep deco gas), the bailout raises no density
                    // warning; beyond, the card names the one it raises.
                    ASSERT_TRUE(run.bailout);
                    for (const auto& raised : gasWarnings(run)) {
                        EXPECT_NE(PlanIssues::category(raised),
                                  PlanIssues::Category::narcosisDensity)
                            << raised;
                    }
                }
            }
        }
    }
    // The open-circuit trimix to EAN50 switch is warned of by the rule of fifths, on the card.
    EXPECT_TRUE(named);
}

TEST(PlanFiguresAgree, TheProposedBailoutIsSafeToSwitchToFromTheDiluent) {
    const tests::ScopedLanguage language("en");
    // At 80 m the helium steps stop at 56 %, short of the diluent's: there the card names what
    // the plan warns of.
    for (const double depth : {45.0, 60.0}) {
        SCOPED_TRACE(depth);
        const auto run = DuzeduridMapper::run(calculated(ProvMode::ccrTech, depth, 25),
                                              context(UnitSystem::metric));
        const auto diluent = std::find_if(
            run.input.cylinders.begin(), run.input.cylinders.end(),
            [](const Cylinder& cylinder) { return cylinder.role == GasRole::diluent; });
        ASSERT_NE(diluent, run.input.cylinders.end());
        const double pressure = run.input.env.pressureAtDepth(depth);
        for (const auto& cylinder : run.input.cylinders) {
            if (cylinder.role != GasRole::bailout || cylinder.gas.fO2 > 0.35) {
                continue; // the deco gases switch shallower, by their own rules
            }
            SCOPED_TRACE(cylinder.gas.name());
            EXPECT_TRUE(IcdRule::check(diluent->gas, cylinder.gas, depth).ok());
            EXPECT_LE(GasSelection::shownDensity(GasSelection::density(cylinder.gas, pressure)),
                      GasSelection::densityRecommended + 1e-9);
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_pick_gases_test_cpp
