// Gas drawn per cylinder from hand-built segments, against litres worked out by hand.
#include "planner_test_support.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace ostrakel_tests::planner_gas_use_test_cpp {

using namespace planner_test;

namespace {

// Sea level, salt water: P(d) = 1.01325 + 0.101 d.
double P(double depth) {
    // Pressure grows linearly with depth, so the mean pressure of a step at constant speed is the
    // pressure at its mean depth. Every hand calculation below rests on that. For example P(30) =
    // 1.01325 + 3.03 = 4.04325 bar.
    return 1.01325 + 0.101 * depth;
}

// `runtime` is the run time at the end of the step, not its start: a 5 minute step with runtime 25
// covers minutes 20 to 25. The window tests depend on this. The gas name is a fixed word, so a
// name expected in a usage row has to come from the plan's cylinder at index `cyl`.
PlanStep seg(StepKind kind, double from, double to, double minutes, double runtime,
             std::int64_t cyl = 0, bool loop = false) {
    return PlanStep(0, kind, from, to, minutes, runtime, cyl, "gas", 0, 0, 0, loop);
}

// The two rates differ so that a step charged at the wrong one gives a different number of litres.
// The hand sums below use 20 and 15 as literals, so changing these defaults breaks them.
PlanSettings rates(double bottom = 20, double deco = 15) {
    PlanSettings settings = buhlmann(30, 70);
    settings.sacBottomCalc = bottom;
    settings.sacDecoCalc = deco;
    return settings;
}

// The first flag marks a bailout run. The stress window, swimming rate and factor are passed
// separately so that a test can switch on one at a time and leave the others empty.
Trevanorner bailoutPlanner(PlanInput input, std::optional<OcStress> stress,
                           std::optional<double> swimRmv, std::optional<VizuSacFactor> factor) {
    return Trevanorner(std::move(input), true, false, false, 0, stress, swimRmv, std::move(factor),
                       std::nullopt, false, false);
}

} // namespace

// Follows a whole dive through `gasUsage` with two cylinders. The gas switch divides the steps:
// those before it draw from cylinder 0, and those from it onward carry index 1.
TEST(PlannerGasUse, OpenCircuitDiveByHand) {
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom, 24, 200),
                                 cylinder(Gas(0.5, 0), GasRole::deco, 11, 200)},
                                {level(30, 20)}, rates()));
    // Run times are cumulative (2, 20, 21, 21, 22, 29) and each equals the previous one plus the
    // step's own minutes. The first ascent is still breathed from the bottom cylinder but already
    // at the decompression rate.
    const std::vector<PlanStep> steps = {
        seg(StepKind::descent, 0, 30, 2, 2),        // 20 × (P0 + P30)/2 × 2
        seg(StepKind::level, 30, 30, 18, 20),       // 20 × P30 × 18
        seg(StepKind::ascent, 30, 21, 1, 21),       // 15 × (P30 + P21)/2
        seg(StepKind::gasSwitch, 21, 21, 0, 21, 1), // no time, no gas
        seg(StepKind::stop, 21, 21, 1, 22, 1),      // 15 × P21
        seg(StepKind::ascent, 21, 0, 7, 29, 1),     // 15 × (P21 + P0)/2 × 7
    };
    std::vector<PlanWarning> warnings;
    const auto use = p.gasUsage(steps, warnings);

    // The three parts come to 101.13 + 1455.57 + 53.83125 L. The rate of 15 in the last term
    // belongs to the ascent, although its gas is the bottom mix.
    const double bottom = 20 * (P(0) + P(30)) / 2 * 2 + 20 * P(30) * 18 + 15 * (P(30) + P(21)) / 2;
    const double deco = 15 * P(21) + 15 * (P(21) + P(0)) / 2 * 7;
    // Pins the hand sums to literal figures, so that a slip in `P` or in the formulas above shows
    // here instead of being mistaken for a planner error.
    EXPECT_NEAR(bottom, 1610.53125, 1e-9);
    EXPECT_NEAR(deco, 264.7575, 1e-9);
    // An ASSERT, because the lines below index into the vector and would read past its end if a
    // row were absent.
    ASSERT_EQ(use.usage.size(), 2u);
    EXPECT_EQ(use.usage[0].cylinderIndex, 0);
    EXPECT_EQ(use.usage[0].gasName, "Air");
    EXPECT_NEAR(use.usage[0].litres, bottom, 1e-9);
    // Bar used is litres over water volume: 1610.53 / 24 is about 67.1 bar, which leaves about
    // 132.9 of the 200 bar fill.
    EXPECT_NEAR(use.usage[0].barUsed, bottom / 24, 1e-9);
    EXPECT_NEAR(use.usage[0].barRemaining, 200 - bottom / 24, 1e-9);
    EXPECT_TRUE(use.usage[0].sufficient);
    EXPECT_EQ(use.usage[1].cylinderIndex, 1);
    EXPECT_EQ(use.usage[1].gasName, "EAN50");
    EXPECT_NEAR(use.usage[1].litres, deco, 1e-9);
    // The loop totals stay at zero because none of these steps is breathed on a loop.
    EXPECT_EQ(use.o2, 0);
    EXPECT_EQ(use.diluent, 0);
    EXPECT_TRUE(warnings.empty());

    // `litresOf` gives each segment's share of the same total.
    double sum = 0;
    // Guards against `litresOf` and `gasUsage` drifting apart: the zero-minute switch has to add
    // nothing, and the shares of both cylinders together have to give the full 1875.28875 L.
    for (const PlanStep& step : steps) {
        sum += p.litresOf(step);
    }
    EXPECT_NEAR(sum, bottom + deco, 1e-9);
}

