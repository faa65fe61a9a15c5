// What the diver breathes in a run: cylinder gas, setpoints, labels, gas choice and switches.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/model/oxygen.hpp"
#include "ostrakel/text/i18n.hpp"
#include "planner_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace ostrakel_tests::planner_gas_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

constexpr double seaLevel = 1.01325;

double depthOf(double bar) {
    return (bar - seaLevel) / 0.101;
}

PlanSettings ccrSettings() {
    PlanSettings settings = buhlmann(30, 70);
    settings.mode = BreathingMode::ccr;
    settings.bottomSetpoint = 1.3;
    settings.decoSetpoint = 1.3;
    return settings;
}

/// A depth as the planner's texts name it: with its unit, as the tables write it.
std::string shownDepth(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

} // namespace

TEST(PlannerGas, AnalysisAppliedOnlyWhenItAddsUp) {
    auto analysed = cylinder(Gas::air, GasRole::bottom);
    analysed.analysisO2 = 32;
    analysed.analysisHe = 0;
    auto overfull = cylinder(Gas::air, GasRole::bottom);
    overfull.analysisO2 = 80;
    overfull.analysisHe = 30;
    const auto p = planner(plan({analysed, overfull}, {level(20, 20)}));
    EXPECT_EQ(p.gas(0), Gas(0.32, 0));
    EXPECT_EQ(p.gas(1), Gas::air);
    // The planner breathes the analysed gas: ppO2 and the label follow it.
    EXPECT_DOUBLE_EQ(p.ppO2(30, 0, false, std::nullopt), (seaLevel + 3.03) * 0.32);
    EXPECT_EQ(p.gasLabel(0, false, 30), "EAN32");
}

TEST(PlannerGas, SwitchDepthsOnTheStopGrid) {
    auto ean50 = cylinder(Gas(0.5, 0), GasRole::deco);
    auto ean50At14 = cylinder(Gas(0.5, 0), GasRole::deco);
    ean50At14.switchPpO2 = 1.4;
    auto hypoxicOnly = cylinder(Gas(0, 1), GasRole::deco);
    const std::vector<Cylinder> cylinders = {cylinder(Gas::air, GasRole::bottom), ean50,
                                             cylinder(Gas::oxygen, GasRole::deco), ean50At14,
                                             hypoxicOnly};
    struct Case {
        const char* name;
        double increment;
        std::int64_t cyl;
        double expected;
    };
    const Case cases[] = {
        // 1.63 bar / 0.5 = 3.26 bar: 22.2 m, floored to the grid.
        {"EAN50 at 1.6, grid 3", 3, 1, 21},         {"oxygen at 1.6, grid 3", 3, 2, 6},
        {"EAN50 at its own 1.4, grid 3", 3, 3, 18}, {"EAN50 at 1.6, grid 2", 2, 1, 22},
        {"EAN50 at 1.6, grid 5", 5, 1, 20},         {"no oxygen", 3, 4, 0},
    };
    for (const auto& c : cases) {
        PlanSettings settings;
        settings.stopIncrement = c.increment;
        const auto p = planner(plan(cylinders, {level(40, 20)}, settings));
        EXPECT_DOUBLE_EQ(p.switchDepth(c.cyl), c.expected) << c.name;
        const double depth = p.switchDepth(c.cyl);
        EXPECT_NEAR(std::fmod(depth, c.increment), 0, 1e-9) << c.name;
    }
}

