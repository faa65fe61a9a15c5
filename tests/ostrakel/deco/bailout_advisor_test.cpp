// Bailout and open-circuit gas advice sized over planner runs.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::bailout_advisor_test_cpp {

using namespace ostrakel;
using namespace planner_test;
using Code = GasSetImpossible::Code;

namespace {

// Runs the bailout advisor on rebreather, open-circuit and cave plans and checks the gases,
// cylinders, notes and refusal reasons it returns. Small builders make a plan, advise() passes it
// on with optional certification limits and fixed mixes, and the tests inspect the AdviceResult,
// whose advice and reason can both be present. Depth, litre and pressure expectations rest on the
// 200 bar fill and 50 bar reserve used by the plans. Tests that compare note text set the global
// language first, because notes are written in the language current at the time of the run.
PlanInput ccrPlan(double depth, double minutes, std::vector<Cylinder> cylinders) {
    PlanSettings settings;
    settings.mode = BreathingMode::ccr;
    settings.bailoutDelayMinutes = 1;
    return plan(std::move(cylinders), {level(depth, minutes)}, settings);
}

PlanInput ccrPlan(double depth, double minutes) {
    return ccrPlan(depth, minutes, {cylinder(Gas(0.18, 0.45), GasRole::diluent, 3)});
}

AdviceResult advise(const PlanInput& input, std::optional<GasCapabilities> caps = std::nullopt,
                    std::optional<FixedMixes> mixes = std::nullopt) {
    return BailoutAdvisor::adviseResult(input, caps, mixes);
}

bool hasNote(const BailoutAdvice& advice, const std::string& text) {
    return std::find(advice.notes.begin(), advice.notes.end(), text) != advice.notes.end();
}

// Compares through sameMix and not by equality, so tiny differences in a computed fraction do not
// hide a gas.
bool hasItem(const BailoutAdvice& advice, const Gas& gas) {
    return std::any_of(advice.items.begin(), advice.items.end(),
                       [&](const auto& i) { return BailoutAdvisor::sameMix(i.gas, gas); });
}

} // namespace

