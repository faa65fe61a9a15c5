// Planner settings: defaults, equality and hashing, derived values and edits.
#include "ostrakel/model/plan_settings.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ostrakel_tests::plan_settings_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// Checks PlanSettings as a value: its defaults, equality and hash, the values it derives from
// stored fields, and its edits. Breathing rates go from the stored rate through a rule version or
// an override to the calculated rate. withPadding and paddingAt share one idea of which stored
// depths belong to a stop, based on stopIncrement. withPadding and withSacRule return a changed
// copy and leave the receiver as it was, while setSacRule changes the object itself. The exposure
// label also depends on the global language, so that test sets it through scoped guards.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(PlanSettings, DefaultsOfEveryField) {
    // These defaults reach beyond new plans: a member missing from JSON takes them too, apart from
    // the breathing rate rule. Changing one therefore changes how such settings read.
    const PlanSettings s;
    EXPECT_EQ(s.model, DecoModel::vpmB(2));
    EXPECT_EQ(s.ocConfiguration, EquipmentConfiguration::backmount);
    EXPECT_EQ(s.mode, BreathingMode::oc);
    struct Number {
        const char* name;
        double actual;
        double expected;
    } numbers[] = {
        {"bottomSetpoint", s.bottomSetpoint, 1.2},
        {"decoSetpoint", s.decoSetpoint, 1.3},
        {"descentLowSetpoint", s.descentLowSetpoint, 0.7},
        {"descentSwitchDepth", s.descentSwitchDepth, 35},
        {"ascentLowSetpoint", s.ascentLowSetpoint, 0.7},
        {"ascentSwitchDepth", s.ascentSwitchDepth, 10},
        {"bailoutDelayMinutes", s.bailoutDelayMinutes, 0},
        {"bubbleCheckMin", s.bubbleCheckMin, 0},
        {"bubbleCheckDepth", s.bubbleCheckDepth, 6},
        {"descentRate", s.descentRate, 18},
        {"ascentRate", s.ascentRate, 9},
        {"finalAscentRate", s.finalAscentRate, 3},
        {"lastStopDepth", s.lastStopDepth, 3},
        {"stopIncrement", s.stopIncrement, 3},
        {"decoSwitchPpO2", s.decoSwitchPpO2, 1.6},
        {"bottomPpO2Max", s.bottomPpO2Max, 1.4},
        {"sacBottom", s.sacBottom, 20},
        {"sacDeco", s.sacDeco, 15},
        {"reserveBar", s.reserveBar, 50},
        {"safetyStopMinutes", s.safetyStopMinutes, 3},
        {"safetyStopDepth", s.safetyStopDepth, 5},
        {"endLimit", s.endLimit, 30},
        {"airBreakOnMinutes", s.airBreakOnMinutes, 20},
        {"airBreakOffMinutes", s.airBreakOffMinutes, 5},
        {"gasSwitchMinutes", s.gasSwitchMinutes, 1},
        {"ccrO2Lpm", s.ccrO2Lpm, 1},
        {"ccrDiluentLpm", s.ccrDiluentLpm, 0.5},
        {"loopVolumeL", s.loopVolumeL, 6},
        {"ccrO2CylinderL", s.ccrO2CylinderL, 3},
        {"ccrO2CylinderBar", s.ccrO2CylinderBar, 200},
        {"wetsuitMm", s.wetsuitMm, 5},
        {"undersuitG", s.undersuitG, 200},
        {"weightsKg", s.weightsKg, 0},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(n.actual, n.expected) << n.name;
    }
    EXPECT_FALSE(s.setpointByDepth);
    EXPECT_TRUE(s.safetyStop);
    EXPECT_TRUE(s.o2Narcotic);
    EXPECT_FALSE(s.airBreaks);
    // -1 stands for no level given. Level 0 is a real choice, and bailoutAtTurnPoint tells the two
    // apart.
    EXPECT_EQ(s.bailoutLevel, -1);
    EXPECT_EQ(s.suit, SuitType::wet);

    // Absence has its own meaning for these fields and is not the same as zero or empty. An absent
    // ccrStopsAscentRate, for example, makes ccrStopsRate fall back to 3.0.
    EXPECT_FALSE(s.bailoutSAC);
    EXPECT_FALSE(s.bailoutAfterMinutes);
    EXPECT_FALSE(s.bailoutLostCylinderId);
    EXPECT_FALSE(s.undersuitKind);
    EXPECT_FALSE(s.undersuitName);
    EXPECT_FALSE(s.gfsHigh);
    EXPECT_FALSE(s.scr);
    EXPECT_FALSE(s.ccrStopsAscentRate);
    EXPECT_FALSE(s.bailoutTurnPoint);
    EXPECT_FALSE(s.bailoutExitMode);
    EXPECT_FALSE(s.stopPadding);
    EXPECT_FALSE(s.manualSetpoints);
    EXPECT_FALSE(s.gasSetDiluentMode);
    EXPECT_FALSE(s.gasSetGasMode);
    EXPECT_FALSE(s.gasSetProposed);
    EXPECT_FALSE(s.gasSetAgency);
    EXPECT_FALSE(s.gasSetProgram);
    EXPECT_FALSE(s.gasSetAccepted);
    EXPECT_FALSE(s.sacBottomFactor);
    EXPECT_FALSE(s.sacDecoFactor);
    EXPECT_FALSE(s.sacBottomCalc);
    EXPECT_FALSE(s.sacDecoCalc);
    // The one optional that starts with a value. Were it absent, new settings would follow rule 0
    // and calculate with unraised breathing rates.
    EXPECT_EQ(s.sacRuleStored, std::optional<std::int64_t>(1));

    EXPECT_EQ(PlanSettings::sacRuleVersion, 1);
    EXPECT_EQ(PlanSettings::defaultSacBottomFactor, 1.5);
    EXPECT_EQ(PlanSettings::defaultSacDecoFactor, 2.0);
    EXPECT_EQ(PlanSettings::defaultCcrStopsAscentRate, 3.0);
    EXPECT_EQ(PlanSettings::maxBailoutCylinders, 20);
}