TEST(PlannerGas, NextStopFollowsGridSwitchesAndSetpoints) {
    PlanSettings settings;
    settings.lastStopDepth = 6;
    settings.stopIncrement = 3;
    const auto oc =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
                     {level(40, 20)}, settings));
    struct Case {
        double from;
        double expected;
    };
    // The grid starts at the last stop: 6, 9, 12 … and never 3 m.
    for (const Case c : {Case{40, 39}, Case{20, 18}, Case{9, 6}, Case{6, 0}, Case{5, 0},
                         Case{22.5, 21}, Case{21.000002, 21}, Case{21.0000001, 18}, Case{21, 18}}) {
        EXPECT_DOUBLE_EQ(oc.nextStop(c.from, 0), c.expected) << c.from;
    }
    // Once on EAN50 its switch depth is no longer a candidate.
    EXPECT_DOUBLE_EQ(oc.nextStop(22.5, 1), 21);

    // An EAN50 whose switch depth lies off the grid is still a stop candidate.
    auto offGrid = settings;
    offGrid.stopIncrement = 4;
    const auto ocOffGrid =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
                     {level(40, 20)}, offGrid));
    // Grid 6, 10, 14, 18, 22; EAN50 switches at 20 m.
    EXPECT_DOUBLE_EQ(ocOffGrid.switchDepth(1), 20);
    EXPECT_DOUBLE_EQ(ocOffGrid.nextStop(21, 0), 20);
    EXPECT_DOUBLE_EQ(ocOffGrid.nextStop(21, 1), 18);

    auto ccr = ccrSettings();
    ccr.lastStopDepth = 3;
    ccr.setpointByDepth = true;
    ccr.ascentSwitchDepth = 10;
    ccr.manualSetpoints = std::vector<ManualSetpoint>{{1.4, 13}, {1.6, 2}};
    const auto loop = planner(
        plan({cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::bailout)},
             {level(40, 20)}, ccr));
    EXPECT_DOUBLE_EQ(loop.nextStop(11, 0), 10);
    EXPECT_DOUBLE_EQ(loop.nextStop(14, 0), 13);
    // A manual setpoint shallower than the last stop is no stop.
    EXPECT_DOUBLE_EQ(loop.nextStop(3.5, 0), 3);
    EXPECT_DOUBLE_EQ(loop.nextStop(3, 0), 0);
}

TEST(PlannerGas, BetterGasPrefersRicherAndSkipsLeanNitroxAfterHelium) {
    const std::vector<Cylinder> cylinders = {
        cylinder(Gas(0.18, 0.45), GasRole::bottom), cylinder(Gas(0.32, 0), GasRole::deco),
        cylinder(Gas(0.5, 0), GasRole::deco), cylinder(Gas::oxygen, GasRole::deco)};
    const auto trimix = planner(plan(cylinders, {level(60, 20)}));
    // EAN32 reaches 39 m, but after trimix it is passed over and noted once.
    EXPECT_EQ(trimix.betterGas(30, 0), std::nullopt);
    EXPECT_EQ(trimix.skippedBox->name, "EAN32");
    EXPECT_EQ(trimix.betterGas(21, 0), std::optional<std::int64_t>(2));
    EXPECT_EQ(trimix.betterGas(6, 0), std::optional<std::int64_t>(3));
    EXPECT_EQ(trimix.betterGas(6, 3), std::nullopt);

    // On air the same EAN32 is taken.
    auto airCylinders = cylinders;
    airCylinders[0] = cylinder(Gas::air, GasRole::bottom);
    const auto air = planner(plan(airCylinders, {level(40, 20)}));
    EXPECT_EQ(air.betterGas(30, 0), std::optional<std::int64_t>(1));
    EXPECT_FALSE(air.skippedBox->name);
    // Deeper than its switch depth, nothing.
    EXPECT_EQ(air.betterGas(40, 0), std::nullopt);

    // Two equal gases: the earlier wins; a disabled cylinder never.
    auto twins = std::vector<Cylinder>{cylinder(Gas::air, GasRole::bottom),
                                       cylinder(Gas(0.5, 0), GasRole::deco),
                                       cylinder(Gas(0.5, 0), GasRole::deco)};
    EXPECT_EQ(planner(plan(twins, {level(40, 20)})).betterGas(21, 0),
              std::optional<std::int64_t>(1));
    twins[1].enabled = false;
    EXPECT_EQ(planner(plan(twins, {level(40, 20)})).betterGas(21, 0),
              std::optional<std::int64_t>(2));

    // No decompression gas changes on the loop outside bailout runs.
    const auto loop =
        planner(plan({cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::deco)},
                     {level(40, 20)}, ccrSettings()));
    EXPECT_EQ(loop.betterGas(21, 0), std::nullopt);
}

