// Bottom warnings about the gas breathed, and the no-stop time left at the bottom.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/physics/work_counters.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"
#include "planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ostrakel_tests::planner_bottom_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

// Fed as depth, tissue pressure, run time and ascent rate in NoStopTimeNotComputed. Comparisons
// such as x < 0 or x <= 0 are false for it, so a plain range check does not catch it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

/// Sets the interface language for a scope and restores the previous one.
PlanSettings ccr(PlanSettings settings = buhlmann(30, 70)) {
    // The settings come in by value, so gradient factors and other fields pass through and the
    // caller's copy stays as it was. Both setpoints are equal, so the loop aims at 1.3 bar at the
    // bottom and during decompression alike.
    settings.mode = BreathingMode::ccr;
    settings.bottomSetpoint = 1.3;
    settings.decoSetpoint = 1.3;
    return settings;
}

// The planner appends to the list it is given, so each call starts from an empty one and returns
// just its own warnings. The planner is const here, yet the call still notes narcotic depths in
// p.bottomEnd, which later calls on the same planner share.
std::vector<PlanWarning> bottomWarnings(const Trevanorner& p, double depth, std::int64_t cyl = 0) {
    std::vector<PlanWarning> warnings;
    p.bottomWarnings(depth, cyl, warnings);
    return warnings;
}

PlanWarning warning(WarningSeverity severity, std::string text) {
    return PlanWarning(severity, std::move(text));
}

/// `minutes` at `depth` after a descent at 18 m/min from the surface.
Trevanorner::Sim atBottom(const Trevanorner& p, double depth, double minutes = 0,
                          std::int64_t cyl = 0) {
    // With zero minutes the tissues still carry the gas taken up on the way down, and the run time
    // is depth / 18: 30 m takes 1.67 minutes. No-stop times counted from this state therefore come
    // on top of the descent.
    auto sim = surfaceSim(p, cyl);
    p.travel(sim, depth, 18, false, true);
    p.stay(sim, minutes, false);
    return sim;
}

/// A depth as the planner's texts name it: with its unit, as the tables write it.
std::string shownDepth(double metres) {
    // Uses the unit system in force at the time of the call, so expected texts must be built
    // inside the same UnitScope as the warnings they are compared with.
    return Units::format(metres, UnitQuantity::depth);
}

} // namespace

