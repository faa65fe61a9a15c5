// Weighting advice: cylinder lines, totals, the reference comparison and the logged history.
#include "ostrakel/gas/weights.hpp"

#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel_tests::weights_test_cpp {

using namespace ostrakel;
using Cylinders::text;

namespace {

constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();

/// "ref" is neutral when empty in fresh water (1.0 × 10 − 10 = 0); "st12" is a steel cylinder
/// whose figures come from the steel density; "2x12" a twin set of it.
Cylinders::Catalog testCatalog() {
    // The figures are picked for easy sums: 15.7 kg of steel comes to 2 L of metal, so an empty
    // "st12" displaces 12 + 2 = 14 L, and the twin adds 2.1 + 0.8 = 2.9 kg of hardware. Changing a
    // mass or volume here shifts the expected numbers in the tests below.
    return Cylinders::parseCatalog(R"({
      "models": [
        {"id":"ref","maker":"R","name":"Ref","material":"aluminium","waterVolumeL":10,
         "workingPressureBar":200,"massKg":10,"emptyBuoyancySaltKg":0.25,
         "buoyancyIncludesValve":true},
        {"id":"st12","maker":"S","name":"Steel 12","material":"steel","waterVolumeL":12,
         "workingPressureBar":232,"massKg":15.7,"derivation":"steelDensity"}
      ],
      "twins": [{"id":"2x12","of":"st12","count":2,"manifoldMassKg":2.1,"bandsMassKg":0.8}],
      "referenceModel": "ref"
    })");
}

// Water of density 1.0 lets litres displaced count directly as kilograms of lift, which is what
// makes the sums in these tests as simple as volume minus mass.
const DiveEnvironment fresh(0, WaterType::fresh);

// Just the id is set, so mass and volume have to come from the catalogue given to the call. An id
// that is not in testCatalog() would leave nothing to calculate with.
CylinderBody modelBody(std::string id) {
    CylinderBody body;
    body.modelId = std::move(id);
    return body;
}

/// The diver's own cylinder: in fresh water at 0 bar its buoyancy is `externalL` − `massKg`.
CylinderBody ownBody(double massKg, double externalL) {
    CylinderBody body;
    body.material = CylinderMaterial::steel;
    body.emptyMassKg = massKg;
    body.externalVolumeL = externalL;
    return body;
}

// The 10 L here is not what a catalogue body is calculated with: the totals test expects gas for
// 12 L from "st12" and 24 L from "2x12", so the model's volume takes precedence.
Cylinder cylinder(std::optional<CylinderBody> body, bool enabled = true, Gas gas = Gas::air) {
    return Cylinder(Uuid(), gas, GasRole::bottom, 10, 200, enabled, std::nullopt, std::nullopt,
                    std::move(body));
}

// An end pressure of 0 bar is a valid logged value and leaves no gas mass, so the end buoyancy is
// simply `externalL` − `massKg`. The text in `gas` and the parsed `mix` are separate fields; tests
// that need an unreadable gas have to reset `mix` themselves.
Weights::LogCylinder loggedOwn(double massKg, double externalL) {
    Weights::LogCylinder c;
    c.gas = "Air";
    c.mix = Gas::air;
    c.volumeL = 10;
    c.startBar = 200;
    c.endBar = 0;
    c.body = ownBody(massKg, externalL);
    return c;
}

// Dates count seconds from 2001-01-01, so day 100 becomes 8,640,000 s and prints as 2001-04-11.
// The suit fields keep their defaults, which match those of a default PlanSettings; without that
// the dive would not qualify as history for the plans below. An empty `water` stands for a dive
// logged without a density.
Weights::LogDive loggedDive(double weightsKg, std::vector<Weights::LogCylinder> cylinders,
                            double daySince2001, std::optional<double> water = 1.0) {
    Weights::LogDive dive;
    dive.id = Uuid::random();
    dive.date = Date{daySince2001 * 86400};
    dive.weightsKg = weightsKg;
    dive.cylinders = std::move(cylinders);
    dive.waterDensity = water;
    return dive;
}