TEST(PlannerGas, BailoutGasIgnoresHypoxicAndUnavailableGases) {
    const std::vector<Cylinder> cylinders = {
        cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.10, 0.70), GasRole::bailout),
        cylinder(Gas(0.21, 0.35), GasRole::bailout), cylinder(Gas(0.5, 0), GasRole::deco)};
    const auto p = planner(plan(cylinders, {level(90, 20)}, ccrSettings()), {.bailout = true});
    EXPECT_EQ(p.decoCylinders(), (std::vector<std::int64_t>{1, 2, 3}));
    // At 90 m only the 10/70 keeps its ppO2 under 1.63 bar.
    EXPECT_EQ(p.bailoutGas(90), std::optional<std::int64_t>(1));
    // At 50 m the 21/35 is richer and within its limit.
    EXPECT_EQ(p.bailoutGas(50), std::optional<std::int64_t>(2));
    // At 3 m the 10/70 is hypoxic; EAN50 wins.
    EXPECT_EQ(p.bailoutGas(3), std::optional<std::int64_t>(3));
    // At 160 m nothing keeps both limits.
    EXPECT_EQ(p.bailoutGas(160), std::nullopt);

    // Outside bailout runs a bailout cylinder is no decompression gas.
    const auto normal = planner(plan(cylinders, {level(90, 20)}, ccrSettings()));
    EXPECT_EQ(normal.decoCylinders(), (std::vector<std::int64_t>{3}));

    // A cylinder the diver does not carry on this level is not offered.
    p.vizuState->availRow = std::vector<bool>{true, true, false};
    EXPECT_EQ(p.decoCylinders(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(p.bailoutGas(50), std::optional<std::int64_t>(1));
}

TEST(PlannerGas, MissingBailoutGasTexts) {
    const auto none =
        planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(40, 20)}, ccrSettings()),
                {.bailout = true});
    EXPECT_EQ(none.missingBailoutGas(40).text, I18n::text(PlannerText::noBailoutGas));

    const auto shallow =
        planner(plan({cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::bailout),
                      cylinder(Gas::oxygen, GasRole::deco)},
                     {level(40, 20)}, ccrSettings()),
                {.bailout = true});
    EXPECT_EQ(shallow.missingBailoutGas(40.5).text,
              I18n::text(PlannerText::bailoutGasTooShallow, shownDepth(std::int64_t{41}),
                         shownDepth(std::int64_t{21})));
}

TEST(PlannerGas, SetpointByDepthAndManualSetpoints) {
    auto settings = ccrSettings();
    settings.bottomSetpoint = 1.2;
    settings.decoSetpoint = 1.3;
    settings.setpointByDepth = true;
    settings.descentLowSetpoint = 0.7;
    settings.descentSwitchDepth = 35;
    settings.ascentLowSetpoint = 0.9;
    settings.ascentSwitchDepth = 10;
    settings.manualSetpoints = std::vector<ManualSetpoint>{{1.6, 6}, {1.4, 21}, {1.5, 21}};
    const auto p = planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(40, 20)}, settings));
    // Deepest first, equal depths in their stored order.
    const std::vector<ManualSetpoint> expected = {{1.4, 21}, {1.5, 21}, {1.6, 6}};
    EXPECT_EQ(p.manualSetpoints(), expected);
    struct Case {
        double depth;
        bool deco;
        double setpoint;
    };
    const Case cases[] = {
        {10, false, 0.7},
        {34.9, false, 0.7},
        {35, false, 1.2},
        {40, false, 1.2},
        {10, true, 0.9},
        {5, true, 0.9},
        {30, true, 1.3},
        {21, true, 1.5},
        // Of two entries at one depth the later in the list is met first from above.
        {15, true, 1.5},
        {10.5, true, 1.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(p.setpoint(c.depth, c.deco), c.setpoint) << c.depth << " " << c.deco;
    }

    // Without the depth rule: the bottom setpoint on the way down, manual ones in the ascent.
    settings.setpointByDepth = false;
    const auto manual =
        planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(40, 20)}, settings));
    EXPECT_DOUBLE_EQ(manual.setpoint(10, false), 1.2);
    EXPECT_DOUBLE_EQ(manual.setpoint(5, true), 1.6);
    EXPECT_DOUBLE_EQ(manual.setpoint(6, true), 1.6);
    EXPECT_DOUBLE_EQ(manual.setpoint(6.5, true), 1.5);
    EXPECT_DOUBLE_EQ(manual.setpoint(22, true), 1.3);

    // Manual setpoints belong to the loop: none in bailout runs or on open circuit.
    EXPECT_TRUE(planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(40, 20)}, settings),
                        {.bailout = true})
                    .manualSetpoints()
                    .empty());
    settings.mode = BreathingMode::oc;
    EXPECT_TRUE(planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 20)}, settings))
                    .manualSetpoints()
                    .empty());
}

