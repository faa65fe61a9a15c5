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
    // The walked plan: 60 m in the sea on a Tx18/45 diluent was offered a Tx19/43 bailout,
    // chosen against the proposal's own diluent rather than the one the loop breathes.
    struct Case {
        const char* name;
        double depthM;
        std::optional<std::string> diluent;
        WaterType water;
    };
    const Case cases[] = {{"45 m", 45, std::nullopt, WaterType::fresh},
                          {"60 m", 60, std::nullopt, WaterType::fresh},
                          {"60 m sea Tx18/45", 60, "Tx 18/45", WaterType::salt},
                          {"50 m sea Tx21/35", 50, "Tx 21/35", WaterType::salt}};
    const tests::ScopedLanguage language("en");
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        auto tree = calculated(ProvMode::ccrTech, one.depthM, 25);
        if (one.diluent) {
            tree.answers.diluent = *one.diluent;
        }
        DuzeduridContext c(Units::planningSettings(PlanSettings{}, UnitSystem::metric),
                           DiveEnvironment(0, one.water));
        const auto run = DuzeduridMapper::run(tree, c);
        const auto diluent = std::find_if(
            run.input.cylinders.begin(), run.input.cylinders.end(),
            [](const Cylinder& cylinder) { return cylinder.role == GasRole::diluent; });
        ASSERT_NE(diluent, run.input.cylinders.end());
        const double pressure = run.input.env.pressureAtDepth(one.depthM);
        bool bottom = false;
        for (const auto& cylinder : run.input.cylinders) {
            if (cylinder.role != GasRole::bailout || cylinder.gas.fO2 > 0.35) {
                continue; // the deco gases switch shallower, by their own rules
            }
            SCOPED_TRACE(cylinder.gas.name());
            bottom = true;
            EXPECT_TRUE(IcdRule::check(diluent->gas, cylinder.gas, one.depthM).ok());
            EXPECT_LE(GasSelection::shownDensity(GasSelection::density(cylinder.gas, pressure)),
                      GasSelection::densityRecommended + 1e-9);
        }
        EXPECT_TRUE(bottom);
    }
}

} // namespace ostrakel_tests::plan_figures_agree_pick_gases_test_cpp