TEST(PlannerBottom, OxygenDensityAndNarcoticDepthOfOpenCircuitGases) {
    // The expected densities and oxygen pressures are written with a decimal point, which holds in
    // English but not, for example, in German.
    const tests::ScopedLanguage english("en");
    const std::string air = I18n::text(PlannerText::air);
    const std::string tx = Gas(0.10, 0.70).name();
    const auto danger = WarningSeverity::danger;
    const auto warn = WarningSeverity::warning;
    const auto info = WarningSeverity::info;
    struct Case {
        const char* name;
        Gas gas;
        double depth;
        std::vector<PlanWarning> expected;
    };
    // Pressure is 1.01325 + 0.101 bar per metre. EAN32 reaches 1.4 bar at 33.28 m; at 34 m it has
    // 4.447 * 0.32 = 1.42, a warning, and at 41 m 5.154 * 0.32 = 1.65, a danger because it exceeds
    // 1.6, though the text still names 1.4. Tx 10/70 gives 0.172 bar at 7 m and 0.182 at 8 m, so 8
    // m is the first whole metre that passes.
    const Case cases[] = {
        {"air at 40 m: ppO2 1.06 passes; dense and narcotic",
         Gas::air,
         40,
         {warning(warn, I18n::text(PlannerText::bottomEndHigh, air, shownDepth(40), shownDepth(40),
                                   shownDepth(30))),
          warning(danger,
                  I18n::text(PlannerText::bottomDensityLimit, air, shownDepth(40), "6.5"))}},
        {"air at 33 m: density above the recommendation",
         Gas::air,
         33,
         {warning(warn, I18n::text(PlannerText::bottomEndHigh, air, shownDepth(33), shownDepth(33),
                                   shownDepth(30))),
          warning(info, I18n::text(PlannerText::bottomDensityHigh, air, shownDepth(33), "5.6"))}},
        {"air at 25.9 m: nothing", Gas::air, 25.9, {}},
        {"EAN32 exactly at its limit: no oxygen warning",
         Gas(0.32, 0),
         (1.4 / 0.32 - 1.01325) / 0.101,
         {warning(warn, I18n::text(PlannerText::bottomEndHigh, "EAN32", shownDepth(33),
                                   shownDepth(33), shownDepth(30))),
          warning(info,
                  I18n::text(PlannerText::bottomDensityHigh, "EAN32", shownDepth(33), "5.7"))}},
        {"EAN32 at 34 m: above the limit, not above 1.6",
         Gas(0.32, 0),
         34,
         {warning(warn,
                  I18n::text(PlannerText::bottomPpO2High, "EAN32", shownDepth(34), "1.42", "1.4")),
          warning(warn, I18n::text(PlannerText::bottomEndHigh, "EAN32", shownDepth(34),
                                   shownDepth(34), shownDepth(30))),
          warning(info,
                  I18n::text(PlannerText::bottomDensityHigh, "EAN32", shownDepth(34), "5.8"))}},
        {"EAN32 at 41 m: above 1.6",
         Gas(0.32, 0),
         41,
         {warning(danger,
                  I18n::text(PlannerText::bottomPpO2High, "EAN32", shownDepth(41), "1.65", "1.4")),
          warning(warn, I18n::text(PlannerText::bottomEndHigh, "EAN32", shownDepth(41),
                                   shownDepth(41), shownDepth(30))),
          warning(danger,
                  I18n::text(PlannerText::bottomDensityLimit, "EAN32", shownDepth(41), "6.7"))}},
        {"Tx 10/70 at 50 m: hypoxic at the surface, breathable from 8 m",
         Gas(0.10, 0.70),
         50,
         {warning(info, I18n::text(PlannerText::hypoxicBottomGas, tx, "0.10", "8 m"))}},
    };
    for (const auto& c : cases) {
        PlanSettings settings = buhlmann(30, 70);
        // In agency mode an agency mix loses the narcotic and density-limit warnings, as
        // AgencyMixesAreSparedNarcoticAndDensityLimits shows. Density mode keeps that exemption
        // out of the lists expected here.
        settings.gasSetGasMode = GasSelectionMode::density;
        const auto p =
            planner(plan({cylinder(c.gas, GasRole::bottom)}, {level(c.depth, 20)}, settings));
        // Whole lists are compared, so the order counts too: oxygen first, then narcotic depth,
        // then density.
        EXPECT_EQ(bottomWarnings(p, c.depth), c.expected) << c.name;
    }
}

TEST(PlannerBottom, HypoxicDepthInTheUnitsShown) {
    const tests::ScopedLanguage english("en");
    // Changes how depths are written, not how they are passed: the plan and the call below still
    // take metres.
    const UnitScope imperial(UnitSystem::imperial);
    const auto p = planner(plan({cylinder(Gas(0.10, 0.70), GasRole::bottom)}, {level(50, 20)}));
    const auto warnings = bottomWarnings(p, 50);
    ASSERT_FALSE(warnings.empty());
    // 8 m is the shallowest whole metre; the text shows it in feet.
    EXPECT_EQ(warnings[0].text, I18n::text(PlannerText::hypoxicBottomGas, "Tx10/70", "0.10",
                                           Units::format(8, UnitQuantity::depth)));
    // 8 m is 26.2 ft. The expectation above builds its text with the same formatter, so it would
    // also hold if both sides stayed in metres; the literal 26 rules that out.
    EXPECT_NE(warnings[0].text.find("26"), std::string::npos) << warnings[0].text;
}

TEST(PlannerBottom, DensityTextFollowsTheLanguage) {
    const tests::ScopedLanguage german("de");
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(33, 20)}));
    const auto warnings = bottomWarnings(p, 33);
    // Air at 33 m has an oxygen pressure of 4.346 * 0.21 = 0.91 bar, so no oxygen warning comes
    // first: the narcotic depth is entry 0 and the density entry 1.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1].text, I18n::text(PlannerText::bottomDensityHigh,
                                           I18n::text(PlannerText::air), shownDepth(33), "5,6"));
    // A precondition for the next check: if the shown name were also "Air", finding that key would
    // not tell the gas's own name from the translated one.
    EXPECT_NE(I18n::text(PlannerText::air), "Air");
    // The narcotic depth is noted under the gas's own name, not the shown one.
    EXPECT_EQ(p.bottomEnd->byGas.count("Air"), 1u);
}