// The count is the fewest cylinders that would do at 12 L, and the size is then the smallest that
// still holds the amount with that count. With 150 bar usable, 1800 L fits one 12 L cylinder
// exactly; 1801 L needs two, and 2 × 7 × 150 = 2100 L is enough. For 3700 L three are needed, but
// 3 × 7 gives 3150 L, so the size becomes 11.1 L. No gas at all still gives one 3 L cylinder.
TEST(BailoutAdvisor, CylindersForAnAmountOfGas) {
    struct Case {
        double litres;
        double reserve;
        BailoutAdvisor::CylinderCount expected;
    } cases[] = {
        {1000, 50, {1, 7}},    {1800, 50, {1, 12}},   {1801, 50, {2, 7}},   {3700, 50, {3, 11.1}},
        {0, 50, {1, 3}},       {400, 0, {1, 3}},      {401, 199, {34, 12}}, {3601, 50, {3, 11.1}},
        {7201, 50, {5, 11.1}}, {1650, 50, {1, 11.1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BailoutAdvisor::cylindersFor(c.litres, c.reserve), c.expected)
            << c.litres << " L, reserve " << c.reserve;
    }
}

// Each refusal is meant to fail for one reason, named in its message. Air at 45 m has an END as
// deep as the dive, and 8 % oxygen at 10 m gives a ppO₂ of only about 0.16. The last pair fixes
// the tolerance: fractions 0.0049 apart are the same mix, 0.005 apart are not.
TEST(BailoutAdvisor, GasChecks) {
    const PlanSettings s;
    const DiveEnvironment sea(0, WaterType::salt);
    EXPECT_TRUE(BailoutAdvisor::bottomSuits(Gas(0.21, 0.35), 45, s, sea, true));
    EXPECT_FALSE(BailoutAdvisor::bottomSuits(Gas::air, 45, s, sea, false)) << "END";
    EXPECT_FALSE(BailoutAdvisor::bottomSuits(Gas(0.08, 0.70), 10, s, sea, false)) << "hypoxic";
    EXPECT_FALSE(BailoutAdvisor::bottomSuits(Gas(0.32, 0), 40, s, sea, false)) << "ppO2";
    EXPECT_TRUE(BailoutAdvisor::diluentSuits(Gas(0.18, 0.45), 60, s, sea, true));
    EXPECT_FALSE(BailoutAdvisor::diluentSuits(Gas(1, 0), 3, s, sea, false)) << "no inert gas";
    EXPECT_TRUE(BailoutAdvisor::sameMix(Gas(0.21, 0.35), Gas(0.2149, 0.3549)));
    EXPECT_FALSE(BailoutAdvisor::sameMix(Gas(0.21, 0.35), Gas(0.215, 0.35)));
}

TEST(BailoutAdvisor, ReasonsWhyNoAdviceWorks) {
    auto reserve = PlanInput::sampleTech();
    // A reserve equal to the 200 bar fill leaves nothing to breathe. One bar less leaves 1 bar per
    // cylinder, which is little but enough for an advice to be sized.
    reserve.settings.reserveBar = 200;
    EXPECT_EQ(advise(reserve).impossible->code, Code::reserve);
    reserve.settings.reserveBar = 199;
    EXPECT_TRUE(advise(reserve).advice);

    auto noLevels = PlanInput::sampleTech();
    noLevels.levels.clear();
    EXPECT_EQ(advise(noLevels).impossible->code, Code::noRoute);
    auto surface = PlanInput::sampleTech();
    // A level at the surface counts as no dive, with the same reason as an empty list of levels.
    surface.levels = {level(0, 10)};
    EXPECT_EQ(advise(surface).impossible->code, Code::noRoute);

    auto noMix = PlanInput::sampleTech();
    noMix.cylinders = {cylinder(Gas::air, GasRole::bottom, 24)};
    // An END limit of 1 m cannot be met by any bottom gas here, neither the diver's air nor a
    // proposed mix.
    noMix.settings.endLimit = 1;
    const auto none = advise(noMix);
    EXPECT_FALSE(none.advice);
    EXPECT_EQ(none.impossible->code, Code::noMix);

    auto invalid = PlanInput::sampleTech();
    // A descent rate of zero is refused by the input checks, so the reason is invalid and not a
    // failed plan.
    invalid.settings.descentRate = 0;
    const auto refused = advise(invalid);
    ASSERT_TRUE(refused.impossible);
    EXPECT_EQ(refused.impossible->code, Code::invalid);
    EXPECT_FALSE(refused.advice);
}

// Follows one full rebreather advice from the sample plan through its parts: the bailout
// scenarios, the gas items, the main diluent, the cylinders to add and the closing notes. The sums
// are recomputed from the public fields, so a change in one part that is not carried into the
// others fails here.
TEST(BailoutAdvisor, RebreatherAdviceWithScenariosAndSizes) {
    tests::ScopedLanguage en("en");
    const auto sample = PlanInput::sampleCCR();
    const auto result = advise(sample);
    ASSERT_TRUE(result.valid()) << (result.impossible ? result.impossible->text : "");
    const auto& a = *result.advice;

    EXPECT_EQ(a.maxDepthM, 60);
    ASSERT_EQ(a.scenarios.size(), 2u);
    EXPECT_EQ(a.scenarios[0].kind, BailoutSizing::turn);
    EXPECT_EQ(a.scenarios[1].kind, BailoutSizing::end);
    ASSERT_TRUE(a.worst);
    const auto most =
        std::max_element(a.scenarios.begin(), a.scenarios.end(),
                         [](const auto& x, const auto& y) { return x.litres < y.litres; });
    // The worst scenario is the one that needs the most gas.
    EXPECT_EQ(*a.worst, *most);
    // The time comes from the longer of the two scenarios, which need not be the one that needs
    // the most gas.
    EXPECT_EQ(a.bailoutTTSMin, std::max(a.scenarios[0].ttsMin, a.scenarios[1].ttsMin));

    // Gases breathed from the moment of bailout first, then by switch depth, deepest first.
    ASSERT_GE(a.items.size(), 3u);
    EXPECT_EQ(a.items[0].switchDepthM, 0);
    EXPECT_EQ(a.items[0].purpose, I18n::text(276));
    // Starts at 2 because item 0 is breathed from the bailout on and has switch depth 0; comparing
    // it with item 1 would break the deepest-first order.
    for (std::size_t i = 2; i < a.items.size(); ++i) {
        EXPECT_GT(a.items[i - 1].switchDepthM, a.items[i].switchDepthM);
    }
    for (const auto& item : a.items) {
        // The sample's rule version plans bailout at the raised rates: no extra margin.
        EXPECT_EQ(item.litresRequired, item.litresPlanned);
        EXPECT_GT(item.litresPlanned, 0);
        // One 11.1 L cylinder per gas, counted from 200 bar down to the 50 bar reserve: 1665 L.
        EXPECT_EQ(item.litresCarried, 11.1 * 150) << item.gas.name();
        // The pressure is spread over the cylinders to add together with the 11.1 L one already
        // carried, not over the new ones alone.
        const double water = static_cast<double>(item.cylindersToAdd) * item.cylinderL + 11.1;
        EXPECT_NEAR(item.barRequired, item.litresRequired / water, 1e-9);
    }
    const double worstLitres = a.worst->litres;
    double bailoutLitres = 0;
    for (const auto& item : a.items) {
        bailoutLitres = std::max(bailoutLitres, item.litresPlanned);
    }
    // The scenario's total covers all its gases, so it cannot be smaller than the largest single
    // item.
    EXPECT_GE(worstLitres, bailoutLitres);

    // The own diluent suits and holds enough: it is the main proposal and not missing.
    EXPECT_EQ(a.diluent.role, GasRole::diluent);
    EXPECT_EQ(a.diluent.replaces, sample.cylinders[0].id);
    EXPECT_EQ(a.diluent.volumeL, 3);
    EXPECT_EQ(a.diluent.startPressureBar, 200);
    EXPECT_FALSE(a.diluent.certSwap);
    std::int64_t added = 0;
    for (std::size_t i = 0; i < a.missing.size(); ++i) {
        EXPECT_EQ(a.missing[i].index, static_cast<std::int64_t>(i));
        EXPECT_EQ(a.missing[i].role, GasRole::bailout);
        EXPECT_EQ(a.missing[i].startPressureBar, 200);
        ++added;
    }
    // The 3 are the bailout cylinders the sample already carries. The diluent is not part of the
    // count.
    EXPECT_EQ(a.count, 3 + added);

    // The sizing sentence, then the basis of the advice, close the notes.
    ASSERT_GE(a.notes.size(), 2u);
    EXPECT_EQ(a.notes[a.notes.size() - 2], BailoutAdvisor::sizingText(*a.worst, a.scenarios));
    EXPECT_EQ(a.notes.back(), I18n::text(1316, "30 L/min", "30 L/min", "1.0", "200 bar", "50 bar"));
}

// Clearing the stored SAC rule makes the required litres 1.5 times the planned ones. Once a
// bailout SAC is set, the plan itself uses that rate and the margin drops out, so the gas is not
// raised twice.
TEST(BailoutAdvisor, MarginOnBailoutAtOrdinaryRates) {
    auto p = PlanInput::sampleCCR();
    p.settings.sacRuleStored.reset();
    const auto a = advise(p).advice;
    ASSERT_TRUE(a);
    for (const auto& item : a->items) {
        EXPECT_NEAR(item.litresRequired, 1.5 * item.litresPlanned, 1e-9);
    }
    p.settings.bailoutSAC = 25;
    const auto atBailoutRate = advise(p).advice;
    ASSERT_TRUE(atBailoutRate);
    for (const auto& item : atBailoutRate->items) {
        EXPECT_EQ(item.litresRequired, item.litresPlanned);
    }
}

// On open circuit there is no bailout to simulate, so the list of scenarios and the worst case are
// empty. The time field then holds the decompression time of the ordinary plan, and the diluent
// field holds the proposal for the bottom gas; readers must look at its role before naming it.
TEST(BailoutAdvisor, OpenCircuitAdviceHasNoScenarios) {
    const auto sample = PlanInput::sampleTech();
    const auto result = advise(sample);
    ASSERT_TRUE(result.advice);
    const auto& a = *result.advice;
    EXPECT_TRUE(a.scenarios.empty());
    EXPECT_FALSE(a.worst);
    // The plan must be given the minimum switch time first, as the advisor does; a run on the
    // unchanged sample could differ in its stops.
    EXPECT_DOUBLE_EQ(a.bailoutTTSMin, Planning::plan(sample.withMinimumSwitchTime()).decoTimeMin);
    EXPECT_EQ(a.diluent.role, GasRole::bottom);
    EXPECT_EQ(a.diluent.gas, Gas(0.21, 0.35));
    EXPECT_EQ(a.diluent.replaces, sample.cylinders[0].id);
    for (const auto& item : a.items) {
        EXPECT_NE(item.switchDepthM, 0) << "open-circuit items are deco gases";
        EXPECT_EQ(item.purpose, I18n::text(79));
    }
}

// The limit itself is still without the note: 90 m has none and 90.5 m has one. The 10/70 diluent
// is rich enough in helium for an advice to exist at both depths.
TEST(BailoutAdvisor, DepthNoteBeyondNinetyMetres) {
    tests::ScopedLanguage en("en");
    const std::string note = I18n::text(1317, "90 m");
    const Gas diluent(0.10, 0.70);
    for (const auto& [depth, expected] : {std::pair{90.0, false}, std::pair{90.5, true}}) {
        const auto a = advise(ccrPlan(depth, 10, {cylinder(diluent, GasRole::diluent, 3)})).advice;
        ASSERT_TRUE(a) << depth;
        EXPECT_EQ(hasNote(*a, note), expected) << depth;
    }
}

TEST(BailoutAdvisor, SingleBailoutGasWithLongStopsGetsNitroxFifty) {
    tests::ScopedLanguage en("en");
    // At 30 m the standard set has no deco gas: the bailout bottom gas is the only one.
    const auto shortDive = advise(ccrPlan(30, 8, {cylinder(Gas::air, GasRole::diluent, 3)})).advice;
    ASSERT_TRUE(shortDive);
    EXPECT_FALSE(hasItem(*shortDive, Gas(0.5, 0)));

    // Differs from the short dive in its bottom time alone, 70 minutes against 8, so the added gas
    // comes from the longer stops.
    const auto longDive = advise(ccrPlan(30, 70, {cylinder(Gas::air, GasRole::diluent, 3)})).advice;
    ASSERT_TRUE(longDive);
    EXPECT_TRUE(hasItem(*longDive, Gas(0.5, 0)));
    const auto stopNote =
        std::find_if(longDive->notes.begin(), longDive->notes.end(),
                     [](const auto& n) { return n.find("nitrox 50") != std::string::npos; });
    EXPECT_NE(stopNote, longDive->notes.end());
}

TEST(BailoutAdvisor, CylinderBudgetIsSharedOneByOneFirst) {
    tests::ScopedLanguage en("en");
    // A first run finds out which bottom gas the advisor picks, so that the 19 cylinders below
    // hold exactly that mix and count as carried.
    const auto first = advise(ccrPlan(45, 25)).advice;
    ASSERT_TRUE(first);
    const Gas bottom = first->items.front().gas;

    // 19 bailout cylinders of the bottom gas, at the reserve: carried, but nothing usable.
    std::vector<Cylinder> cylinders{cylinder(Gas(0.18, 0.45), GasRole::diluent, 3)};
    for (int i = 0; i < 19; ++i) {
        cylinders.push_back(cylinder(bottom, GasRole::bailout, 3, 50));
    }
    const auto result = advise(ccrPlan(45, 25, cylinders));
    // Advice and reason are both present here: the gas set is shown although the cylinder limit
    // keeps it from being complete.
    ASSERT_TRUE(result.advice);
    ASSERT_TRUE(result.impossible);
    EXPECT_EQ(result.impossible->code, Code::cylinderLimit);
    EXPECT_EQ(result.impossible->text, I18n::text(2454, I18n::text(1318)));
    const auto& a = *result.advice;
    EXPECT_TRUE(hasNote(a, I18n::text(1318)));
    // The 19 carried and this one make 20. The single free place goes to the first item, so the
    // diver gets one cylinder of the gas breathed from the bailout on before any deco gas.
    ASSERT_EQ(a.missing.size(), 1u) << "one cylinder left in the budget";
    EXPECT_TRUE(BailoutAdvisor::sameMix(a.missing.front().gas, a.items.front().gas));
    ASSERT_GE(a.items.size(), 2u);
    // The item keeps the number its gas would need, while the missing list holds what the budget
    // allowed. The two can therefore disagree.
    EXPECT_GE(a.items[1].cylindersToAdd, 1) << "the count before the budget";
    EXPECT_EQ(a.count, 20);
}

// The own diluent holds 0.5 × 50 = 25 usable litres above the reserve. The gas itself suits, so
// the proposal keeps the mix, names the cylinder it replaces and comes first in the missing list,
// with a rebreather size of 2 or 3 litres.
TEST(BailoutAdvisor, OwnDiluentTooSmallIsReplacedInPlace) {
    const auto p = ccrPlan(60, 40, {cylinder(Gas(0.18, 0.45), GasRole::diluent, 0.5, 100)});
    const auto a = advise(p).advice;
    ASSERT_TRUE(a);
    ASSERT_FALSE(a->missing.empty());
    const auto& main = a->missing.front();
    EXPECT_EQ(main.role, GasRole::diluent);
    EXPECT_EQ(main.replaces, p.cylinders[0].id);
    EXPECT_EQ(main.gas, p.cylinders[0].gas);
    EXPECT_TRUE(main.certSwap) << "the kept own gas in a new cylinder";
    EXPECT_EQ(a->diluent, main);
    EXPECT_TRUE(main.volumeL == 2 || main.volumeL == 3);
}

TEST(BailoutAdvisor, CertificationWithoutTrimixSwapsTheOwnDiluent) {
    tests::ScopedLanguage en("en");
    GasCapabilities noTrimix;
    // Only trimix is ruled out here; the depth and rebreather limits are added later for the deep
    // case.
    noTrimix.trimix = false;

    // 30 m: air fits the loop, so the second run puts it in place of the trimix.
    const auto shallow = ccrPlan(30, 30, {cylinder(Gas(0.21, 0.35), GasRole::diluent, 0.5, 100)});
    const auto swapped = advise(shallow, noTrimix).advice;
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->diluent.gas, Gas(0.21, 0));
    EXPECT_TRUE(swapped->diluent.certSwap);
    EXPECT_EQ(swapped->diluent.replaces, shallow.cylinders[0].id);
    // The swapped diluent is both the main proposal and the first missing cylinder, and the two
    // records must agree in every field.
    EXPECT_EQ(swapped->missing.front(), swapped->diluent);

    // 60 m: no nitrox fits, the trimix stays and the certification note says why.
    const auto deep = ccrPlan(60, 30, {cylinder(Gas(0.18, 0.45), GasRole::diluent, 0.5, 100)});
    GasCapabilities limits = noTrimix;
    limits.maxDepthM = 40;
    limits.ccr = false;
    const auto kept = advise(deep, limits).advice;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->diluent.gas, Gas(0.18, 0.45));
    // The notes are read by index, so their order is part of what is tested. The second compares
    // the planned 60 m with the certified 40 m.
    ASSERT_GE(kept->certification.size(), 3u);
    EXPECT_EQ(kept->certification[0], I18n::text(1425));
    EXPECT_EQ(kept->certification[1], I18n::text(1423, "60 m", "40 m"));
    EXPECT_EQ(kept->certification[2],
              I18n::text(1424, "60 m", "30 m",
                         Units::format(CertLimits::maxNitroxDepth(deep.settings, deep.env, limits),
                                       UnitQuantity::depth)));
}