TEST(PlanSettings, EqualityAndHashCoverOptionalFields) {
    const std::hash<PlanSettings> hash;
    const PlanSettings base;
    EXPECT_EQ(hash(base), hash(PlanSettings{}));

    PlanSettings withId = base;
    withId.bailoutLostCylinderId = Uuid::parse("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b");
    EXPECT_NE(withId, base);
    EXPECT_NE(hash(withId), hash(base));

    // Several edits store an empty or default value in an optional: an empty list, a default
    // ScrSettings, an empty name. Each must still differ from the unset optional in base.
    struct Edit {
        const char* name;
        void (*apply)(PlanSettings&);
    } edits[] = {
        {"model", [](PlanSettings& s) { s.model = DecoModel::buhlmannGF(30, 70); }},
        {"stopPadding empty", [](PlanSettings& s) { s.stopPadding.emplace(); }},
        {"manualSetpoints", [](PlanSettings& s) { s.manualSetpoints = {ManualSetpoint{}}; }},
        {"scr", [](PlanSettings& s) { s.scr = ScrSettings{}; }},
        {"gasSetAccepted", [](PlanSettings& s) { s.gasSetAccepted = GasSetAcceptance("user"); }},
        {"gasSetGasMode", [](PlanSettings& s) { s.gasSetGasMode = GasSelectionMode::density; }},
        {"sacRuleStored", [](PlanSettings& s) { s.sacRuleStored.reset(); }},
        {"undersuitName", [](PlanSettings& s) { s.undersuitName = ""; }},
    };
    for (const auto& e : edits) {
        PlanSettings changed = base;
        e.apply(changed);
        EXPECT_NE(changed, base) << e.name;
        // Unequal values may share a hash under the std::hash contract, so this asks for more: it
        // shows that the edited field takes part in the hash.
        EXPECT_NE(hash(changed), hash(base)) << e.name;
        // Making the same edit on a second copy rules out a comparison or hash that depends on
        // where a list or string is stored.
        PlanSettings again = base;
        e.apply(again);
        EXPECT_EQ(again, changed) << e.name;
        EXPECT_EQ(hash(again), hash(changed)) << e.name;
    }

    // -0.0 equals 0.0 although their bits differ. A hash over the raw bytes would break the rule
    // that equal values have equal hashes.
    PlanSettings negativeZero = base;
    negativeZero.weightsKg = -0.0;
    EXPECT_EQ(negativeZero, base);
    EXPECT_EQ(hash(negativeZero), hash(base));
}