// Tabulates `stepSac` for one step of each kind under four planners built from nearly the same
// plan, so a change in how the rate is chosen shows as a named row and column.
TEST(PlannerGasUse, BreathingRateOfEachStep) {
    PlanSettings settings = rates();
    settings.bailoutSAC = 25;
    const PlanInput input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, settings);
    const auto normal = planner(input);
    const auto bailout = bailoutPlanner(input, std::nullopt, std::nullopt, std::nullopt);
    // The swimming rate of 32 replaces the bailout rate of 25 on steps spent travelling or at the
    // bottom. Stops, switches and the final ascent keep 25.
    const auto swimming = bailoutPlanner(input, std::nullopt, 32.0, std::nullopt);
    // With the bailout rate removed, a bailout run falls back to the ordinary pair, 20 and 15, so
    // its column must equal the normal one.
    PlanSettings noBailoutRate = settings;
    noBailoutRate.bailoutSAC = std::nullopt;
    const auto plainBailout =
        bailoutPlanner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, noBailoutRate),
                       std::nullopt, std::nullopt, std::nullopt);
    // In a bailout run the decompression rate is the bailout rate.
    EXPECT_EQ(bailout.sacD, 25);

    // An ascent that belongs to a cave leg counts as swimming, not as the way up to the surface.
    // The same 30 to 20 m rise without a leg gets 15 in the normal column, and this one gets 20.
    PlanStep caveAscent = seg(StepKind::ascent, 30, 20, 2, 22);
    caveAscent.vizuLeg = 1;
    // Copies the leg number as well, so this row shows that `inVizu` takes precedence over
    // `vizuLeg` and brings the decompression rate back.
    PlanStep inCaveStop = caveAscent;
    inCaveStop.inVizu = true;
    // The loop flag outranks the run type: this step keeps 20 in every column, where the same
    // level on open circuit would get 25 or 32 in the bailout columns.
    PlanStep loopLevel = seg(StepKind::level, 30, 30, 5, 20, 0, true);

    struct Case {
        const char* name;
        PlanStep step;
        double normal, bailout, swimming, plainBailout;
    };
    // The four figures in each row follow the order of the fields above: normal, bailout,
    // swimming, plain bailout.
    const Case cases[] = {
        {"descent", seg(StepKind::descent, 0, 30, 2, 2), 20, 25, 32, 20},
        {"level", seg(StepKind::level, 30, 30, 5, 7), 20, 25, 32, 20},
        {"check", seg(StepKind::check, 6, 6, 1, 1), 20, 25, 32, 20},
        {"final ascent", seg(StepKind::ascent, 30, 20, 2, 22), 15, 25, 25, 15},
        {"cave leg rise", caveAscent, 20, 25, 32, 20},
        {"in-cave stop row", inCaveStop, 15, 25, 25, 15},
        {"stop", seg(StepKind::stop, 6, 6, 3, 30), 15, 25, 25, 15},
        {"switch", seg(StepKind::gasSwitch, 21, 21, 0, 20), 15, 25, 25, 15},
        {"safety stop", seg(StepKind::safetyStop, 5, 5, 3, 30), 15, 25, 25, 15},
        {"air break", seg(StepKind::airBreak, 6, 6, 5, 40), 15, 25, 25, 15},
        {"loop level stays at the bottom rate", loopLevel, 20, 20, 20, 20},
    };
    for (const Case& c : cases) {
        // Exact comparison is fine here, since the rate is picked from the settings and no
        // arithmetic is expected on it.
        EXPECT_EQ(normal.stepSac(c.step), c.normal) << c.name;
        EXPECT_EQ(bailout.stepSac(c.step), c.bailout) << c.name;
        EXPECT_EQ(swimming.stepSac(c.step), c.swimming) << c.name;
        EXPECT_EQ(plainBailout.stepSac(c.step), c.plainBailout) << c.name;
    }
}

TEST(PlannerGasUse, StressWindowSplitsAStep) {
    const PlanInput input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, rates());
    // The window is 40 L/min lasting 3 minutes. Its start is not part of the argument: it lives in
    // `vizuState`, which the test sets by hand.
    const auto p = bailoutPlanner(input, OcStress{40, 3}, std::nullopt, std::nullopt);
    // `p` is const, but the state it points to can still be changed, so one planner serves for
    // several window positions. With a start of 21 the window runs to minute 24.
    p.vizuState->stressStart = 21;

    // 30 → 20 m from run time 20 to 25: before [20, 21] at 29 m mean, during [21, 24] at 25 m,
    // after [24, 25] at 21 m.
    const PlanStep rise = seg(StepKind::ascent, 30, 20, 5, 25);
    EXPECT_EQ(p.sacD, 15);
    // The rise goes at 2 m/min, so the diver is at 28 m when the window opens and at 22 m when it
    // closes. Each part needs its own mean depth: using the 25 m mean of the whole step for the
    // two outer minutes would be right here only because they lie symmetrically about it.
    EXPECT_NEAR(p.ocLitres(rise, 15, (P(30) + P(20)) / 2),
                15 * (P(29) * 1 + P(21) * 1) + 40 * P(25) * 3, 1e-9);
    // The same step through the public path, where the rate and mean pressure are worked out from
    // the step itself. 15 × 7.0765 is 106.1475, so the total is 530.7375 L against 265.36875 L
    // without stress.
    EXPECT_NEAR(p.litresOf(rise), 15 * 7.0765 + 424.59, 1e-9);

    // Wholly inside the window: all at the stress rate; wholly outside: the step's own rate.
    const PlanStep inside = seg(StepKind::stop, 9, 9, 2, 23);
    // This stop runs from minute 21 to 23, so it begins exactly with the window and ends before
    // minute 24.
    EXPECT_NEAR(p.litresOf(inside), 40 * P(9) * 2, 1e-9);
    const PlanStep after = seg(StepKind::stop, 6, 6, 2, 30);
    // This one runs from minute 28 to 30, well after the window has closed.
    EXPECT_NEAR(p.litresOf(after), 15 * P(6) * 2, 1e-9);
    // A window starting at the end of a step leaves it alone (a bottom step without a bailout
    // rate breathes the bottom rate).
    const PlanStep before = seg(StepKind::level, 30, 30, 1, 21);
    // Covers minutes 20 to 21 and so shares just an instant with the window. An overlap of zero
    // length must add no litres.
    EXPECT_NEAR(p.litresOf(before), 20 * P(30), 1e-9);

    // No failure noted yet: no stress at all.
    p.vizuState->stressStart = -1;
    // A negative start means that no window is open. The step that cost 40 L/min above goes back
    // to 15 L/min, although the stress settings are still in the planner.
    EXPECT_NEAR(p.litresOf(inside), 15 * P(9) * 2, 1e-9);
}

