// Log entries drafted from plans, kit offers, ballast units and the empty-dive problem.
#include "ostrakel/divelog/log_fix181.hpp"

#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::log_fix181_test_cpp {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// Stands for a number that was never known. Comparisons with it are false, even with itself, so a
// check written the wrong way round would let it through.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// A plan cylinder filled to 232 bar with a random id. The tests vary its gas, role, volume,
// whether it is enabled and its body.
Cylinder cyl(Gas gas, GasRole role, double volumeL, bool enabled = true,
             std::optional<CylinderBody> body = std::nullopt) {
    return Cylinder(Uuid::random(), gas, role, volumeL, 232, enabled, std::nullopt, std::nullopt,
                    std::move(body));
}

// An open circuit kit with no suit or ballast set. Tests that need a rebreather, a sidemount set
// or a suit change the fields afterwards.
EquipmentKit kit(std::string name, std::vector<Cylinder> cylinders = {}) {
    return EquipmentKit(std::move(name), BreathingMode::oc, std::move(cylinders), 3, 200);
}

// A catalogue model of two 12 L cylinders. A plan cylinder with this body carries the volume of
// both, 24 L.
const CylinderBody twin24{.modelId = "twin-2x12-232"};

} // namespace

// The offer comes from the first kit in the list that has any suit or ballast detail. If none has,
// the first kit is offered and `hasSuit` is false.
TEST(LogFix181KitOffer, PicksTheFirstKitWithASuit) {
    EXPECT_FALSE(LogFix181::kitOffer({}));
    // Each of these three kits has a single detail set, so each shows that its field is enough by
    // itself to count as a suit.
    auto ballast = kit("ballast");
    ballast.weightsKg = 2;
    // A thickness that is not a number still shows that a wetsuit was entered. What is tested is
    // that the value is there, not whether it can be used.
    auto oddWetsuit = kit("odd");
    oddWetsuit.wetsuitMm = notANumber;
    auto dry = kit("dry");
    dry.suit = SuitType::dry;
    struct Case {
        const char* name;
        std::vector<EquipmentKit> kits;
        std::string offered;
        bool hasSuit;
    };
    // In the third row both the dry suit kit and the ballast kit qualify, and the order of the
    // list decides.
    const Case cases[] = {
        {"all unset: the first", {kit("a"), kit("b")}, "a", false},
        {"later kit with ballast", {kit("a"), ballast}, "ballast", true},
        {"dry suit", {kit("a"), dry, ballast}, "dry", true},
        {"thickness not a number counts as set", {kit("a"), oddWetsuit}, "odd", true},
    };
    for (const Case& c : cases) {
        const auto offer = LogFix181::kitOffer(c.kits);
        ASSERT_TRUE(offer) << c.name;
        EXPECT_EQ(offer->name, c.offered) << c.name;
        EXPECT_EQ(offer->hasSuit, c.hasSuit) << c.name;
    }
}

// A kit is still offered when none of its cylinders can be; the list is then empty. Usable here
// means an enabled bottom or deco cylinder with a real volume, in an open circuit kit.
TEST(LogFix181KitOffer, OffersOnlyUsableOpenCircuitCylinders) {
    auto sidemount = kit("side", {cyl(Gas::air, GasRole::bottom, 24)});
    // A sidemount kit states how its cylinders are worn, so 24 L there does not raise the question
    // of a twin set that the same volume on the back does.
    sidemount.ocConfiguration = EquipmentConfiguration::sidemount;
    auto ccr = kit("ccr", {cyl(Gas::air, GasRole::bottom, 12)});
    // The mode of the kit decides before its cylinders are looked at: this one holds a good 12 L
    // bottom cylinder and still offers none.
    ccr.mode = BreathingMode::ccr;
    struct Case {
        const char* name;
        EquipmentKit kit;
        std::vector<LogFix181::OfferCylinder> expected;
    };
    // After the use, the first flag says "is a twin" and the second "ask whether it is one". The
    // catalogue twin needs no question: its 24 L become 12 L per cylinder with the twin flag set.
    // The same body on a deco cylinder keeps its 24 L and stays single.
    const Case cases[] = {
        {"rebreather kit", ccr, {}},
        {"disabled, diluent, bailout, empty or unknown volume",
         kit("k", {cyl(Gas::air, GasRole::bottom, 12, false), cyl(Gas::air, GasRole::diluent, 3),
                   cyl(Gas::air, GasRole::bailout, 7), cyl(Gas::air, GasRole::bottom, 0),
                   cyl(Gas::air, GasRole::deco, notANumber)}),
         {}},
        {"24 L backmount asks",
         kit("k", {cyl(Gas::air, GasRole::bottom, 24)}),
         {{"Air", 24, 232, CylinderUse::bottom, false, true, std::nullopt}}},
        {"24 L sidemount does not ask",
         sidemount,
         {{"Air", 24, 232, CylinderUse::bottom, false, false, std::nullopt}}},
        {"18 L never asks",
         kit("k", {cyl(Gas::air, GasRole::bottom, 18)}),
         {{"Air", 18, 232, CylinderUse::bottom, false, false, std::nullopt}}},
        {"catalogue twin on the bottom",
         kit("k", {cyl(Gas::air, GasRole::bottom, 24, true, twin24)}),
         {{"Air", 12, 232, CylinderUse::bottom, true, false, twin24}}},
        {"twin body on a deco cylinder is no twin",
         kit("k", {cyl(Gas::nitrox(50), GasRole::deco, 24, true, twin24)}),
         {{"EAN50", 24, 232, CylinderUse::deco, false, false, twin24}}},
    };
    for (const Case& c : cases) {
        const auto offer = LogFix181::kitOffer(std::vector{c.kit});
        ASSERT_TRUE(offer) << c.name;
        EXPECT_EQ(offer->cylinders, c.expected) << c.name;
    }
}