TEST(PlannerBottom, AgencyMixesAreSparedNarcoticAndDensityLimits) {
    const tests::ScopedLanguage english("en");
    PlanSettings settings = buhlmann(30, 70);
    settings.gasSetGasMode = GasSelectionMode::agency;
    struct Case {
        const char* name;
        double depth;
        double heliumOffset; ///< added to the agency mix for the plan's depth
        bool agency;
    };
    // Within 0.005 of the agency mix still counts as it; 0.025 away does not.
    const Case cases[] = {
        {"60 m, agency mix a little short of helium", 60, -0.0049, true},
        {"60 m, a leaner helium mix", 60, -0.025, false},
        {"90 m, agency mix a little short of helium", 90, -0.0049, true},
        {"90 m, a leaner helium mix", 90, -0.05, false},
    };
    for (const auto& c : cases) {
        const auto input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(c.depth, 20)});
        // The mix is asked for at the plan's own depth, so the offsets in the table stay relative
        // to whatever the agency rule picks there.
        const auto mix = GasSelection::bottomMix(GasSelectionMode::agency, c.depth, 0, settings,
                                                 input.env, std::nullopt);
        ASSERT_TRUE(mix) << c.name;
        const Gas gas(mix->fO2, mix->fHe + c.heliumOffset);
        const auto p =
            planner(plan({cylinder(gas, GasRole::bottom)}, {level(c.depth, 20)}, settings));
        // Settles first that the mix is recognised as intended, so a failure further down concerns
        // the warnings and not the matching of the gas.
        ASSERT_EQ(GasSelection::isAgencyMix(p.input, GasRole::bottom, gas), c.agency) << c.name;
        const double end = p.endM(c.depth, 0, false);
        // The narcotic depth must exceed the 30 m limit for the agency mixes as well; otherwise a
        // missing warning would prove nothing about the exemption.
        ASSERT_GT(end, 30 + 1e-6) << c.name;
        // The same value feeds both the one-decimal text and the comparison with 6.2 below, so the
        // branch taken and the text looked for cannot disagree through rounding.
        const double density =
            GasSelection::shownDensity(GasSelection::density(gas, p.pressureAt(c.depth)));
        const std::string densityText = fixedText(density, 1);
        // The texts name whole metres. The table holds 60 and 90, so the cast loses nothing.
        const auto whole = static_cast<std::int64_t>(c.depth);

        const auto warnings = bottomWarnings(p, c.depth);
        // Matches on the text alone, leaving severity and position open, because each check asks
        // whether one particular warning is there or not.
        auto has = [&](const std::string& text) {
            return std::any_of(warnings.begin(), warnings.end(),
                               [&](const PlanWarning& w) { return w.text == text; });
        };
        EXPECT_EQ(has(I18n::text(PlannerText::bottomEndHigh, gas.name(), shownDepth(whole),
                                 shownDepth(std::llround(end)), shownDepth(30))),
                  !c.agency)
            << c.name;
        // The note and the warning go together: a mix spared the warning must not leave an entry
        // in byGas either.
        EXPECT_EQ(p.bottomEnd->byGas.contains(gas.name()), !c.agency) << c.name;
        if (!c.agency) {
            EXPECT_EQ(p.bottomEnd->byGas.at(gas.name()), std::llround(end)) << c.name;
        }
        // Over 6.2 the limit warning appears just for mixes that are not agency mixes. Between 5.2
        // and 6.2 the milder recommendation appears for both kinds.
        if (density > 6.2) {
            EXPECT_EQ(has(I18n::text(PlannerText::bottomDensityLimit, gas.name(), shownDepth(whole),
                                     densityText)),
                      !c.agency)
                << c.name;
        } else {
            // The recommendation holds for every mix.
            ASSERT_GT(density, 5.2) << c.name;
            EXPECT_TRUE(has(I18n::text(PlannerText::bottomDensityHigh, gas.name(),
                                       shownDepth(whole), densityText)))
                << c.name;
        }
    }
}

TEST(PlannerBottom, NarcoticDepthNotedPerGasName) {
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.32, 0), GasRole::bottom)},
                     {level(40, 20), level(35, 20, 1), level(36, 20)}));
    std::vector<PlanWarning> warnings;
    // All three calls share one planner, since the notes gathered in its bottomEnd are what is
    // under test; the warnings themselves are not looked at.
    p.bottomWarnings(40, 0, warnings);
    p.bottomWarnings(35, 1, warnings);
    // For air and EAN32 the narcotic depth equals the real depth, 40 m and 35 m, although their
    // nitrogen shares differ: oxygen counts as narcotic here too.
    EXPECT_EQ(p.bottomEnd->byGas.at("Air"), 40);
    EXPECT_EQ(p.bottomEnd->byGas.at("EAN32"), 35);
    // The latest level on a gas decides what the row checks skip.
    p.bottomWarnings(36, 0, warnings);
    // The newer entry replaces the older one even though it is smaller, 36 after 40, so byGas does
    // not keep a maximum.
    EXPECT_EQ(p.bottomEnd->byGas.at("Air"), 36);
    EXPECT_EQ(p.bottomEnd->byGas.size(), 2u);
    // Below the limit nothing is noted.
    const auto shallow = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}));
    EXPECT_TRUE(bottomWarnings(shallow, 20).empty());
    EXPECT_TRUE(shallow.bottomEnd->byGas.empty());
}