// The factory switch depths mean the same in both systems: each line of the stop grid (3 m or
// 10 ft, the same line number) is breathed on the same setpoint, and a level one line above the
// descent switch is refused in both, one line below it planned in both.
TEST(PlannerGas, FactorySetpointSwitchesPutTheSameStopsOnEachSetpoint) {
    struct System {
        const char* name;
        UnitSystem units;
        double gridM;
    };
    const System systems[] = {{"metric", UnitSystem::metric, 3},
                              {"imperial", UnitSystem::imperial, Units::tenFeet}};
    std::map<long, bool> lowByLine[2]; ///< per system: grid line of each stop, on the low one
    for (std::size_t i = 0; i < 2; ++i) {
        const System& system = systems[i];
        const UnitScope units(system.units);
        PlanInput input = PlanInput::sampleCCR();
        input.settings.setpointByDepth = true;
        const PlanSettings& s = input.settings;
        ASSERT_LT(s.ascentLowSetpoint, s.decoSetpoint) << system.name;
        const PlanResult result = planner(input).plan();
        ASSERT_FALSE(result.error) << system.name << ": " << *result.error;
        for (const PlanStep& step : result.steps) {
            if (step.kind != StepKind::stop || !step.isLoop || !(step.durationMin > 0)) {
                continue;
            }
            const double line = step.startDepth / system.gridM;
            // The metric switch's own 10 m stop lies between two lines, as the switch does.
            if (std::abs(line - std::round(line)) > 1e-6) {
                continue;
            }
            const bool low = step.ppO2 < (s.ascentLowSetpoint + s.decoSetpoint) / 2;
            lowByLine[i][std::lround(line)] = low;
        }
        // The deepest stop on the low setpoint is the 9 m one, the 30 ft one.
        long deepestLow = 0;
        for (const auto& [line, low] : lowByLine[i]) {
            deepestLow = low ? std::max(deepestLow, line) : deepestLow;
        }
        EXPECT_EQ(deepestLow, 3) << system.name;
        EXPECT_GT(lowByLine[i].rbegin()->first, 3) << system.name << ": no stop on the high one";

        // The descent switch lies between lines 11 and 12 (33 and 36 m, 110 and 120 ft).
        for (const auto& [line, planned] : {std::pair{11L, false}, std::pair{12L, true}}) {
            PlanInput at = input.withDepth(static_cast<double>(line) * system.gridM, 0);
            EXPECT_EQ(!validationError(at).has_value(), planned)
                << system.name << ", a level on line " << line;
        }
    }
    for (const auto& [line, low] : lowByLine[0]) {
        const auto other = lowByLine[1].find(line);
        if (other != lowByLine[1].end()) {
            EXPECT_EQ(other->second, low) << "the stop on line " << line;
        }
    }
}

TEST(PlannerGas, LoopModeInBailoutRuns) {
    const auto input =
        plan({cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::bailout)},
             {level(40, 20)}, ccrSettings());
    const auto normal = planner(input);
    EXPECT_TRUE(normal.loop(false));
    EXPECT_TRUE(normal.loop(true));
    const auto bailout = planner(input, {.bailout = true, .ocBottomFromLevel = 0});
    EXPECT_TRUE(bailout.loop(false));
    EXPECT_FALSE(bailout.loop(true));
    bailout.ocBottom->on = true;
    EXPECT_FALSE(bailout.loop(false));
    EXPECT_FALSE(planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 20)})).loop(false));
}