// The reason shown with an offer is put together from the kit's name and its details, in the
// current language and units, so both are pinned here first.
TEST(LogFix181KitOffer, ReasonTexts) {
    const ScopedLanguage english("en");
    const ScopedUnits metric(UnitSystem::metric);
    // A 24 L cylinder without a body may be one entry for two cylinders, so the text shows the
    // volume as it stands and the question of 2 x 12 L beside it.
    const auto asks =
        LogFix181::kitOffer(std::vector{kit("Cold", {cyl(Gas::air, GasRole::bottom, 24)})});
    ASSERT_TRUE(asks);
    EXPECT_EQ(
        LogFix181::cylindersWhy(*asks),
        "From the kit \u201cCold\u201d: Air 24.0 L \u2014 or a twin set 2\u00d712.0 L?, 232 bar");
    {
        // Imperial sizes are cubic feet of free gas at the fill, never litres.
        const ScopedUnits imperial(UnitSystem::imperial);
        // Free gas is volume times fill pressure: 24 * 232 = 5568 L, about 197 cubic feet, and
        // half of that, 98, for one cylinder of a twin. 232 bar is about 3365 psi.
        EXPECT_EQ(LogFix181::cylindersWhy(*asks),
                  "From the kit \u201cCold\u201d: Air 197 cu ft \u2014 or a twin set 2\u00d798 cu "
                  "ft?, 3365 psi");
        // A known twin is told without a question mark, and several cylinders are set apart by a
        // middle dot. The deco cylinder gives 11.1 * 232 = 2575 L, about 91 cubic feet.
        const auto twin = LogFix181::kitOffer(
            std::vector{kit("Twin", {cyl(Gas::air, GasRole::bottom, 24, true, twin24),
                                     cyl(Gas::nitrox(50), GasRole::deco, 11.1)})});
        ASSERT_TRUE(twin);
        EXPECT_EQ(LogFix181::cylindersWhy(*twin),
                  "From the kit \u201cTwin\u201d: Air twin set 2\u00d798 cu ft, 3365 psi \u00b7 "
                  "EAN50 91 cu ft, 3365 psi");
        // Imperial units stay in force while the language changes. The searched text is a space
        // and the Russian letter for litre, which would show up if a volume had slipped past the
        // conversion.
        const ScopedLanguage russian("ru");
        EXPECT_EQ(LogFix181::cylindersWhy(*twin).find(" \u043b"), std::string::npos)
            << "no litre left in " << LogFix181::cylindersWhy(*twin);
        // Without a fill there is no free gas to tell: the water volume stays.
        auto unfilled = *twin;
        // Works on a copy, so the offer itself keeps its fill. Without a pressure the cubic feet
        // cannot be computed, and the volume is told in litres even though imperial units are on.
        unfilled.cylinders.front().startBar.reset();
        EXPECT_NE(LogFix181::cylindersWhy(unfilled).find("2\u00d712,0 \u043b"), std::string::npos)
            << LogFix181::cylindersWhy(unfilled);
    }

    // This offer has no name, and the text then falls back to "My kit". The block above has ended,
    // so the texts are English and metric again.
    LogFix181::KitOffer suit;
    suit.wetsuitMm = 6.5;
    suit.weightsKg = 4;
    // 6.5 mm is shown rounded to 7, while the ballast keeps one decimal.
    EXPECT_EQ(LogFix181::suitWhy(suit),
              "From the kit \u201cMy kit\u201d: Wetsuit 7 mm \u00b7 4.0 kg");
    suit.wetsuitMm = notANumber;
    suit.weightsKg = 0;
    // An unreadable thickness becomes a dash, so the reader sees that a wetsuit is set but not how
    // thick. A ballast of 0 is left out of the text.
    EXPECT_EQ(LogFix181::suitWhy(suit), "From the kit \u201cMy kit\u201d: Wetsuit \u2014 mm");
    suit.suit = SuitType::dry;
    suit.undersuitG = 1e300;
    // A dry suit shows the weight of the undersuit and drops the wetsuit thickness, which still is
    // not a number here. 1e300 g is finite but beyond what can be shown, so it becomes a dash too.
    EXPECT_EQ(LogFix181::suitWhy(suit),
              "From the kit \u201cMy kit\u201d: Drysuit, undersuit \u2014 g");
}