TEST(PlanSettings, BreathingRateRule) {
    // Rule 1 multiplies the stored rates by the default factors: 20 × 1.5 = 30 at the bottom and
    // 15 × 2.0 = 30 on decompression.
    const PlanSettings rule1;
    EXPECT_EQ(rule1.sacRule(), 1);
    EXPECT_EQ(rule1.bottomSacFactor(), 1.5);
    EXPECT_EQ(rule1.decoSacFactor(), 2.0);
    EXPECT_EQ(rule1.calcSacBottom(), 30);
    EXPECT_EQ(rule1.calcSacDeco(), 30);
    EXPECT_TRUE(rule1.sacByRule());

    // Without a stored rule the version is 0 and both factors are 1.0, so the calculated rates are
    // the stored 20 and 15.
    PlanSettings legacy;
    legacy.sacRuleStored.reset();
    EXPECT_EQ(legacy.sacRule(), 0);
    EXPECT_EQ(legacy.bottomSacFactor(), 1.0);
    EXPECT_EQ(legacy.decoSacFactor(), 1.0);
    EXPECT_EQ(legacy.calcSacBottom(), 20);
    EXPECT_EQ(legacy.calcSacDeco(), 15);
    EXPECT_FALSE(legacy.sacByRule());

    // A negative version is kept but acts like rule 0.
    PlanSettings negativeRule;
    negativeRule.sacRuleStored = -2;
    EXPECT_EQ(negativeRule.bottomSacFactor(), 1.0);
    EXPECT_FALSE(negativeRule.sacByRule());

    // A calculated rate given directly wins over the factor. For another base rate it is scaled in
    // proportion: 16 × 25 / 20 = 20, where the factor would give 16 × 1.5 = 24.
    PlanSettings direct;
    direct.sacBottomCalc = 25;
    EXPECT_EQ(direct.calcSacBottom(), 25);
    EXPECT_EQ(direct.bottomCalcOf(16), 20);
    EXPECT_FALSE(direct.sacByRule());

    // With a stored rate of 0 the ratio 25 / 0 cannot be used, so the rule's factor takes over: 16
    // × 1.5 = 24.
    PlanSettings noBase;
    noBase.sacBottom = 0;
    noBase.sacBottomCalc = 25;
    EXPECT_EQ(noBase.bottomCalcOf(16), 24);
    // No sacDecoCalc is set, so the result is 10 × 2.0 = 20 from the factor alone, and neither a
    // negative nor a NaN stored rate may disturb it.
    noBase.sacDeco = -1;
    EXPECT_EQ(noBase.decoCalcOf(10), 20);
    noBase.sacDeco = nan;
    EXPECT_EQ(noBase.decoCalcOf(10), 20);

    // A factor of its own replaces the rule's: 15 × 1.2 = 18 and 10 × 1.2 = 12. The comparison
    // allows for rounding because 1.2 has no exact binary form.
    PlanSettings factors;
    factors.sacDecoFactor = 1.2;
    EXPECT_DOUBLE_EQ(factors.calcSacDeco(), 18);
    EXPECT_DOUBLE_EQ(factors.decoCalcOf(10), 12);
    EXPECT_FALSE(factors.sacByRule());

    PlanSettings edited = legacy;
    edited.sacBottomFactor = 1.1;
    edited.sacDecoFactor = 1.2;
    edited.sacBottomCalc = 40;
    edited.sacDecoCalc = 41;
    // Moving to the current rule clears all four overrides, since any left behind would keep
    // sacByRule false. The base rates 20 and 15 stay.
    const PlanSettings ruled = edited.withSacRule();
    EXPECT_EQ(ruled.sacRuleStored, std::optional<std::int64_t>(1));
    EXPECT_FALSE(ruled.sacBottomFactor || ruled.sacDecoFactor || ruled.sacBottomCalc ||
                 ruled.sacDecoCalc);
    EXPECT_EQ(ruled.sacBottom, 20);
    EXPECT_EQ(ruled.sacDeco, 15);
    EXPECT_TRUE(ruled.sacByRule());

    PlanSettings written;
    // Rule 0 is stored as absence, so it has a single form and matches settings read without the
    // member. Rule 2 is kept even though sacRuleVersion is 1.
    written.setSacRule(0);
    EXPECT_FALSE(written.sacRuleStored);
    written.setSacRule(2);
    EXPECT_EQ(written.sacRuleStored, std::optional<std::int64_t>(2));
}