TEST(PlannerGas, GasLabels) {
    const auto loop =
        planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(40, 20)}, ccrSettings()));
    EXPECT_EQ(loop.gasLabel(0, true, 20), "Air · SP 1.3");

    PlanSettings scr;
    scr.scr = ScrSettings{ScrType::passive, 0.1, 10, 1.0};
    scr.sacBottom = 20;
    const auto semi =
        planner(plan({cylinder(Gas(0.4, 0), GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
                     {level(30, 20)}, scr));
    // At 2 bar the dump is 2 × 0.1 × 20 = 4 L/min: 0.40 − 1.0 × 0.60 / 4 = 0.25.
    const double at2Bar = depthOf(2.0);
    EXPECT_NEAR(semi.scrGas(at2Bar, 0, false).fO2, 0.25, 1e-12);
    EXPECT_EQ(semi.gasLabel(0, false, at2Bar), "EAN40 · SCR 25%");
    EXPECT_EQ(semi.gasLabel(0, false, std::nan("")), "EAN40");
    EXPECT_EQ(semi.gasLabel(1, true, 20), "EAN50");
    // The semi-closed loop's ppO2 is reported from the supply gas.
    EXPECT_DOUBLE_EQ(semi.ppO2(at2Bar, 0, false, std::nullopt), 2.0 * 0.4);
    // In a semi-closed bailout run the decompression is open circuit.
    const auto semiBailout = planner(semi.input, {.scrBailout = true});
    EXPECT_TRUE(semiBailout.scrLoop(0, false));
    EXPECT_FALSE(semiBailout.scrLoop(0, true));
    EXPECT_EQ(semiBailout.gasLabel(0, true, at2Bar), "EAN40");
}

TEST(PlannerGas, LoopOxygenNeverBelowTheDiluent) {
    // Air diluent at 60 m carries 0.21 × (7.07325 − 0.0627) = 1.47 bar of oxygen: the loop cannot
    // be leaner than its diluent, whatever the 1.3 bar setpoint says.
    const auto p = planner(
        plan({cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::deco, 11, 200)},
             {level(60, 20)}, ccrSettings()));
    const double dry60 = seaLevel + 60 * 0.101 - 0.0627;
    const double diluentO2 = 0.21 * dry60;
    EXPECT_DOUBLE_EQ(p.ppO2(60, 0, false, std::nullopt), diluentO2);
    EXPECT_DOUBLE_EQ(p.ppO2(60, 0, false, 1.3), diluentO2);
    EXPECT_DOUBLE_EQ(p.inspired(60, 0, false, std::nullopt).pO2, diluentO2);
    EXPECT_NEAR(p.inspired(60, 0, false, std::nullopt).pN2, dry60 - diluentO2, 1e-12);
    // Shallower the setpoint holds.
    EXPECT_DOUBLE_EQ(p.ppO2(20, 0, false, std::nullopt), 1.3);
    // A setpoint above the dry ambient pressure is met with pure oxygen.
    const InspiredGas surface = p.inspired(0, 0, false, std::nullopt);
    EXPECT_DOUBLE_EQ(surface.pO2, seaLevel - 0.0627);
    EXPECT_EQ(surface.pN2, 0);
    EXPECT_EQ(surface.pHe, 0);

    // The oxygen dose of ten minutes at 60 m counts the diluent's oxygen.
    auto sim = surfaceSim(p);
    sim.depth = 60;
    p.stay(sim, 10, false);
    const auto dose = Oxygen::exposure(diluentO2, diluentO2, 10);
    EXPECT_DOUBLE_EQ(sim.cns, dose.cns);
    EXPECT_DOUBLE_EQ(sim.otu, dose.otu);

    // A switch check on the loop at 60 m sees 1.47 bar, above a 1.4 bar limit.
    auto limited = p.input;
    limited.cylinders[0].switchPpO2 = 1.4;
    std::vector<PlanWarning> warnings;
    planner(limited).checkSwitch(1, 0, 60, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::danger);
    EXPECT_EQ(warnings[0].text,
              I18n::text(PlannerText::switchPpO2High, I18n::text(PlannerText::air),
                         shownDepth(std::int64_t{60}), I18n::decimal(diluentO2, Digits(2))));
}