// Ballast is stored in kilograms and changed to the chosen unit for display and back again for
// input. The unit word and the decimal mark follow the language, the number follows the unit
// system.
TEST(LogFix181Weights, ShownReadAndText) {
    struct Case {
        const char* name;
        const char* language;
        UnitSystem system;
        double shownOf5;
        double readOf11;
        std::string textOf726;
        std::string unit;
    };
    // 5 kg is 11.023 lb and is shown as 11.0; 11 lb is 4.9895 kg and is read as 4.99. A weight
    // shown in pounds and read back is therefore not quite the same number. Metric values pass
    // through unchanged.
    const Case cases[] = {
        {"metric", "en", UnitSystem::metric, 5, 11, "7.3 kg", "kg"},
        {"imperial", "en", UnitSystem::imperial, 11.0, 4.99, "16.0 lb", "lb"},
        // Russian writes its own unit words and a decimal comma in both systems.
        {"Russian metric", "ru", UnitSystem::metric, 5, 11, "7,3 кг", "кг"},
        {"Russian imperial", "ru", UnitSystem::imperial, 11.0, 4.99, "16,0 фунт", "фунт"},
        {"German imperial", "de", UnitSystem::imperial, 11.0, 4.99, "16,0 lb", "lb"},
    };
    for (const Case& c : cases) {
        // Both settings are taken anew for each row, so no row depends on the one before it.
        const ScopedLanguage language(c.language);
        const ScopedUnits units(c.system);
        EXPECT_EQ(LogFix181::weightUnit(), c.unit) << c.name;
        EXPECT_DOUBLE_EQ(LogFix181::weightShown(5), c.shownOf5) << c.name;
        EXPECT_DOUBLE_EQ(LogFix181::weightRead(11), c.readOf11) << c.name;
        // The text has one decimal in either system: 7.26 kg becomes 7.3 kg, or 16.006 lb written
        // as 16.0.
        EXPECT_EQ(LogFix181::weightText(7.26), c.textOf726) << c.name;
    }
}

// Accepting an offer changes an entry that already holds data, so this checks what is replaced,
// what is kept and what is added.
TEST(LogFix181Accept, SuitKeepsBallastWithoutOfferAndGasesStayUnique) {
    DiveLogEntry entry;
    entry.weightsKg = 6;
    entry.gases = {"EAN32"};
    LogFix181::KitOffer offer;
    offer.suit = SuitType::dry;
    offer.undersuitG = 400;
    // The first gas is already in the entry, the second has no name and the last two are the same,
    // which are the three ways a gas must not end up in the list of gases.
    offer.cylinders = {{"EAN32", 12, 200, CylinderUse::bottom, false, false, std::nullopt},
                       {"", 7, std::nullopt, CylinderUse::deco, false, false, std::nullopt},
                       {"O2", 7, std::nullopt, CylinderUse::deco, false, false, std::nullopt},
                       {"O2", 3, std::nullopt, CylinderUse::deco, false, false, std::nullopt}};
    LogFix181::acceptSuit(offer, entry);
    EXPECT_EQ(entry.suit, SuitType::dry);
    EXPECT_EQ(entry.undersuitG, 400);
    // The offer names no ballast, so the 6 kg already entered stay. Copying the field without a
    // check would wipe them.
    EXPECT_EQ(entry.weightsKg, 6);
    LogFix181::acceptCylinders(offer, entry);
    // EAN32 is not repeated, the empty name is skipped and O2 appears once, after the gas that was
    // there before.
    EXPECT_EQ(entry.gases, (std::vector<std::string>{"EAN32", "O2"}));
    // Cylinders are not merged as the gases are: all four are added, even the one without a gas
    // name, since two cylinders may hold the same gas.
    ASSERT_EQ(entry.cylinders.size(), 4u);
    EXPECT_EQ(entry.cylinders[0].startBar, 200);
    // The offer knows the fill at most. The end pressure is left for the diver to enter after the
    // dive.
    EXPECT_FALSE(entry.cylinders[0].endBar);
    // The two oxygen cylinders are separate records, so each needs an id of its own.
    EXPECT_NE(entry.cylinders[2].id, entry.cylinders[3].id);
}