TEST(PlannerBottom, ClosedCircuitChecks) {
    const tests::ScopedLanguage english("en");
    const std::string air = I18n::text(PlannerText::air);
    const auto noBailout =
        warning(WarningSeverity::danger, I18n::text(PlannerText::noOpenCircuitBailout));
    // Identical to a usable deco cylinder but for the flag, so the case that uses it shows that a
    // disabled cylinder does not count as bailout.
    auto disabled = cylinder(Gas(0.5, 0), GasRole::deco);
    disabled.enabled = false;
    struct Case {
        const char* name;
        std::vector<Cylinder> cylinders;
        double depth;
        bool bailedOut;
        std::vector<PlanWarning> expected;
    };
    // An enabled deco or bailout cylinder satisfies the bailout check, while one with the bottom
    // role does not. At 2 m the ambient pressure is 1.01325 + 0.202 = 1.215 bar, below the
    // setpoint of 1.3. The last two cases differ in bailedOut alone, and that brings in the
    // density danger.
    const Case cases[] = {
        {"no bailout cylinder at all",
         {cylinder(Gas::air, GasRole::diluent), cylinder(Gas::air, GasRole::bottom)},
         20,
         false,
         {noBailout}},
        {"only a disabled one",
         {cylinder(Gas::air, GasRole::diluent), disabled},
         20,
         false,
         {noBailout}},
        {"a bailout cylinder",
         {cylinder(Gas::air, GasRole::diluent), cylinder(Gas::air, GasRole::bailout)},
         20,
         false,
         {}},
        {"setpoint out of reach at 2 m",
         {cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::deco)},
         2,
         false,
         {warning(WarningSeverity::warning,
                  I18n::text(PlannerText::setpointUnreachable, "1.3", shownDepth(2)))}},
        {"on the loop the diluent's density is not judged",
         {cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::deco)},
         40,
         false,
         {warning(WarningSeverity::warning,
                  I18n::text(PlannerText::bottomEndHigh, air, shownDepth(40), shownDepth(40),
                             shownDepth(30)))}},
        {"bailed out, the open-circuit checks apply",
         {cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::deco)},
         40,
         true,
         {warning(WarningSeverity::warning,
                  I18n::text(PlannerText::bottomEndHigh, air, shownDepth(40), shownDepth(40),
                             shownDepth(30))),
          warning(WarningSeverity::danger,
                  I18n::text(PlannerText::bottomDensityLimit, air, shownDepth(40), "6.5"))}},
    };
    for (const auto& c : cases) {
        const auto p =
            planner(plan(c.cylinders, {level(c.depth, 20)}, ccr()), {.bailout = c.bailedOut});
        // Bailout is given both at construction and through this shared flag. It has to be set
        // before the warnings are asked for, as the flag belongs to the planner and not to the
        // call.
        p.ocBottom->on = c.bailedOut;
        EXPECT_EQ(bottomWarnings(p, c.depth), c.expected) << c.name;
    }
}