TEST(PlannerGas, EquivalentNarcoticDepth) {
    PlanSettings narcotic;
    narcotic.o2Narcotic = true;
    PlanSettings notNarcotic;
    notNarcotic.o2Narcotic = false;
    const std::vector<Cylinder> cylinders = {cylinder(Gas::air, GasRole::bottom),
                                             cylinder(Gas(0.18, 0.45), GasRole::bottom)};
    const auto a = planner(plan(cylinders, {level(60, 20)}, narcotic));
    const auto b = planner(plan(cylinders, {level(60, 20)}, notNarcotic));
    EXPECT_NEAR(a.endM(30, 0, false), 30, 1e-9);
    EXPECT_NEAR(b.endM(30, 0, false), 30, 1e-9);
    const double p60 = seaLevel + 6.06;
    EXPECT_NEAR(a.endM(60, 1, false), depthOf(0.55 * p60), 1e-9);
    EXPECT_NEAR(b.endM(60, 1, false), depthOf(0.37 / 0.79 * p60), 1e-9);

    // On the loop the narcotic pressure comes from the loop gas plus water vapour.
    auto ccr = ccrSettings();
    ccr.o2Narcotic = true;
    const auto loop = planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(30, 20)}, ccr));
    EXPECT_NEAR(loop.endM(30, 0, false), 30, 1e-9);
    ccr.o2Narcotic = false;
    const auto loopNitrogen =
        planner(plan({cylinder(Gas::air, GasRole::diluent)}, {level(30, 20)}, ccr));
    const double dry30 = seaLevel + 3.03 - 0.0627;
    EXPECT_NEAR(loopNitrogen.endM(30, 0, false), depthOf((dry30 - 1.3 + 0.0627) / 0.79), 1e-9);
}

TEST(PlannerGas, SwitchWarnings) {
    const std::vector<Cylinder> cylinders = {
        cylinder(Gas(0.18, 0.45), GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco),
        cylinder(Gas::oxygen, GasRole::deco), cylinder(Gas::air, GasRole::deco)};
    const auto p = planner(plan(cylinders, {level(60, 20)}));

    std::vector<PlanWarning> warnings;
    p.checkSwitch(0, 1, 21, warnings);
    const auto icd = IcdRule::check(Gas(0.18, 0.45), Gas(0.5, 0), 21);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::warning);
    EXPECT_EQ(warnings[0].text,
              I18n::text(PlannerText::switchCounterDiffusion, "Tx18/45", "EAN50",
                         shownDepth(std::int64_t{21}), icd.n2Percent(), icd.hePercent()));

    // Air deeper than 30 m after trimix: danger, and air is named by the catalogue.
    warnings.clear();
    p.checkSwitch(0, 3, 35.5, warnings);
    const auto deep = IcdRule::check(Gas(0.18, 0.45), Gas::air, 35.5);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::danger);
    EXPECT_EQ(warnings[0].text,
              I18n::text(PlannerText::switchCounterDiffusion, "Tx18/45",
                         I18n::text(PlannerText::air), shownDepth(std::int64_t{36}),
                         deep.n2Percent(), deep.hePercent()));

    // Oxygen at 9 m: 1.92 bar against 1.63.
    warnings.clear();
    p.checkSwitch(1, 2, 9, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, WarningSeverity::danger);
    EXPECT_EQ(warnings[0].text,
              I18n::text(PlannerText::switchPpO2High, "O2", shownDepth(std::int64_t{9}),
                         I18n::decimal((seaLevel + 0.909), Digits(2))));

    // A clean switch says nothing.
    warnings.clear();
    p.checkSwitch(1, 2, 6, warnings);
    EXPECT_TRUE(warnings.empty());
}