TEST(PlanSettings, BailoutShapeAndRebreatherAscent) {
    // An explicit turn point is returned as given. When it is unset, the answer is derived: level
    // -1 without minutes gives true, while level 0 or 12 minutes gives false. The exit mode is
    // passed on in the derived case, and even an explicit true hides it.
    struct Case {
        const char* name;
        std::optional<bool> turnPoint;
        std::int64_t level;
        std::optional<double> after;
        bool atTurnPoint;
        std::optional<std::string> exitMode;
    } cases[] = {
        {"derived turn point", {}, -1, {}, true, "retrace"},
        {"explicit turn point", true, -1, {}, true, {}},
        {"explicit no turn point", false, -1, {}, false, {}},
        {"level given", {}, 0, {}, false, {}},
        {"minutes given", {}, -1, 12.0, false, {}},
    };
    for (const auto& c : cases) {
        PlanSettings s;
        s.bailoutTurnPoint = c.turnPoint;
        s.bailoutLevel = c.level;
        s.bailoutAfterMinutes = c.after;
        // Stored for each case, so an empty result shows that exitMode holds it back.
        s.bailoutExitMode = "retrace";
        EXPECT_EQ(s.bailoutAtTurnPoint(), c.atTurnPoint) << c.name;
        EXPECT_EQ(s.exitMode(), c.exitMode) << c.name;
    }
    PlanSettings s;
    EXPECT_EQ(s.exitMode(), std::nullopt);
    EXPECT_EQ(s.ccrStopsRate(), 3.0);
    s.ccrStopsAscentRate = 6;
    EXPECT_EQ(s.ccrStopsRate(), 6);
}

// Turns an absent list into an empty one, so it cannot tell them apart. Checks for absence look at
// stopPadding directly.
std::vector<StopPadding> entries(const PlanSettings& s) {
    return s.stopPadding.value_or(std::vector<StopPadding>{});
}

TEST(PlanSettings, PaddingEdits) {
    PlanSettings s;
    s.stopPadding = {{6, 3}, {9, 1}};

    // An entry closer than half the increment of 3 is replaced: 6 lies 0.5 from 6.5 and goes, 9
    // lies 2.5 away and stays. The minutes round from 2.4 to 2, and the result is ordered deepest
    // first.
    const auto replaced = s.withPadding(6.5, 2.4);
    EXPECT_EQ(entries(replaced), (std::vector<StopPadding>{{9, 1}, {6.5, 2}}));
    EXPECT_EQ(entries(s), (std::vector<StopPadding>{{6, 3}, {9, 1}})) << "the original is kept";

    PlanSettings single;
    single.stopPadding = {{6, 3}};
    // Minutes of zero, below zero or NaN remove the entry, and a list left empty becomes absent.
    EXPECT_FALSE(single.withPadding(6, 0).stopPadding);
    EXPECT_FALSE(single.withPadding(6, -4).stopPadding);
    EXPECT_FALSE(single.withPadding(6, nan).stopPadding);

    // Minutes are capped at 30, which also absorbs infinity, and a half rounds up, so 2.5 becomes
    // 3.
    EXPECT_EQ(entries(PlanSettings{}.withPadding(21, 45)), (std::vector<StopPadding>{{21, 30}}));
    EXPECT_EQ(entries(PlanSettings{}.withPadding(21, inf)), (std::vector<StopPadding>{{21, 30}}));
    EXPECT_EQ(entries(PlanSettings{}.withPadding(21, 2.5)), (std::vector<StopPadding>{{21, 3}}));

    // Exactly half a step away stays; equal depths keep their stored order.
    PlanSettings half;
    // Half of the default increment is 1.5, exactly the distance from 7.5 to 6. The two entries at
    // 12 would show a sort that is not stable.
    half.stopPadding = {{7.5, 1}, {12, 4}, {12, 5}};
    EXPECT_EQ(entries(half.withPadding(6, 2)),
              (std::vector<StopPadding>{{12, 4}, {12, 5}, {7.5, 1}, {6, 2}}));

    // An empty list read from a file is stored as absent once edited.
    PlanSettings emptyList;
    emptyList.stopPadding.emplace();
    EXPECT_FALSE(emptyList.withPadding(9, 0).stopPadding);
}

