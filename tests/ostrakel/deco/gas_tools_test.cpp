// The gas calculators against hand-computed values, their guards and the top-up texts.
#include "ostrakel/deco/gas_tools.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::gas_tools_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// A value that is not a number differs from everything, itself included, so tests that expect it
// ask std::isnan instead of comparing.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Sea level, salt water: 1.01325 bar at the surface, 0.101 bar per metre.
const DiveEnvironment sea(0, WaterType::salt);
// 1000 m altitude, fresh water: 0.8987456 bar at the surface, 0.09807 bar per metre.
const DiveEnvironment lake(1000, WaterType::fresh);

TEST(GasTools, SingleGasCalculatorsMatchHandValues) {
    struct Case {
        const char* name;
        double actual;
        double expected;
        double tolerance;
    };
    // Gas::trimix and Gas::nitrox take percentages, while the Gas constructor takes fractions:
    // Gas::trimix(18, 45) is the mix written Gas(0.18, 0.45) elsewhere.
    const Gas tx1845 = Gas::trimix(18, 45);
    const Gas ean32 = Gas::nitrox(32);
    // Depths follow from the pressure line of the water: at sea D(P) = (P − 1.01325) / 0.101.
    // Tx18/45 at 60 m is at 7.07325 bar, 55 % of it is 3.89029 bar, and that gives 28.49 m. For
    // air at 1.4 bar, 1.4 / 0.21 = 6.66667 bar gives 55.97 m.
    const Case cases[] = {
        // END with oxygen narcotic: D(P × (1 − fHe)).
        {"end Tx18/45 60 m O2 narcotic", GasTools::end(tx1845, 60, sea, true), 28.4855198, 1e-6},
        // END without: D(P × fN2 / 0.79).
        {"end Tx18/45 60 m", GasTools::end(tx1845, 60, sea, false), 22.7677027, 1e-6},
        {"end of air is the depth", GasTools::end(Gas::air, 30, sea, true), 30, 1e-9},
        {"end of air, N2 only", GasTools::end(Gas::air, 30, sea, false), 30, 1e-9},
        {"end near the surface floors at 0", GasTools::end(Gas::trimix(10, 70), 2, sea, true), 0,
         0},
        {"ead EAN32 30 m", GasTools::ead(ean32, 30, sea), 24.4258992, 1e-6},
        {"ead EAN32 30 m at altitude", GasTools::ead(ean32, 30, lake), 24.5467392, 1e-6},
        {"ead of a rich mix at the surface", GasTools::ead(Gas::nitrox(36), 0, sea), 0, 0},
        // 4.04325 bar × (1.428 × 0.21 + 1.251 × 0.79) g/L.
        {"density air 30 m", GasTools::density(Gas::air, 30, sea), 5.2083934, 1e-6},
        {"density Tx18/45 60 m", GasTools::density(tx1845, 60, sea), 5.6605805, 1e-6},
        {"density of oxygen at the surface", GasTools::density(Gas::oxygen, 0, sea),
         1.01325 * 1.428, 1e-12},
        {"mod air 1.4", GasTools::mod(Gas::air, 1.4, sea), 55.9744224, 1e-6},
        {"mod air 1.4 at altitude", GasTools::mod(Gas::air, 1.4, lake), 58.8143271, 1e-6},
        {"mod EAN50 1.6", GasTools::mod(Gas::nitrox(50), 1.6, sea), 21.6509901, 1e-6},
        {"mod O2 1.6", GasTools::mod(Gas::oxygen, 1.6, sea), 5.8094059, 1e-6},
        {"mod without oxygen", GasTools::mod(Gas(0, 1), 1.4, sea), 0, 0},
        {"mod below the surface pressure", GasTools::mod(Gas::oxygen, 0.5, sea), 0, 0},
        {"ppO2 EAN32 30 m", GasTools::ppO2(ean32, 30, sea), 1.29384, 1e-12},
        {"ppO2 air at the surface", GasTools::ppO2(Gas::air, 0, sea), 0.2127825, 1e-12},
        {"turn thirds", GasTools::turnPressure(200, 50, true), 150, 1e-12},
        {"turn halves", GasTools::turnPressure(200, 50, false), 125, 1e-12},
        {"turn thirds 230/70", GasTools::turnPressure(230, 70, true), 176.6666667, 1e-6},
        // 100 bar × 12 L in 20 min at 2.02325 bar.
        {"sac from the gauge", GasTools::sac(100, 12, 20, 10, sea), 29.6552576, 1e-6},
        {"sac at the surface", GasTools::sac(50, 10, 10, 0, sea), 50 / 1.01325, 1e-12},
        {"sac of no time", GasTools::sac(100, 12, 0, 10, sea), 0, 0},
        {"sac of negative time", GasTools::sac(100, 12, -5, 10, sea), 0, 0},
        {"sac of an unknown time", GasTools::sac(100, 12, nan, 10, sea), 0, 0},
    };
    for (const Case& c : cases) {
        // A tolerance of 0 demands the exact value. It is used where the result is floored or
        // guarded to zero, so that a tiny remainder, a negative depth or a value that is not a
        // number fails.
        EXPECT_NEAR(c.actual, c.expected, c.tolerance) << c.name;
    }
}