TEST(PlannerGas, ExternalCacheAtHandOnlyInTheFinalAscent) {
    auto input = plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
                      {level(30, 20)});
    // Built through the record's own fields: cylinder 1 waits at 12 m.
    VizuPlan cave;
    VizuStage stage;
    stage.cylinderId = input.cylinders[1].id.text();
    stage.externalCacheDepthM = 12;
    cave.stages = {stage};
    input.vizu = cave;
    const auto p = planner(input);
    ASSERT_EQ(p.externalCaches.size(), 1u);

    EXPECT_TRUE(p.cacheAtHand(0, 30));
    EXPECT_FALSE(p.cacheAtHand(1, 6));
    EXPECT_FALSE(p.isDecoCylinder(1));
    EXPECT_DOUBLE_EQ(p.switchDepth(1), 12);

    p.vizuState->finalAscent = true;
    EXPECT_TRUE(p.isDecoCylinder(1));
    EXPECT_FALSE(p.cacheAtHand(1, 13));
    // Without a row for the final ascent the cache waits for the diver.
    EXPECT_TRUE(p.cacheAtHand(1, 12));
    EXPECT_EQ(p.betterGas(12, 0), std::optional<std::int64_t>(1));
    EXPECT_EQ(p.betterGas(15, 0), std::nullopt);

    p.vizuState->availRow = std::vector<bool>{true, false};
    EXPECT_FALSE(p.cacheAtHand(1, 12));
    EXPECT_FALSE(p.isDecoCylinder(1));
    p.vizuState->availRow = std::vector<bool>{true, true};
    EXPECT_TRUE(p.cacheAtHand(1, 12));
}

// The deco MOD every output shows is where the switch check stops taking the gas, so the depth
// the schedule switches at, as shown, never lies below it, on either stop grid and in any water.
TEST(PlannerGas, NoSwitchLiesBelowItsShownDecoMod) {
    struct Mix {
        const char* name;
        Gas gas;
    };
    const Mix mixes[] = {{"O2", Gas::oxygen},
                         {"EAN80", Gas(0.8, 0)},
                         {"EAN50", Gas(0.5, 0)},
                         {"EAN32", Gas(0.32, 0)},
                         {"Tx35/25", Gas(0.35, 0.25)}};
    for (const Mix& mix : mixes) {
        for (const auto system : allUnitSystems) {
            for (const WaterType water : {WaterType::salt, WaterType::fresh}) {
                for (const double limit : {1.6, 1.5}) {
                    const std::string name =
                        std::string(mix.name) + " at " + std::to_string(limit) + ", " +
                        (system == UnitSystem::metric ? "metric" : "imperial") + ", " +
                        std::string(toString(water));
                    const UnitScope units(system);
                    PlanSettings settings = buhlmann(30, 70);
                    settings.decoSwitchPpO2 = limit;
                    PlanInput input = plan(
                        {cylinder(Gas::air, GasRole::bottom), cylinder(mix.gas, GasRole::deco)},
                        {level(50, 20)}, settings);
                    input.env = DiveEnvironment(0, water);
                    const PlanResult result = planner(input).plan();
                    ASSERT_FALSE(result.error) << name << ": " << *result.error;
                    const auto first =
                        std::find_if(result.steps.begin(), result.steps.end(),
                                     [](const PlanStep& step) { return step.cylinderIndex == 1; });
                    ASSERT_NE(first, result.steps.end()) << name << ": never switched";
                    const double switchM = first->startDepth;
                    const double modM =
                        GasTools::switchModShownM(mix.gas, limit, input.env, system);
                    // The figures as they are read: the switch rounded, the MOD cut down.
                    const double switchShown =
                        std::round(Units::display(switchM, UnitQuantity::depth, system));
                    const double modShown = Units::display(modM, UnitQuantity::depth, system);
                    EXPECT_LE(switchShown, modShown + 1e-9)
                        << name << ": switch " << Units::format(switchM, UnitQuantity::depth, 0)
                        << ", MOD " << GasTools::switchModText(mix.gas, limit, input.env);
                    // And the MOD is no deeper than the planner's check takes the gas.
                    EXPECT_LE(mix.gas.fO2 * input.env.pressureAtDepth(modM),
                              limit + PlanSettings::switchPpO2AllowanceBar + 1e-6)
                        << name;
                }
            }
        }
    }
}

} // namespace ostrakel_tests::planner_gas_test_cpp
