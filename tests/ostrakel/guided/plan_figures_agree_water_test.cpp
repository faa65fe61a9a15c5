// The water a diver answers in the interview is the water of the plan it opens: named as
// chosen, planned at its density and never asked again.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/docs/ow_env.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_water_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

} // namespace

TEST(PlanFiguresAgree, AnAnsweredWaterIsCarriedAsTheDiversChoice) {
    // The walk: "Salt" picked, and the technical planner still asked "Is that right for this
    // dive? Confirm" of the water the diver had just chosen.
    struct Case {
        const char* name;
        std::optional<std::string> water;
        DiveEnvironment profile;
        WaterType planned;
        double densityKgL; ///< as the planner shows and plans it
        bool asked;
    } const cases[] = {
        {"salt over fresh", "salt", DiveEnvironment(0, WaterType::fresh), WaterType::salt, 1.03,
         false},
        {"salt over salt", "salt", DiveEnvironment(0, WaterType::salt), WaterType::salt, 1.03,
         false},
        {"fresh over salt", "fresh", DiveEnvironment(0, WaterType::salt), WaterType::fresh, 1.0,
         false},
        {"unanswered", std::nullopt, DiveEnvironment(0, WaterType::salt), WaterType::salt, 1.03,
         true},
        {"unreadable", "lake", DiveEnvironment(0, WaterType::fresh), WaterType::fresh, 1.0, true},
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            auto tree = withRows(ProvMode::ocTech, {row("Tx 21/35"), row("EAN50", 21.0)}, 45, 25);
            tree.answers.water = c.water;
            auto ctx = context(variant.units);
            ctx.env = c.profile;
            const PlanInput input = DuzeduridMapper::run(tree, ctx).input;
            const std::string at = std::string(variant.name) + ": " + c.name;
            EXPECT_EQ(input.env.water(), c.planned) << at;
            EXPECT_DOUBLE_EQ(input.env.shownDensity(), c.densityKgL) << at;
            EXPECT_EQ(OwEnv181::asks(input, true), c.asked) << at;
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_water_test_cpp