TEST(GasTools, ModShownCutsDown) {
    // Lets the cases below choose the uncut depth directly instead of working back from a mix and
    // a limit.
    const auto shown = [](double depthM, int decimals) {
        // Pure oxygen at the pressure of the depth has exactly that MOD (up to rounding).
        return GasTools::modShown(Gas::oxygen, sea.pressureAtDepth(depthM), sea, decimals);
    };
    // The depth lies 1e-10 m short of 57, which counts as rounding noise; at 56.99 the shortfall
    // is real and the figure is cut to 56.
    EXPECT_EQ(shown(56.9999999999, 0), 57); // within the tolerance: not cut to 56
    EXPECT_EQ(shown(56.99, 0), 56);
    // The uncut depth is 55.9744 m, so one decimal gives 55.9 where ordinary rounding would give
    // 56.0, a figure beyond the limit.
    EXPECT_NEAR(GasTools::modShown(Gas::air, 1.4, sea, 1), 55.9, 1e-12);
    EXPECT_NEAR(GasTools::modShown(Gas::air, 1.4, sea, 2), 55.97, 1e-12);
    EXPECT_EQ(GasTools::modShown(Gas(0, 1), 1.4, sea, 0), 0);
    // A cut that does not fit a double leaves the depth as it is, never not a number.
    EXPECT_EQ(GasTools::modShown(Gas(0, 1), 1.4, sea, 400), 0);
    EXPECT_EQ(GasTools::modShown(Gas::air, 1.4, sea, 400), GasTools::mod(Gas::air, 1.4, sea));
    // Ten to the power of −400 underflows to zero just as 10 to the 400 overflows, so the scale is
    // unusable on this side too and the uncut depth comes back.
    EXPECT_EQ(GasTools::modShown(Gas::air, 1.4, sea, -400), GasTools::mod(Gas::air, 1.4, sea));
}

TEST(GasTools, ModInTheUnitShownIsCutOnce) {
    // Cut in the unit shown, never cut in metres and then converted: oxygen at 1.6 in sea
    // water is 5.81 m, 19 ft (not the 16 ft of 5 m).
    const ostrakel::DiveEnvironment fresh(0, ostrakel::WaterType::fresh);
    // Expected figures are whole metres and whole feet for the same limit, each cut in its own
    // unit.
    struct Case {
        int o2;
        double ppO2;
        bool inFresh;
        double metres;
        double feet;
    };
    const Case cases[] = {
        {21, 1.2, false, 46, 152}, {21, 1.4, false, 55, 183}, {21, 1.6, false, 65, 214},
        {32, 1.2, false, 27, 88},  {32, 1.4, false, 33, 109}, {32, 1.6, false, 39, 129},
        {50, 1.2, false, 13, 45},  {50, 1.4, false, 17, 58},  {50, 1.6, false, 21, 71},
        {100, 1.2, false, 1, 6},   {100, 1.4, false, 3, 12},  {100, 1.6, false, 5, 19},
        {21, 1.2, true, 47, 157},  {21, 1.4, true, 57, 189},  {21, 1.6, true, 67, 220},
        {32, 1.2, true, 27, 91},   {32, 1.4, true, 34, 112},  {32, 1.6, true, 40, 133},
        {50, 1.2, true, 14, 46},   {50, 1.4, true, 18, 59},   {50, 1.6, true, 22, 73},
        {100, 1.2, true, 1, 6},    {100, 1.4, true, 3, 12},   {100, 1.6, true, 5, 19},
    };
    for (const Case& c : cases) {
        // The table lists oxygen in percent, while this constructor wants a fraction.
        const Gas gas(c.o2 / 100.0, 0);
        const auto& water = c.inFresh ? fresh : sea;
        const std::string name = std::to_string(c.o2) + " % at " + std::to_string(c.ppO2) +
                                 (c.inFresh ? " in fresh water" : " in sea water");
        // Whole numbers of this size are exact in a double, so equality without a tolerance is
        // right here.
        EXPECT_EQ(GasTools::modIn(gas, c.ppO2, water, UnitSystem::metric, 0), c.metres) << name;
        EXPECT_EQ(GasTools::modIn(gas, c.ppO2, water, UnitSystem::imperial, 0), c.feet) << name;
        // Never beyond the limit, and less than one step short of it, at any precision.
        for (const auto system : allUnitSystems) {
            // The uncut limit, converted to the unit shown, is the yardstick for all three
            // precisions below.
            const double exact =
                Units::display(GasTools::mod(gas, c.ppO2, water), UnitQuantity::depth, system);
            for (int decimals = 0; decimals <= 2; ++decimals) {
                const double shown = GasTools::modIn(gas, c.ppO2, water, system, decimals);
                EXPECT_LE(shown, exact + 1e-9) << name << ", " << decimals;
                // One step is 10 to the power of −decimals. Oxygen at 1.6 bar lies at 5.81 m: 5 is
                // allowed at no decimals because 5 + 1 is greater than 5.81, while 4 would be cut
                // too far.
                EXPECT_GT(shown + std::pow(10.0, -decimals), exact) << name << ", " << decimals;
            }
        }
    }
    // The metric figure is the one `modShown` gives; a gas without oxygen has none.
    EXPECT_EQ(GasTools::modIn(Gas::air, 1.4, sea, UnitSystem::metric, 1),
              GasTools::modShown(Gas::air, 1.4, sea, 1));
    EXPECT_EQ(GasTools::modIn(Gas(0, 1), 1.4, sea, UnitSystem::imperial, 0), 0);
}