/// Advice at an end pressure of 0 bar, so that gas mass plays no part.
Weights::Advice adviseAt0(const std::vector<Cylinder>& cylinders,
                          const std::vector<Weights::LogDive>& log = {},
                          std::optional<double> regulatorKg = std::nullopt,
                          const PlanSettings& settings = PlanSettings{}) {
    // The two values after the log are the end pressure, 0 bar, and the valve mass, left unset.
    // With no valve mass the advice carries the VALVE_NONE note instead of a VALVE_LINE.
    return Weights::advise(fresh, cylinders, settings, log, 0, std::nullopt, regulatorKg,
                           testCatalog());
}

std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t n) {
    // Clamping `n` to the size keeps the start iterator inside the vector: asking for 3 of 2 lines
    // returns both, where an unclamped offset would point before the beginning.
    return std::vector<std::string>(lines.end() - std::ptrdiff_t(std::min(n, lines.size())),
                                    lines.end());
}

} // namespace

TEST(Weights, NoEnabledCylinder) {
    tests::ScopedLanguage english("en");
    // A disabled cylinder counts as no cylinder at all: the single line NO_CYL replaces the whole
    // text and the totals stay unset, not 0. The regulator mass is still checked and handed back,
    // so 1.0 survives while 5.5 is dropped.
    const auto advice = adviseAt0({cylinder(ownBody(10, 10), false)}, {}, 1.0);
    EXPECT_TRUE(advice.cylinders.empty());
    EXPECT_EQ(advice.lines, std::vector<std::string>{text("NO_CYL")});
    EXPECT_EQ(advice.regulators, 0);
    EXPECT_EQ(advice.regulatorKg, 1.0);
    EXPECT_FALSE(advice.totalEndKg || advice.totalFullKg || advice.vsReferenceKg);
    EXPECT_EQ(advice.rho, 1.0);
    EXPECT_EQ(adviseAt0({}, {}, 5.5).regulatorKg, std::nullopt);
}

TEST(Weights, PlanInputGivesWaterCylindersAndSuit) {
    tests::ScopedLanguage english("en");
    PlanSettings dry;
    dry.suit = SuitType::dry;
    // The density 1.015 is given explicitly and must reach the advice unchanged, whatever the
    // water type. The disabled cylinder comes first on purpose: the result has one entry, and its
    // index 1 is the position in the plan's list, not among the enabled cylinders.
    const PlanInput input(Uuid(), "Plan", DiveEnvironment(0, 1.015, WaterType::salt),
                          {cylinder(ownBody(10, 10), false), cylinder(ownBody(10, 10))}, {}, dry,
                          std::nullopt, Date{});
    const auto advice = Weights::advise(input, {}, 0, std::nullopt, std::nullopt, testCatalog());
    EXPECT_EQ(advice, Weights::advise(input.env, input.cylinders, input.settings, {}, 0,
                                      std::nullopt, std::nullopt, testCatalog()));
    EXPECT_EQ(advice.rho, 1.015);
    ASSERT_EQ(advice.cylinders.size(), 1u);
    EXPECT_EQ(advice.cylinders[0].index, 1);
    EXPECT_EQ(advice.lines.back(), text("DRY_NO_KIND"));
}

TEST(Weights, RegulatorMassIsSanitised) {
    tests::ScopedLanguage english("en");
    struct Case {
        std::optional<double> given;
        std::optional<double> used;
    };
    // Usable masses lie above 0 and go up to 5 kg, with 5.0 itself still accepted. Zero, negative,
    // NaN and larger values are treated like a mass that was not given, which shows as REG_NONE
    // and leaves the totals without any deduction.
    const Case cases[] = {{0.0, std::nullopt},
                          {5.5, std::nullopt},
                          {nanValue, std::nullopt},
                          {-1.0, std::nullopt},
                          {std::nullopt, std::nullopt},
                          {5.0, 5.0},
                          {1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given ? *c.given : -99);
        const auto advice = adviseAt0({cylinder(ownBody(10, 10))}, {}, c.given);
        EXPECT_EQ(advice.regulatorKg, c.used);
        EXPECT_EQ(advice.regulators, 1);
        const std::string regLine = c.used ? text("REG_LINE", I18n::decimal(*c.used, Digits(1)), 1,
                                                  I18n::decimal(*c.used, Digits(1)))
                                           : text("REG_NONE");
        EXPECT_NE(std::find(advice.lines.begin(), advice.lines.end(), regLine), advice.lines.end());
        // The body weighs 10 kg and displaces 10 L, so it is neutral and the total shows the
        // regulator alone: −1.0 for a 1 kg regulator, 0 when the mass was rejected.
        EXPECT_NEAR(*advice.totalEndKg, -c.used.value_or(0), 1e-9);
    }
}

