// The gas of the first-run kit: helium only where the dive's narcotic depth calls for it, and
// oxygen within the bottom limit at every depth.
#include "ostrakel/guided/onboarding_seed.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::onboarding_seed_test_cpp {

using namespace ostrakel;

namespace {

OnboardingAnswers trained(std::vector<std::string> training) {
    OnboardingAnswers answers{std::move(training)};
    answers.mainCylinder = "single12";
    return answers;
}

/// Equivalent narcotic pressure, oxygen counted narcotic or not as the settings say.
double narcoticBar(const Gas& gas, double pressure, const PlanSettings& settings) {
    return settings.o2Narcotic ? (1 - gas.fHe) * pressure : gas.fN2() * pressure / 0.79;
}

} // namespace

TEST(OnboardingSeed, TrainedGasKeepsTheDiveWithinItsLimits) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    const PlanInput sample = PlanInput::sampleTech();
    const PlanSettings& settings = sample.settings;
    const DiveEnvironment& env = sample.env;
    const double endBar = env.pressureAtDepth(settings.endLimit);
    struct Case {
        double depthM;
        Gas trimix;  ///< with trimix training
        Gas nitrox;  ///< with nitrox training only
        bool helium; ///< air's narcotic depth is beyond the limit
    };
    // By hand, salt water at sea level: 1.4 bar of oxygen allows 32 % to 33 m, 27 % at 40 m,
    // 23 % at 50 m and 19 % at 60 m; 21/35 breathes 1.49 bar and a 35 m narcotic depth at 60 m,
    // where 43 % helium brings it back to 30 m.
    const Case cases[] = {
        {18, Gas::nitrox(32), Gas::nitrox(32), false},
        {30, Gas::nitrox(32), Gas::nitrox(32), false},
        {40, Gas::trimix(21, 35), Gas::nitrox(27), true},
        {50, Gas::trimix(21, 35), Gas::nitrox(23), true},
        {60, Gas::trimix(19, 43), Gas::air, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depthM) + " m");
        const double pressure = env.pressureAtDepth(c.depthM);
        EXPECT_EQ(narcoticBar(Gas::air, pressure, settings) > endBar + 1e-9, c.helium);

        const Gas mix = OnboardingSeed::bottomGas(trained({"tx"}), c.depthM, settings, env);
        EXPECT_EQ(mix, c.trimix) << mix.name();
        EXPECT_LE(mix.fO2 * pressure, settings.bottomPpO2Max + 1e-9) << mix.name();
        EXPECT_LE(narcoticBar(mix, pressure, settings), endBar + 1e-9) << mix.name();
        EXPECT_EQ(mix.fHe > 0, c.helium) << mix.name();

        const Gas nitrox = OnboardingSeed::bottomGas(trained({"nx"}), c.depthM, settings, env);
        EXPECT_EQ(nitrox, c.nitrox) << nitrox.name();
        EXPECT_EQ(OnboardingSeed::bottomGas(trained({"deco"}), c.depthM, settings, env), nitrox);
        EXPECT_EQ(OnboardingSeed::bottomGas(trained({"aow"}), c.depthM, settings, env), Gas::air);
    }
}

TEST(OnboardingSeed, KitForTheChosenModesFirstDive) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        std::vector<std::string> training;
        std::optional<ProvMode> mode;
        Gas bottom;
    };
    const Case cases[] = {
        // A no-stop diver's first dive is 18 m: nitrox, however far the training goes.
        {"trimix, no-stop", {"aow", "nx", "tx"}, ProvMode::rec, Gas::nitrox(32)},
        {"trimix, technical", {"tx"}, ProvMode::ocTech, Gas::trimix(21, 35)},
        {"trimix, cave", {"tx", "vizu"}, ProvMode::vizu, Gas::nitrox(32)},
        {"nitrox, technical", {"nx"}, ProvMode::ocTech, Gas::nitrox(25)},
        {"open water, no-stop", {"aow"}, ProvMode::rec, Gas::air},
        {"trimix, no mode", {"tx"}, std::nullopt, Gas::trimix(21, 35)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingAnswers answers = trained(c.training);
        answers.stages = 1;
        const auto kit = OnboardingSeed::kit(answers, "Kit", c.mode);
        ASSERT_TRUE(kit);
        ASSERT_EQ(kit->cylinders.size(), 2u);
        EXPECT_EQ(kit->cylinders[0].role, GasRole::bottom);
        EXPECT_EQ(kit->cylinders[0].gas, c.bottom) << kit->cylinders[0].gas.name();
        EXPECT_EQ(kit->cylinders[1].gas, Gas::nitrox(50));
    }
}

} // namespace ostrakel_tests::onboarding_seed_test_cpp