TEST(PlannerGasUse, SacFactorFromItsStartOnItsCylinders) {
    const PlanInput input =
        plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.32, 0), GasRole::bottom)},
             {level(20, 10), level(20, 10)}, rates());
    // The factor is 1.5 and its cylinder list holds index 0. The plan has a second bottom cylinder
    // so that a step outside the list can be compared with one inside it.
    const auto p = Trevanorner(input, false, false, false, -1, std::nullopt, std::nullopt,
                               VizuSacFactor{1, 1.5, {0}}, std::nullopt, false, false);
    const PlanStep early = seg(StepKind::level, 20, 20, 5, 10);
    const PlanStep late = seg(StepKind::level, 20, 20, 10, 20);
    const PlanStep otherCylinder = seg(StepKind::level, 20, 20, 10, 20, 1);

    // Not started yet: no factor anywhere.
    EXPECT_NEAR(p.litresOf(late), 20 * P(20) * 10, 1e-9);
    // From here the factor applies from minute 10. The assertion before this line used the same
    // `late` step, so the change in its litres comes from this state alone.
    p.vizuState->factorStart = 10;
    // The step ends at minute 10, exactly when the factor starts, and must stay at 303.325 L.
    EXPECT_NEAR(p.litresOf(early), 20 * P(20) * 5, 1e-9);
    // Begins exactly at the start, so all ten minutes are multiplied: 606.65 L becomes 909.975 L.
    EXPECT_NEAR(p.litresOf(late), 1.5 * 20 * P(20) * 10, 1e-9);
    // Same depth and minutes as `late`, but drawn from cylinder 1, which is not listed.
    EXPECT_NEAR(p.litresOf(otherCylinder), 20 * P(20) * 10, 1e-9);
}

// Loop dives use gas by time and by change of pressure, not by breathing rate. The oxygen gets a
// usage row of its own although it is not one of the plan's cylinders.
TEST(PlannerGasUse, RebreatherOxygenAndDiluent) {
    // The expected name "Diluent Air" is an English literal, so the language has to be fixed for
    // the test.
    tests::ScopedLanguage english("en");
    PlanSettings settings = rates();
    settings.mode = BreathingMode::ccr;
    settings.ccrO2Lpm = 1;
    settings.ccrDiluentLpm = 0.5;
    settings.loopVolumeL = 6;
    settings.ccrO2CylinderL = 3;
    settings.ccrO2CylinderBar = 200;
    settings.reserveBar = 50;
    // Not const, because the loop further down changes the oxygen fill and plans again from the
    // same input.
    auto input = plan({cylinder(Gas::air, GasRole::diluent, 3, 200),
                       cylinder(Gas(0.5, 0), GasRole::bailout, 7, 200)},
                      {level(40, 90)}, settings);
    const std::vector<PlanStep> steps = {
        seg(StepKind::descent, 0, 40, 2, 2, 0, true),
        seg(StepKind::level, 40, 40, 88, 90, 0, true),
    };
    // The loop is filled on the way down: 6 L × (P40 − P0) = 24.24 L beyond 0.5 L/min.
    const double diluent = 0.5 * 90 + 6 * (P(40) - P(0));
    // 45 L of steady flow and 24.24 L to fill the loop against the rising pressure. The level at
    // 40 m adds no loop filling, since the pressure no longer changes.
    EXPECT_NEAR(diluent, 69.24, 1e-9);

    {
        std::vector<PlanWarning> warnings;
        const auto use = planner(input).gasUsage(steps, warnings);
        EXPECT_NEAR(use.o2, 90, 1e-12);
        EXPECT_NEAR(use.diluent, diluent, 1e-9);
        // Two rows: oxygen and diluent. The bailout cylinder is in the plan but was not breathed,
        // so it gets none.
        ASSERT_EQ(use.usage.size(), 2u);
        // The oxygen row comes first and carries a special index instead of a position in the
        // plan. Code that looks up a cylinder by this index has to handle it separately.
        EXPECT_EQ(use.usage[0].cylinderIndex, GasUsage::rebreatherOxygen);
        EXPECT_EQ(use.usage[0].gasName, I18n::text(PlannerText::oxygenCylinder));
        EXPECT_NEAR(use.usage[0].litres, 90, 1e-12);
        // 90 L from a 3 L cylinder is 30 bar. The same 30 bar is the need quoted in the warnings
        // below.
        EXPECT_NEAR(use.usage[0].barUsed, 30, 1e-12);
        EXPECT_NEAR(use.usage[0].barRemaining, 170, 1e-12);
        EXPECT_TRUE(use.usage[0].sufficient);
        EXPECT_EQ(use.usage[1].cylinderIndex, 0);
        EXPECT_EQ(use.usage[1].gasName, "Diluent Air");
        EXPECT_NEAR(use.usage[1].litres, diluent, 1e-9);
        // 69.24 / 3 is 23.08 bar, leaving well over the 50 bar reserve, so the diluent adds no
        // warning here or in the loop below.
        EXPECT_NEAR(use.usage[1].barUsed, diluent / 3, 1e-9);
        EXPECT_TRUE(warnings.empty());
    }

    // The oxygen cylinder below its reserve, then below empty.
    struct Case {
        double fill;
        WarningSeverity severity;
    };
    // The need stays at 30 bar. A fill of 70 leaves 40, under the 50 bar reserve but not empty,
    // which is a warning. A fill of 20 cannot cover the need, which is a danger.
    for (const Case c : {Case{70, WarningSeverity::warning}, Case{20, WarningSeverity::danger}}) {
        input.settings.ccrO2CylinderBar = c.fill;
        std::vector<PlanWarning> warnings;
        const auto use = planner(input).gasUsage(steps, warnings);
        EXPECT_FALSE(use.usage[0].sufficient) << c.fill;
        ASSERT_EQ(warnings.size(), 1u) << c.fill;
        EXPECT_EQ(warnings[0].severity, c.severity) << c.fill;
        EXPECT_EQ(warnings[0].text,
                  I18n::text(
                      PlannerText::rebreatherOxygenShort, Units::format(30, UnitQuantity::pressure),
                      Units::format(c.fill, UnitQuantity::pressure),
                      NumberFieldRules::cylinderSizeText(input.settings.ccrO2CylinderL, c.fill)))
            << c.fill;
    }
}