TEST(Weights, CylinderLinesTotalsAndReference) {
    tests::ScopedLanguage english("en");
    const auto catalog = testCatalog();
    // A twin set and a single steel cylinder, each end at 50 bar in fresh water, regulator 1 kg.
    const std::vector<Cylinder> plan{cylinder(modelBody("2x12")), cylinder(modelBody("st12")),
                                     cylinder(modelBody("st12"), false)};
    const auto advice = Weights::advise(fresh, plan, PlanSettings{}, {}, 50, 0.7, 1.0, catalog);
    ASSERT_EQ(advice.cylinders.size(), 2u);
    EXPECT_EQ(advice.cylinders[1].index, 1);
    // Regulators are counted per cylinder, not per entry: 2 for the twin set, 1 for the single and
    // none for the disabled one. At 1 kg each this gives the 3.0 kg taken off both totals below.
    EXPECT_EQ(advice.regulators, 3);

    const auto& twin = advice.cylinders[0];
    // The 0.7 kg valve enters the single cylinder's sum but not the twin's, whose expected value
    // has just the 2.9 kg of manifold and bands on top of the two bodies.
    const auto& single = advice.cylinders[1];
    // Twin: 2 × 15.7 + 2.9 kg; 2 × (12 + 2) + 0.35 L; 24 L of air at 50 bar.
    EXPECT_NEAR(*twin.endKg, 28.35 - 34.3 - Cylinders::gasMassKg(Gas::air, 24, 50), 1e-9);
    // Single with a 0.7 kg valve: 14 + 0.7/8.4 L, 16.4 kg.
    EXPECT_NEAR(*single.endKg, 14 + 0.7 / 8.4 - 16.4 - Cylinders::gasMassKg(Gas::air, 12, 50),
                1e-9);
    const double totalEnd = *twin.endKg + *single.endKg - 3.0;
    EXPECT_NEAR(*advice.totalEndKg, totalEnd, 1e-9);
    EXPECT_NEAR(*advice.totalFullKg, *twin.fullKg + *single.fullKg - 3.0, 1e-9);
    // The reference is a single cylinder, so it carries one regulator of 1 kg while the plan
    // carries three. Leaving that 1.0 out would make the comparison wrong by one regulator.
    const double reference = Cylinders::referenceEndKg(1.0, 50, 0.7, catalog);
    EXPECT_NEAR(*advice.vsReferenceKg, totalEnd - (reference - 1.0), 1e-9);

    const std::string twinLabel = *Cylinders::label(modelBody("2x12"), catalog);
    const std::string singleLabel = *Cylinders::label(modelBody("st12"), catalog);
    // Rounds to tenths with halves going up, the way the advice text is expected to. The assertion
    // after it makes sure the sum really lands on the heavier side, since the expected list below
    // names VS_AL80_HEAVIER and prints the positive amount −d.
    const double d = std::floor(10 * *advice.vsReferenceKg + 0.5) / 10;
    ASSERT_LT(d, 0);
    // The whole list is compared, so the order is part of the contract: cylinders in plan order,
    // one note for each derived model, valve, hardware, regulators, total, reference comparison
    // and finally the history.
    const std::vector<std::string> expected{
        text("CYL_LINE", text("AIR"), twinLabel, Weights::signedText(*twin.fullKg), "50",
             Weights::signedText(*twin.endKg)),
        text("CYL_LINE", text("AIR"), singleLabel, Weights::signedText(*single.fullKg), "50",
             Weights::signedText(*single.endKg)),
        text("DERIVED", twinLabel),
        text("DERIVED", singleLabel),
        text("VALVE_LINE", "0.7"),
        text("HARDWARE_LINE", "2.1", "0.8"),
        text("REG_LINE", "3.0", 3, "1.0"),
        text("TOTAL_END", Weights::signedText(totalEnd)),
        text("VS_AL80_HEAVIER", I18n::decimal(-d, Digits(1))),
        text("NO_HISTORY"),
    };
    EXPECT_EQ(advice.lines, expected);
}

