// The plan input check: rule order, ranges and their bounds, rebreather and previous-dive rules.
#include "ostrakel/deco/plan_validation.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/deco/plan_validation_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel_tests::plan_validation_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing::validation;

namespace {

namespace T = PlanValidationText;

// A comparison with NaN is false, so a rule that refuses a value for being below its low or above
// its high bound would let NaN through. The cases that use this constant hold the rules to
// refusing it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Used in two ways: as a value the ranges must refuse, and as the direction argument of
// `std::nextafter`, where `-inf` means one step down and `inf` one step up.
constexpr double inf = std::numeric_limits<double>::infinity();

// One row of the table that fixes both the text of a rule and its place in the order. A new rule
// needs a row at the position where the check runs it, because `TheEarlierOfTwoBrokenRulesWins`
// compares neighbouring rows.
struct RuleCase {
    const char* name;
    // Changes a plan made by `ccrPlan()` in place. It must also work on a plan that other rows
    // have already changed, because the order test applies two rows, and then nearly the whole
    // table, to the same plan. So it may index only cylinders and levels that the other rows leave
    // in place.
    std::function<void(PlanInput&)> breakRule;
    // What `problemOf` must return once the row is applied: a catalogue identifier, or `routeGate`
    // for the route row, whose text is recognised by comparing it with the gate and not by a
    // lookup.
    int id;
};

/// One case per rule, in the order the rules run.
std::vector<RuleCase> ruleOrder() {
    // A row may break later rules too, since the check answers with the first one broken, but it
    // must not break an earlier one. Disabling cylinder 0, for example, also switches off the
    // diluent, yet the level rule runs before the diluent rules and gives the answer.
    return {
        {"33 cylinders",
         [](PlanInput& p) {
             // Filling up to 33, one past the limit of 32, does not depend on how many cylinders
             // the sample plan brings. The added ones are bailout cylinders, so the number of
             // diluents stays as it was.
             while (p.cylinders.size() < 33) {
                 p.cylinders.push_back(cylinder(Gas(0.5, 0), GasRole::bailout));
             }
         },
         T::counts},
        {"incomplete atlas route",
         [](PlanInput& p) {
             // The route is incomplete because its first section has no length. The plan is
             // otherwise unchanged, so the gate's text is what the check must hand back.
             VizuPlan cave;
             cave.atlasRoute = incompleteRoute();
             p.vizu = std::move(cave);
         },
         routeGate},
        {"negative ballast", [](PlanInput& p) { p.settings.weightsKg = -1; }, T::suitAndWeights},
        {"altitude", [](PlanInput& p) { p.env.setAltitudeM(6000.5); }, T::altitude},
        {"GF low 0", [](PlanInput& p) { p.settings.model = DecoModel::buhlmannGF(0, 70); },
         T::gradients},
        {"VPM-B +5", [](PlanInput& p) { p.settings.model = DecoModel::vpmB(5); }, T::vpmB},
        {"GFS high 49", [](PlanInput& p) { p.settings.gfsHigh = 49; }, T::gfsHigh},
        {"semi-closed ratio",
         [](PlanInput& p) {
             // The settings object has to exist before its ratio can be set. Its defaults pass on
             // their own, as `SemiClosedSettings` shows, so the ratio is the one thing broken
             // here.
             p.settings.scr = ScrSettings{};
             p.settings.scr->ratio = 0.02;
         },
         T::scr},
        {"descent rate", [](PlanInput& p) { p.settings.descentRate = 0.5; }, T::descent},
        {"ascent rate", [](PlanInput& p) { p.settings.ascentRate = 31; }, T::ascent},
        {"final ascent rate", [](PlanInput& p) { p.settings.finalAscentRate = 0.4; },
         T::finalAscent},
        {"rebreather stop ascent rate", [](PlanInput& p) { p.settings.ccrStopsAscentRate = 16; },
         T::ccrStopsAscent},
        {"stop padding of 2.5 min",
         [](PlanInput& p) { p.settings.stopPadding = {{StopPadding(6, 2.5)}}; }, T::stopPadding},
        {"manual setpoint 1.7",
         [](PlanInput& p) {
             // The depth of 6 m is in range, so the setpoint of 1.7, above the limit of 1.6, is
             // what the rule refuses.
             p.settings.manualSetpoints = {{ManualSetpoint{1.7, 6}}};
         },
         T::manualSetpoints},
        {"last stop 13 m", [](PlanInput& p) { p.settings.lastStopDepth = 13; }, T::lastStop},
        {"stop increment 0", [](PlanInput& p) { p.settings.stopIncrement = 0; }, T::stopIncrement},
        {"deco switch ppO2", [](PlanInput& p) { p.settings.decoSwitchPpO2 = 1.61; },
         T::decoSwitchPpO2},
        {"bottom ppO2", [](PlanInput& p) { p.settings.bottomPpO2Max = 0.17; }, T::bottomPpO2Max},
        {"bottom setpoint", [](PlanInput& p) { p.settings.bottomSetpoint = 1.65; },
         T::bottomSetpoint},
        {"deco setpoint", [](PlanInput& p) { p.settings.decoSetpoint = nan; }, T::decoSetpoint},
        {"bottom SAC", [](PlanInput& p) { p.settings.sacBottom = 0.5; }, T::sacBottom},
        {"deco SAC", [](PlanInput& p) { p.settings.sacDeco = 201; }, T::sacDeco},
        {"reserve", [](PlanInput& p) { p.settings.reserveBar = 301; }, T::reserve},
        {"SAC factor", [](PlanInput& p) { p.settings.sacBottomFactor = 4.5; },
         GasRuleText::validFactor},
        {"calculated SAC", [](PlanInput& p) { p.settings.sacDecoCalc = 0.5; },
         GasRuleText::validCalcRange},
        {"safety stop minutes", [](PlanInput& p) { p.settings.safetyStopMinutes = 31; },
         T::safetyStopMinutes},
        {"bubble check minutes", [](PlanInput& p) { p.settings.bubbleCheckMin = 31; },
         T::bubbleCheckMinutes},
        {"bubble check depth", [](PlanInput& p) { p.settings.bubbleCheckDepth = 0.5; },
         T::bubbleCheckDepth},
        {"safety stop depth", [](PlanInput& p) { p.settings.safetyStopDepth = 13; },
         T::safetyStopDepth},
        {"END limit", [](PlanInput& p) { p.settings.endLimit = 201; }, T::endLimit},
        {"air break on", [](PlanInput& p) { p.settings.airBreakOnMinutes = 0; }, T::airBreakOn},
        {"air break off", [](PlanInput& p) { p.settings.airBreakOffMinutes = 31; }, T::airBreakOff},
        {"gas switch minutes", [](PlanInput& p) { p.settings.gasSwitchMinutes = -1; },
         T::gasSwitch},
        {"rebreather oxygen use", [](PlanInput& p) { p.settings.ccrO2Lpm = 0.05; }, T::ccrO2},
        {"rebreather diluent use", [](PlanInput& p) { p.settings.ccrDiluentLpm = 21; },
         T::ccrDiluent},
        {"loop volume", [](PlanInput& p) { p.settings.loopVolumeL = 51; }, T::loopVolume},
        {"oxygen cylinder volume", [](PlanInput& p) { p.settings.ccrO2CylinderL = 0.05; },
         T::o2CylinderVolume},
        {"oxygen cylinder pressure", [](PlanInput& p) { p.settings.ccrO2CylinderBar = 401; },
         T::o2CylinderPressure},
        {"cylinder without oxygen", [](PlanInput& p) { p.cylinders[0].gas = Gas(0, 0.5); },
         T::cylinderGas},
        {"analysis of 0 % oxygen", [](PlanInput& p) { p.cylinders[0].analysisO2 = 0.0; },
         T::analysedGas},
        {"cylinder volume", [](PlanInput& p) { p.cylinders[0].volumeL = 0.05; }, T::cylinderSize},
        {"cylinder switch ppO2", [](PlanInput& p) { p.cylinders[0].switchPpO2 = 1.7; },
         T::cylinderSwitchPpO2},
        {"level of 601 min", [](PlanInput& p) { p.levels[0].durationMin = 601; },
         T::levelDepthTime},
        {"level on a missing cylinder", [](PlanInput& p) { p.levels[0].cylinderIndex = 9; },
         T::levelCylinder},
        {"level on a disabled cylinder", [](PlanInput& p) { p.cylinders[0].enabled = false; },
         T::levelCylinderOff},
        {"cave leg too slow",
         [](PlanInput& p) {
             // The rate counts only on a level that carries a cave leg, so both fields are needed.
             // From the surface to 60 m at 0.01 m/min would take 6000 min, ten times the 600 min
             // allowed.
             p.levels[0].vizuLeg = 1;
             p.levels[0].travelRateMpm = 0.01;
         },
         T::legTravelRate},
        {"ascent switch at the descent switch",
         [](PlanInput& p) { p.settings.ascentSwitchDepth = p.settings.descentSwitchDepth; },
         T::setpointSwitching},
        {"two depths under setpoint switching", [](PlanInput& p) { p.levels[1].depthM = 50; },
         T::setpointSingleDepth},
        {"two diluents", [](PlanInput& p) { p.cylinders[1].role = GasRole::diluent; },
         T::diluentCount},
        {"diluent disabled",
         [](PlanInput& p) {
             // The levels move to cylinder 1 because a level left on the disabled cylinder would
             // be answered earlier with `levelCylinderOff`. They now stand on a bailout cylinder,
             // which breaks `diluentLevels` as well, but that rule comes after `diluentOff`.
             p.cylinders[0].enabled = false;
             for (auto& l : p.levels) {
                 l.cylinderIndex = 1;
             }
         },
         T::diluentOff},
        {"oxygen diluent", [](PlanInput& p) { p.cylinders[0].gas = Gas::oxygen; }, T::diluentInert},
        {"level on a bailout cylinder", [](PlanInput& p) { p.levels[1].cylinderIndex = 1; },
         T::diluentLevels},
        {"1441 min in all",
         [](PlanInput& p) {
             // 600 + 600 + 241 = 1441 min, one past the limit of 1440, while no single level
             // passes its own limit of 600. The same depth and the diluent cylinder throughout
             // keep the setpoint and diluent rules, which run earlier, from answering first.
             p.levels = {level(60, 600, 0), level(60, 600, 0), level(60, 241, 0)};
         },
         T::totalTime},
        {"previous dive CNS",
         [](PlanInput& p) { p.previous = PreviousDive(TissueState{}, -1, 0, 60); },
         T::previousDive},
    };
}

// The other tests start from these fixtures and break something. If a fixture were already
// invalid, they would report its problem in place of the one they mean to cause, so look here
// first when many of them fail together.
TEST(PlanValidation, SamplePlansAndTheFixturesAreValid) {
    EXPECT_EQ(validationError(PlanInput::sampleTech()), std::nullopt);
    EXPECT_EQ(validationError(PlanInput::sampleCCR()), std::nullopt);
    EXPECT_EQ(validationError(PlanInput::sampleRec()), std::nullopt);
    EXPECT_EQ(validationError(ocPlan()), std::nullopt);
    EXPECT_EQ(validationError(ccrPlan()), std::nullopt);
}

TEST(PlanValidation, EachRuleNamesItsOwnText) {
    // `problemOf` recognises a rule by comparing rendered text and returns the first identifier
    // that matches. Two rules whose texts read alike in one language could therefore be mixed up
    // in that language alone, which is why the whole table runs in both.
    for (const char* language : {"en", "ru"}) {
        tests::ScopedLanguage scope(language);
        for (const auto& c : ruleOrder()) {
            // A fresh plan for each row keeps the damage of one row from reaching the next.
            auto plan = ccrPlan();
            c.breakRule(plan);
            EXPECT_EQ(problemOf(plan), c.id) << language << ": " << c.name;
        }
    }
}

TEST(PlanValidation, ARateRangeNamesItsBoundsInTheUnitsOfTheMoment) {
    auto plan = ocPlan();
    // A rate of 0.5 L/min lies below the lower bound of 1 L/min. The same plan is then checked
    // under two languages and unit systems, so any difference in the text comes from those
    // settings and not from the plan.
    plan.settings.sacDecoCalc = 0.5;
    {
        // The inner block confines the English and metric settings to the first expectation,
        // before the Russian and imperial ones are set up below.
        tests::ScopedLanguage english("en");
        tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(validationError(plan),
                  std::optional<std::string>("A planning breathing rate must be from 1 L/min to "
                                             "200 L/min."));
    }
    tests::ScopedLanguage russian("ru");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    const auto error = validationError(plan);
    // The lines below dereference the result, which is undefined for an empty optional, so the
    // test has to stop here if the plan passes.
    ASSERT_TRUE(error);
    // Inwards in the unit shown, so that each stated bound, typed back, passes.
    EXPECT_NE(error->find("0,036"), std::string::npos) << *error;
    // 1 L is about 0.0353 cubic feet. The lower bound of 1 L/min is rounded up to 0,036, and the
    // upper one of 200 L/min, about 7.063, is rounded down to 7,06. Rounding to the nearest value
    // would give 0,035 for the lower bound, which is less than 1 L/min and would be refused. The
    // comma is the Russian decimal sign.
    EXPECT_NE(error->find("7,06"), std::string::npos) << *error;
    // Converted numbers followed by the metric unit would satisfy the two searches above, so the
    // absence of the litre unit is checked separately.
    EXPECT_EQ(error->find("л/мин"), std::string::npos) << *error;
    // A kept team error renders the same later.
    EXPECT_EQ(PlanWarning(WarningSeverity::danger, GasRuleText::validCalcRange,
                          validationArgs(GasRuleText::validCalcRange, plan))
                  .text,
              *error);
}

// Neighbouring pairs are enough to pin the order of a check that stops at the first failure: if A
// is answered before B, and B before C, then A also comes before C. The second half of the test
// covers the two ends of the order.
TEST(PlanValidation, TheEarlierOfTwoBrokenRulesWins) {
    const auto cases = ruleOrder();
    // Written as `i + 1 < size` because `size() - 1` is unsigned and would wrap round to a huge
    // number for an empty table.
    for (std::size_t i = 0; i + 1 < cases.size(); ++i) {
        // The later rule first, so that the earlier one's change is the one that stays.
        auto plan = ccrPlan();
        cases[i + 1].breakRule(plan);
        // Some neighbours write the same field. "GF low 0" and "VPM-B +5" both assign the model;
        // with the earlier row applied last, GF 0/70 remains and `gradients` is the answer
        // expected. The other way round the plan would hold VPM-B +5 and the expectation would
        // fail.
        cases[i].breakRule(plan);
        EXPECT_EQ(problemOf(plan), cases[i].id) << cases[i].name << " + " << cases[i + 1].name;
    }
    // The counts come before everything, the last rule after everything.
    auto plan = ccrPlan();
    for (const auto& c : cases) {
        // The counts row is left out so that the next rule in the order, the route gate, has to
        // win over all the other broken rules at once.
        if (c.id != T::counts) {
            c.breakRule(plan);
        }
    }
    EXPECT_EQ(problemOf(plan), routeGate);
    // An empty list of levels breaks the counts rule just as too many do. The route is still
    // incomplete, so the changed answer shows that the counts are checked before the gate.
    plan.levels.clear();
    EXPECT_EQ(problemOf(plan), T::counts);
}

TEST(PlanValidation, CylindersAndLevelsAreCheckedOneByOne) {
    // All three cylinder rules for the first cylinder before any for the second.
    auto plan = ocPlan();
    // A switch ppO2 of 2.0 breaks the last of the cylinder rules on the first cylinder, and a gas
    // without oxygen breaks the first of them on the second. A check that ran one rule over all
    // cylinders before the next rule would answer `cylinderGas` instead.
    plan.cylinders[0].switchPpO2 = 2.0;
    plan.cylinders[1].gas = Gas(0, 0);
    EXPECT_EQ(problemOf(plan), T::cylinderSwitchPpO2);

    // Likewise for levels: the second level's depth after the first level's cylinder.
    plan = ocPlan();
    // 250 m is past the limit of 200 m, but on the second level. Checking all depths before all
    // cylinders would answer `levelDepthTime`; going level by level reaches the first level's
    // disabled cylinder sooner.
    plan.levels.push_back(level(250, 10, 0));
    plan.cylinders[2].enabled = false;
    plan.levels[0].cylinderIndex = 2;
    EXPECT_EQ(problemOf(plan), T::levelCylinderOff);

    // Every cylinder comes before the first level.
    plan = ocPlan();
    plan.levels[0].durationMin = 601;
    // The fault sits on the last of the plan's three cylinders, so the whole list has to be gone
    // through before the first level's 601 min is looked at.
    plan.cylinders[2].volumeL = 0;
    EXPECT_EQ(problemOf(plan), T::cylinderSize);
}

TEST(PlanValidation, Counts) {
    struct Case {
        const char* name;
        std::size_t cylinders;
        std::size_t levels;
        int id;
    };
    // Both lists must hold at least one entry, and the limits of 32 cylinders and 64 levels are
    // themselves allowed. In the row without cylinders the level still names cylinder 0, which
    // breaks `levelCylinder` too, but the counts are answered first.
    const Case cases[] = {
        {"32 cylinders, 64 levels", 32, 64, 0}, {"33 cylinders", 33, 1, T::counts},
        {"65 levels", 1, 65, T::counts},        {"no cylinder", 0, 1, T::counts},
        {"no level", 1, 0, T::counts},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        // The sample's cylinders are cut down or topped up to the number wanted. The offset is
        // cast to a signed type because iterator arithmetic is signed while the count is not; a
        // count of 0 erases them all.
        if (plan.cylinders.size() > c.cylinders) {
            plan.cylinders.erase(plan.cylinders.begin() + std::ptrdiff_t(c.cylinders),
                                 plan.cylinders.end());
        }
        while (plan.cylinders.size() < c.cylinders) {
            plan.cylinders.push_back(cylinder(Gas(0.5, 0), GasRole::deco));
        }
        // The levels are rebuilt from nothing so that their number is exact. 64 levels of 10 min
        // make 640 min, well under the 1440 allowed, so the total time rule cannot disturb the row
        // that must pass.
        plan.levels.clear();
        for (std::size_t i = 0; i < c.levels; ++i) {
            plan.levels.push_back(level(20, 10, 0));
        }
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

TEST(PlanValidation, Models) {
    struct Case {
        const char* name;
        DecoModel model;
        int id;
    };
    // Equal gradient factors pass, as 30/30 shows. 71/70 fails although each number is in range by
    // itself, so the rule compares the two as well as checking their ranges. The VPM-B rows cover
    // both ends of 0 to 4 and the whole numbers next to them.
    const Case cases[] = {
        {"GF 30/30", DecoModel::buhlmannGF(30, 30), 0},
        {"GF 1/100", DecoModel::buhlmannGF(1, 100), 0},
        {"GF low 0", DecoModel::buhlmannGF(0, 70), T::gradients},
        {"GF high 101", DecoModel::buhlmannGF(30, 101), T::gradients},
        {"GF low above high", DecoModel::buhlmannGF(71, 70), T::gradients},
        {"VPM-B +0", DecoModel::vpmB(0), 0},
        {"VPM-B +4", DecoModel::vpmB(4), 0},
        {"VPM-B +5", DecoModel::vpmB(5), T::vpmB},
        {"VPM-B -1", DecoModel::vpmB(-1), T::vpmB},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        plan.settings.model = c.model;
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

/// A number and the values at and just past both of its bounds; the bounds pass, everything
/// past them and every value that is not finite fails.
struct Bounded {
    const char* name;
    // Writes the value under test into the plan. It is a `std::function` because some setters are
    // lambdas that capture a pointer to a member, which a plain function pointer could not hold.
    std::function<void(PlanInput&, double)> set;
    // Both bounds are inclusive. The plan must stay valid in every other respect with the field at
    // either bound, or the checks that expect 0 will report some other rule.
    double low;
    double high;
    int id;
};

// `make` is called anew for each value, so one value cannot affect the next. The caller picks a
// plan on which the rule applies and in which both bounds can be reached.
void expectBounds(const Bounded& c, PlanInput (*make)()) {
    const auto check = [&](double value, int expected) {
        auto plan = make();
        c.set(plan, value);
        EXPECT_EQ(problemOf(plan), expected) << c.name << " = " << value;
    };
    check(c.low, 0);
    check(c.high, 0);
    // `std::nextafter` gives the neighbouring double, so a rule with even a small tolerance at its
    // bounds would fail here. Below 1 that is about 1.1e-16 less; below 0 it is the smallest
    // negative number, about -4.9e-324.
    check(std::nextafter(c.low, -inf), c.id);
    check(std::nextafter(c.high, inf), c.id);
    // NaN needs its own check because it is neither below the low bound nor above the high one.
    // The infinities show that neither side of the range is left open.
    check(nan, c.id);
    check(inf, c.id);
    check(-inf, c.id);
}

TEST(PlanValidation, SettingRangesIncludeTheirBoundsAndRefuseNonFiniteValues) {
    using S = PlanSettings;
    // Turns a pointer to a settings member into a setter. The inner lambda captures the pointer by
    // value because it outlives this call's parameter.
    const auto field = [](double S::*member) {
        return [member](PlanInput& p, double v) { p.settings.*member = v; };
    };
    // A pointer to an optional member is a different type from a pointer to a plain double, so
    // these fields need their own helper. Assigning a double fills the optional, and the range
    // then applies to it.
    const auto optional = [](std::optional<double> S::*member) {
        return [member](PlanInput& p, double v) { p.settings.*member = v; };
    };
    // The cylinder rows write to cylinder 1, so a check that looked only at the first cylinder
    // would fail them. The rows for setpoints, loop and oxygen cylinder are here as well, because
    // those ranges hold for an open-circuit plan too.
    const Bounded cases[] = {
        {"suit", field(&S::wetsuitMm), 0, 1000000, T::suitAndWeights},
        {"undersuit", field(&S::undersuitG), 0, 1000000, T::suitAndWeights},
        {"weights", field(&S::weightsKg), 0, 1000000, T::suitAndWeights},
        {"altitude", [](PlanInput& p, double v) { p.env.setAltitudeM(v); }, -500, 6000,
         T::altitude},
        {"descent", field(&S::descentRate), 1, 60, T::descent},
        {"ascent", field(&S::ascentRate), 1, 30, T::ascent},
        {"final ascent", field(&S::finalAscentRate), 0.5, 15, T::finalAscent},
        {"rebreather stops ascent", optional(&S::ccrStopsAscentRate), 0.5, 15, T::ccrStopsAscent},
        {"last stop", field(&S::lastStopDepth), 1, 12, T::lastStop},
        {"stop increment", field(&S::stopIncrement), 1, 6, T::stopIncrement},
        {"deco switch ppO2", field(&S::decoSwitchPpO2), 0.18, 1.6, T::decoSwitchPpO2},
        {"bottom ppO2", field(&S::bottomPpO2Max), 0.18, 1.6, T::bottomPpO2Max},
        {"bottom setpoint", field(&S::bottomSetpoint), 0.18, 1.6, T::bottomSetpoint},
        {"deco setpoint", field(&S::decoSetpoint), 0.18, 1.6, T::decoSetpoint},
        {"bottom SAC", field(&S::sacBottom), 1, 200, T::sacBottom},
        {"deco SAC", field(&S::sacDeco), 1, 200, T::sacDeco},
        {"reserve", field(&S::reserveBar), 0, 300, T::reserve},
        {"bottom SAC factor", optional(&S::sacBottomFactor), 0.5, 4, GasRuleText::validFactor},
        {"deco SAC factor", optional(&S::sacDecoFactor), 0.5, 4, GasRuleText::validFactor},
        {"bottom calculated SAC", optional(&S::sacBottomCalc), 1, 200, GasRuleText::validCalcRange},
        {"deco calculated SAC", optional(&S::sacDecoCalc), 1, 200, GasRuleText::validCalcRange},
        {"safety stop minutes", field(&S::safetyStopMinutes), 0, 30, T::safetyStopMinutes},
        {"bubble check minutes", field(&S::bubbleCheckMin), 0, 30, T::bubbleCheckMinutes},
        {"bubble check depth", field(&S::bubbleCheckDepth), 1, 12, T::bubbleCheckDepth},
        {"safety stop depth", field(&S::safetyStopDepth), 1, 12, T::safetyStopDepth},
        {"END limit", field(&S::endLimit), 0, 200, T::endLimit},
        {"air break on", field(&S::airBreakOnMinutes), 1, 120, T::airBreakOn},
        {"air break off", field(&S::airBreakOffMinutes), 1, 30, T::airBreakOff},
        {"gas switch", field(&S::gasSwitchMinutes), 0, 30, T::gasSwitch},
        {"rebreather oxygen use", field(&S::ccrO2Lpm), 0.1, 10, T::ccrO2},
        {"rebreather diluent use", field(&S::ccrDiluentLpm), 0, 20, T::ccrDiluent},
        {"loop volume", field(&S::loopVolumeL), 0.1, 50, T::loopVolume},
        {"oxygen cylinder volume", field(&S::ccrO2CylinderL), 0.1, 100, T::o2CylinderVolume},
        {"oxygen cylinder pressure", field(&S::ccrO2CylinderBar), 1, 400, T::o2CylinderPressure},
        {"cylinder volume", [](PlanInput& p, double v) { p.cylinders[1].volumeL = v; }, 0.1, 200,
         T::cylinderSize},
        {"cylinder pressure", [](PlanInput& p, double v) { p.cylinders[1].startPressureBar = v; },
         1, 400, T::cylinderSize},
        {"cylinder switch ppO2", [](PlanInput& p, double v) { p.cylinders[1].switchPpO2 = v; },
         0.18, 1.6, T::cylinderSwitchPpO2},
        {"level depth", [](PlanInput& p, double v) { p.levels[0].depthM = v; }, 0, 200,
         T::levelDepthTime},
        {"level minutes", [](PlanInput& p, double v) { p.levels[0].durationMin = v; }, 0, 600,
         T::levelDepthTime},
    };
    for (const auto& c : cases) {
        expectBounds(c, ocPlan);
    }
    // The optional settings pass when unset.
    auto plan = ocPlan();
    // An empty `std::optional` compares as less than any value, so a range test applied to the
    // optional itself would refuse an unset field as too low. The rules must first ask whether
    // there is a value.
    plan.settings.ccrStopsAscentRate.reset();
    plan.settings.sacBottomFactor.reset();
    plan.settings.sacDecoCalc.reset();
    plan.cylinders[1].switchPpO2.reset();
    EXPECT_EQ(problemOf(plan), 0);
}

TEST(PlanValidation, WholeNumberSettings) {
    // This setting is an optional whole number, so `Bounded` does not fit: NaN and neighbouring
    // doubles have no meaning here. The values next to the bounds are simply 49 and 101, around an
    // allowed range of 50 to 100.
    struct Case {
        const char* name;
        std::optional<std::int64_t> gfsHigh;
        int id;
    };
    const Case cases[] = {
        {"unset", std::nullopt, 0}, {"50", 50, 0}, {"100", 100, 0}, {"49", 49, T::gfsHigh},
        {"101", 101, T::gfsHigh},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        plan.settings.gfsHigh = c.gfsHigh;
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

TEST(PlanValidation, SemiClosedSettings) {
    auto plan = ocPlan();
    plan.settings.scr = ScrSettings{};
    EXPECT_EQ(problemOf(plan), 0);
    // The default settings have just passed, so the flow is what fails each time. The same text
    // answers a bad flow here and a bad ratio in `ruleOrder()`.
    for (double flow : {0.5, 41.0, nan}) {
        plan.settings.scr->flowLpm = flow;
        EXPECT_EQ(problemOf(plan), T::scr) << flow;
    }
}

TEST(PlanValidation, StopPaddingAndManualSetpoints) {
    struct Case {
        const char* name;
        std::function<void(PlanSettings&)> set;
        int id;
    };
    // Repeats one entry `count` times, and a count of 0 gives an empty list. The copies are
    // identical, so the rows with 64 paddings and 10 setpoints also show that repeated depths are
    // accepted.
    const auto paddings = [](std::size_t count, StopPadding entry) {
        return std::vector<StopPadding>(count, entry);
    };
    const auto setpoints = [](std::size_t count, ManualSetpoint entry) {
        return std::vector<ManualSetpoint>(count, entry);
    };
    // A padding takes whole minutes from 0 to 30 at up to 200 m: 2.5 fails for its fraction, as 2
    // and 30 both pass. The list may hold 64 paddings but only 10 manual setpoints. The lambdas
    // capture the two helpers by reference, so the table must not outlive this function.
    const Case cases[] = {
        {"no padding entries",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(0, {3, 1});
         },
         0},
        {"30 min at 200 m",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {200, 30});
         },
         0},
        {"64 valid entries",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(64, {6, 2});
         },
         0},
        {"65 valid entries",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(65, {6, 2});
         },
         T::stopPadding},
        {"2.5 min",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {6, 2.5});
         },
         T::stopPadding},
        {"31 min",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {6, 31});
         },
         T::stopPadding},
        {"-1 min",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {6, -1});
         },
         T::stopPadding},
        {"padding at 201 m",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {201, 1});
         },
         T::stopPadding},
        {"padding minutes not a number",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {6, nan});
         },
         T::stopPadding},
        {"padding depth infinite",
         [&](PlanSettings& s) {
             s.stopPadding = paddings(1, {inf, 1});
         },
         T::stopPadding},
        {"10 setpoints",
         [&](PlanSettings& s) {
             s.manualSetpoints = setpoints(10, {1.6, 0});
         },
         0},
        {"setpoint 0.18 at 200 m",
         [&](PlanSettings& s) {
             s.manualSetpoints = setpoints(1, {0.18, 200});
         },
         0},
        {"11 setpoints",
         [&](PlanSettings& s) {
             s.manualSetpoints = setpoints(11, {1.4, 6});
         },
         T::manualSetpoints},
        {"setpoint 0.17",
         [&](PlanSettings& s) {
             s.manualSetpoints = setpoints(1, {0.17, 6});
         },
         T::manualSetpoints},
        {"setpoint at -1 m",
         [&](PlanSettings& s) {
             s.manualSetpoints = setpoints(1, {1.4, -1});
         },
         T::manualSetpoints},
        {"setpoint not a number",
         [&](PlanSettings& s) {
             s.manualSetpoints = setpoints(1, {nan, 6});
         },
         T::manualSetpoints},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        c.set(plan.settings);
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