TEST(GasTools, OneModTextForEveryOutput) {
    // Each MOD is the depth where the plan's own check for its limit fires, cut down in the unit
    // shown. A bottom limit is held strictly: EAN50 at 1.4 is 17.69 m, so 17 m. A switch takes
    // 0.03 bar more: EAN50 at 1.6 switches down to 22.24 m, so 22 m and 72 ft, and O2 at 6 m.
    const ostrakel::DiveEnvironment fresh(0, ostrakel::WaterType::fresh);
    // The deco flag chooses between the two texts: set, the mix is judged as a switch with the
    // allowance added; clear, it is a bottom gas held to the limit itself.
    struct Case {
        const char* gas;
        Gas mix;
        double ppO2;
        bool deco;
        bool inFresh;
        const char* metric;
        const char* imperial;
    };
    const Case cases[] = {
        {"EAN50", Gas(0.5, 0), 1.6, true, false, "22 m", "72 ft"},
        {"EAN50", Gas(0.5, 0), 1.5, true, false, "20 m", "66 ft"},
        {"EAN50", Gas(0.5, 0), 1.6, true, true, "22 m", "75 ft"},
        {"EAN50", Gas(0.5, 0), 1.4, false, false, "17 m", "58 ft"},
        {"EAN50", Gas(0.5, 0), 1.6, false, false, "21 m", "71 ft"},
        {"EAN32", Gas(0.32, 0), 1.6, true, false, "40 m", "132 ft"},
        {"EAN32", Gas(0.32, 0), 1.4, false, false, "33 m", "109 ft"},
        {"EAN32", Gas(0.32, 0), 1.4, false, true, "34 m", "112 ft"},
        {"O2", Gas::oxygen, 1.6, true, false, "6 m", "20 ft"},
        {"O2", Gas::oxygen, 1.6, true, true, "6 m", "20 ft"},
        {"O2", Gas::oxygen, 1.5, true, false, "5 m", "16 ft"},
        {"O2", Gas::oxygen, 1.4, false, false, "3 m", "12 ft"},
        {"EAN80", Gas(0.8, 0), 1.6, true, false, "10 m", "33 ft"},
        {"Tx35/25", Gas(0.35, 0.25), 1.6, true, false, "36 m", "118 ft"},
        {"Tx18/45", Gas(0.18, 0.45), 1.4, false, false, "66 m", "219 ft"},
        {"Tx18/45", Gas(0.18, 0.45), 1.6, true, false, "79 m", "261 ft"},
        {"Tx18/45", Gas(0.18, 0.45), 1.4, false, true, "68 m", "226 ft"},
        {"Heliox", Gas(0, 1), 1.4, false, false, "0 m", "0 ft"},
        {"Heliox", Gas(0, 1), 1.6, true, false, "0 m", "0 ft"},
    };
    const ScopedLanguage english("en");
    for (const Case& c : cases) {
        const auto& water = c.inFresh ? fresh : sea;
        const std::string name = std::string(c.gas) + (c.deco ? " switched at " : " at ") +
                                 std::to_string(c.ppO2) +
                                 (c.inFresh ? " in fresh water" : " in sea water");
        // The system is optional so that the same call can also be made without one, in which case
        // the unit setting in force decides.
        const auto text = [&](std::optional<UnitSystem> system) {
            return c.deco ? GasTools::switchModText(c.mix, c.ppO2, water, system)
                          : GasTools::modText(c.mix, c.ppO2, water, system);
        };
        EXPECT_EQ(text(UnitSystem::metric), c.metric) << name;
        EXPECT_EQ(text(UnitSystem::imperial), c.imperial) << name;
        // The limit the plan's check really uses. For oxygen switched at 1.6 bar it is 1.63 bar,
        // which is 6.106 m or 20.03 ft and so reads 6 m and 20 ft; without the allowance it would
        // be 5 m and 19 ft.
        const double checkedPpO2 = c.ppO2 + (c.deco ? PlanSettings::switchPpO2AllowanceBar : 0);
        for (const auto system : allUnitSystems) {
            // The figure in metres writes itself again, and is never past its check's depth.
            const double shownM = c.deco ? GasTools::switchModShownM(c.mix, c.ppO2, water, system)
                                         : GasTools::modShownM(c.mix, c.ppO2, water, system);
            // The shown depth comes back in metres even when it was cut in feet: EAN50 switched at
            // 1.6 bar reads 72 ft, which is 21.95 m and still short of the 22.24 m limit.
            EXPECT_LE(shownM, GasTools::mod(c.mix, checkedPpO2, water) + 1e-9) << name;
            // The same rule checked from the other side: the oxygen pressure at the shown depth
            // must not exceed the checked limit.
            EXPECT_LE(c.mix.fO2 * water.pressureAtDepth(shownM), checkedPpO2 + 1e-9) << name;
            // Formatting the returned metres in the same system has to give the same text, so
            // callers may keep the number and write it later without losing a step.
            EXPECT_EQ(Units::format(shownM, UnitQuantity::depth, 0, system), text(system)) << name;
            const ScopedUnits units(system);
            // With no system passed, the text has to follow the unit setting that the line above
            // puts in force for this pass.
            EXPECT_EQ(text(std::nullopt), text(system)) << name;
        }
    }
    // A limit that is zero, negative, infinite or not a number is shown as 0 in both systems.
    for (const double bad : {nan, inf, -inf, -3.0, 0.0}) {
        EXPECT_EQ(GasTools::limitShownM(bad, UnitSystem::metric), 0) << bad;
        EXPECT_EQ(GasTools::limitShownM(bad, UnitSystem::imperial), 0) << bad;
    }
}