TEST(PlannerGasUse, SemiClosedLoopSupplyGas) {
    PlanSettings settings = rates();
    // In the order given: the type, the dumped fraction 0.1, the constant flow of 10 L/min and the
    // metabolised oxygen of 1.3 L/min. Passive mode uses the second and fourth, active mode the
    // third.
    settings.scr = ScrSettings{ScrType::passive, 0.1, 10, 1.3};
    const PlanInput input =
        plan({cylinder(Gas(0.4, 0), GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco, 11)},
             {level(30, 20)}, settings);
    const PlanStep bottom = seg(StepKind::level, 30, 30, 10, 20);
    const PlanStep stop = seg(StepKind::stop, 9, 9, 4, 30);
    const PlanStep decoGas = seg(StepKind::stop, 9, 9, 4, 30, 1);

    // Passive: the dumped share of each breath plus the oxygen metabolised.
    const auto passive = planner(input);
    // At 30 m this is 10 × (8.0865 + 1.3) = 93.865 L. Open circuit at the same rate would take
    // 808.65 L, so a step sent down the wrong path is easy to see.
    EXPECT_NEAR(passive.litresOf(bottom), 10 * (P(30) * 0.1 * 20 + 1.3), 1e-9);
    EXPECT_NEAR(passive.litresOf(stop), 4 * (P(9) * 0.1 * 15 + 1.3), 1e-9);
    // The step has the same depth and time as `stop`, but its deco cylinder is breathed open
    // circuit, so the full 15 L/min counts: 115.335 L against 16.7335 L.
    EXPECT_NEAR(passive.litresOf(decoGas), 15 * P(9) * 4, 1e-9);

    // Active: the constant flow.
    PlanInput active = input;
    active.settings.scr->type = ScrType::active;
    // 10 L/min for 10 minutes gives 100 L whatever the depth, so neither pressure nor breathing
    // rate may enter.
    EXPECT_NEAR(planner(active).litresOf(bottom), 100, 1e-12);

    // A semi-closed bailout run breathes its decompression open circuit.
    const auto scrBailout = planner(input, {.scrBailout = true});
    // The bottom step is unchanged in the bailout run: it is still breathed on the loop.
    EXPECT_NEAR(scrBailout.litresOf(bottom), 10 * (P(30) * 0.1 * 20 + 1.3), 1e-9);
    // Compares with the planner's own `sacD` instead of a literal, so the test checks the switch
    // to open circuit and not which rate the settings produce.
    EXPECT_NEAR(scrBailout.litresOf(stop), scrBailout.sacD * P(9) * 4, 1e-9);

    std::vector<PlanWarning> warnings;
    const auto use = passive.gasUsage({bottom, stop, decoGas}, warnings);
    ASSERT_EQ(use.usage.size(), 2u);
    // Cylinder 0 collects both loop steps, 93.865 + 16.7335 = 110.5985 L. The deco stop belongs to
    // the second row.
    EXPECT_NEAR(use.usage[0].litres, 10 * (P(30) * 2 + 1.3) + 4 * (P(9) * 1.5 + 1.3), 1e-9);
}