TEST(PlanValidation, CylinderGases) {
    struct Case {
        const char* name;
        Gas gas;
        std::optional<double> analysisO2;
        std::optional<double> analysisHe;
        int id;
    };
    // Gas fractions run from 0 to 1, while analysis readings are percentages. A sum of
    // 1.0000000005 passes and 1.000000002 fails, so the tolerance lies between the two. Readings
    // of 10 and 100 add up to 110 % and are dropped in favour of the planned gas, but 0 and 100
    // add up to exactly 100 %, are used, and leave no oxygen.
    const Case cases[] = {
        {"sum within the tolerance", Gas(0.5, 0.5000000005), {}, {}, 0},
        {"pure oxygen", Gas::oxygen, {}, {}, 0},
        {"no oxygen", Gas(0, 0), {}, {}, T::cylinderGas},
        {"sum past the tolerance", Gas(0.5, 0.500000002), {}, {}, T::cylinderGas},
        {"helium not a number", Gas(0.21, nan), {}, {}, T::cylinderGas},
        {"analysed 10 % oxygen", Gas::air, 10.0, {}, 0},
        {"analysed 0 % oxygen", Gas::air, 0.0, {}, T::analysedGas},
        {"analysed 0 % oxygen with helium", Gas(0.18, 0.45), 0.0, 45.0, T::analysedGas},
        // An analysis that overfills the mix is not used: the planned gas is breathed.
        {"overfilling analysis", Gas(0.5, 0.5), 10.0, 100.0, 0},
        {"analysed pure helium", Gas(0.5, 0.5), 0.0, 100.0, T::analysedGas},
        // Unusable readings fall back to the planned fractions.
        {"analysis not a number", Gas::air, nan, {}, 0},
        {"analysis below 0 %", Gas::air, -5.0, {}, 0},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        plan.cylinders[1].gas = c.gas;
        plan.cylinders[1].analysisO2 = c.analysisO2;
        plan.cylinders[1].analysisHe = c.analysisHe;
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

TEST(PlanValidation, LevelDepthsLevelTimesAndCylinders) {
    auto plan = ocPlan();
    plan.levels[0].depthM = 250;
    EXPECT_EQ(problemOf(plan), T::levelDepthTime);
    // The presence of a cave plan is what raises the depth limit from 200 m to 300 m. This one is
    // empty and has no route, so the route gate stays silent.
    plan.vizu = VizuPlan{};
    EXPECT_EQ(problemOf(plan), 0) << "a cave plan reaches 300 m";
    plan.levels[0].depthM = 300;
    EXPECT_EQ(problemOf(plan), 0);
    plan.levels[0].depthM = 300.5;
    EXPECT_EQ(problemOf(plan), T::levelDepthTime);

    plan = ocPlan();
    // The index is signed, so the check must refuse a negative one before it is used as a
    // position. With three cylinders, 2 is the last valid index and 3 the first that names
    // nothing.
    plan.levels[0].cylinderIndex = -1;
    EXPECT_EQ(problemOf(plan), T::levelCylinder);
    plan.levels[0].cylinderIndex = 3;
    EXPECT_EQ(problemOf(plan), T::levelCylinder);
    plan.levels[0].cylinderIndex = 2;
    EXPECT_EQ(problemOf(plan), 0);

    // A disabled cylinder named by a level fails in every mode.
    plan = ocPlan();
    plan.cylinders[0].enabled = false;
    EXPECT_EQ(problemOf(plan), T::levelCylinderOff);
    auto ccr = ccrPlan();
    // Cylinder 0 is the diluent, so this breaks `diluentOff` as well. The level rule runs first
    // and decides the answer, as it does for the open-circuit plan.
    ccr.cylinders[0].enabled = false;
    EXPECT_EQ(problemOf(ccr), T::levelCylinderOff);
    // A disabled cylinder that no level names is fine.
    plan = ocPlan();
    plan.cylinders[2].enabled = false;
    EXPECT_EQ(problemOf(plan), 0);
}

TEST(PlanValidation, TotalTime) {
    auto plan = ocPlan();
    // 3 × 480 = 1440 min is exactly the limit, and one more minute on the last level goes past it.
    // Each level stays under its own limit of 600 min, so the sum alone decides.
    plan.levels = {level(30, 480, 0), level(30, 480, 0), level(30, 480, 0)};
    EXPECT_EQ(problemOf(plan), 0) << "1440 min";
    plan.levels[2].durationMin = 481;
    EXPECT_EQ(problemOf(plan), T::totalTime);
}

TEST(PlanValidation, CaveLegTravelRate) {
    struct Case {
        const char* name;
        double fromM;
        double toM;
        std::optional<double> rate;
        std::optional<std::int64_t> leg;
        int id;
    };
    // The rule limits the travel time, the change in depth divided by the rate, to 600 min. 60 m
    // at 0.1 m/min takes 600 and passes; at 0.0999 it takes about 600.6 and fails. The direction
    // does not matter, so 60 m up counts like 60 m down. A rate of 1e-300 is positive and finite
    // but gives an enormous time.
    const Case cases[] = {
        {"ordinary swim", 20, 30, 10.0, 2, 0},
        // A long flat leg is slow in depth: 1 m over a 60 min swim.
        {"long flat leg", 20, 21, 1.0 / 60, 2, 0},
        {"60 m in exactly 600 min", 0, 60, 0.1, 1, 0},
        {"rising 60 m in exactly 600 min", 60, 0, 0.1, 3, 0},
        {"60 m in more than 600 min", 0, 60, 0.0999, 1, T::legTravelRate},
        {"a crawl", 20, 30, 1e-300, 2, T::legTravelRate},
        {"no rate for a depth change", 20, 30, 0.0, 2, T::legTravelRate},
        {"negative rate", 20, 30, -5.0, 2, T::legTravelRate},
        {"rate not a number", 20, 30, nan, 2, T::legTravelRate},
        {"infinite rate", 20, 30, inf, 2, T::legTravelRate},
        // The compiled holds and flat legs carry 0; without a depth change nothing travels.
        {"no rate on a flat leg", 30, 30, 0.0, 2, 0},
        {"negative rate on a flat leg", 30, 30, -1.0, 2, T::legTravelRate},
        // The planner uses a level's own rate only on a cave leg.
        {"rate on an ordinary level", 20, 30, 1e-300, std::nullopt, 0},
        {"cave leg without a rate", 20, 30, std::nullopt, 2, 0},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        plan.vizu = VizuPlan{};
        plan.levels = {level(c.fromM, 30, 0), level(c.toM, 30, 0)};
        // A leg from 0 m stands for one that starts at the surface. Without the level before it,
        // the level under test becomes the first of the plan, and its change in depth is counted
        // from 0.
        if (c.fromM == 0) {
            plan.levels.erase(plan.levels.begin());
        }
        // The rate and the leg go on the last level, which is the one under test whether or not
        // the level before it was removed.
        plan.levels.back().travelRateMpm = c.rate;
        plan.levels.back().vizuLeg = c.leg;
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

TEST(PlanValidation, RebreatherRules) {
    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
        int id;
    };
    // Both the bottom and the diluent role count as a diluent, and there must be exactly one. So a
    // bottom cylinder beside the diluent makes two, while a bottom cylinder in its place is
    // accepted.
    const Case cases[] = {
        {"bottom and diluent cylinder", [](PlanInput& p) { p.cylinders[1].role = GasRole::bottom; },
         T::diluentCount},
        {"no diluent", [](PlanInput& p) { p.cylinders[0].role = GasRole::bailout; },
         T::diluentCount},
        {"bottom role serves as diluent",
         [](PlanInput& p) { p.cylinders[0].role = GasRole::bottom; }, 0},
        {"pure oxygen diluent", [](PlanInput& p) { p.cylinders[0].gas = Gas::oxygen; },
         T::diluentInert},
        {"analysis reads pure oxygen",
         [](PlanInput& p) {
             // The planned diluent still contains inert gas; it is the reading of 100 % oxygen
             // that leaves none. The rule must therefore look at the analysed gas when there is a
             // usable reading, not at the planned one.
             p.cylinders[0].analysisO2 = 100.0;
             p.cylinders[0].analysisHe = 0.0;
         },
         T::diluentInert},
        {"barely any helium", [](PlanInput& p) { p.cylinders[0].gas = Gas(0.99999, 0.00001); }, 0},
        {"level on a bailout cylinder", [](PlanInput& p) { p.levels[0].cylinderIndex = 2; },
         T::diluentLevels},
        {"levels at 40 m and 30 m",
         [](PlanInput& p) {
             p.levels[0].depthM = 40;
             p.levels[1].depthM = 30;
         },
         T::setpointSingleDepth},
        {"levels at 40 m above a 45 m switch",
         [](PlanInput& p) {
             // The two levels agree with each other, so the rule asks for more than a single
             // depth: the levels must also reach the descent switch depth, here 45 m.
             p.levels[0].depthM = 40;
             p.levels[1].depthM = 40;
             p.settings.descentSwitchDepth = 45;
         },
         T::setpointSingleDepth},
        {"levels at the switch depth",
         [](PlanInput& p) {
             // The second level is 1e-10 m deeper than the first, within the 1e-9 m by which
             // levels may differ. Levels exactly as deep as the switch are deep enough.
             p.settings.descentSwitchDepth = 60;
             p.levels[1].depthM = 60 + 1e-10;
         },
         0},
        {"ascent switch equals descent switch",
         [](PlanInput& p) { p.settings.ascentSwitchDepth = p.settings.descentSwitchDepth; },
         T::setpointSwitching},
        {"descent switch at 0.05 m",
         [](PlanInput& p) {
             // 0.05 m is under the lower bound of 0.1 m. The ascent switch goes to 0 so that it
             // remains the shallower of the two and the bound itself is what fails.
             p.settings.descentSwitchDepth = 0.05;
             p.settings.ascentSwitchDepth = 0;
         },
         T::setpointSwitching},
        {"descent switch at 0.1 m",
         [](PlanInput& p) {
             p.settings.descentSwitchDepth = 0.1;
             p.settings.ascentSwitchDepth = 0;
         },
         0},
        {"low setpoint 1.61", [](PlanInput& p) { p.settings.descentLowSetpoint = 1.61; },
         T::setpointSwitching},
        {"low ascent setpoint not a number",
         [](PlanInput& p) { p.settings.ascentLowSetpoint = nan; }, T::setpointSwitching},
        // Without switching by depth the switching rules are not asked.
        {"two depths without switching",
         [](PlanInput& p) {
             // Both the ascent switch at 300 m and the second depth would break a rule if
             // switching by depth were still on.
             p.settings.setpointByDepth = false;
             p.settings.ascentSwitchDepth = 300;
             p.levels[1].depthM = 30;
         },
         0},
    };
    for (const auto& c : cases) {
        auto plan = ccrPlan();
        c.change(plan);
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
    // The rebreather rules ask nothing of an open-circuit plan.
    auto plan = ocPlan();
    // This plan would break several rebreather rules at once: its ascent switch is far out of
    // range, its levels differ in depth, and the second breathes from cylinder 1. It passes
    // because it is an open-circuit plan, even with switching by depth turned on.
    plan.settings.setpointByDepth = true;
    plan.settings.ascentSwitchDepth = 300;
    plan.levels.push_back(level(30, 10, 1));
    EXPECT_EQ(problemOf(plan), 0);
}

/// The rebreather plan with both levels at 200 m, so that a descent switch depth can reach the
/// top of its range without breaking the single-depth rule.
PlanInput deepCcrPlan() {
    auto plan = ccrPlan();
    for (auto& l : plan.levels) {
        l.depthM = 200;
    }
    return plan;
}

TEST(PlanValidation, RebreatherRangesIncludeTheirBounds) {
    using S = PlanSettings;
    const auto field = [](double S::*member) {
        return [member](PlanInput& p, double v) { p.settings.*member = v; };
    };
    const Bounded cases[] = {
        {"descent low setpoint", field(&S::descentLowSetpoint), 0.18, 1.6, T::setpointSwitching},
        {"ascent low setpoint", field(&S::ascentLowSetpoint), 0.18, 1.6, T::setpointSwitching},
        {"descent switch depth",
         [](PlanInput& p, double v) {
             // The ascent switch is put at the surface so that it lies above the descent switch
             // even at the lower bound of 0.1 m. At the upper bound the switch is exactly as deep
             // as the levels of `deepCcrPlan()`, which is still allowed.
             p.settings.descentSwitchDepth = v;
             p.settings.ascentSwitchDepth = 0;
         },
         0.1, 200, T::setpointSwitching},
    };
    for (const auto& c : cases) {
        expectBounds(c, deepCcrPlan);
    }

    // The ascent switch starts at the surface and stays strictly above the descent switch.
    auto plan = deepCcrPlan();
    plan.settings.descentSwitchDepth = 200;
    plan.settings.ascentSwitchDepth = 0;
    EXPECT_EQ(problemOf(plan), 0);
    plan.settings.ascentSwitchDepth = std::nextafter(0.0, -1.0);
    EXPECT_EQ(problemOf(plan), T::setpointSwitching);
    // The nearest double under 200 is about 2.8e-14 less. It passes while 200 itself fails, so the
    // comparison must be strict and leave no margin.
    plan.settings.ascentSwitchDepth = std::nextafter(200.0, 0.0);
    EXPECT_EQ(problemOf(plan), 0);
    plan.settings.ascentSwitchDepth = 200;
    EXPECT_EQ(problemOf(plan), T::setpointSwitching);

    // The levels of a plan that switches by depth may differ by 1e-9 m, not by a micrometre.
    plan = ccrPlan();
    plan.levels[1].depthM = plan.levels[0].depthM + 0.5e-9;
    EXPECT_EQ(problemOf(plan), 0);
    plan.levels[1].depthM = plan.levels[0].depthM + 1e-6;
    EXPECT_EQ(problemOf(plan), T::setpointSingleDepth);
}

TEST(PlanValidation, DiluentNeedsMoreThanATraceOfInertGas) {
    struct Case {
        const char* name;
        Gas diluent;
        int id;
    };
    // The inert gas is helium and nitrogen together, where nitrogen is what the other two
    // fractions leave. A share of 2e-6 passes and 5e-7 does not, so the threshold lies between. In
    // the last row the fractions add up to 1.0000000005, which `cylinderGas` tolerates; the 1e-9
    // of helium is then all there is, far too little.
    const Case cases[] = {
        {"2 ppm nitrogen", Gas(0.999998, 0), 0},
        {"0.5 ppm nitrogen", Gas(0.9999995, 0), T::diluentInert},
        {"2 ppm helium", Gas(0.999998, 0.000002), 0},
        {"0.1 ppm helium and nitrogen", Gas(0.9999999, 0.00000005), T::diluentInert},
        // Fractions adding up just past 1 (within the tolerance) leave no nitrogen at all.
        {"overfull with 1 ppb helium", Gas(0.9999999995, 0.000000001), T::diluentInert},
    };
    for (const auto& c : cases) {
        auto plan = ccrPlan();
        plan.cylinders[0].gas = c.diluent;
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

/// A diver saturated with air at the surface.
TissueState surfaceTissues() {
    return TissueState(1.01325, 0.0627, VPMBParams{});
}

/// The open-circuit plan after a dive of no consequence, an hour ago.
PlanInput repetitivePlan() {
    auto plan = ocPlan();
    // The arguments after the tissues are CNS, OTU and the surface interval in minutes. All are
    // well inside their ranges, so a test can push one of them to a bound and know that the others
    // pass.
    plan.previous = PreviousDive(surfaceTissues(), 10, 10, 60);
    return plan;
}

TEST(PlanValidation, PreviousDiveRangesIncludeTheirBounds) {
    // These setters change a previous dive that is already in the plan, which is why the plans
    // come from `repetitivePlan()` and not from `ocPlan()`. The longest interval, 525600 min, is
    // 365 days.
    const Bounded cases[] = {
        {"CNS", [](PlanInput& p, double v) { p.previous.mutate().cns = v; }, 0, 1000000,
         T::previousDive},
        {"OTU", [](PlanInput& p, double v) { p.previous.mutate().otu = v; }, 0, 1000000,
         T::previousDive},
        {"surface interval",
         [](PlanInput& p, double v) { p.previous.mutate().surfaceIntervalMin = v; }, 0, 525600,
         T::previousDive},
    };
    for (const auto& c : cases) {
        expectBounds(c, repetitivePlan);
    }
}

TEST(PlanValidation, PreviousDive) {
    struct Case {
        const char* name;
        double cns;
        double otu;
        double surfaceIntervalMin;
        // Spoils a valid tissue state before the previous dive is built from it. The rows that
        // test the numbers pass `keep`, which changes nothing.
        std::function<void(TissueState&)> tissues;
        int id;
    };
    const auto keep = [](TissueState&) {};
    const Case cases[] = {
        {"a year later", 0, 0, 525600, keep, 0},
        {"CNS and OTU 1000000", 1000000, 1000000, 60, keep, 0},
        {"more than a year", 0, 0, 525601, keep, T::previousDive},
        {"negative interval", 0, 0, -1, keep, T::previousDive},
        {"CNS past 1000000", 1000001, 0, 60, keep, T::previousDive},
        {"negative CNS", -1, 0, 60, keep, T::previousDive},
        {"OTU not a number", 10, nan, 60, keep, T::previousDive},
        {"infinite OTU", 10, inf, 60, keep, T::previousDive},
        {"tissue lists of 15 values", 10, 10, 60,
         [](TissueState& t) {
             // Going through JSON gives one list a different length from the others. Erasing index
             // 15 removes the sixteenth value and leaves 15 helium tensions, while the other lists
             // keep their length.
             auto json = toJson(t);
             json["pHe"].erase(15);
             t = tissueStateFromJson(json);
         },
         T::previousDive},
        {"a regenerated radius of 0", 10, 10, 60, [](TissueState& t) { t.regenRadiusN2[3] = 0; },
         T::previousDive},
        {"a tension not a number", 10, 10, 60, [](TissueState& t) { t.pHe[0] = nan; },
         T::previousDive},
        {"an empty state", 10, 10, 60, [](TissueState& t) { t = TissueState{}; }, T::previousDive},
    };
    for (const auto& c : cases) {
        auto plan = ocPlan();
        auto tissues = surfaceTissues();
        // The change has to come before the next line, which builds the previous dive from the
        // state.
        c.tissues(tissues);
        plan.previous = PreviousDive(tissues, c.cns, c.otu, c.surfaceIntervalMin);
        EXPECT_EQ(problemOf(plan), c.id) << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_validation_test_cpp