TEST(PlannerBottom, LoopOxygenAtTheBottom) {
    const tests::ScopedLanguage english("en");
    // A diluent richer than the setpoint at depth keeps the loop above it.
    PlanSettings settings = ccr();
    // Lower than what the diluent alone delivers at 45 m, so the expected oxygen pressure comes
    // from the diluent and not from the setpoint.
    settings.bottomSetpoint = 1.2;
    const auto p = planner(
        plan({cylinder(Gas(0.32, 0), GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::bailout)},
             {level(45, 20)}, settings));
    // On the loop water vapour is taken off before the oxygen fraction applies. Without that step
    // the value would be 5.558 * 0.32 = 1.78 bar; the open-circuit cases above use the full
    // ambient pressure.
    const double pp = (1.01325 + 45 * 0.101 - p.wv) * 0.32;
    // Over 1.6 the warning becomes a danger, which the expectation below relies on.
    ASSERT_GT(pp, 1.6);
    const auto warnings = bottomWarnings(p, 45);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0], warning(WarningSeverity::danger,
                                   I18n::text(PlannerText::bottomPpO2High, "EAN32", shownDepth(45),
                                              I18n::decimal(pp, Digits(2)), "1.4")));
    // Shallower than the descent switch depth the low setpoint is in force.
    PlanSettings byDepth = ccr();
    byDepth.setpointByDepth = true;
    byDepth.descentLowSetpoint = 0.7;
    byDepth.descentSwitchDepth = 35;
    // Placed between the low setpoint of 0.7 and the bottom setpoint of 1.3, so the limit tells
    // the two apart. At 20 m the air diluent gives at most 3.033 * 0.21 = 0.64 bar, so 0.7 holds
    // and nothing is reported.
    byDepth.bottomPpO2Max = 1.0;
    const auto low = planner(
        plan({cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::bailout)},
             {level(20, 20)}, byDepth));
    EXPECT_TRUE(bottomWarnings(low, 20).empty());
    // 35 m is the switch depth itself and no longer counts as shallower than it. The first warning
    // is expected at the middle severity, as 1.3 bar is over the limit of 1.0 but not over 1.6.
    const auto deep = bottomWarnings(low, 35);
    ASSERT_FALSE(deep.empty());
    EXPECT_EQ(deep[0].severity, WarningSeverity::warning);
}

TEST(PlannerBottom, BadCylinderIndexWarnsNothing) {
    // Index 0 at this depth does raise warnings, so the empty lists below come from the index and
    // not from a harmless dive. 1 is one past the end of the list, -1 lies before its start.
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 20)}));
    EXPECT_TRUE(bottomWarnings(p, 40, 1).empty());
    EXPECT_TRUE(bottomWarnings(p, 40, -1).empty());
}

TEST(PlannerBottom, NoStopTimeUnderBuhlmann) {
    // Extra minutes after a descent at 18 m/min, checked by hand with the ZH-L16C nitrogen
    // coefficients: straight ascent at 9 m/min, ceiling at gfHigh every ten seconds.
    struct Case {
        const char* name;
        Gas gas;
        double depth;
        std::int64_t minutes;
    };
    // The minutes are whole and exclude the descent. 999 is the answer when no limit is found, as
    // at 6 m, where the tissues can never take up enough nitrogen to need a stop.
    const Case cases[] = {
        {"air, 40 m", Gas::air, 40, 9},
        {"air, 30 m (19.7 minutes in all, the table's 20)", Gas::air, 30, 18},
        {"air, 24 m", Gas::air, 24, 31},
        {"air, 18 m", Gas::air, 18, 60},
        {"air, 12 m", Gas::air, 12, 180},
        {"EAN32, 40 m", Gas(0.32, 0), 40, 15},
        {"air, 6 m: never", Gas::air, 6, 999},
        {"air, at the surface", Gas::air, 0, 999},
    };
    for (const auto& c : cases) {
        const auto p = planner(
            plan({cylinder(c.gas, GasRole::bottom)}, {level(c.depth, 20)}, buhlmann(100, 100)));
        const auto sim = atBottom(p, c.depth);
        EXPECT_EQ(p.ndlRemaining(sim, c.depth), c.minutes) << c.name;
    }
    // Past the no-stop time: none left.
    const auto p =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(40, 30)}, buhlmann(100, 100)));
    // 0 and -1 are different answers. After 9 extra minutes the diver can still surface directly
    // but has no further minute; after 10 stops are already owed, which gives -1.
    EXPECT_EQ(p.ndlRemaining(atBottom(p, 40, 9), 40), 0);
    EXPECT_EQ(p.ndlRemaining(atBottom(p, 40, 10), 40), -1);
    // Stricter gradient factors leave less time; only gfHigh counts.
    const auto strict =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, buhlmann(30, 70)));
    // Shares gfHigh 70 with the planner above and differs in gfLow, 100 against 30, so equal
    // results show that gfLow plays no part.
    const auto lowOnly =
        planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, buhlmann(100, 70)));
    const auto gf70 = strict.ndlRemaining(atBottom(strict, 30), 30);
    EXPECT_GT(gf70, 0);
    EXPECT_LT(gf70, 18);
    EXPECT_EQ(lowOnly.ndlRemaining(atBottom(lowOnly, 30), 30), gf70);
}