TEST(PlanSettings, PaddingLookup) {
    PlanSettings s;
    EXPECT_EQ(s.paddingAt(6), 0);
    s.stopPadding = {{6, 2}, {12, 5}};
    // The bound of 1.5 is strict, so an entry midway between two stops counts for neither of them
    // rather than for both. Depths 7.4 and 4.6 lie 1.4 from 6 and match.
    EXPECT_EQ(s.paddingAt(7.5), 0) << "exactly half a step away";
    EXPECT_EQ(s.paddingAt(7.4), 2);
    EXPECT_EQ(s.paddingAt(4.6), 2);
    EXPECT_EQ(s.paddingAt(12), 5);
    // A NaN depth matches no entry and gives 0, so NaN does not spread to the caller.
    EXPECT_EQ(s.paddingAt(nan), 0);
    // Entries read from a file may lie close together: all of them count.
    s.stopPadding->push_back({6.2, 1});
    // 6.1 lies 0.1 from both 6 and 6.2, which gives 2 + 1 = 3.
    EXPECT_EQ(s.paddingAt(6.1), 3);
}

TEST(PlanSettings, DamagedStopIncrementNeverYieldsNaNOrLosesPadding) {
    // Half of such an increment is no usable distance: zero would match nothing and infinity
    // everything. Matching narrows to the stop's own depth instead, so 7 finds nothing, although
    // with an increment of 3 it would match 6.
    for (const double increment : {0.0, -3.0, nan, inf}) {
        PlanSettings s;
        s.stopIncrement = increment;
        s.stopPadding = {{9, 2}, {6, 1}};
        EXPECT_EQ(s.paddingAt(6), 1) << increment;
        EXPECT_EQ(s.paddingAt(7), 0) << increment;
        EXPECT_EQ(entries(s.withPadding(6, 4)), (std::vector<StopPadding>{{9, 2}, {6, 4}}))
            << increment;
        // An unlimited window would drop 9 and 6 here. Both must stay beside the new entry.
        EXPECT_EQ(entries(s.withPadding(3, 1)), (std::vector<StopPadding>{{9, 2}, {6, 1}, {3, 1}}))
            << increment;
        EXPECT_FALSE(std::isnan(s.paddingAt(9)));
    }
}

TEST(PlanSettings, NonFiniteDepthLeavesPaddingUnchanged) {
    PlanSettings s;
    s.stopPadding = {{9, 2}, {6, 1}};
    // The copy must come back without a new entry. A stored NaN depth would also fail this
    // comparison, since NaN is unequal to itself.
    EXPECT_EQ(s.withPadding(nan, 5), s);
    EXPECT_EQ(s.withPadding(inf, 5), s);
}

TEST(PlanSettings, ExposureLabel) {
    ScopedUnits units(UnitSystem::metric);
    // The suit picks the number shown, rounded to a whole one with halves going up: 6.5 gives 7
    // and 199.5 gives 200. Both numbers are checked whatever the suit, so a wetsuit with 2'000'000
    // for the undersuit gives the dash, as does a dry suit with -1 for the wetsuit.
    struct Case {
        const char* lang;
        SuitType suit;
        double wetsuitMm;
        double undersuitG;
        std::string expected;
    } cases[] = {
        {"en", SuitType::wet, 5, 200, I18n::render("en", 542, std::vector<TextArg>{5})},
        {"en", SuitType::dry, 5, 199.5, I18n::render("en", 543, std::vector<TextArg>{200})},
        {"de", SuitType::wet, 6.5, 200, I18n::render("de", 542, std::vector<TextArg>{7})},
        {"ru", SuitType::dry, 5, 0, I18n::render("ru", 543, std::vector<TextArg>{0})},
        {"en", SuitType::wet, 5, 2'000'000, "\u2014"},
        {"en", SuitType::dry, -1, 200, "\u2014"},
        {"en", SuitType::wet, nan, 200, "\u2014"},
        {"en", SuitType::dry, 5, inf, "\u2014"},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.lang);
        PlanSettings s;
        s.suit = c.suit;
        s.wetsuitMm = c.wetsuitMm;
        s.undersuitG = c.undersuitG;
        EXPECT_EQ(s.exposureLabel(), c.expected) << c.lang << " " << c.wetsuitMm;
    }
    ScopedLanguage language("en");
    // The literal pins the actual wording. The rendered expectations above would follow a changed
    // message without noticing.
    EXPECT_EQ(PlanSettings{}.exposureLabel(), "Wetsuit 5 mm");
    ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(PlanSettings{}.exposureLabel(), "Wetsuit 5 mm") << "millimetres are not rewritten";
}

} // namespace

} // namespace ostrakel_tests::plan_settings_test_cpp