TEST(GasTools, BestMix) {
    struct Case {
        const char* name;
        double depthM;
        double ppO2;
        // Empty means that no narcotic depth is asked for, and the mix then gets no helium.
        std::optional<double> endTargetM;
        bool o2Narcotic;
        Gas expected;
    };
    // Oxygen is cut down and helium raised to a whole percent, so that rounding exceeds neither
    // the oxygen limit nor the narcotic target. At 30 m and 1.4 bar, 1.4 / 4.04325 = 34.6 % gives
    // 34. For the rich nitrox at 20 m the helium formula gives 1 − 0.46 − 0.79 × 2.52825 / 3.03325
    // = −0.118, so none is added.
    const Case cases[] = {
        // 1.2 / 7.07325 = 16.97 % → 16; 1 − 4.04325 / 7.07325 = 42.84 % → 43.
        {"60 m END 30 O2 narcotic", 60, 1.2, 30, true, Gas(0.16, 0.43)},
        // 1 − 0.16 − 0.79 × 0.5716 = 38.84 % → 39.
        {"60 m END 30 N2 only", 60, 1.2, 30, false, Gas(0.16, 0.39)},
        {"END target at the depth", 60, 1.2, 60, true, Gas(0.16, 0)},
        {"END target below the depth", 60, 1.2, 70, true, Gas(0.16, 0)},
        {"no END target", 60, 1.2, std::nullopt, true, Gas(0.16, 0)},
        {"30 m 1.4", 30, 1.4, std::nullopt, true, Gas(0.34, 0)},
        {"oxygen capped at 1", 0, 1.6, std::nullopt, true, Gas(1, 0)},
        // Helium would be negative: none.
        {"rich nitrox needs no helium", 20, 1.4, 15, false, Gas(0.46, 0)},
    };
    for (const Case& c : cases) {
        const Gas mix = GasTools::bestMix(c.depthM, c.ppO2, c.endTargetM, sea, c.o2Narcotic);
        EXPECT_NEAR(mix.fO2, c.expected.fO2, 1e-12) << c.name;
        EXPECT_NEAR(mix.fHe, c.expected.fHe, 1e-12) << c.name;
    }
    // At altitude in fresh water: P(60) = 0.8987456 + 60 × 0.09807 = 6.7829456 bar, so
    // 1.2 bar is 17.7 % → 17; P(30) / P(60) = 0.5663 gives 43.4 % → 44 helium with oxygen
    // narcotic, 1 − 0.17 − 0.79 × 0.5663 = 38.3 % → 39 without.
    EXPECT_EQ(GasTools::bestMix(60, 1.2, 30, lake, true), Gas(0.17, 0.44));
    EXPECT_EQ(GasTools::bestMix(60, 1.2, 30, lake, false), Gas(0.17, 0.39));
    // 79 % oxygen and 50 % helium: helium is cut to the rest.
    const Gas cut = GasTools::bestMix(10, 1.6, 0, sea, true);
    // At 10 m the pressure is 2.02325 bar: 1.6 bar of oxygen is 79.08 %, cut to 79, and a target
    // of 0 m asks for 49.9 %, raised to 50 % helium. Oxygen keeps its share, and helium gets the
    // remaining 21 %.
    EXPECT_NEAR(cut.fO2, 0.79, 1e-12);
    EXPECT_NEAR(cut.fHe, 0.21, 1e-12);
    // Compared without a tolerance on purpose: a sum even a rounding error above 1 would not be a
    // whole mix.
    EXPECT_LE(cut.fO2 + cut.fHe, 1.0);
}

// Two parts are added: the time at the bottom at full depth pressure, and the ascent at the mean
// of both pressures. For the first case that is 2 × 20 × 5.05325 = 202.13 L plus 2 × 20 × 19/9 min
// × 4.09375 bar = 345.69 L.
TEST(GasTools, MinimumGasFreeStanding) {
    // Two divers, 1 min at 40 m (5.05325 bar), 19 m up at 9 m/min to 21 m (3.13425 bar).
    EXPECT_NEAR(GasTools::minimumGas(40, 21, 20, 2, 1, 9, sea), 547.8244444, 1e-6);
    // The last argument is the breathing rate on the ascent. It leaves the bottom part at 202.13 L
    // and scales the ascent part by 30 / 20, from 345.69 to 518.54 L.
    EXPECT_NEAR(GasTools::minimumGas(40, 21, 20, 2, 1, 9, sea, 30), 720.6716667, 1e-6);
    // Leaving the ascent rate of breathing out must equal passing the bottom rate explicitly.
    EXPECT_EQ(GasTools::minimumGas(40, 21, 20, 2, 1, 9, sea, std::nullopt),
              GasTools::minimumGas(40, 21, 20, 2, 1, 9, sea, 20));
    // A switch deeper than the bottom: no ascent part.
    EXPECT_NEAR(GasTools::minimumGas(40, 50, 20, 2, 1, 9, sea), 2 * 20 * 5.05325, 1e-9);
    // No ascent and no rate: the bottom part alone, not 0 / 0.
    EXPECT_NEAR(GasTools::minimumGas(40, 40, 20, 2, 1, 0, sea), 2 * 20 * 5.05325, 1e-9);
    // An ascent at a rate that is not positive cannot be sized.
    EXPECT_TRUE(std::isnan(GasTools::minimumGas(40, 21, 20, 2, 1, 0, sea)));
    // The answer is not a number rather than 0, which could be read as a dive that needs no gas.
    EXPECT_TRUE(std::isnan(GasTools::minimumGas(40, 21, 20, 2, 1, -9, sea)));
    EXPECT_TRUE(std::isnan(GasTools::minimumGas(40, 21, 20, 2, 1, nan, sea)));
}