TEST(PlannerBottom, NoStopTimeOnTheLoop) {
    // The loop at 1.3 bar holds less nitrogen than air at 30 m: more time.
    const auto p = planner(
        plan({cylinder(Gas::air, GasRole::diluent)}, {level(30, 20)}, ccr(buhlmann(100, 100))));
    // At 30 m, leaving water vapour aside, the loop holds 4.043 - 1.3 = 2.74 bar of nitrogen
    // against 4.043 * 0.79 = 3.19 on air. The time must exceed the 18 minutes found for air but
    // still be limited.
    const auto minutes = p.ndlRemaining(atBottom(p, 30), 30);
    EXPECT_GT(minutes, 18);
    EXPECT_LT(minutes, 999);
}

TEST(PlannerBottom, NoStopTimeUnderVpm) {
    // VPM-B +2 is more conservative than the bare ZH-L16C limits, and the result is exactly the
    // last minute after which the ascent makes no stop.
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}));
    // No settings are passed above, so this confirms that the defaults select VPM before the
    // result is judged as such.
    ASSERT_TRUE(p.model.isVPM());
    const auto sim = atBottom(p, 30);
    const auto minutes = p.ndlRemaining(sim, 30);
    EXPECT_GT(minutes, 5);
    EXPECT_LT(minutes, 18);
    // Stays the extra minutes on a copy, so every probe starts from the same arrival at the
    // bottom. A firstStop of 0 means the ascent made no decompression stop.
    auto at = [&](std::int64_t extra) {
        auto copy = sim;
        p.stay(copy, static_cast<double>(extra), false);
        return p.runAscent(copy, 30, {}, false);
    };
    EXPECT_EQ(at(minutes).firstStop, 0);
    EXPECT_GT(at(minutes + 1).firstStop, 0);
    // Past it: none left.
    EXPECT_EQ(p.ndlRemaining(atBottom(p, 30, 40), 30), -1);
}

TEST(PlannerBottom, VpmNoStopTimeIsTheLastMinuteWithoutAStop) {
    // The count is searched, not walked: it must still be exactly the number of whole minutes
    // after which an ascent makes no stop, with the safety stop or without it, the next one
    // needing one in either.
    struct Case {
        const char* name;
        Gas gas;
        double depth;
        double minutes; ///< at the bottom before counting
        std::int64_t conservatism;
        /// Settings the search's starting guess reads differently from the ascent itself.
        void (*adjust)(PlanSettings&) = nullptr;
        GasRole role = GasRole::bottom;
    };
    const Case cases[] = {
        {"air 30 m", Gas::air, 30, 0, 2},
        {"EAN32 24 m", Gas(0.32, 0), 24, 5, 0},
        {"Tx21/35 36 m", Gas(0.21, 0.35), 36, 0, 3},
        {"air 15 m", Gas::air, 15, 10, 4},
        {"air 18 m, late in the dive", Gas::air, 18, 38, 2},
        {"air 27 m, slow climb from 6 m", Gas::air, 27, 0, 2,
         [](PlanSettings& s) {
             s.lastStopDepth = 6;
             s.finalAscentRate = 1;
         }},
        {"air 33 m, ascent at 18 m/min", Gas::air, 33, 0, 1,
         [](PlanSettings& s) { s.ascentRate = 18; }},
        {"loop at 1.3 bar on air, 36 m", Gas::air, 36, 0, 2,
         [](PlanSettings& s) {
             s.mode = BreathingMode::ccr;
             s.bottomSetpoint = 1.3;
             s.decoSetpoint = 1.3;
         },
         GasRole::diluent},
    };
    for (const Case& c : cases) {
        PlanSettings settings;
        settings.model = DecoModel::vpmB(c.conservatism);
        if (c.adjust) {
            c.adjust(settings);
        }
        const auto p = planner(plan({cylinder(c.gas, c.role)}, {level(c.depth, 20)}, settings));
        const auto sim = atBottom(p, c.depth, c.minutes);
        const auto count = p.ndlRemaining(sim, c.depth);
        ASSERT_GE(count, 0) << c.name;
        // 999 would mean that no minute needing a stop was found, and the replay below needs one
        // right after the count. It also keeps the replay short, as each minute costs up to two
        // ascents.
        ASSERT_LT(count, 999) << c.name;
        auto here = sim;
        // Starts at minute 0, the state as it was handed over, and adds one minute per round. With
        // a count of 14, minutes 0 to 14 must be free of stops and minute 15 must need one, so an
        // answer off by one either way fails.
        for (std::int64_t minute = 0; minute <= count + 1; ++minute) {
            if (minute > 0) {
                p.stay(here, 1, false);
            }
            // One ascent that stops is enough, whether it is run without the safety stop or with
            // it, so the count is bounded by the stricter of the two.
            const bool stops = p.runAscent(here, c.depth, {}, false).firstStop > 0 ||
                               p.runAscent(here, c.depth, {}, true).firstStop > 0;
            EXPECT_EQ(stops, minute == count + 1) << c.name << ", minute " << minute;
        }
    }
}