// FixedMixes holds a bottom gas and a list of deco gases, and either can be left empty for the
// advisor to choose.
TEST(BailoutAdvisor, FixedMixes) {
    // A fixed bailout bottom gas is taken as it is, even when switching to it from the loop
    // would call for more helium.
    const Gas fixed(0.28, 0);
    const auto ccr = advise(ccrPlan(45, 20, {cylinder(Gas(0.10, 0.70), GasRole::diluent, 3)}),
                            std::nullopt, FixedMixes{fixed, std::nullopt})
                         .advice;
    ASSERT_TRUE(ccr);
    EXPECT_EQ(ccr->items.front().gas, fixed);
    EXPECT_EQ(ccr->diluent.gas, Gas(0.10, 0.70)) << "fixed mixes never choose the diluent";

    // Open circuit: the fixed bottom gas only when the own one does not suit.
    auto oc = PlanInput::sampleTech();
    const FixedMixes tx1845{Gas(0.18, 0.45), std::nullopt};
    // The own 21/35 suits the dive and is kept, so the fixed mix has no effect. After the change
    // to air below, which does not suit, the fixed 18/45 is used.
    EXPECT_EQ(advise(oc, std::nullopt, tx1845).advice->diluent.gas, Gas(0.21, 0.35));
    oc.cylinders[0].gas = Gas::air;
    EXPECT_EQ(advise(oc, std::nullopt, tx1845).advice->diluent.gas, Gas(0.18, 0.45));

    // A fixed deco list is taken as it is.
    const FixedMixes decoOnly{std::nullopt, std::vector<DecoGasEntry>{{Gas(0.5, 0), 21}}};
    const auto withDeco = advise(oc, std::nullopt, decoOnly).advice;
    ASSERT_TRUE(withDeco);
    EXPECT_TRUE(hasItem(*withDeco, Gas(0.5, 0)));
}