// Every cylinder of the plans below is 12 L at 200 bar; they differ in gas, role and whether they
// are enabled.
Cylinder cylinder(Gas gas, GasRole role, bool enabled = true) {
    return Cylinder(Uuid::random(), gas, role, 12, 200, enabled);
}

// Levels differ in depth alone, and the settings are the defaults, so each test shows the one
// setting it changes. The fixed date keeps the plan independent of the clock.
PlanInput plan(std::vector<Cylinder> cylinders, std::vector<double> depths) {
    std::vector<DiveLevel> levels;
    for (const double depth : depths) {
        levels.emplace_back(Uuid::random(), depth, 20, 0);
    }
    return PlanInput(Uuid::random(), "test", sea, std::move(cylinders), std::move(levels),
                     PlanSettings{}, std::nullopt, Date::fromSecondsSince1970(0));
}

TEST(GasTools, MinimumGasOfAPlan) {
    const auto tech =
        plan({cylinder(Gas::trimix(21, 35), GasRole::bottom),
              cylinder(Gas::nitrox(50), GasRole::deco), cylinder(Gas::oxygen, GasRole::deco)},
             {30, 40});
    // EAN50 switches at D(1.63 / 0.5) = 22.25 m → 21 m on the 3 m grid. Breathing rates of the
    // default rule: 20 × 1.5 at the bottom, 20 × 2 on the ascent of 19 m at 9 m/min.
    auto result = GasTools::minimumGas(tech);
    // The deepest level counts, not the first one: the plan goes to 30 m and then to 40 m.
    EXPECT_EQ(result.bottomM, 40);
    EXPECT_NEAR(result.switchM, 21, 1e-9);
    // Bottom part 2 × 30 × 5.05325 = 303.20 L, ascent part 2 × 40 × 19/9 × 4.09375 = 691.39 L.
    EXPECT_NEAR(result.litres, 994.5838889, 1e-6);

    {
        const ScopedUnits imperial(UnitSystem::imperial);
        result = GasTools::minimumGas(tech);
        // The grid follows the unit setting: 22.25 m is 72.98 ft, cut to a multiple of 10 ft, and
        // 70 ft is 21.336 m. The ascent is thus 0.336 m shorter than in metres, and the need drops
        // from 994.58 to 985.17 L.
        EXPECT_NEAR(result.switchM, 7 * 3.048, 1e-9); // 22.25 m → 70 ft
        EXPECT_NEAR(result.litres, 985.1722511, 1e-6);
    }

    auto own = tech;
    // A cylinder's own limit takes the place of the plan's, and the 0.03 bar allowance is still
    // added on top; 18.28 m then becomes 18 m on the grid.
    own.cylinders[1].switchPpO2 = 1.4; // D(1.43 / 0.5) = 18.28 m
    EXPECT_NEAR(GasTools::minimumGas(own).switchM, 18, 1e-9);

    auto analysed = tech;
    // The label still says 50 %, but the depth is computed from the analysed 80 %, and 10.1 m is
    // cut to 9 m.
    analysed.cylinders[1].analysisO2 = 80; // the analysed mix decides: D(1.63 / 0.8) = 10.1 m
    analysed.cylinders[2].enabled = false;
    EXPECT_NEAR(GasTools::minimumGas(analysed).switchM, 9, 1e-9);

    auto noDeco = tech;
    // Neither a disabled deco cylinder nor a bailout cylinder counts as a gas to switch to, so the
    // ascent on the bottom gas runs to the surface.
    noDeco.cylinders[1].enabled = false;
    noDeco.cylinders[2].role = GasRole::bailout;
    result = GasTools::minimumGas(noDeco);
    EXPECT_EQ(result.switchM, 0);
    // In the ascent term one 40 is the breathing rate of 20 × 2 L/min and the other the 40 m still
    // to climb; the mean pressure lies between that at the bottom and that at the surface.
    EXPECT_NEAR(result.litres, 2 * (5.05325 * 30 + (5.05325 + 1.01325) / 2 * 40 * 40 / 9.0), 1e-9);

    auto shallow = tech;
    shallow.levels = {DiveLevel(Uuid::random(), 15, 30, 0)};
    result = GasTools::minimumGas(shallow);
    // EAN50 could be taken at 21 m, deeper than this dive goes. The switch is therefore held at 15
    // m, and the ascent part disappears from the total.
    EXPECT_EQ(result.switchM, 15); // never below the bottom
    EXPECT_NEAR(result.litres, 2 * 30 * sea.pressureAtDepth(15), 1e-9);

    // No levels and no ascent rate: one surface minute, not 0 / 0.
    auto empty = tech;
    empty.levels.clear();
    // Both guards meet here: without levels the bottom is the surface, and with nothing to climb
    // the rate of 0 must not be divided by.
    empty.settings.ascentRate = 0;
    result = GasTools::minimumGas(empty);
    EXPECT_EQ(result.bottomM, 0);
    EXPECT_EQ(result.switchM, 0);
    EXPECT_NEAR(result.litres, 2 * 30 * 1.01325, 1e-9);

    // A stop grid of 0 is not divided by: the switch depth stays uncut.
    auto noGrid = tech;
    noGrid.settings.stopIncrement = 0;
    EXPECT_NEAR(GasTools::minimumGas(noGrid).switchM, 22.2450495, 1e-6);

    // A deco mix that is not a number does not poison the others.
    auto broken = tech;
    // The broken mix goes in last, after good ones have been looked at, so it must not displace
    // the 21 m already found.
    broken.cylinders.push_back(cylinder(Gas(nan, 0), GasRole::deco));
    EXPECT_NEAR(GasTools::minimumGas(broken).switchM, 21, 1e-9);
}