TEST(PlannerBottom, VpmStateThatNeedsStopsAnswersFromOneCeiling) {
    // Whether such a state stops is read from one ceiling under the loosest gradients any pass
    // could have; its ascent without the safety stop agrees, yet is never run.
    struct Case {
        const char* name;
        std::vector<Cylinder> cylinders;
        double depth;
        double minutes;
        std::int64_t conservatism;
        void (*adjust)(PlanSettings&) = nullptr;
    };
    const Gas tx2135(0.21, 0.35);
    const Case cases[] = {
        {"Tx21/35 with EAN50 and oxygen, 30 m",
         {cylinder(tx2135, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco),
          cylinder(Gas::oxygen, GasRole::deco)},
         30,
         25,
         2},
        {"air 40 m", {cylinder(Gas::air, GasRole::bottom)}, 40, 20, 2},
        {"Tx18/45 with EAN50, 60 m",
         {cylinder(Gas(0.18, 0.45), GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
         60,
         25,
         4},
        {"air 30 m, last stop 6 m climbed slowly",
         {cylinder(Gas::air, GasRole::bottom)},
         30,
         30,
         0,
         [](PlanSettings& s) {
             s.lastStopDepth = 6;
             s.finalAscentRate = 1;
         }},
        {"air 36 m, final climb faster than the ascent",
         {cylinder(Gas::air, GasRole::bottom)},
         36,
         25,
         2,
         [](PlanSettings& s) {
             s.ascentRate = 6;
             s.finalAscentRate = 12;
         }},
        {"loop on air, 45 m",
         {cylinder(Gas::air, GasRole::diluent), cylinder(Gas(0.5, 0), GasRole::bailout)},
         45,
         30,
         2,
         [](PlanSettings& s) {
             s.mode = BreathingMode::ccr;
             s.bottomSetpoint = 1.3;
             s.decoSetpoint = 1.3;
         }},
    };
    for (const Case& c : cases) {
        PlanSettings settings;
        settings.model = DecoModel::vpmB(c.conservatism);
        if (c.adjust) {
            c.adjust(settings);
        }
        const auto p = planner(plan(c.cylinders, {level(c.depth, c.minutes)}, settings));
        const auto sim = atBottom(p, c.depth, c.minutes);
        // Taken as a copy, because the counters keep running during the call that is measured.
        const auto before = WorkCounters::counts;
        EXPECT_EQ(p.ndlRemaining(sim, c.depth), -1) << c.name;
        // Read before runAscent is called below, since the ascent would add its own ceilings. A
        // limit of one shows that ndlRemaining answered without simulating an ascent.
        EXPECT_LE(WorkCounters::counts.ceilings - before.ceilings, 1) << c.name;
        const auto ascent = p.runAscent(sim, c.depth, {}, false);
        // An ascent that ends in an error also counts as agreement, since it did not reach the
        // surface without stops.
        EXPECT_TRUE(ascent.error || ascent.firstStop > 0) << c.name;
    }

    // Helium on the bottom and a lean nitrox among the deco gases: the question's ascent notes
    // the nitrox it passes over, so it is still run.
    const auto noting =
        planner(plan({cylinder(tx2135, GasRole::bottom), cylinder(Gas(0.32, 0), GasRole::deco)},
                     {level(30, 25)}));
    const auto sim = atBottom(noting, 30, 25);
    EXPECT_EQ(noting.ndlRemaining(sim, 30), -1);
    // The name is written by the ascent that ndlRemaining runs. Answering from the ceiling alone
    // would give the same -1 but leave this note unset.
    EXPECT_EQ(noting.skippedBox->name, "EAN32");
}

TEST(PlannerBottom, DecoGasDoesNotEndTheNoStopTimeUnderVpm) {
    // 18 m for 20 minutes on air with EAN50 for the ascent: the ascent switches to EAN50 at the
    // bottom and counts the switch minute as stop time, yet makes no decompression stop.
    const auto withDeco =
        planner(plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco, 7)},
                     {level(18, 20)}));
    const auto plain = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(18, 20)}));
    ASSERT_TRUE(withDeco.model.isVPM());
    auto sim = atBottom(withDeco, 18);
    // The descent to 18 m at 18 m/min took one minute, so this adds 19 and brings the run time to
    // 20.
    withDeco.stay(sim, 20 - sim.t, false);
    const auto ascent = withDeco.runAscent(sim, 18, {}, false);
    // Stop minutes without a first stop are the point of this fixture: a no-stop time judged by
    // stopMinutes would wrongly come out as used up.
    ASSERT_GT(ascent.stopMinutes, 0);
    ASSERT_EQ(ascent.firstStop, 0);

    const auto minutes = withDeco.ndlRemaining(sim, 18);
    EXPECT_GT(minutes, 0);
    // The same state is put to both planners, which works because air is cylinder 0 in each. One
    // minute of difference is allowed, since the ascent with EAN50 is not the same as the one on
    // air.
    EXPECT_NEAR(static_cast<double>(minutes), static_cast<double>(plain.ndlRemaining(sim, 18)), 1);
    // A dive that does owe stops still has none left with the deco gas.
    const auto deep = atBottom(withDeco, 18, 120);
    EXPECT_EQ(withDeco.ndlRemaining(deep, 18), -1);
}