// `poolIdenticalCylinders` rewrites a list of litres, indexed like the plan's cylinders, so that
// cylinders of the same mix share their total by the gas each holds above the reserve. The lone
// air cylinder at index 0 shows that an unmatched one is left alone.
TEST(PlannerGasUse, PoolsIdenticalMixesByGasAboveReserve) {
    PlanSettings settings = rates();
    settings.reserveBar = 50;
    auto input = plan({cylinder(Gas::air, GasRole::bottom, 24, 200),
                       cylinder(Gas(0.5, 0), GasRole::deco, 11, 200),
                       cylinder(Gas(0.5, 0), GasRole::deco, 11, 150)},
                      {level(30, 20)}, settings);

    struct Case {
        const char* name;
        std::vector<double> litres;
        std::vector<double> pooled;
    };
    // 1650 to 1100 is 60 to 40, so 1,000 L splits into 600 and 400. The second row shows that the
    // total alone matters, not who breathed it; the third that a zero total stays zero.
    const Case shared[] = {
        // Weights 11 × 150 and 11 × 100.
        {"one breathed", {2000, 1000, 0}, {2000, 600, 400}},
        {"both breathed", {2000, 300, 700}, {2000, 600, 400}},
        {"nothing breathed", {2000, 0, 0}, {2000, 0, 0}},
    };
    const auto p = planner(input);
    for (const Case& c : shared) {
        // Pooling works in place, so each case is copied before the call.
        std::vector<double> litres = c.litres;
        p.poolIdenticalCylinders(litres);
        for (std::size_t i = 0; i < litres.size(); ++i) {
            EXPECT_NEAR(litres[i], c.pooled[i], 1e-9) << c.name << " " << i;
        }
    }

    // A cave plan shares out the deco gas the diver carries, but a stage placed on the line
    // keeps its own use.
    {
        // A cave plan with no stages pools as an open-water plan does, which sets the baseline for
        // the staged case below.
        PlanInput cave = input;
        cave.vizu = VizuPlan{};
        std::vector<double> litres = {2000, 1000, 0};
        planner(cave).poolIdenticalCylinders(litres);
        EXPECT_NEAR(litres[1], 600, 1e-9);
        EXPECT_NEAR(litres[2], 400, 1e-9);
        VizuPlan staged;
        // Stages name their cylinder by the text of its id, not by its index. Taking cylinder 2
        // out of the pool leaves cylinder 1 without a partner, so neither figure moves.
        staged.stages.push_back(VizuStage{.cylinderId = cave.cylinders[2].id.text()});
        cave.vizu = staged;
        litres = {2000, 1000, 0};
        planner(cave).poolIdenticalCylinders(litres);
        EXPECT_EQ(litres, (std::vector<double>{2000, 1000, 0}));
    }
    // Fills at or below the reserve: shared by water volume.
    {
        // With fills of 40 and 50 bar against a 50 bar reserve, both weights would be zero.
        // Sharing 900 L by volumes of 11 and 7 L gives 900 × 11 / 18 = 550 and 350.
        PlanInput low = input;
        low.cylinders[1].startPressureBar = 40;
        low.cylinders[2].startPressureBar = 50;
        low.cylinders[2].volumeL = 7;
        std::vector<double> litres = {0, 900, 0};
        planner(low).poolIdenticalCylinders(litres);
        EXPECT_NEAR(litres[1], 550, 1e-9);
        EXPECT_NEAR(litres[2], 350, 1e-9);
    }
    // Disabled, another mix (0.005 apart) or a mix within 0.005: only the last pools.
    {
        PlanInput mixed = input;
        mixed.cylinders[2].enabled = false;
        std::vector<double> litres = {0, 1000, 0};
        planner(mixed).poolIdenticalCylinders(litres);
        EXPECT_EQ(litres[1], 1000);

        mixed.cylinders[2].enabled = true;
        // The oxygen fraction differs by exactly the limit, which already counts as another mix.
        mixed.cylinders[2].gas = Gas(0.505, 0);
        litres = {0, 1000, 0};
        planner(mixed).poolIdenticalCylinders(litres);
        EXPECT_EQ(litres[1], 1000);

        // Both fractions are off by 0.004, under the limit, so oxygen and helium are each allowed
        // to deviate. The weights are again 1650 and 1100, hence 600.
        mixed.cylinders[2].gas = Gas(0.504, 0.004);
        litres = {0, 1000, 0};
        planner(mixed).poolIdenticalCylinders(litres);
        EXPECT_NEAR(litres[1], 600, 1e-9);
    }
    // No volume to weigh by: nothing moves (never a division by zero).
    {
        PlanInput empty = input;
        // Zeroes both matching cylinders, so the weights above the reserve and the fallback by
        // water volume each add up to zero.
        for (std::size_t i : {1u, 2u}) {
            empty.cylinders[i].volumeL = 0;
        }
        std::vector<double> litres = {0, 1000, 0};
        planner(empty).poolIdenticalCylinders(litres);
        EXPECT_EQ(litres, (std::vector<double>{0, 1000, 0}));
    }
}

TEST(PlannerGasUse, RebreatherPoolsOnlyBailoutAndDecoCylinders) {
    PlanSettings settings = rates();
    settings.mode = BreathingMode::ccr;
    // All four cylinders hold air, so the role alone decides who shares. The diluent keeps its 100
    // L and the bottom cylinder its 0, while two equal bailouts split 800 L evenly. Pooling by mix
    // alone would move the diluent's use onto cylinders that are not on the loop.
    const auto p = planner(plan({cylinder(Gas::air, GasRole::diluent, 3, 200),
                                 cylinder(Gas::air, GasRole::bottom, 3, 200),
                                 cylinder(Gas::air, GasRole::bailout, 11, 200),
                                 cylinder(Gas::air, GasRole::bailout, 11, 200)},
                                {level(30, 20)}, settings));
    std::vector<double> litres = {100, 0, 800, 0};
    p.poolIdenticalCylinders(litres);
    EXPECT_EQ(litres, (std::vector<double>{100, 0, 400, 400}));
}