TEST(Weights, RepeatedNotesValveAndHardwareOnce) {
    tests::ScopedLanguage english("en");
    // Hardware entered for the cylinder itself replaces the catalogue's 2.1 and 0.8 kg, so this
    // third twin set must not add another line with those figures. The two plain sets share one.
    CylinderBody ownHardware = modelBody("2x12");
    ownHardware.hardwareKg = 3.5;
    const auto advice = adviseAt0({cylinder(modelBody("st12")), cylinder(modelBody("st12")),
                                   cylinder(modelBody("2x12")), cylinder(modelBody("2x12")),
                                   cylinder(ownHardware)});
    const auto count = [&](const std::string& line) {
        return std::count(advice.lines.begin(), advice.lines.end(), line);
    };
    EXPECT_EQ(count(text("VALVE_NONE")), 1); // no valve mass given
    EXPECT_EQ(count(text("HARDWARE_LINE", "2.1", "0.8")), 1);
    EXPECT_EQ(count(text("DERIVED", *Cylinders::label(modelBody("st12"), testCatalog()))), 1);
    // Merging repeated notes must not merge the cylinders themselves: two singles and three twin
    // sets still need 1 + 1 + 2 + 2 + 2 = 8 regulators.
    EXPECT_EQ(advice.regulators, 8);
}

TEST(Weights, UnknownCylinderMakesThePartial) {
    tests::ScopedLanguage english("en");
    // The second cylinder has a gas but no body. Its line falls back to the gas name alone, EAN50
    // for nitrox 50, as there is no label or buoyancy to print.
    const auto advice = adviseAt0(
        {cylinder(modelBody("st12")), cylinder(std::nullopt, true, Gas::nitrox(50))}, {}, 1.0);
    ASSERT_EQ(advice.cylinders.size(), 2u);
    EXPECT_FALSE(advice.cylinders[1].known());
    EXPECT_EQ(advice.lines[1], text("CYL_UNKNOWN", "EAN50"));
    // PARTIAL closes the text: regulator, total, reference and history lines are all missing,
    // because a sum without one cylinder would read as a complete answer. The regulator count and
    // mass are still filled in on the result.
    EXPECT_EQ(tail(advice.lines, 3),
              (std::vector<std::string>{
                  text("DERIVED", *Cylinders::label(modelBody("st12"), testCatalog())),
                  text("VALVE_NONE"), text("PARTIAL")}));
    EXPECT_FALSE(advice.totalEndKg || advice.totalFullKg || advice.vsReferenceKg);
    EXPECT_FALSE(advice.historyId || advice.suggestedKg);
    EXPECT_EQ(advice.regulators, 2);
    EXPECT_EQ(advice.regulatorKg, 1.0);
}