// The token is cancelled before the advice starts, and the scope makes it current without passing
// it as an argument. The cancelled run ends as planFailed with the cancellation text inside the
// reason, and no partial advice is returned.
TEST(BailoutAdvisor, CancellationBetweenRunsEndsTheAdvice) {
    CancellationSource source;
    source.cancel();
    CancellationToken::Scope scope(source.token());
    const auto result = advise(PlanInput::sampleCCR());
    EXPECT_FALSE(result.advice);
    ASSERT_TRUE(result.impossible);
    EXPECT_EQ(result.impossible->code, Code::planFailed);
    EXPECT_NE(result.impossible->text.find(I18n::text(311)), std::string::npos);
}

// A refusal carries two forms of its reason: text, fixed in the language of the run, and kept,
// which is put into words when it is read. The test makes a refusal in English, switches to
// Russian and expects kept to match a refusal made in Russian, including the detail nested inside
// the sentence.
TEST(BailoutAdvisor, ARefusalReadsWholeInTheLanguageItIsShownIn) {
    auto invalid = PlanInput::sampleTech();
    invalid.settings.descentRate = 0;
    const struct {
        const char* what;
        PlanInput input;
        bool cancelled;
        Code code;
    } cases[] = {
        {"a plan the checks refuse", invalid, false, Code::invalid},
        {"a cancelled run", PlanInput::sampleCCR(), true, Code::planFailed},
    };
    for (const auto& c : cases) {
        const auto refusal = [&c] {
            // A new source for every call, so the cancelled case does not carry over into the next
            // one.
            CancellationSource source;
            if (c.cancelled) {
                source.cancel();
            }
            CancellationToken::Scope scope(source.token());
            return advise(c.input).impossible;
        };
        tests::ScopedLanguage language("en");
        const auto refused = refusal();
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->code, c.code) << c.what;
        // While the language has not changed, both forms must read the same.
        EXPECT_EQ(refused->kept.shownText(), refused->text) << c.what;
        // Read in Russian, the detail is Russian too: as a refusal made in Russian reads.
        I18n::setLanguage("ru");
        const auto russian = refusal();
        ASSERT_TRUE(russian) << c.what;
        EXPECT_EQ(refused->kept.shownText(), russian->text) << c.what;
        // Guards the comparison above: if both languages gave the same text, it would pass without
        // showing anything.
        EXPECT_NE(russian->text, refused->text) << c.what;
    }
}