/// What the cylinder holds after the blend, bar of each gas.
struct Filled {
    // Partial pressures of oxygen and helium; the nitrogen is what remains of the total.
    double o2;
    double he;
    double total;
};

// Replays the blend steps forwards, independently of how they were computed. Air drained from 200
// to 172.15 bar keeps 36.15 bar of oxygen; adding 27.85 bar gives 64 bar, which is 32 % of 200.
Filled filled(const Gas& start, double startBar, const GasTools::BlendResult& blend) {
    const double kept = blend.drainTo.value_or(startBar);
    return {kept * start.fO2 + blend.addO2 + blend.addTop * blend.topGas.fO2,
            kept * start.fHe + blend.addHe + blend.addTop * blend.topGas.fHe,
            kept + blend.addHe + blend.addO2 + blend.addTop};
}

TEST(GasTools, BlendMatchesHandValues) {
    struct Case {
        const char* name;
        Gas start;
        double startBar;
        Gas target;
        Gas top;
        // Empty means that nothing has to be let out of the cylinder first; the start pressure is
        // then kept whole.
        std::optional<double> drainTo;
        double addHe;
        double addO2;
        double addTop;
    };
    const Gas ean32 = Gas::nitrox(32);
    const Gas tx1845 = Gas::trimix(18, 45);
    const Case cases[] = {
        // Air brings 200 × 0.68 / 0.79 bar; oxygen the rest of the 64 bar.
        {"EAN32 from empty", Gas::air, 0, ean32, Gas::air, std::nullopt, 0, 27.8481013,
         172.1518987},
        {"EAN32 from full air drains", Gas::air, 200, ean32, Gas::air, 172.1518987, 0, 27.8481013,
         0},
        {"EAN32 from 50 bar of air", Gas::air, 50, ean32, Gas::air, std::nullopt, 0, 27.8481013,
         122.1518987},
        {"EAN32 topped with oxygen", Gas::air, 200, ean32, Gas::oxygen, 172.1518987, 0, 27.8481013,
         0},
        {"Tx18/45 from empty", Gas::air, 0, tx1845, Gas::air, std::nullopt, 90, 16.3291139,
         93.6708861},
        {"Tx18/45 from half", tx1845, 100, tx1845, Gas::air, std::nullopt, 45, 8.1645570,
         46.8354430},
        // The helium decides: 70 − 0.45 d ≥ 0.
        {"Tx21/35 from full Tx18/45", tx1845, 200, Gas::trimix(21, 35), Gas::air, 155.5555556, 0,
         5.9071730, 38.5372714},
        {"EAN50 with EAN32 top-up", Gas::air, 0, Gas::nitrox(50), ean32, std::nullopt, 0,
         52.9411765, 147.0588235},
        {"heliox from oxygen", Gas::oxygen, 0, Gas::trimix(20, 80), Gas::trimix(21, 79),
         std::nullopt, 160, 40, 0},
    };
    for (const Case& c : cases) {
        // Working back from the target, the nitrogen fixes the top-up, the helium is what the kept
        // gas lacks, and pure oxygen fills the rest. Tx18/45 from empty needs 74 bar of nitrogen,
        // so 74 / 0.79 = 93.67 bar of air, 90 bar of helium and 16.33 bar of oxygen, together 200.
        const auto blend = GasTools::blend(c.start, c.startBar, c.target, 200, c.top);
        ASSERT_TRUE(blend.isPossible) << c.name;
        EXPECT_EQ(blend.drainTo.has_value(), c.drainTo.has_value()) << c.name;
        // The line above does not stop the test when one side has a drain pressure and the other
        // has none, so both are tested before they are read.
        if (blend.drainTo && c.drainTo) {
            EXPECT_NEAR(*blend.drainTo, *c.drainTo, 1e-6) << c.name;
        }
        EXPECT_NEAR(blend.addHe, c.addHe, 1e-6) << c.name;
        EXPECT_NEAR(blend.addO2, c.addO2, 1e-6) << c.name;
        EXPECT_NEAR(blend.addTop, c.addTop, 1e-6) << c.name;
        EXPECT_EQ(blend.topGas, c.top) << c.name;
        // The hand values are good to 1e-6; replaying the steps checks the resulting mix itself
        // far more tightly, to 1e-9 bar.
        const Filled f = filled(c.start, c.startBar, blend);
        EXPECT_NEAR(f.total, 200, 1e-9) << c.name;
        EXPECT_NEAR(f.o2, 200 * c.target.fO2, 1e-9) << c.name;
        EXPECT_NEAR(f.he, 200 * c.target.fHe, 1e-9) << c.name;
    }
}