TEST(PlannerBottom, NoStopTimeNotComputed) {
    const auto input =
        plan({cylinder(Gas::air, GasRole::bottom)}, {level(12, 20)}, buhlmann(100, 100));
    const auto p = planner(input);
    const auto sim = atBottom(p, 12);
    // Shows that the untouched state gives a real answer, so each -1 below is due to the single
    // field its case changes.
    ASSERT_EQ(p.ndlRemaining(sim, 12), 180);
    struct Case {
        const char* name;
        void (*change)(Trevanorner::Sim&);
    };
    const Case cases[] = {
        {"cylinder past the list", [](Trevanorner::Sim& s) { s.cyl = 1; }},
        {"negative cylinder", [](Trevanorner::Sim& s) { s.cyl = -1; }},
        {"depth not a number", [](Trevanorner::Sim& s) { s.depth = notANumber; }},
        {"endless depth",
         [](Trevanorner::Sim& s) { s.depth = std::numeric_limits<double>::infinity(); }},
        {"above the surface", [](Trevanorner::Sim& s) { s.depth = -3; }},
        {"tissues not a number", [](Trevanorner::Sim& s) { s.state.pN2[5] = notANumber; }},
        {"run time not a number", [](Trevanorner::Sim& s) { s.t = notANumber; }},
    };
    for (const auto& c : cases) {
        auto broken = sim;
        c.change(broken);
        // The depth passed in stays a valid 12 m, so a bad depth has to be noticed in the state
        // itself.
        EXPECT_EQ(p.ndlRemaining(broken, 12), -1) << c.name;
    }
    // With such a rate an ascent never gets nearer the surface. The state comes from the planner
    // with a normal rate, so the rate is the one thing wrong.
    for (const double rate : {0.0, -9.0, notANumber}) {
        PlanSettings settings = buhlmann(100, 100);
        settings.ascentRate = rate;
        const auto still =
            planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(12, 20)}, settings));
        EXPECT_EQ(still.ndlRemaining(sim, 12), -1) << rate;
    }
}

TEST(PlannerBottom, CancelledNoStopTimeIsNotComputed) {
    // Covers both models, Bühlmann and the default VPM, since each finds its no-stop time in its
    // own way and must notice the cancellation.
    for (const auto& settings : {buhlmann(100, 100), PlanSettings{}}) {
        const auto input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(12, 20)}, settings);
        CancellationSource source;
        // Optional so that the planner can be built inside the token's scope and used after it. It
        // takes up the token while being built, which is why cancelling later still reaches it.
        std::optional<Trevanorner> p;
        {
            CancellationToken::Scope scope(source.token());
            p.emplace(planner(input));
        }
        // The dive is simulated before the cancellation, so the state is complete and just the
        // no-stop question meets the cancelled token.
        const auto sim = atBottom(*p, 12);
        source.cancel();
        // Not 0 ("one more minute needs a stop"), which would read as a result.
        EXPECT_EQ(p->ndlRemaining(sim, 12), -1) << p->model.label();
    }
}

} // namespace ostrakel_tests::planner_bottom_test_cpp