TEST(Weights, ReferenceComparisonRoundsToTenths) {
    tests::ScopedLanguage english("en");
    struct Case {
        double externalL;
        std::string line;
    };
    // The reference is neutral empty in fresh water; own cylinders of 10 kg end at V − 10.
    const Case cases[] = {
        {9.96, text("VS_AL80_SAME")},
        {9.94, text("VS_AL80_HEAVIER", "0.1")},
        {10.04, text("VS_AL80_SAME")},
        {10.26, text("VS_AL80_LIGHTER", "0.3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.externalL);
        // Traced through floor(10x + 0.5) / 10: 9.96 L gives x = −0.04 and floor(0.1) = 0, the
        // same; 9.94 L gives −0.06 and floor(−0.1) = −1, so 0.1 heavier; 10.26 L gives floor(3.1)
        // = 3, so 0.3 lighter. The stored vsReferenceKg stays unrounded.
        const auto advice = adviseAt0({cylinder(ownBody(10, c.externalL))});
        EXPECT_NEAR(*advice.vsReferenceKg, c.externalL - 10, 1e-9);
        // With an empty log the last line is NO_HISTORY, which puts the comparison second from the
        // end.
        EXPECT_EQ(advice.lines[advice.lines.size() - 2], c.line);
    }
}

TEST(Weights, DrySuitWithoutUndersuitStopsBeforeHistory) {
    tests::ScopedLanguage english("en");
    PlanSettings dry;
    dry.suit = SuitType::dry;
    // Without a kind of undersuit there is nothing to match logged dry suit dives against, so the
    // text ends with DRY_NO_KIND. The totals and the reference comparison do not depend on the
    // suit and are still there.
    const auto advice = adviseAt0({cylinder(ownBody(10, 10))}, {}, std::nullopt, dry);
    EXPECT_EQ(advice.lines.back(), text("DRY_NO_KIND"));
    EXPECT_TRUE(advice.totalEndKg && advice.vsReferenceKg);
    EXPECT_FALSE(advice.historyId);
}

TEST(Weights, HistorySuggestsTheWeight) {
    tests::ScopedLanguage english("en");
    // Today's set ends at 0 kg; the logged one at 8.8 − 10 = −1.2 kg: today 1.2 kg lighter.
    const auto older = loggedDive(9, {loggedOwn(10, 10)}, 100);
    const auto latest = loggedDive(6, {loggedOwn(10, 8.8)}, 200);
    // The older dive is put first in the log, so picking the later one shows that the date decides
    // and not the position.
    const auto advice = adviseAt0({cylinder(ownBody(10, 10))}, {older, latest});
    EXPECT_EQ(advice.historyId, latest.id);
    EXPECT_EQ(advice.historyWeightsKg, 6);
    EXPECT_NEAR(*advice.historyEndKg, -1.2, 1e-9);
    // A lighter set needs more lead: 6 + 1.2 = 7.2 kg, given as a whole 7 kg.
    EXPECT_EQ(advice.suggestedKg, 7);
    const std::string history = text("HISTORY", text("SUIT_WET", 5), "2001-07-20", "6.0",
                                     *Cylinders::label(ownBody(10, 8.8), testCatalog()));
    EXPECT_EQ(
        tail(advice.lines, 3),
        (std::vector<std::string>{history, text("HISTORY_LIGHTER", "1.2"), text("SUGGEST", "7")}));

    // Much heavier today: the suggestion never goes below 0.
    const auto light = loggedDive(6, {loggedOwn(10, 18)}, 300);
    // The logged set ended at 18 − 10 = +8 kg and today's at 0, so today is 8 kg heavier. The sum
    // 6 − 8 = −2 is held at 0, as nobody can carry negative lead.
    const auto heavier = adviseAt0({cylinder(ownBody(10, 10))}, {light});
    EXPECT_EQ(heavier.suggestedKg, 0);
    EXPECT_EQ(tail(heavier.lines, 2),
              (std::vector<std::string>{text("HISTORY_HEAVIER", "8.0"), text("SUGGEST", "0")}));

    const auto same =
        adviseAt0({cylinder(ownBody(10, 10))}, {loggedDive(4, {loggedOwn(10, 10)}, 1)});
    // SUGGEST is the last line whenever a number could be worked out, so the comparison with the
    // logged dive stands just before it.
    EXPECT_EQ(same.lines[same.lines.size() - 2], text("HISTORY_SAME"));
    EXPECT_EQ(same.suggestedKg, 4);
}

TEST(Weights, HistoryCandidates) {
    tests::ScopedLanguage english("en");
    const std::vector<Cylinder> plan{cylinder(ownBody(10, 10))};

    // The dives to be rejected have later dates than the one that should win. A choice by date
    // alone would pick this one, on day 500, so each filter has to work for the test to pass.
    auto noWeight = loggedDive(0, {loggedOwn(10, 10)}, 500);
    auto thicker = loggedDive(6, {loggedOwn(10, 10)}, 400);
    thicker.wetsuitMm = 7;
    auto otherWater = loggedDive(6, {loggedOwn(10, 10)}, 300, 1.025);
    auto older = loggedDive(5, {loggedOwn(10, 10)}, 100);

    // 0 kg and 7 mm are no candidates; the other water is skipped for the older same water.
    auto advice = adviseAt0(plan, {noWeight, thicker, otherWater, older});
    EXPECT_EQ(advice.historyId, older.id);

    // Only the other water: no history, a line naming both densities.
    advice = adviseAt0(plan, {noWeight, thicker, otherWater});
    EXPECT_FALSE(advice.historyId);
    // The logged density comes first and today's second. Finding just the other water is reported
    // apart from having no candidate at all, which gives NO_HISTORY at the end of this test.
    EXPECT_EQ(advice.lines.back(), text("HISTORY_OTHER_WATER", "1.025", "1.00"));

    // Within 0.01 kg/L counts as the same water.
    auto near = loggedDive(6, {loggedOwn(10, 10)}, 300, 1.01);
    // This sits right on the limit, and in binary floating point 1.01 − 1.0 comes out slightly
    // above 0.01. A bare comparison with 0.01 would therefore turn the dive away; the check has to
    // allow for rounding.
    EXPECT_EQ(adviseAt0(plan, {near}).historyId, near.id);

    // No water density logged: the same water, and a line says it was assumed.
    auto unknownWater = loggedDive(6, {loggedOwn(10, 10)}, 300, std::nullopt);
    advice = adviseAt0(plan, {unknownWater});
    EXPECT_EQ(advice.historyId, unknownWater.id);
    EXPECT_NE(std::find(advice.lines.begin(), advice.lines.end(), text("WATER_ASSUMED")),
              advice.lines.end());

    // Equal dates: the one first in the log.
    auto first = loggedDive(6, {loggedOwn(10, 10)}, 300);
    auto second = loggedDive(7, {loggedOwn(10, 10)}, 300);
    // The later date wins and a tie keeps the earlier entry, so a newer dive must be strictly
    // later to replace the one already found.
    EXPECT_EQ(adviseAt0(plan, {first, second}).historyId, first.id);

    EXPECT_EQ(adviseAt0(plan, {noWeight, thicker}).lines.back(), text("NO_HISTORY"));
}

TEST(Weights, HistoryThatCannotBeDescribed) {
    tests::ScopedLanguage english("en");
    auto unparsed = loggedOwn(10, 10);
    unparsed.gas = "Trimix?";
    unparsed.mix.reset();
    auto twinWithout = loggedOwn(10, 10);
    // A set without a body has no mass to calculate with, and the first cylinder has no mix to
    // weigh its gas by. The dive still serves as history with its 6 kg, but neither an end
    // buoyancy nor a suggestion may be derived from it.
    twinWithout.body.reset();
    twinWithout.twin = true;
    twinWithout.volumeL = 12;
    const auto dive = loggedDive(6, {unparsed, twinWithout}, 100);
    const auto advice = adviseAt0({cylinder(ownBody(10, 10))}, {dive});
    EXPECT_EQ(advice.historyId, dive.id);
    EXPECT_EQ(advice.historyWeightsKg, 6);
    EXPECT_FALSE(advice.historyEndKg || advice.suggestedKg);
    // Cylinders are joined with " + ". One with a body uses its label even though its gas is
    // unreadable; one without is named by gas and size, where 12 L is the volume of each half of
    // the twin.
    const std::string labels = *Cylinders::label(ownBody(10, 10), testCatalog()) + " + " +
                               text("LOGGED_CYL", text("AIR"), "2×12");
    EXPECT_EQ(tail(advice.lines, 2), (std::vector<std::string>{text("HISTORY", text("SUIT_WET", 5),
                                                                    "2001-04-11", "6.0", labels),
                                                               text("HISTORY_NO_MODEL")}));

    const auto empty = loggedDive(6, {}, 100);
    const auto noCylinders = adviseAt0({cylinder(ownBody(10, 10))}, {empty});
    EXPECT_EQ(
        tail(noCylinders.lines, 2),
        (std::vector<std::string>{text("HISTORY", text("SUIT_WET", 5), "2001-04-11", "6.0", "—"),
                                  text("HISTORY_NO_MODEL")}));
}

TEST(Weights, HistoryNamesALoggedCylinderInTheDiversUnits) {
    // A logged 2 × 12 L twin set filled to 200 bar, with no catalogue model to name it by.
    struct Case {
        const char* language;
        UnitSystem units;
        const char* size;
        const char* foreign;
    };
    // The imperial size is the gas one cylinder holds, not its water volume: 12 L × 200 bar = 2400
    // L, and 2400 / 28.32 is about 85 cubic feet. `foreign` holds text of the other system, which
    // must not appear next to the right one.
    const Case cases[] = {{"en", UnitSystem::metric, "2×12 L", "cu ft"},
                          {"en", UnitSystem::imperial, "2×85 cu ft", "12 L"},
                          {"ru", UnitSystem::imperial, "2×85 куб. фт", "12 л"},
                          {"de", UnitSystem::imperial, "2×85 ft³", "12 L"}};
    for (const auto& c : cases) {
        // Both guards belong to a single pass of the loop, so the settings of one case are gone
        // before the next case sets its own.
        tests::ScopedLanguage language(c.language);
        tests::ScopedUnits units(c.units);
        auto twin = loggedOwn(10, 10);
        twin.body.reset();
        twin.twin = true;
        twin.volumeL = 12;
        const auto advice = adviseAt0({cylinder(ownBody(10, 10))}, {loggedDive(6, {twin}, 100)});
        const std::string history = tail(advice.lines, 2).front();
        EXPECT_NE(history.find(c.size), std::string::npos) << history;
        EXPECT_EQ(history.find(c.foreign), std::string::npos) << history;
    }
}

TEST(Weights, LoggedEndBar) {
    struct Case {
        const char* what;
        std::optional<double> start;
        std::optional<double> end;
        double result;
    };
    // A logged end is used when it is finite, not negative and not above a known start. Otherwise
    // the planned 50 bar stands in, limited to the start: a start of 40 with an end of 60 gives
    // min(50, 40) = 40. Without a start there is nothing to check against, so 120 is accepted as
    // it is.
    const Case cases[] = {
        {"logged end", 200, 60, 60},
        {"end equal to start", 200, 200, 200},
        {"end above start", 200, 210, 50},
        {"end above a low start", 40, 60, 40},
        {"negative end", 200, -5, 50},
        {"end not finite", 200, nanValue, 50},
        {"no end, no start", std::nullopt, std::nullopt, 50},
        {"end without start", std::nullopt, 120, 120},
        {"no end, low start", 30, std::nullopt, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Weights::LogCylinder cylinder;
        cylinder.startBar = c.start;
        cylinder.endBar = c.end;
        EXPECT_EQ(Weights::loggedEndBar(cylinder, 50), c.result);
    }
}

TEST(Weights, LoggedEndBuoyancy) {
    const auto catalog = testCatalog();
    auto oxygen = loggedOwn(3, 2);
    oxygen.oxygenUse = true;
    oxygen.body.reset();
    auto dive = loggedDive(6, {loggedOwn(10, 10), oxygen}, 100);
    dive.mode = BreathingMode::ccr;
    // The oxygen cylinder without a body is left out on a rebreather dive; 2 × 1 kg regulators.
    EXPECT_NEAR(*Weights::loggedEndKg(dive, 1.0, 50, std::nullopt, 1.0, catalog), -1.0, 1e-12);
    dive.mode = BreathingMode::oc;
    // The same missing body that was skipped on the rebreather dive now makes the whole result
    // unknown. The −1.0 above is a neutral cylinder less one 1 kg regulator, so the skipped
    // cylinder brings no regulator either.
    EXPECT_FALSE(Weights::loggedEndKg(dive, 1.0, 50, std::nullopt, 1.0, catalog));
    dive.mode = BreathingMode::ccr;
    // Once the oxygen cylinder can be calculated it counts like the others: 2 − 3 = −1 for the
    // body and −1 for its regulator bring the sum from −1 to −3.
    dive.cylinders[1].body = ownBody(3, 2);
    EXPECT_NEAR(*Weights::loggedEndKg(dive, 1.0, 50, std::nullopt, 1.0, catalog),
                -1.0 + (2 - 3 - Cylinders::gasMassKg(Gas::air, 10, 0) - 1.0), 1e-12);

    // A twin logged without catalogue volume: two of the logged volume; gas at the logged end.
    auto twin = loggedOwn(30, 30);
    // The body is neutral at 30 kg and 30 L, so what remains is the gas and two regulators. The
    // gas is taken for 2 × 12 = 24 L at the logged 40 bar, not at the 50 bar passed as fallback.
    twin.twin = true;
    twin.volumeL = 12;
    twin.endBar = 40;
    const auto twins = loggedDive(6, {twin}, 1);
    EXPECT_NEAR(*Weights::loggedEndKg(twins, 1.0, 50, std::nullopt, 1.0, catalog),
                -Cylinders::gasMassKg(Gas::air, 24, 40) - 2.0, 1e-12);

    // A dive without cylinders yields no value; 0 would claim a neutral set that nobody logged.
    EXPECT_FALSE(Weights::loggedEndKg(loggedDive(6, {}, 1), 1.0, 50, std::nullopt, 1.0, catalog));
}

TEST(Weights, SameSuit) {
    PlanSettings plan;
    Weights::LogDive entry;
    EXPECT_TRUE(Weights::sameSuit(plan, entry));
    // Thickness is compared in whole millimetres after rounding: 5.4 becomes 5 and equals the
    // plan's default, 5.5 becomes 6 and does not.
    entry.wetsuitMm = 5.4;
    EXPECT_TRUE(Weights::sameSuit(plan, entry));
    entry.wetsuitMm = 5.5;
    EXPECT_FALSE(Weights::sameSuit(plan, entry));
    entry.wetsuitMm = 7;
    EXPECT_FALSE(Weights::sameSuit(plan, entry));
    entry.wetsuitMm = 5;
    entry.suit = SuitType::dry;
    EXPECT_FALSE(Weights::sameSuit(plan, entry));

    using Opt = std::optional<std::string>;
    struct Case {
        const char* what;
        Opt planKind;
        Opt planName;
        Opt entryKind;
        Opt entryName;
        bool same;
    };
    // The kind has to be a known one and equal on both sides; two equal but unknown kinds do not
    // match. Names matter just for "custom", where they are trimmed and compared without regard to
    // case, beyond ASCII too. A blank or missing name in the plan matches nothing, or else two
    // unnamed suits would pass as the same.
    const Case cases[] = {
        {"same kind", "warm", std::nullopt, "warm", "other", true},
        {"other kind", "warm", std::nullopt, "thin", std::nullopt, false},
        {"plan without kind", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {"unknown kind", "arctic", std::nullopt, "arctic", std::nullopt, false},
        {"entry without kind", "warm", std::nullopt, std::nullopt, std::nullopt, false},
        {"custom names alike", "custom", " Fourth Element ARCTIC\n", "custom",
         "fourth element arctic", true},
        {"custom names differ", "custom", "Arctic", "custom", "Halo", false},
        {"custom plan name blank", "custom", "  ", "custom", "", false},
        {"custom plan without name", "custom", std::nullopt, "custom", std::nullopt, false},
        {"Cyrillic names fold", "custom", "ТЁПЛЫЙ", "custom", "тёплый", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanSettings dry;
        dry.suit = SuitType::dry;
        dry.undersuitKind = c.planKind;
        dry.undersuitName = c.planName;
        Weights::LogDive logged;
        logged.suit = SuitType::dry;
        logged.undersuitKind = c.entryKind;
        logged.undersuitName = c.entryName;
        EXPECT_EQ(Weights::sameSuit(dry, logged), c.same);
    }
}

TEST(Weights, SuitTextAndDay) {
    tests::ScopedLanguage english("en");
    // Halves round up, so 6.5 mm prints as 7. NaN and 1e300 have no whole number an integer could
    // hold, and converting them would be undefined, so a dash takes their place.
    EXPECT_EQ(Weights::suitText(SuitType::wet, 6.5, std::nullopt, std::nullopt),
              text("SUIT_WET", 7));
    EXPECT_EQ(Weights::suitText(SuitType::wet, nanValue, std::nullopt, std::nullopt),
              text("SUIT_WET", "—"));
    EXPECT_EQ(Weights::suitText(SuitType::wet, 1e300, std::nullopt, std::nullopt),
              text("SUIT_WET", "—"));
    EXPECT_EQ(Weights::suitText(SuitType::dry, 5, std::string("warm"), std::nullopt),
              text("SUIT_DRY", text("UNDER_WARM")));
    EXPECT_EQ(Weights::suitText(SuitType::dry, 5, std::string("custom"), std::string(" Halo ")),
              text("SUIT_DRY", "Halo"));
    EXPECT_EQ(Weights::suitText(SuitType::dry, 5, std::nullopt, std::nullopt),
              text("SUIT_DRY_NONE"));

    struct Case {
        Date date;
        const char* day;
    };
    // One second before the 2001 origin belongs to the day before, which needs rounding down;
    // cutting towards zero would give 2001-01-01. The leap days are tested at their first second
    // in 2000 and their last in 2024, and dates that do not fit a day count become zeros.
    const Case cases[] = {
        {Date{0}, "2001-01-01"},
        {Date{-1}, "2000-12-31"},
        {Date::fromSecondsSince1970(0), "1970-01-01"},
        {Date::fromSecondsSince1970(951782400), "2000-02-29"},
        {Date::fromSecondsSince1970(1709251199), "2024-02-29"},
        {Date::fromSecondsSince1970(-86400), "1969-12-31"},
        {Date{nanValue}, "0000-00-00"},
        {Date{1e300}, "0000-00-00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(Weights::utcDay(c.date), c.day);
    }
}

} // namespace ostrakel_tests::weights_test_cpp