TEST(GasTools, BlendReachesEveryReachableMixExactly) {
    const Gas starts[] = {Gas::air, Gas::nitrox(32), Gas::trimix(21, 35), Gas::trimix(10, 70),
                          Gas::oxygen};
    const Gas tops[] = {Gas::air, Gas::nitrox(32), Gas::nitrox(36)};
    const Gas targets[] = {Gas::air,
                           Gas::nitrox(28),
                           Gas::nitrox(50),
                           Gas::trimix(18, 45),
                           Gas::trimix(15, 55),
                           Gas::trimix(30, 30)};
    // Goes through all 5 × 4 × 3 × 6 = 360 combinations of start gas, start pressure, top-up gas
    // and target. There are no hand values here: each possible blend is judged by what it leaves
    // in the cylinder.
    for (const Gas& start : starts) {
        for (const double startBar : {0.0, 30.0, 120.0, 232.0}) {
            for (const Gas& top : tops) {
                for (const Gas& target : targets) {
                    const auto blend = GasTools::blend(start, startBar, target, 232, top);
                    const std::string name = start.name() + " " + std::to_string(startBar) + " → " +
                                             target.name() + " with " + top.name();
                    if (!blend.isPossible) {
                        // An impossible blend has to come back with no drain pressure and zero
                        // amounts, so that no half-computed step can be followed; just the top-up
                        // gas is carried over.
                        EXPECT_EQ(blend, (GasTools::BlendResult{std::nullopt, 0, 0, 0, top, false}))
                            << name;
                        continue;
                    }
                    EXPECT_GE(blend.addHe, 0) << name;
                    EXPECT_GE(blend.addO2, 0) << name;
                    EXPECT_GE(blend.addTop, 0) << name;
                    if (blend.drainTo) {
                        // Strictly below the start: a drain pressure equal to the start would tell
                        // the user to let out nothing.
                        EXPECT_LT(*blend.drainTo, startBar) << name;
                        EXPECT_GE(*blend.drainTo, 0) << name;
                    }
                    const Filled f = filled(start, startBar, blend);
                    EXPECT_NEAR(f.total, 232, 1e-9) << name;
                    EXPECT_NEAR(f.o2, 232 * target.fO2, 1e-9) << name;
                    EXPECT_NEAR(f.he, 232 * target.fHe, 1e-9) << name;
                }
            }
        }
    }
    // Drained as little as possible: from full air to EAN32, one bar less drained would leave
    // too much nitrogen.
    const auto blend = GasTools::blend(Gas::air, 232, Gas::nitrox(32), 232, Gas::air);
    // The 157.76 bar of nitrogen in the target (232 × 0.68) all comes from the air that is kept,
    // which fixes the drain pressure at 199.70 bar.
    EXPECT_NEAR(*blend.drainTo, 232 * 0.68 / 0.79, 1e-9);
}

TEST(GasTools, ImpossibleBlends) {
    struct Case {
        const char* name;
        Gas start;
        double startBar;
        Gas target;
        double targetBar;
        Gas top;
    };
    const Case cases[] = {
        // 90 % nitrogen: more than air can bring.
        {"target too rich in nitrogen", Gas::air, 0, Gas::nitrox(10), 200, Gas::air},
        {"no nitrogen anywhere", Gas::oxygen, 50, Gas::nitrox(32), 200, Gas::trimix(21, 79)},
        {"start gas invalid", Gas(0, 0), 0, Gas::nitrox(32), 200, Gas::air},
        {"target invalid", Gas::air, 0, Gas(0.5, 0.6), 200, Gas::air},
        {"top-up gas invalid", Gas::air, 0, Gas::nitrox(32), 200, Gas(nan, 0)},
        {"start pressure not a number", Gas::air, nan, Gas::nitrox(32), 200, Gas::air},
        {"start pressure negative", Gas::air, -1, Gas::nitrox(32), 200, Gas::air},
        {"start pressure infinite", Gas::air, inf, Gas::nitrox(32), 200, Gas::air},
        {"target pressure 0", Gas::air, 0, Gas::nitrox(32), 0, Gas::air},
        {"target pressure infinite", Gas::air, 0, Gas::nitrox(32), inf, Gas::air},
        // Oxygen brings no nitrogen: the 200 bar of air must all be kept, the cylinder has 100.
        {"air from half-full air with oxygen top-up", Gas::air, 100, Gas::air, 200, Gas::oxygen},
    };
    for (const Case& c : cases) {
        const auto blend = GasTools::blend(c.start, c.startBar, c.target, c.targetBar, c.top);
        // Unfit gases and pressures are answered in the same way as a mix that cannot be reached,
        // by a result marked impossible with nothing to add.
        EXPECT_FALSE(blend.isPossible) << c.name;
        EXPECT_EQ(blend.drainTo, std::nullopt) << c.name;
        EXPECT_EQ(blend.addHe, 0) << c.name;
        EXPECT_EQ(blend.addO2, 0) << c.name;
        EXPECT_EQ(blend.addTop, 0) << c.name;
        // A gas holding a value that is not a number is unequal even to itself, so that case asks
        // whether the value was passed through instead of comparing the gases.
        EXPECT_TRUE(std::isnan(c.top.fO2) ? std::isnan(blend.topGas.fO2) : blend.topGas == c.top)
            << c.name;
    }
}

TEST(GasTools, BlendKeepsAStartAtTheDrainPressure) {
    const double drain = 200 * 0.68 / 0.79;
    // Half a billionth of a bar above the drain pressure counts as rounding and is kept; the next
    // case, at two billionths, is drained. The threshold lies between the two.
    EXPECT_FALSE(GasTools::blend(Gas::air, drain + 5e-10, Gas::nitrox(32), 200, Gas::air).drainTo);
    const auto drained = GasTools::blend(Gas::air, drain + 2e-9, Gas::nitrox(32), 200, Gas::air);
    ASSERT_TRUE(drained.drainTo);
    EXPECT_NEAR(*drained.drainTo, drain, 1e-9);
}

