// Gas choice by density and agency rules.
#include "ostrakel/gas/gas_selection.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::gas_selection_test_cpp {

using namespace ostrakel;

namespace {

const DiveEnvironment sea(0, WaterType::salt);

/// Bottom limit 1.4 bar, END 30 m, oxygen not narcotic.
PlanSettings rules() {
    PlanSettings settings;
    settings.bottomPpO2Max = 1.4;
    settings.endLimit = 30;
    settings.o2Narcotic = false;
    settings.decoSwitchPpO2 = 1.6;
    settings.stopIncrement = 3;
    return settings;
}

double pressureAt(double depth) {
    return 1.01325 + depth * 0.101;
}

PlanInput planAt(double depth, PlanSettings settings = rules()) {
    std::vector<DiveLevel> levels;
    if (depth > 0) {
        levels.emplace_back(Uuid::random(), depth, 20, 0);
        levels.emplace_back(Uuid::random(), depth / 2, 10, 0);
    }
    return PlanInput(Uuid::random(), "test", sea,
                     {Cylinder(Uuid::random(), Gas::air, GasRole::bottom, 12, 200, true)},
                     std::move(levels), std::move(settings), std::nullopt,
                     Date::fromSecondsSince1970(0));
}

} // namespace

TEST(GasSelection, BottomMixes) {
    using Mode = GasSelectionMode;
    struct Case {
        const char* name;
        Mode mode;
        double depth;
        double minutes;
        bool o2Narcotic;
        std::optional<Gas> expected;
    };
    const Case cases[] = {
        {"density 45 m", Mode::density, 45, 0, false, Gas(0.22, 0.35)},
        {"agency 45 m", Mode::agency, 45, 0, false, Gas(0.25, 0.18)},
        {"agency 45 m, oxygen narcotic", Mode::agency, 45, 0, true, Gas(0.25, 0.28)},
        {"agency 45 m, 60 minutes", Mode::agency, 45, 60, false, Gas(0.23, 0.20)},
        // Nitrox 30 passes the narcotic test at exactly 30 m but is denser than 5.2 g/L.
        {"density 30 m", Mode::density, 30, 0, false, Gas(0.30, 0.05)},
        {"agency 30 m: oxygen capped", Mode::agency, 30, 0, false, Gas(0.32, 0)},
        {"density 100 m", Mode::density, 100, 0, false, Gas(0.10, 0.75)},
        {"density 250 m: below 5 % oxygen", Mode::density, 250, 0, false, std::nullopt},
        {"agency 250 m: below 5 % oxygen", Mode::agency, 250, 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto settings = rules();
        settings.o2Narcotic = c.o2Narcotic;
        const auto mix = GasSelection::bottomMix(c.mode, c.depth, c.minutes, settings, sea, {});
        ASSERT_EQ(mix.has_value(), c.expected.has_value()) << c.name;
        if (mix) {
            EXPECT_NEAR(mix->fO2, c.expected->fO2, 1e-12) << c.name;
            EXPECT_NEAR(mix->fHe, c.expected->fHe, 1e-12) << c.name;
        }
    }
    // Both modes give 10 % oxygen at 100 m.
    EXPECT_NEAR(GasSelection::bottomMix(Mode::agency, 100, 0, rules(), sea, {})->fO2, 0.10, 1e-12);
    // Every density-mode choice keeps the target density.
    for (double depth = 20; depth <= 120; depth += 5) {
        const auto mix = GasSelection::bottomMix(Mode::density, depth, 0, rules(), sea, {});
        ASSERT_TRUE(mix) << depth;
        EXPECT_LE(GasSelection::density(*mix, pressureAt(depth)), 5.200000001) << depth;
        EXPECT_LE(mix->fO2, 0.32) << depth;
    }
}

TEST(GasSelection, Diluents) {
    using Mode = GasSelectionMode;
    // A diluent never holds more than 21 % oxygen and keeps the loop's density target.
    for (double depth = 20; depth <= 100; depth += 10) {
        const auto dil = GasSelection::bottomMix(Mode::density, depth, 0, rules(), sea, 1.3);
        ASSERT_TRUE(dil) << depth;
        EXPECT_LE(dil->fO2, 0.21) << depth;
        EXPECT_GT(dil->fHe + dil->fN2(), 1e-6) << depth;
        const auto agency = GasSelection::bottomMix(Mode::agency, depth, 0, rules(), sea, 1.3);
        ASSERT_TRUE(agency) << depth;
        EXPECT_LE(agency->fO2, 0.21) << depth;
    }
    // 30 m: air's loop is 5.29 g/L, 21/5 keeps 5.2 g/L, and 5 % more helium is added.
    const auto shallow = GasSelection::bottomMix(Mode::density, 30, 0, rules(), sea, 1.3);
    ASSERT_TRUE(shallow);
    EXPECT_NEAR(shallow->fO2, 0.21, 1e-12);
    EXPECT_NEAR(shallow->fHe, 0.10, 1e-12);
}

TEST(GasSelection, AgencyPpO2) {
    auto settings = rules();
    EXPECT_EQ(GasSelection::agencyPpO2(45, 30, settings), 1.4);
    EXPECT_EQ(GasSelection::agencyPpO2(45, 41, settings), 1.3);
    EXPECT_EQ(GasSelection::agencyPpO2(61, 10, settings), 1.3);
    EXPECT_EQ(GasSelection::agencyPpO2(60, 40, settings), 1.4);
    EXPECT_EQ(GasSelection::agencyPpO2(91, 10, settings), 1.2);
    settings.bottomPpO2Max = 1.25;
    EXPECT_EQ(GasSelection::agencyPpO2(45, 10, settings), 1.25);
}

TEST(GasSelection, LoopDensity) {
    // A diluent richer than the setpoint at depth is breathed as it is.
    const Gas ean32(0.32, 0);
    EXPECT_NEAR(GasSelection::loopDensity(ean32, 1.0, 30, sea),
                GasSelection::density(ean32, pressureAt(30)), 1e-12);
    // A setpoint above the ambient pressure fills the loop with oxygen.
    EXPECT_NEAR(GasSelection::loopDensity(Gas::air, 2.0, 5, sea), pressureAt(5) * 1.428, 1e-12);
    // Otherwise the setpoint's oxygen and the diluent's inert gases in their proportion.
    const double p = pressureAt(40);
    const double o2 = 1.3 / p;
    const double rest = 1 - o2;
    EXPECT_NEAR(GasSelection::loopDensity(Gas(0.18, 0.45), 1.3, 40, sea),
                p * (1.428 * o2 + 1.251 * rest * 0.37 / 0.82 + 0.1786 * rest * 0.45 / 0.82), 1e-12);
}

TEST(GasSelection, DecoSets) {
    using Mode = GasSelectionMode;
    const auto settings = rules();
    EXPECT_TRUE(GasSelection::decoSet(Mode::agency, 30, settings, sea).empty());
    const auto at40 = GasSelection::decoSet(Mode::agency, 40, settings, sea);
    ASSERT_EQ(at40.size(), 1u);
    EXPECT_EQ(at40[0], (DecoGasEntry{Gas(0.5, 0), 21, std::nullopt}));
    const auto at50 = GasSelection::decoSet(Mode::density, 50, settings, sea);
    ASSERT_EQ(at50.size(), 2u);
    EXPECT_EQ(at50[1], (DecoGasEntry{Gas(1.0, 0), 6, std::nullopt}));

    const auto agency = GasSelection::decoSet(Mode::agency, 70, settings, sea);
    ASSERT_EQ(agency.size(), 3u);
    // 21/35 at 1.63 bar reaches 66.8 m: 66 m, where its ppO2 is capped at 1.6.
    EXPECT_EQ(agency[0].gas, Gas(0.21, 0.35));
    EXPECT_EQ(agency[0].switchDepthM, 66);
    EXPECT_EQ(agency[0].switchPpO2, std::optional<double>(1.6));
    EXPECT_EQ(agency[1].gas, Gas(0.5, 0));
    EXPECT_EQ(agency[2].gas, Gas(1.0, 0));

    // Density mode takes 18/45, limited by 5.2 g/L (54.3 m).
    const auto density = GasSelection::decoSet(Mode::density, 70, settings, sea);
    ASSERT_EQ(density.size(), 3u);
    EXPECT_EQ(density[0].gas, Gas(0.18, 0.45));
    EXPECT_EQ(density[0].switchDepthM, 54);
    EXPECT_NEAR(*density[0].switchPpO2, pressureAt(54) * 0.18, 1e-12);

    // The deep trimix joins only where the planner would not take it at the bottom: 21/35 is
    // within 1.63 bar from 66.8 m up, 18/45 (switched at 54 m, 1.17 bar) from 55.4 m up.
    struct Band {
        Mode mode;
        double depthM;
        bool deep;
    };
    for (const auto& band : {Band{Mode::agency, 60.5, false}, Band{Mode::agency, 61.3, false},
                             Band{Mode::agency, 66, false}, Band{Mode::agency, 66.7, false},
                             Band{Mode::agency, 66.9, true}, Band{Mode::agency, 67, true},
                             Band{Mode::density, 60.5, true}, Band{Mode::density, 61.3, true}}) {
        const auto set = GasSelection::decoSet(band.mode, band.depthM, settings, sea);
        ASSERT_EQ(set.size(), band.deep ? 3u : 2u) << band.depthM;
        EXPECT_EQ(set[0].gas.fHe > 0, band.deep) << band.depthM;
        if (band.deep) {
            EXPECT_GT(pressureAt(band.depthM) * set[0].gas.fO2, *set[0].switchPpO2 + 0.03);
        }
    }
}

TEST(GasSelection, SwitchDepths) {
    using Mode = GasSelectionMode;
    const auto settings = rules();
    EXPECT_EQ(GasSelection::switchDepth(Gas(0, 1), 1.63, Mode::agency, settings, sea), 0);
    EXPECT_EQ(GasSelection::switchDepth(Gas::oxygen, 0.5, Mode::agency, settings, sea), 0);
    EXPECT_EQ(GasSelection::switchDepth(Gas(0.5, 0), 1.63, Mode::agency, settings, sea), 21);
    // Density mode caps by density: EAN32 reaches 40.6 m by oxygen, 5.2 g/L at 29.3 m.
    EXPECT_EQ(GasSelection::switchDepth(Gas(0.32, 0), 1.63, Mode::agency, settings, sea), 39);
    EXPECT_EQ(GasSelection::switchDepth(Gas(0.32, 0), 1.63, Mode::density, settings, sea), 27);
    // And by the narcotic limit: a lean nitrox is light enough for 30.6 m but narcotic below 30 m.
    EXPECT_EQ(GasSelection::switchDepth(Gas(0.10, 0), 1.63, Mode::density, settings, sea), 30);
    EXPECT_EQ(GasSelection::switchDepth(Gas(0.10, 0), 1.63, Mode::agency, settings, sea), 150);
}

TEST(GasSelection, CounterDiffusionRepair) {
    using Mode = GasSelectionMode;
    const auto settings = rules();
    const DecoGasEntry ean32{Gas(0.32, 0), 39};
    const DecoGasEntry ean50{Gas(0.5, 0), 21};
    const DecoGasEntry oxygen{Gas(1.0, 0), 6};
    EXPECT_EQ(GasSelection::icdSafe(Gas(0.18, 0.45), {oxygen, ean32, ean50}, Mode::agency, 60,
                                    settings, sea),
              (std::vector<DecoGasEntry>{ean50, oxygen}));
    // On nitrox nothing is dropped.
    EXPECT_EQ(GasSelection::icdSafe(Gas(0.28, 0), {oxygen, ean32, ean50}, Mode::agency, 40,
                                    settings, sea),
              (std::vector<DecoGasEntry>{ean32, ean50, oxygen}));

    // A helium-free switch deeper than 30 m gets a bridging trimix. 21/20 wins: the switch from
    // it to nitrox 50 trades no helium for nitrogen, which outweighs breaking the rule of fifths
    // on the way in from 15/55.
    const DecoGasEntry deepNitrox{Gas(0.5, 0), 36};
    const auto bridged =
        GasSelection::icdSafe(Gas(0.15, 0.55), {deepNitrox}, Mode::agency, 80, settings, sea);
    ASSERT_EQ(bridged.size(), 2u);
    EXPECT_EQ(bridged[0].gas, Gas(0.21, 0.20));
    EXPECT_EQ(bridged[0].switchDepthM, 66);
    EXPECT_EQ(bridged[0].switchPpO2, std::optional<double>(1.6));
    EXPECT_EQ(bridged[1], deepNitrox);
}

TEST(GasSelection, ABridgeNeverSwitchesWithinAStopOfAnotherSwitch) {
    // 15/55 to nitrox 50 at 36 m wants a bridge: 21/20 reaches 66.8 m, taken at 66 m on the 3 m
    // grid and at 210 ft on the 10 ft one. A bridge taken a metre above the bottom or a metre below
    // the nitrox is a second switch the diver makes at once: it is dropped, or another mix taken.
    using Mode = GasSelectionMode;
    struct Case {
        const char* name;
        UnitSystem units;
        double stopM;     ///< the stop grid
        double bottomM;   ///< the depth the dive leaves its bottom gas at
        double nitroxAtM; ///< the nitrox 50 switch the bridge leads to
        std::optional<double> bridgeAtM;
    };
    const double tenFeet = 3.048;
    const Case cases[] = {
        {"bottom 1 m below the bridge", UnitSystem::metric, 3, 67, 36, std::nullopt},
        {"bottom 1.5 m below the bridge", UnitSystem::metric, 3, 67.5, 36, std::nullopt},
        {"bottom 1.6 m below the bridge", UnitSystem::metric, 3, 67.6, 36, 66},
        {"bottom well below the bridge", UnitSystem::metric, 3, 80, 36, 66},
        {"1 m grid, nitrox 1 m above", UnitSystem::metric, 1, 80, 65, std::nullopt},
        {"1 m grid, nitrox 2 m above", UnitSystem::metric, 1, 80, 64, 66},
        {"feet, bottom 4 ft below", UnitSystem::imperial, tenFeet, 65.2, 36, std::nullopt},
        {"feet, bottom 6 ft below", UnitSystem::imperial, tenFeet, 65.9, 36, 21 * tenFeet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tests::ScopedUnits units(c.units);
        auto settings = rules();
        settings.stopIncrement = c.stopM;
        const DecoGasEntry nitrox{Gas(0.5, 0), c.nitroxAtM};
        const auto set = GasSelection::icdSafe(Gas(0.15, 0.55), {nitrox}, Mode::agency, c.bottomM,
                                               settings, sea);
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.back(), nitrox);
        if (c.bridgeAtM) {
            ASSERT_EQ(set.size(), 2u);
            EXPECT_GT(set[0].gas.fHe, 0);
            EXPECT_NEAR(set[0].switchDepthM, *c.bridgeAtM, 1e-9);
        } else {
            EXPECT_EQ(set.size(), 1u)
                << set.front().gas.name() << " at " << set.front().switchDepthM;
        }
        const double gap = c.units == UnitSystem::imperial ? 5 / 3.280839895013123 : 1.5;
        double above = c.bottomM;
        for (const auto& entry : set) {
            EXPECT_GT(above - entry.switchDepthM, gap) << entry.gas.name();
            above = entry.switchDepthM;
        }
    }
}

TEST(GasSelection, AgencyAndRuleMixes) {
    // Unset gas mode counts as agency.
    const auto input = planAt(45);
    EXPECT_TRUE(GasSelection::isAgencyMix(input, GasRole::bottom, Gas(0.25, 0.18)));
    EXPECT_TRUE(GasSelection::isAgencyMix(input, GasRole::bottom, Gas(0.23, 0.20)));
    EXPECT_TRUE(GasSelection::isAgencyMix(input, GasRole::bottom, Gas(0.252, 0.183)));
    EXPECT_FALSE(GasSelection::isAgencyMix(input, GasRole::bottom, Gas(0.26, 0.18)));
    EXPECT_TRUE(GasSelection::isAgencyMix(input, GasRole::deco, Gas(0.5, 0)));
    EXPECT_TRUE(GasSelection::isAgencyMix(input, GasRole::bailout, Gas(0.5, 0)));
    EXPECT_FALSE(GasSelection::isAgencyMix(input, GasRole::bottom, Gas(0.5, 0)));
    EXPECT_FALSE(GasSelection::isAgencyMix(planAt(0), GasRole::bottom, Gas(0.25, 0.18)));
    // Without an agency mode no gas is an agency mix, but it may be a rule gas.
    auto density = rules();
    density.gasSetGasMode = GasSelectionMode::density;
    const auto densityPlan = planAt(45, density);
    EXPECT_FALSE(GasSelection::isAgencyMix(densityPlan, GasRole::bottom, Gas(0.25, 0.18)));
    EXPECT_TRUE(GasSelection::isRuleGas(densityPlan, GasRole::bottom, Gas(0.22, 0.35)));
    EXPECT_FALSE(GasSelection::isRuleGas(densityPlan, GasRole::bottom, Gas(0.22, 0.30)));
    EXPECT_TRUE(GasSelection::isRuleGas(densityPlan, GasRole::deco, Gas(0.5, 0)));
    EXPECT_FALSE(GasSelection::isRuleGas(densityPlan, GasRole::bottom, Gas(0.5, 0)));
    // An agency mix is a rule gas; an unset gas mode makes no density rule gas.
    EXPECT_TRUE(GasSelection::isRuleGas(input, GasRole::bottom, Gas(0.25, 0.18)));
    EXPECT_FALSE(GasSelection::isRuleGas(input, GasRole::bottom, Gas(0.22, 0.35)));

    // A rebreather diluent: no diluent mode, no agency mix; unset counts as density for rules.
    auto ccr = rules();
    ccr.mode = BreathingMode::ccr;
    ccr.bottomSetpoint = 1.3;
    const auto ccrPlan = planAt(45, ccr);
    const auto diluent = GasSelection::bottomMix(GasSelectionMode::density, 45, 0, ccr, sea, 1.3);
    ASSERT_TRUE(diluent);
    EXPECT_FALSE(GasSelection::isAgencyMix(ccrPlan, GasRole::diluent, *diluent));
    EXPECT_TRUE(GasSelection::isRuleGas(ccrPlan, GasRole::diluent, *diluent));
    EXPECT_FALSE(GasSelection::isRuleGas(ccrPlan, GasRole::diluent, Gas(0.5, 0)));
    ccr.gasSetDiluentMode = GasSelectionMode::agency;
    const auto agencyDiluent =
        GasSelection::bottomMix(GasSelectionMode::agency, 45, 0, ccr, sea, 1.3);
    ASSERT_TRUE(agencyDiluent);
    EXPECT_TRUE(GasSelection::isAgencyMix(planAt(45, ccr), GasRole::diluent, *agencyDiluent));
}

TEST(GasSelection, DensityLimitsAndText) {
    EXPECT_EQ(GasSelection::densityRecommended, 5.2);
    EXPECT_EQ(GasSelection::densityLimit, 6.2);
    EXPECT_NEAR(GasSelection::density(Gas::air, 1.0), 0.21 * 1.428 + 0.79 * 1.251, 1e-12);
    EXPECT_EQ(GasSelection::shownDensity(5.25), 5.3);
    EXPECT_EQ(GasSelection::shownDensity(6.24), 6.2);
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case c : {Case{"en", "5.3"}, Case{"ru", "5,3"}, Case{"de", "5,3"}, Case{"es", "5,3"},
                         Case{"zh", "5.3"}, Case{"zh-Hant", "5.3"}}) {
        tests::ScopedLanguage scope(c.language);
        EXPECT_EQ(GasSelection::densityText(5.25), c.text) << c.language;
    }
}

} // namespace ostrakel_tests::gas_selection_test_cpp