TEST(PlannerGasUse, ReserveAndShortage) {
    tests::ScopedLanguage english("en");
    PlanSettings settings = rates();
    settings.reserveBar = 50;
    // 1,000 L at P0 for 20 L/min: a level of 1000 / (20 × P0) minutes at the surface.
    auto steps = [](double litres) {
        return std::vector<PlanStep>{seg(StepKind::level, 0, 0, litres / (20 * P(0)), 10)};
    };
    // `sufficient` turns false as soon as the reserve is touched, while the severity tells whether
    // the cylinder also runs dry.
    struct Case {
        const char* name;
        double fill;
        double litres;
        bool sufficient;
        std::optional<WarningSeverity> severity;
        const char* words; ///< a piece of the warning
    };
    // 1,000 L from 7 L is 142.86 bar: a 200 bar fill keeps 57 bar, a 150 bar fill keeps 7, and the
    // text takes the need up to 143. 1,200 L is 171.4 bar, more than one fill; with 100 bar usable
    // in each, it takes two cylinders.
    const Case cases[] = {
        {"keeps its reserve", 200, 1000, true, std::nullopt, ""},
        {"into the reserve", 150, 1000, false, WarningSeverity::warning, "143 bar needed"},
        {"runs dry", 150, 1200, false, WarningSeverity::danger, "2 cylinders"},
    };
    for (const Case& c : cases) {
        const auto p = planner(
            plan({cylinder(Gas::air, GasRole::bottom, 7, c.fill)}, {level(30, 20)}, settings));
        std::vector<PlanWarning> warnings;
        const auto use = p.gasUsage(steps(c.litres), warnings);
        ASSERT_EQ(use.usage.size(), 1u) << c.name;
        EXPECT_NEAR(use.usage[0].litres, c.litres, 1e-9) << c.name;
        EXPECT_NEAR(use.usage[0].barUsed, c.litres / 7, 1e-9) << c.name;
        // Remaining pressure is not cut off at zero: the dry case expects 150 − 171.4, about −21.4
        // bar.
        EXPECT_NEAR(use.usage[0].barRemaining, c.fill - c.litres / 7, 1e-9) << c.name;
        EXPECT_EQ(use.usage[0].sufficient, c.sufficient) << c.name;
        // No severity means that no warning is expected, and the checks below would index an empty
        // vector.
        if (!c.severity) {
            EXPECT_TRUE(warnings.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_EQ(warnings[0].severity, *c.severity) << c.name;
        EXPECT_NE(warnings[0].text.find(c.words), std::string::npos) << warnings[0].text;
        // The name goes through the language's word for air.
        EXPECT_EQ(warnings[0].text.find("Air"), 0u) << warnings[0].text;
    }
}

TEST(PlannerGasUse, StepsWithoutAPlanCylinderDrawFromNone) {
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, rates()));
    std::vector<PlanWarning> warnings;
    // Three ways to draw nothing: a negative index, an index past the plan's single cylinder, and
    // a valid cylinder breathed for zero minutes. None of them may produce a row, not even one
    // with 0 L.
    const auto use =
        p.gasUsage({seg(StepKind::level, 30, 30, 10, 10, -1),
                    seg(StepKind::level, 30, 30, 10, 20, 7), seg(StepKind::level, 30, 30, 0, 20)},
                   warnings);
    EXPECT_TRUE(use.usage.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST(GasWords, ReserveSentence) {
    tests::ScopedLanguage english("en");
    const Cylinder full = cylinder(Gas::air, GasRole::bottom, 12, 232);
    // Within half a bar of the fill: the numbered sentence, the need taken up as the gas-left
    // line takes the use (the fill and the 1 bar it lacks).
    EXPECT_EQ(GasWords::reserveText("EAN32", 232.4, fillOf(full), 50),
              I18n::text(GasWords::reserveShort, "EAN32", "233 bar", "232 bar", "50 bar"));
    // A need equal to the fill still gets the numbered sentence, and a whole figure is not taken
    // up any further.
    EXPECT_EQ(GasWords::reserveText("EAN32", 232, fillOf(full), 50),
              I18n::text(GasWords::reserveShort, "EAN32", "232 bar", "232 bar", "50 bar"));
    // Beyond the fill: how many such cylinders it takes.
    const std::string over = GasWords::reserveText("Air", 250, fillOf(full), 50);
    // Each cylinder gives 232 − 50 = 182 bar above its reserve, so 250 bar takes two.
    EXPECT_NE(over.find("2 cylinders"), std::string::npos) << over;
    EXPECT_NE(over.find("250 bar"), std::string::npos) << over;
    EXPECT_EQ(over.find(I18n::text(PlannerText::air)), 0u) << over;
    {
        UnitScope imperial(UnitSystem::imperial);
        const std::string psi = GasWords::reserveText("Air", 250, fillOf(full), 50);
        EXPECT_NE(psi.find("psi"), std::string::npos) << psi;
        // The need reads as the gas-left line reads the same use, taken up in psi, not from
        // whole bar.
        for (const double needBar : {191.36, 190.6, 231.9}) {
            // Converting first and taking up afterwards matters: 191.36 bar is about 2,775.4 psi
            // and reads 2,776, while going through 192 whole bar would read 2,785.
            const std::string line = GasWords::reserveText("EAN50", needBar, fillOf(full), 50);
            const std::string figure = Units::numberUp(needBar, UnitQuantity::pressure) + " psi";
            EXPECT_NE(line.find(figure), std::string::npos) << line << " / " << figure;
        }
    }

    tests::ScopedLanguage russian("ru");
    // Russian chooses the form by the last digit, except that 11 and 12 take the "many" form
    // despite ending in 1 and 2. Hence 21 goes with 1 and 104 with 2. Zero and negative counts
    // also fall to "many".
    for (const auto& [n, key] : std::vector<std::pair<int, const char*>>{{1, "CYL_ONE"},
                                                                         {21, "CYL_ONE"},
                                                                         {2, "CYL_FEW"},
                                                                         {104, "CYL_FEW"},
                                                                         {11, "CYL_MANY"},
                                                                         {12, "CYL_MANY"},
                                                                         {5, "CYL_MANY"},
                                                                         {0, "CYL_MANY"},
                                                                         {-1, "CYL_MANY"}}) {
        EXPECT_EQ(GasWords::cylWord(n), GasWords::table()(key)) << n;
    }
}

// "That takes N cylinders at the fill, plus the reserve" must hold as written: N fills carry
// the need and a reserve kept in each of them, and the gas-left line counts the same N.
TEST(GasWords, CylinderCountKeepsTheReserveInEveryCylinder) {
    tests::ScopedLanguage english("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        double needBar, fillBar, reserveBar;
        std::int64_t cylinders;
    };
    // Within a row the count is the need divided by fill minus reserve, taken up. 300 / 150 is
    // exactly 2, and 300.4 already needs a third. In the last row just 0.2 bar would be left to
    // use, so the reserve is ignored and 500 / 200 gives 3.
    const Case cases[] = {
        {351, 200, 50, 3}, // two 200 bar cylinders give 300 bar above their reserves
        {300, 200, 50, 2}, {300.4, 200, 50, 3},  {250, 232, 50, 2}, {401, 200, 0, 3},
        {252, 200, 67, 2}, {500, 200, 199.8, 3}, // a reserve the fill cannot keep is not counted
    };
    for (const auto& c : cases) {
        const Cylinder one = cylinder(Gas::air, GasRole::bottom, 12, c.fillBar);
        // `keeping` gives a fill that carries its reserve, which `count` and `overFill` need.
        // `reserveText` further down takes the plain fill and the reserve separately, and must
        // reach the same number.
        const auto entry = fillOf(one).keeping(c.reserveBar);
        const std::int64_t n = GasWords::count(c.needBar, entry);
        EXPECT_EQ(n, c.cylinders) << c.needBar << " / " << c.fillBar << " / " << c.reserveBar;
        // Skips the row with the 199.8 bar reserve, where the promise cannot hold. For the others,
        // 351 bar gives 600 ≥ 351 + 150. The small tolerance is for 300 bar, where both sides are
        // 400.
        if (c.reserveBar < c.fillBar - 0.5) {
            EXPECT_GE(double(n) * c.fillBar + 1e-6, c.needBar + double(n) * c.reserveBar)
                << c.needBar;
        }
        const std::string sentence =
            GasWords::reserveText("Air", c.needBar, fillOf(one), c.reserveBar);
        const std::string counted = std::to_string(n) + " cylinders at";
        EXPECT_NE(sentence.find(counted), std::string::npos) << sentence;
        // The gas-left line's over-fill phrase names the same count.
        EXPECT_EQ(GasWords::overFill(c.needBar, entry),
                  GasWords::overFill(c.needBar, GasWords::Fill{c.fillBar}.keeping(c.reserveBar)));
        EXPECT_NE(GasWords::overFill(c.needBar, entry).find(std::to_string(n) + " cylinders"),
                  std::string::npos);
    }
    // A set of four counts four cylinders per fill, each keeping the reserve.
    const GasWords::Fill set{200, 4, 12, 200};
    // 252 / 133 is 1.9, so two fills of four cylinders.
    EXPECT_EQ(GasWords::count(252, set.keeping(67)), 8);
    // 270 is just over the 266 bar that two fills give above their reserves, so a third set is
    // needed. Without the reserve two would do.
    EXPECT_EQ(GasWords::count(270, set.keeping(67)), 12);
}

TEST(GasWords, ShortageWarningReadsInTheLanguageAndUnitsItIsShownIn) {
    const Cylinder full = cylinder(Gas::air, GasRole::bottom, 12, 200);
    struct Case {
        const char* gas;
        double needBar;
        int id;
        const char* english; // as computed in English and metric
        const char* russian; // the same warning shown in Russian
    };
    // The first need is above the fill by less than half a bar and so keeps the numbered sentence.
    // The others go beyond it: 680 / 150 takes 5 cylinders and 1285.3 / 150 takes 9.
    const Case cases[] = {
        {"Air", 200.4, GasWords::reserveShort, "Air: 201 bar needed of the 200 bar fill",
         "Воздух: нужно 201 бар"},
        {"Tx18/45", 680, GasWords::overFillReserve,
         "Tx18/45: 680 bar needed, more than the 200 bar fill: that takes 5 cylinders",
         "Tx18/45: нужно 680 бар"},
        // Beyond the fill the need is taken up, as the gas-left lines take it; each cylinder
        // counted keeps the reserve.
        {"Air", 1285.3, GasWords::overFillReserve,
         "Air: 1\u202F286 bar needed, more than the 200 bar fill: that takes 9 cylinders",
         "Воздух: нужно 1\u202F286 бар"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        // Declared outside the language scope, because the warning has to outlive the language it
        // was made in.
        std::optional<PlanWarning> kept;
        {
            tests::ScopedLanguage english("en");
            // The gas goes in as a typed argument instead of finished text, which lets `rendered`
            // translate "Air" later. `text` holds the sentence as it read when the warning was
            // made.
            kept = GasWords::reserveWarning(WarningSeverity::danger, WarningArg::gas(c.gas),
                                            c.needBar, fillOf(full), 50);
            EXPECT_EQ(kept->textId, c.id);
            EXPECT_EQ(kept->text, GasWords::reserveText(c.gas, c.needBar, fillOf(full), 50));
            EXPECT_NE(kept->text.find(c.english), std::string::npos) << kept->text;
        }
        // Shown again after a change of language or units it reads as if computed then.
        for (const char* language : {"ru", "de", "zh"}) {
            tests::ScopedLanguage other(language);
            // The expected sentence is computed afresh under the current language, so this
            // compares a stored warning with a new one.
            EXPECT_EQ(kept->rendered(), GasWords::reserveText(c.gas, c.needBar, fillOf(full), 50))
                << language;
            EXPECT_EQ(kept->rendered().find("needed"), std::string::npos) << kept->rendered();
            EXPECT_EQ(kept->rendered().find("Air"), std::string::npos) << kept->rendered();
        }
        {
            tests::ScopedLanguage russian("ru");
            EXPECT_NE(kept->rendered().find(c.russian), std::string::npos) << kept->rendered();
        }
        tests::ScopedLanguage english("en");
        std::optional<PlanWarning> inPsi;
        {
            UnitScope imperial(UnitSystem::imperial);
            // The need is kept exact, so it converts to the psi of the gas-left line.
            EXPECT_EQ(kept->rendered(), GasWords::reserveText(c.gas, c.needBar, fillOf(full), 50));
            EXPECT_NE(kept->rendered().find("psi"), std::string::npos) << kept->rendered();
            EXPECT_EQ(kept->rendered().find(" bar"), std::string::npos) << kept->rendered();
            // Made while imperial units are in force and read after that scope has closed, to test
            // the opposite direction.
            inPsi = GasWords::reserveWarning(WarningSeverity::danger, WarningArg::gas(c.gas),
                                             c.needBar, fillOf(full), 50);
        }
        // Computed in imperial, shown in metric: whole bar, grouped, never a converted figure.
        EXPECT_EQ(inPsi->rendered(), kept->text);
        EXPECT_EQ(inPsi->rendered().find("psi"), std::string::npos) << inPsi->rendered();
    }
}

TEST(GasWords, ShortageFiguresReadAsTheCylinderRowsInEveryUnitAndLanguage) {
    // A 3 000 psi fill is 206.8 bar: taken down to whole bar and made psi again it read 2 988.
    const double fill = 3000 / Units::psiPerBar;
    // Round psi figures give uneven bar values, about 206.8 and 51.7, so rounding anywhere before
    // display would show in the imperial text.
    const double reserve = 750 / Units::psiPerBar;
    const Cylinder full = cylinder(Gas::air, GasRole::bottom, 11.1, fill);
    struct Case {
        const char* name;
        UnitSystem units;
        const char* language;
        const char* foreignUnit; // the other system's pressure unit, never shown
    };
    const Case cases[] = {
        {"metric en", UnitSystem::metric, "en", "psi"},
        {"metric ru", UnitSystem::metric, "ru", "psi"},
        {"imperial en", UnitSystem::imperial, "en", "bar"},
        {"imperial ru", UnitSystem::imperial, "ru", "бар"},
    };
    // One need is below the fill and the other above it, so both sentences run through every unit
    // and language.
    for (const double needBar : {190.6, 455.2}) {
        std::optional<PlanWarning> kept;
        {
            tests::ScopedLanguage english("en");
            UnitScope metric(UnitSystem::metric);
            kept = GasWords::reserveWarning(WarningSeverity::danger, WarningArg::gas("Air"),
                                            needBar, fillOf(full), reserve);
        }
        EXPECT_EQ(kept->textId,
                  needBar > fill ? GasWords::overFillReserve : GasWords::reserveShort);
        for (const auto& c : cases) {
            // Both scopes are opened anew for each case, while the warning itself was made once in
            // English and metric.
            tests::ScopedLanguage language(c.language);
            UnitScope units(c.units);
            const std::string shown = kept->rendered();
            SCOPED_TRACE(std::string(c.name) + ": " + shown);
            EXPECT_EQ(shown, GasWords::reserveText("Air", needBar, fillOf(full), reserve));
            // A need is taken up, within the fill as beyond it; the fill and the reserve read as
            // they are.
            EXPECT_NE(shown.find(Units::formatUp(needBar, UnitQuantity::pressure)),
                      std::string::npos);
            for (const double bar : {fill, reserve}) {
                EXPECT_NE(shown.find(Units::format(bar, UnitQuantity::pressure)), std::string::npos)
                    << Units::format(bar, UnitQuantity::pressure);
            }
            EXPECT_EQ(shown.find(c.foreignUnit), std::string::npos);
            if (c.units == UnitSystem::imperial) {
                // The round figure the diver entered has to come back exactly, with the grouping
                // space.
                EXPECT_EQ(Units::format(fill, UnitQuantity::pressure),
                          "3\u202F000 " + Units::label(UnitQuantity::pressure));
            }
        }
    }
}

TEST(GasWords, ADiluentShortageNamesItsGasInTheLanguageOfTheMoment) {
    const Cylinder diluent = cylinder(Gas::air, GasRole::diluent, 3, 200);
    const Cylinder bailout = cylinder(Gas::air, GasRole::bailout, 11, 200);
    std::optional<PlanWarning> loop;
    std::optional<PlanWarning> open;
    {
        tests::ScopedLanguage english("en");
        // Both calls pass the same flag, yet just the cylinder with the diluent role gets the
        // prefix. The role decides, not the flag alone.
        loop = GasWords::reserveWarning(WarningSeverity::danger, GasWords::usageGas(diluent, true),
                                        450, fillOf(diluent), 50);
        open = GasWords::reserveWarning(WarningSeverity::danger, GasWords::usageGas(bailout, true),
                                        450, fillOf(bailout), 50);
        // Finding the phrase at position 0 checks that the sentence starts with the gas name, so a
        // prefix added to the bailout line would fail the next check.
        EXPECT_EQ(loop->text.find("Diluent Air: 450 bar needed"), 0u) << loop->text;
        EXPECT_EQ(open->text.find("Air: 450 bar needed"), 0u) << open->text;
    }
    tests::ScopedLanguage russian("ru");
    // The prefix and the gas name are both translated at display time, although the warnings were
    // made in English.
    EXPECT_EQ(loop->rendered().find("Дилюент Воздух: нужно 450 бар"), 0u) << loop->rendered();
    EXPECT_EQ(open->rendered().find("Воздух: нужно 450 бар"), 0u) << open->rendered();
}

} // namespace ostrakel_tests::planner_gas_use_test_cpp