// Saving is refused only if the dive is new and has neither a depth nor a time. Either one is
// enough, and an existing dive may stay empty.
TEST(LogFix181Problem, OnlyANewEmptyDive) {
    const ScopedLanguage english("en");
    struct Case {
        const char* name;
        double depth;
        double minutes;
        bool isNew;
        bool refused;
    };
    // The second row matters because a number that is missing altogether has to count as empty,
    // just like 0.
    const Case cases[] = {
        {"new and empty", 0, 0, true, true},
        {"new, no numbers", notANumber, notANumber, true, true},
        {"new with a duration", 0, 30, true, false},
        {"new with a depth", 12, 0, true, false},
        {"existing and empty", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        DiveLogEntry entry;
        entry.maxDepthM = c.depth;
        entry.durationMin = c.minutes;
        const auto problem = LogFix181::problem(entry, c.isNew);
        ASSERT_EQ(problem.has_value(), c.refused) << c.name;
        if (problem) {
            // The message names two fields, but the problem is tied to the depth, which is where
            // the form can point the user.
            EXPECT_EQ(problem->field.kind, LogFix181::Field::Kind::depth) << c.name;
            EXPECT_EQ(problem->message, "Enter the maximum depth or the dive time.") << c.name;
        }
    }
}

// The draft takes its depth from the levels, its length from the run time and its ballast from the
// argument. An input that is missing or not a number becomes 0.
TEST(LogFix181FromPlan, DepthDurationAndBallast) {
    PlanInput plan = PlanInput::sampleTech();
    // Two levels of 30 m and 42 m, so the greatest of them can be told from the first.
    plan.levels = {DiveLevel(Uuid::random(), 30, 20, 0), DiveLevel(Uuid::random(), 42, 10, 0)};
    // A copy with the same id as the plan, which is why one check of `planId` holds for each row.
    PlanInput noLevels = plan;
    noLevels.levels.clear();
    // The plan is held by reference, so both plans have to outlive the table and stay unchanged
    // while the rows are run.
    struct Case {
        const char* name;
        const PlanInput& plan;
        std::optional<double> runtime;
        std::optional<double> weights;
        double depth;
        double minutes;
        double ballast;
    };
    // The run time is rounded up to whole minutes, but an excess of up to 0.01 min is dropped:
    // 44.004 and 44.01 give 44, while 44.011 gives 45. An infinite run time counts as unknown, or
    // it would end up in the log as the length.
    const Case cases[] = {
        {"no levels", noLevels, 30, std::nullopt, 0, 30, 0},
        {"deepest level", plan, 44.004, 3.5, 42, 44, 3.5},
        {"just over a minute", plan, 44.011, 0.0, 42, 45, 0},
        {"exactly", plan, 44.01, 0.0, 42, 44, 0},
        {"no run time", plan, std::nullopt, std::nullopt, 42, 0, 0},
        {"run time not a number", plan, notANumber, notANumber, 42, 0, 0},
        {"run time infinite", plan, std::numeric_limits<double>::infinity(), std::nullopt, 42, 0,
         0},
    };
    for (const Case& c : cases) {
        const auto entry = LogFix181::fromPlan(c.plan, c.runtime, std::nullopt, c.weights, Date{0});
        EXPECT_EQ(entry.maxDepthM, c.depth) << c.name;
        EXPECT_EQ(entry.durationMin, c.minutes) << c.name;
        EXPECT_EQ(entry.weightsKg, c.ballast) << c.name;
        EXPECT_EQ(entry.planId, plan.id) << c.name;
        // The plan says nothing of a suit, so the entry starts as a 5 mm wetsuit whatever the
        // other inputs are.
        EXPECT_EQ(entry.suit, SuitType::wet) << c.name;
        EXPECT_EQ(entry.wetsuitMm, 5) << c.name;
        // Even a draft without depth or time is a valid entry. That such a dive may not be saved
        // as new is decided by `problem`, not here.
        EXPECT_TRUE(entry.isValid()) << c.name;
    }
}

// The note is a row of lines, each there only when it applies: the plan's name, an unknown run
// time, where the cylinders came from, and last the reminder about the suit.
TEST(LogFix181FromPlan, DraftNote) {
    const ScopedLanguage english("en");
    const ScopedUnits metric(UnitSystem::metric);
    PlanInput plan = PlanInput::sampleTech();
    // An empty name is written as "Dive". With no equipment choice and no proposed gas set there
    // is nothing to say about the cylinders, so the shortest note can be checked first.
    plan.name = "";
    plan.equipmentChoice.reset();
    plan.settings.gasSetProposed = false;
    // The expected lines are fetched from the same table of texts that the note uses. The test
    // thus checks which lines appear and in what order, and a change of wording does not break it.
    const std::string unset = LogTripWebText::text("owLogSuitUnset");

    const auto twoParts = LogFix181::fromPlan(plan, 50, "Reef", std::nullopt, Date{0});
    EXPECT_EQ(twoParts.site, "Reef");
    EXPECT_EQ(twoParts.notes, "Drafted from the plan \u201cDive\u201d.\n" + unset);

    const auto noTime =
        LogFix181::fromPlan(plan, std::nullopt, std::nullopt, std::nullopt, Date{0});
    EXPECT_EQ(noTime.notes, "Drafted from the plan \u201cDive\u201d.\n" +
                                LogTripWebText::text("owLogTimeUnknown") + "\n" + unset);

    plan.name = "Wall";
    plan.equipmentChoice = "typical";
    const auto typical = LogFix181::fromPlan(plan, 50, std::nullopt, std::nullopt, Date{0});
    ASSERT_FALSE(typical.cylinders.empty());
    // Builds the expected list from the drafted cylinders themselves, since the sample plan
    // decides what they are. Cylinders used for loop oxygen are not named in the note.
    std::string list;
    for (const auto& c : typical.cylinders) {
        if (c.use != CylinderUse::oxygen) {
            list += (list.empty() ? "" : ", ") + c.gas + " " +
                    WaterDensity::decimalText(c.volumeL, 1) + " L";
        }
    }
    EXPECT_EQ(typical.notes, "Drafted from the plan \u201cWall\u201d.\n" +
                                 LogTripWebText::text("owLogCylTypical", list) + "\n" + unset);
    // The choice is still "typical", yet the line now speaks of a proposed set, so the proposal
    // takes precedence over the choice.
    plan.settings.gasSetProposed = true;
    const auto proposed = LogFix181::fromPlan(plan, 50, std::nullopt, std::nullopt, Date{0});
    EXPECT_NE(proposed.notes.find(LogTripWebText::text("owLogCylProposed", list)),
              std::string::npos);
}

// Cylinders are carried over one by one, gases without repeats, and the water density depends on
// what is known of the cylinders.
TEST(LogFix181FromPlan, CylindersGasesAndDensity) {
    PlanInput plan = PlanInput::sampleTech();
    plan.env = DiveEnvironment(0, 1.01, WaterType::salt);
    // The same trimix twice, and an air cylinder that is switched off. The log therefore has three
    // cylinders but two gases, and no air.
    plan.cylinders = {
        cyl(Gas::trimix(21, 35), GasRole::bottom, 24), cyl(Gas::oxygen, GasRole::deco, 7),
        cyl(Gas::trimix(21, 35), GasRole::bottom, 12), cyl(Gas::air, GasRole::bottom, 12, false)};
    plan.levels = {DiveLevel(Uuid::random(), 50, 20, 0)};
    auto entry = LogFix181::fromPlan(plan, 60, std::nullopt, std::nullopt, Date{0});
    // The plan has a density of 1.01, but none of its cylinders has a body yet, so the entry
    // leaves the density unset.
    EXPECT_FALSE(entry.waterDensity);
    EXPECT_EQ(entry.gases, (std::vector<std::string>{"Tx21/35", "O2"}));
    ASSERT_EQ(entry.cylinders.size(), 3u);
    EXPECT_EQ(entry.cylinders[1].use, CylinderUse::deco);

    // Giving the first cylinder a body is the one change before the second draft, so it alone
    // accounts for the density and the twin below.
    plan.cylinders[0].body = twin24;
    entry = LogFix181::fromPlan(plan, 60, std::nullopt, std::nullopt, Date{0});
    ASSERT_TRUE(entry.waterDensity);
    EXPECT_DOUBLE_EQ(*entry.waterDensity, 1.01);
    EXPECT_TRUE(entry.cylinders[0].twin);
    // The plan holds the 24 L of both cylinders; the log holds the volume of one and the twin
    // flag.
    EXPECT_EQ(entry.cylinders[0].volumeL, 12);
}

} // namespace ostrakel_tests::log_fix181_test_cpp