TEST(GasTools, TopUp) {
    using GasTools::TopUpError;
    using GasTools::TopUpResult;
    struct Case {
        const char* name;
        // Mixes are given in percent here and pressures in bar, unlike the fractions that Gas
        // holds.
        double startO2, startHe, startBar, addO2, addHe, finalBar;
        std::variant<TopUpResult, TopUpError> expected;
    };
    // The result is the average weighted by pressure: 50 bar of Tx18/45 and 150 bar of EAN32 give
    // (18 × 50 + 32 × 150) / 200 = 28.5 % oxygen and 45 × 50 / 200 = 11.25 % helium. Unfit input
    // is reported before the other two errors, and percentOutOfRange covers pressures that are
    // negative or not finite as well.
    const Case cases[] = {
        {"EAN32 topped with air", 32, 0, 100, 21, 0, 200, TopUpResult{26.5, 0, 100}},
        {"Tx18/45 topped with EAN32", 18, 45, 50, 32, 0, 200, TopUpResult{28.5, 11.25, 150}},
        {"empty cylinder", 21, 0, 0, 32, 0, 200, TopUpResult{32, 0, 200}},
        {"sum within tolerance", 60, 40.0000000005, 100, 21, 0, 200,
         TopUpResult{40.5, 20.00000000025, 100}},
        {"final equal to start", 32, 0, 100, 21, 0, 100, TopUpError::finalNotAbove},
        {"final below start", 32, 0, 100, 21, 0, 50, TopUpError::finalNotAbove},
        {"added mix above 100 %", 32, 0, 100, 60, 41, 200, TopUpError::sumOver100},
        {"start mix above 100 %", 60, 50, 100, 21, 0, 200, TopUpError::sumOver100},
        {"negative percentage", 32, 0, 100, -1, 0, 200, TopUpError::percentOutOfRange},
        {"range wins over sum", -1, 0, 100, 60, 41, 200, TopUpError::percentOutOfRange},
        {"range wins over final", 101, 0, 100, 21, 0, 100, TopUpError::percentOutOfRange},
        {"negative start pressure", 32, 0, -1, 21, 0, 200, TopUpError::percentOutOfRange},
        {"not a number", 32, nan, 100, 21, 0, 200, TopUpError::percentOutOfRange},
        {"infinite final", 32, 0, 100, 21, 0, inf, TopUpError::percentOutOfRange},
    };
    for (const Case& c : cases) {
        const auto result =
            GasTools::topUp(c.startO2, c.startHe, c.startBar, c.addO2, c.addHe, c.finalBar);
        // Both sides must hold the same kind, a result or an error, before either is read;
        // std::get throws on the wrong one.
        ASSERT_EQ(result.index(), c.expected.index()) << c.name;
        if (const auto* r = std::get_if<TopUpResult>(&result)) {
            const auto& e = std::get<TopUpResult>(c.expected);
            EXPECT_NEAR(r->o2Percent, e.o2Percent, 1e-9) << c.name;
            EXPECT_NEAR(r->hePercent, e.hePercent, 1e-9) << c.name;
            EXPECT_NEAR(r->addedBar, e.addedBar, 1e-9) << c.name;
        } else {
            EXPECT_EQ(std::get<TopUpError>(result), std::get<TopUpError>(c.expected)) << c.name;
        }
    }
    // Turns the percentages into the fractions a Gas is built from.
    EXPECT_EQ((TopUpResult{28.5, 11.25, 150}.gas()), Gas(0.285, 0.1125));
}

TEST(GasTools, TopUpMessagesFollowTheCaseOrder) {
    int expected = 2650;
    for (const auto error : GasTools::allTopUpErrors) {
        // Message numbers run on without a gap from 2650 in the order of allTopUpErrors, so
        // inserting or moving an error shifts the texts of those after it.
        EXPECT_EQ(GasTools::messageId(error), expected++);
        EXPECT_FALSE(I18n::text(GasTools::messageId(error)).empty());
    }
}

TEST(TopUpText, ResultUsesTheLanguagesDecimalSign) {
    // The helium value of 11.26 has to appear as 11.3, which shows that the text rounds to one
    // decimal as well as using the right sign.
    const GasTools::TopUpResult result{26.5, 11.26, 100};
    struct Case {
        const char* language;
        const char* o2;
        const char* he;
    };
    const Case cases[] = {{"en", "26.5", "11.3"},      {"zh", "26.5", "11.3"},
                          {"zh-Hant", "26.5", "11.3"}, {"de", "26,5", "11,3"},
                          {"ru", "26,5", "11,3"},      {"es", "26,5", "11,3"}};
    for (const Case& c : cases) {
        // The language is set anew for each case and lasts for that pass of the loop.
        const ScopedLanguage scope(c.language);
        const std::string text = TopUpText::resultText(result);
        // Searches for the number alone, so the wording around it may change in any language
        // without breaking the test.
        EXPECT_NE(text.find(c.o2), std::string::npos) << c.language << ": " << text;
        EXPECT_NE(text.find(c.he), std::string::npos) << c.language << ": " << text;
    }
}

} // namespace

} // namespace ostrakel_tests::gas_tools_test_cpp