// With a route present, the sizing follows its points instead of the turn and end scenarios of a
// plain dive, so the worst case has the kind vizu. The points run inwards with rising distance,
// from 5 m deep at the entrance to 40 m at 300 m.
TEST(BailoutAdvisor, CavePlanIsSizedOnTheWorstPointOfItsRoute) {
    auto p = PlanInput::sampleCCR();
    VizuPlan vizu;
    vizu.points = {VizuPoint{.distanceM = 0, .depthM = 5},
                   VizuPoint{.distanceM = 150, .depthM = 30},
                   VizuPoint{.distanceM = 300, .depthM = 40}};
    p.vizu = vizu;
    const auto result = advise(p);
    ASSERT_TRUE(result.advice) << (result.impossible ? result.impossible->text : "");
    ASSERT_TRUE(result.advice->worst);
    EXPECT_EQ(result.advice->worst->kind, BailoutSizing::vizu);
    // The worst case along the route needs at least the gas of the bailout at the target.
    ASSERT_FALSE(result.advice->scenarios.empty());
    EXPECT_GT(result.advice->worst->litres, 0);
}

TEST(BailoutAdvisor, CavePlanTheEngineCannotPrepareHasTheCaveReason) {
    auto p = PlanInput::sampleCCR();
    VizuPlan vizu;
    vizu.points = {VizuPoint{.distanceM = 0, .depthM = 5},
                   VizuPoint{.distanceM = 300, .depthM = 40}};
    // A stage naming no cylinder of the plan: the cave engine refuses the plan.
    vizu.stages = {VizuStage{.cylinderId = "00000000-0000-4000-8000-00000000dead"}};
    p.vizu = vizu;
    const auto result = advise(p);
    EXPECT_FALSE(result.advice);
    ASSERT_TRUE(result.impossible);
    // The reason must name the cave plan and not fall back to invalid or planFailed, since the
    // fault lies in the route data.
    EXPECT_EQ(result.impossible->code, Code::vizu);
}

// The advisor tries gases and cylinders over several runs, and those trials must stay on its own
// copies.
TEST(BailoutAdvisor, AdviceDoesNotChangeItsInput) {
    const auto p = PlanInput::sampleCCR();
    const auto copy = p;
    (void)advise(p);
    EXPECT_EQ(p, copy);
}

// In density mode the helium share is chosen from the gas density at depth. The proposal has to
// land on a multiple of 5 %, also at depths that are not round in metres, such as 30.48 m for 100
// ft.
TEST(BailoutAdvisor, DensityHeliumComesInStepsADiverMixes) {
    // A rich own mix never suits the bottom, so the proposal is the one under test.
    struct Case {
        const char* name;
        double depthM;
    };
    for (const auto& c : {Case{"30 m", 30}, Case{"100 ft", 30.48}, Case{"40 m", 40},
                          Case{"60 m", 60}, Case{"62 m", 62}}) {
        PlanSettings settings;
        settings.gasSetGasMode = GasSelectionMode::density;
        // Half oxygen at 30 m is already a ppO₂ of about 2, so the own gas is refused at all the
        // depths listed.
        const auto input =
            plan({cylinder(Gas(0.5, 0), GasRole::bottom)}, {level(c.depthM, 20)}, settings);
        const auto result = advise(input);
        ASSERT_TRUE(result.advice) << c.name;
        const auto& gas = result.advice->diluent.gas;
        const double hePercent = std::round(gas.fHe * 100);
        // Checked before the step of five, because the rounded value used there would otherwise
        // hide a share such as 32.4 %.
        EXPECT_NEAR(gas.fHe * 100, hePercent, 1e-6) << c.name;
        EXPECT_EQ(std::fmod(hePercent, 5), 0) << c.name << ": " << hePercent << " % helium";
        const double pressure = input.env.pressureAtDepth(c.depthM);
        // Rounding to a step must not cost density: less helium than needed would make the gas too
        // dense. The limit is compared with the density as shown to the diver, so the displayed
        // figure never exceeds the recommended one.
        EXPECT_LE(GasSelection::shownDensity(GasSelection::density(gas, pressure)),
                  GasSelection::densityRecommended)
            << c.name;
    }
}

} // namespace ostrakel_tests::bailout_advisor_test_cpp
