// Texts of the guided planner: recorded changes, plan names and their recognition, cylinder
// labels and names, the recreational cylinder field, the dive day, log entries and exports.
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/dive_log_export.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_advice.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/guided_calendar.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/onboarding_texts.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ostrakel_tests::guided_texts_test_cpp {

namespace {

using namespace ostrakel;
using C = ProvChange;

// Covers the text made for plans outside the step screens: change lines, plan names, cylinder
// labels, onboarding cards and kits, log entries and exports. Inputs are mostly stored values,
// that is metric numbers, codes and unformatted names, turned into words under the language and
// units in force at the call. The scopes opened at the top of a test or loop therefore decide what
// the lines below them give. Several tests convert one value both ways, or search a line for words
// that must not be left in it, because a half-converted line would still contain the right figure.
TEST(PlanCodesChange, LinesOfRecordedChanges) {
    const tests::ScopedLanguage english("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        ProvChange change;
        bool ru;
        std::string line;
    };
    // Depth 45.26 is cut to 45.3 and a share of 0.333 shows as 33. Unset values differ by kind: a
    // dash for setpoints and limits, words for diluent and gas use, the 50 bar default for the
    // reserve. In a gas code "@21" is the switch depth, the empty item between two commas is
    // skipped, and an unknown pick such as "deep" is shown as it stands.
    const Case cases[] = {
        {C::Depth{40, 45.26}, false, "Depth 40 m → 45.3 m"},
        {C::Time{30, 32.5}, true, "Время 30 → 32.5 мин"},
        {C::Date{"today", "2025-07-01"}, true, "Дата сегодня → 2025-07-01"},
        {C::Setpoints{{}, {}, 0.7, 1.3}, false, "Setpoints —/— → 0.7/1.3"},
        {C::Gases{"calc:optimal", "manual:"}, false, "Gases: Calculate · Optimal → Enter"},
        {C::Gases{"last:abc", "calc"}, false, "Gases: Same as last time → Calculate · "},
        {C::Gases{"calc:deep", "manual:EAN50@21,,O2@6"}, false,
         "Gases: Calculate · deep → Enter · EAN50 ↓21 m, O2 ↓6 m"},
        {C::Algorithm{"vpm", "zhl:30/70"}, false, "Algorithm VPM-B → ZHL-16C GF 30/70"},
        {C::Route{{}, {}, {}, {}}, false, "Route: default → default"},
        {C::TurnShare{0.333, {}}, false, "Own share 33 → — %"},
        {C::Circuit{ProvCircuit::oc, ProvCircuit::ccr}, false, "Circuit OC → CCR"},
        {C::Repetitive{false}, true, "Не повторное"},
        {C::Diluent{{}, "Air"}, false, "Diluent from the proposal → Air"},
        {C::Sac{SacAnswers{20.0}, SacAnswers{18.0}}, false,
         "Gas use RMV 20/profile ×by the rule/×by the rule → RMV 18/profile ×by the rule/×by the "
         "rule"},
        {C::Sac{SacAnswers{20.0}, SacAnswers{18.0, {}, {}, {}, {}, {}, 25.0}}, false,
         "Gas use RMV 20/profile ×by the rule/×by the rule · bailout by the rule → RMV "
         "18/profile ×by the rule/×by the rule · bailout 25"},
        {C::Reserve{{}, {}}, false, "Reserve 50 → 50 bar"},
        {C::Rule{TurnRule::thirds, TurnRule::halfPlus15}, false,
         "Gas rule: Thirds → Half + 15 bar"},
        {C::Water{"fresh", {}, "salt", 400.0}, false, "Water fresh → salt · 400 m"},
        {C::PpO2Limits{{}, {}, 1.4, 1.6}, false, "ppO₂ limits —/— → 1.4/1.6"},
    };
    for (const auto& c : cases) {
        // The flag forces Russian even though the interface is English here, as the rows with true
        // show. It does not touch the decimal separator, so the time reads 32.5 with a point in
        // the Russian line.
        EXPECT_EQ(PlanCodes::change(c.change, c.ru), c.line) << c.change.code();
    }
    // With the flag false the line follows the interface language, here German, and is not fixed
    // to English.
    const tests::ScopedLanguage german("de");
    EXPECT_EQ(PlanCodes::change(C::Depth{40, 45}, false), "Tiefe 40 m → 45 m");
    EXPECT_EQ(PlanCodes::rule(TurnRule::fifth, true), PlanCodes::rule(TurnRule::fifth, true));
    EXPECT_NE(PlanCodes::rule(TurnRule::fifth, false), "");
}

// A unit in a recorded change is the word every other figure of the application carries, in
// the diver's units and in each of the six languages; no metric word is left on an imperial line.
TEST(PlanCodesChange, UnitWordsAreTheApplicationsOwnInEveryLanguageAndSystem) {
    // The first three values are the old answers and the last three the new ones: the two sizes
    // change places, and the oxygen fill goes from 200 bar to unanswered.
    const ProvChange ccr = C::CcrCylinders{2.0, 3.0, 200.0, 3.0, 2.0, {}};
    for (const auto& language : I18n::languages) {
        const tests::ScopedLanguage l(language.code);
        const bool ru = PlanCodes::isRu();
        const std::string where(language.code);
        {
            const tests::ScopedUnits metric(UnitSystem::metric);
            // Comparing the end of the line pins the new value with its unit and leaves the
            // translated words before it open, so one check serves all languages.
            const auto time = PlanCodes::change(C::Time{30, 35}, ru);
            EXPECT_TRUE(time.ends_with("35 " + Units::minuteLabel())) << where << ": " << time;
            const auto depth = PlanCodes::change(C::Depth{40, 45}, ru);
            EXPECT_TRUE(depth.ends_with("45 " + Units::label(UnitQuantity::depth)))
                << where << ": " << depth;
            const auto reserve = PlanCodes::change(C::Reserve{50.0, 60.0}, ru);
            EXPECT_TRUE(reserve.ends_with("60 " + Units::label(UnitQuantity::pressure)))
                << where << ": " << reserve;
            const auto cylinders = PlanCodes::change(ccr, ru);
            const std::string litres = " " + Units::label(UnitQuantity::gasVolume);
            EXPECT_NE(cylinders.find("2" + litres), std::string::npos)
                << where << ": " << cylinders;
            EXPECT_NE(cylinders.find("200 " + Units::label(UnitQuantity::pressure)),
                      std::string::npos)
                << where << ": " << cylinders;
            // The decimal separator is localized on the expected side, since 11.1 is written with
            // a comma in some of the languages.
            EXPECT_EQ(PlanCodes::cylinderSize(11.1, 200, ru),
                      I18n::localizeDecimal("11.1") + litres)
                << where;
        }
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        const auto cylinders = PlanCodes::change(ccr, ru);
        const std::string cubicFeet = " " + Units::label(UnitQuantity::gasVolume);
        const std::string psi = " " + Units::label(UnitQuantity::pressure);
        // 2 L of diluent at 3000 psi, 3 L of oxygen at 200 bar (2901 psi); the unanswered
        // oxygen fill is the plan's 200 bar.
        EXPECT_NE(cylinders.find("15" + cubicFeet), std::string::npos)
            << where << ": " << cylinders;
        EXPECT_NE(cylinders.find("21" + cubicFeet), std::string::npos)
            << where << ": " << cylinders;
        EXPECT_NE(cylinders.find("2\u202F901" + psi), std::string::npos)
            << where << ": " << cylinders;
        // Finding the imperial figures does not prove that the whole line was converted. These are
        // litre and bar words of the different languages, and none may remain.
        for (const char* metricWord : {" L", " l", " л", " bar", " бар", "升"}) {
            EXPECT_EQ(cylinders.find(metricWord), std::string::npos)
                << where << ": " << cylinders << " holds" << metricWord;
        }
        // Hand-entered rows are kept in litres and bar whatever the units they were typed in.
        const auto gases = PlanCodes::change(
            C::Gases{"manual:2 \u00D7 12 L Tx18/45 206.84 bar", "manual:12 L Air 200 bar@6"}, ru);
        EXPECT_NE(gases.find("2 \u00D7 88" + cubicFeet + " Tx18/45 3\u202F000" + psi),
                  std::string::npos)
            << where << ": " << gases;
        EXPECT_NE(gases.find("85" + cubicFeet + " Air 2\u202F901" + psi + " \u2193"),
                  std::string::npos)
            << where << ": " << gases;
        // "206" is searched for as well as the unit words, to catch a pressure whose unit was
        // changed but whose number was not.
        for (const char* metricWord : {" L ", " bar", "206"}) {
            EXPECT_EQ(gases.find(metricWord), std::string::npos)
                << where << ": " << gases << " holds" << metricWord;
        }
        const auto reserve = PlanCodes::change(C::Reserve{{}, {}}, ru);
        EXPECT_TRUE(reserve.ends_with(psi)) << where << ": " << reserve;
        const auto rule = PlanCodes::change(C::Rule{TurnRule::thirds, TurnRule::halfPlus15}, ru);
        // The retired rule's 15 bar as its name reads on every screen.
        EXPECT_TRUE(rule.ends_with("200" + psi)) << where << ": " << rule;
    }
}

// The retired half + 15 bar rule was named 218 psi on the guided step, 200 psi on the cave
// screens and 220 psi in its notice: every name of it carries one figure, the one the wording's
// 15 bar reads as in imperial units, as the stage rule's 7 bar does.
TEST(PlanCodesChange, TheRetiredRuleNamesOneMarginEverywhere) {
    for (const auto& language : I18n::languages) {
        const tests::ScopedLanguage l(language.code);
        const std::string where(language.code);
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            const bool imperial = system == UnitSystem::imperial;
            // 15 bar is 217.6 psi by plain conversion, and the name carries 200. The loop below
            // therefore looks for that figure and also refuses 217, 218 and 220, which other
            // roundings of the same margin would give.
            const std::string margin =
                (imperial ? "200 " : "15 ") + Units::label(UnitQuantity::pressure);
            // The three names come from separate text sources that do not draw on each other here,
            // so a new wording in one of them has to keep the same margin as the other two.
            const std::string names[] = {
                PlanCodes::rule(TurnRule::halfPlus15, PlanCodes::isRu()),
                I18n::text(VizuText::ruleHalf15),
                VizuExtraText::text("TURN_HALF15_RETIRED"),
            };
            for (const auto& name : names) {
                EXPECT_NE(name.find(margin), std::string::npos) << where << ": " << name;
                if (imperial) {
                    for (const char* other : {"15 bar", "15 бар", "218", "220", "217"}) {
                        EXPECT_EQ(name.find(other), std::string::npos) << where << ": " << name;
                    }
                }
            }
            if (imperial) {
                // The stage rule is treated alike: 7 bar is 101.5 psi and is named as 100.
                EXPECT_NE(I18n::text(VizuText::sruleHalf7).find("100 psi"), std::string::npos)
                    << where;
            }
        }
    }
    // An English line under a Russian interface names the same figure.
    const tests::ScopedLanguage russian("ru");
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(PlanCodes::rule(TurnRule::halfPlus15, false), "Half + 200 psi");
    EXPECT_EQ(PlanCodes::rule(TurnRule::halfPlus15, true), "Половина + 200 psi");
}

TEST(PlanCodesChange, CylinderTexts) {
    const tests::ScopedLanguage english("en");
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(PlanCodes::cylinderSize(11.14, 200, false), "11.1 L");
        // Text with a comma is read as a number and written back in the style of the language,
        // here with a point. Text that is no number is shown as typed, and a missing answer
        // becomes a dash.
        EXPECT_EQ(PlanCodes::recCylinder("12,5", false), "12.5 L");
        EXPECT_EQ(PlanCodes::recCylinder("big", false), "big");
        EXPECT_EQ(PlanCodes::recCylinder(std::nullopt, false), "—");
        // In metric units the field and the stored value are the same text, so the typed comma
        // survives in both directions. Blank input gives no value rather than an empty one.
        EXPECT_EQ(PlanCodes::recCylinderField("12,5"), "12,5");
        EXPECT_EQ(PlanCodes::recCylinderLitres("12,5"), "12,5");
        EXPECT_FALSE(PlanCodes::recCylinderLitres("  "));
    }
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    // 11.1 L × 200 bar is 2220 L, or 78.4 cu ft. The recreational field below gives 81 for the
    // same cylinder, because it counts with 3000 psi: 11.1 × 206.84 = 2296 L, or 81.1 cu ft.
    EXPECT_EQ(PlanCodes::cylinderSize(11.1, 200, false), "78 cu ft");
    // The recreational cylinder is planned at the round 3000 psi, and named at it.
    EXPECT_EQ(PlanCodes::recCylinderField("11.1"), "81");
    // The way back has to use the same pressure: 81 cu ft is 2294 L, and divided by 206.84 bar
    // that is 11.09, stored as 11.1. With 200 bar it would come out near 11.5, and the cylinder
    // would change merely by being shown and saved.
    EXPECT_EQ(PlanCodes::recCylinderLitres("81"), "11.1");
    EXPECT_EQ(PlanCodes::cylinderUnit(false), "cu ft");
}

// A saved plan is listed by the name the planner made for it, in the language and units of the
// moment; a name the diver typed, or one that names other figures, stays as it was written.
TEST(PlanCodesNames, AMadeNameIsShownInTheLanguageAndUnitsOfTheMoment) {
    auto cave = Duzedurid::newTree(ProvMode::vizu);
    cave.answers.depth = 30;
    cave.answers.time = 50;
    const DuzeduridContext context(PlanSettings{}, DiveEnvironment(0, WaterType::fresh));
    auto plan = DuzeduridMapper::input(cave, context);
    // Builds the planner's own name for the same dive in a given language and unit system. The
    // scopes end on return, so names for several settings can be held side by side as plain
    // strings.
    const auto made = [&](const char* language, UnitSystem units) {
        const tests::ScopedLanguage l(language);
        const tests::ScopedUnits u(units);
        return PlanCodes::planName(cave, context, PlanCodes::isRu());
    };
    const std::string ruMetric = made("ru", UnitSystem::metric);
    const std::string enImperial = made("en", UnitSystem::imperial);
    ASSERT_NE(ruMetric.find("Пещеры"), std::string::npos) << ruMetric;
    ASSERT_NE(enImperial.find(" ft / "), std::string::npos) << enImperial;
    // Returns the name unchanged if the piece is not found. A case built from it would then test
    // the wrong thing and could still pass, which is why the altered names are asserted to differ
    // before the table is used.
    const auto replaced = [&ruMetric](std::string_view from, std::string_view to) {
        std::string text = ruMetric;
        const auto at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string site = replaced("Пещеры", "Blue Spring");
    const std::string deeper = replaced("30 м", "31 м");
    const std::string hours = replaced(" мин", " часа");
    ASSERT_NE(deeper, ruMetric);
    ASSERT_NE(hours, ruMetric);
    struct Case {
        const char* name;
        std::string stored;
        const char* language;
        UnitSystem units;
        std::string shown;
    };
    // A name is made anew only if it matches what the planner would have written for this plan in
    // some language and unit system. A version suffix is carried over. One changed figure, word or
    // title is enough for the stored text to be left alone, even where the rest fits.
    const Case cases[] = {
        {"Russian metric on English imperial", ruMetric, "en", UnitSystem::imperial, enImperial},
        {"English imperial on Russian metric", enImperial, "ru", UnitSystem::metric, ruMetric},
        {"German on Russian metric", made("de", UnitSystem::metric), "ru", UnitSystem::metric,
         ruMetric},
        {"a later version keeps its number", ruMetric + " \u00B7 v3", "en", UnitSystem::imperial,
         enImperial + " \u00B7 v3"},
        {"typed", "Пещера у моста", "en", UnitSystem::imperial, "Пещера у моста"},
        {"a site's name", site, "ru", UnitSystem::metric, site},
        {"other figures", deeper, "en", UnitSystem::imperial, deeper},
        {"other words", hours, "en", UnitSystem::imperial, hours},
    };
    for (const auto& c : cases) {
        // shownName gets only the plan, so the mode has to be recognised from the stored text and
        // the figures from the levels.
        plan.name = c.stored;
        const tests::ScopedLanguage l(c.language);
        const tests::ScopedUnits u(c.units);
        EXPECT_EQ(PlanCodes::shownName(plan), c.shown) << c.name;
    }
    // A plan without levels has no figures to check its name by.
    plan.name = ruMetric;
    plan.levels.clear();
    const tests::ScopedLanguage l("en");
    EXPECT_EQ(PlanCodes::shownName(plan), ruMetric);
}

TEST(PlanCodesNames, PlanNamesAndTheirRecognition) {
    const tests::ScopedLanguage english("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    auto rec = Duzedurid::newTree(ProvMode::rec);
    rec.answers.time = 45;
    // The name carries the bottom time the print names: the 45 min typed at depth and the
    // descent, up to the minute the ascent starts on.
    const DuzeduridContext context(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    EXPECT_EQ(PlanCodes::planName(rec, context, false), "NDL · 18 m / 46 min");
    // Names count as the same dive when the part before the figures agrees; depth and time may
    // differ. A different circuit, or a line break after the figures, makes them different.
    EXPECT_TRUE(PlanCodes::sameDive("Tech · OC · 45 m / 40 min", "Tech · OC · 50 m / 35 min"));
    EXPECT_FALSE(PlanCodes::sameDive("Tech · OC · 45 m / 40 min", "Tech · CCR · 45 m / 40 min"));
    EXPECT_FALSE(PlanCodes::sameDive("One", "Two"));
    EXPECT_FALSE(PlanCodes::sameDive("Tech · OC · 45 m / 40 min\n", "Tech · OC · 45 m / 40 min"));

    auto input = PlanInput::sampleRec();
    // With 20 m/min and a level at 20 m the descent takes exactly one minute, so the 47 min of the
    // level need no rounding.
    input.settings.descentRate = 20;
    input.levels = {DiveLevel(Uuid::random(), 20, 47, 0)};
    // Renamed with the plan's bottom time, its 1 min descent included.
    EXPECT_EQ(PlanCodes::retitled("Reef · 18 m / 45 min", input), "Reef · 20 m / 47 min");
    // Only the two numbers are exchanged. The spacing and the words around them stay as they were
    // typed.
    EXPECT_EQ(PlanCodes::retitled("Reef · 18   ft / 45 min", input), "Reef · 20   ft / 47 min");
    // A name without figures gives no result instead of an unchanged copy, so the caller can tell
    // that nothing was renamed. The same holds further down for a plan without levels.
    EXPECT_FALSE(PlanCodes::retitled("Reef", input));
    const std::string longTitle(90, 'x');
    // The result is cut to 80 characters. With 90 letters in front, the cut falls inside the title
    // and the new figures are lost.
    EXPECT_EQ(PlanCodes::retitled(longTitle + " · 18 m / 45 min", input)->size(), 80u);
    // A name of many thousands of characters is judged, not matched for ever.
    EXPECT_FALSE(PlanCodes::sameDive(std::string(200000, ' ') + "a", "b"));
    auto flat = input;
    flat.levels.clear();
    EXPECT_FALSE(PlanCodes::retitled("Reef · 18 m / 45 min", flat));

    EXPECT_EQ(PlanCodes::cylinderNames(rec, input).size(), 1u);
    EXPECT_TRUE(PlanCodes::cylinderNames(rec, input).contains("duzedurid-rec"));
}

TEST(PlanCodesNames, DiveDayAndLogEntry) {
    const GuidedCalendar berlin("Europe/Berlin");
    // 2025-07-01 09:30 in Berlin (UTC+2).
    const Date now = Date::fromSecondsSince1970(1751355000);
    const Date start = berlin.startOfDay(now);
    EXPECT_EQ(berlin.minuteText(start), "2025-07-01 00:00");
    // A dive day is the start of the local day, not the moment itself: 09:30 in Berlin leads to
    // 00:00 of the same date, which is 22:00 UTC of the day before.
    EXPECT_EQ(PlanCodes::diveDay("today", now, berlin), start);
    EXPECT_EQ(berlin.minuteText(PlanCodes::diveDay("tomorrow", now, berlin)), "2025-07-02 00:00");
    EXPECT_EQ(berlin.minuteText(PlanCodes::diveDay("2025-08-15", now, berlin)), "2025-08-15 00:00");
    // A date that cannot exist and a word that is not known both fall back to today, without an
    // error.
    EXPECT_EQ(PlanCodes::diveDay("2025-13-40", now, berlin), start);
    EXPECT_EQ(PlanCodes::diveDay("soon", now, berlin), start);

    DuzeduridContext context(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    auto tree = Duzedurid::newTree(ProvMode::rec);
    tree.answers.diveDate = "tomorrow";
    tree.answers.site = "  Blue Hole ";
    const auto run = DuzeduridMapper::run(tree, context);
    const auto entry = PlanCodes::logEntry(run, tree, now, berlin);
    // An entry for another day is put at local noon, since the answers hold no time of day. An
    // entry for today, below, keeps the exact moment instead.
    EXPECT_EQ(berlin.minuteText(entry.date), "2025-07-02 12:00");
    EXPECT_EQ(entry.site, "  Blue Hole ");
    // The run is not computed again. Date and site come from the tree handed to logEntry, so
    // changing the tree alone changes the entry. A site of blanks counts as none and the plan name
    // takes its place, while a site with text keeps its outer blanks.
    tree.answers.diveDate = "today";
    tree.answers.site = " ";
    const auto today = PlanCodes::logEntry(run, tree, now, berlin);
    EXPECT_EQ(today.date, now);
    EXPECT_EQ(today.site, PlanCodes::planName(tree, context, PlanCodes::isRu()));
}

TEST(CylinderLabels, SizesAndNumberedNames) {
    const tests::ScopedLanguage english("en");
    const auto cyl = [](double volume, GasRole role, Gas gas = Gas::air) {
        return Cylinder(Uuid::random(), gas, role, volume, 200, true);
    };
    // Every label names the set as the plan's gas-left rows do: no doubles shorthand.
    const std::string air = GasWords::shown("Air");
    struct Case {
        double litres;
        GasRole role;
        std::string expected;
    } const cases[] = {
        {24, GasRole::bottom, air + " 2 × 12 L"}, {14, GasRole::bottom, air + " 2 × 7 L"},
        {15, GasRole::bottom, air + " 15 L"},     {5.7, GasRole::deco, air + " 5.7 L"},
        {11.1, GasRole::deco, air + " 11.1 L"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CylinderLabels::label(cyl(c.litres, c.role)), c.expected) << c.litres;
    }
    // A set stored in imperial and shown in metric once read every digit of the conversion.
    const std::string converted = CylinderLabels::label(cyl(48.18893340045623, GasRole::bottom));
    EXPECT_EQ(converted.find("48.18"), std::string::npos) << converted;
    EXPECT_EQ(converted.find("12.04"), std::string::npos) << converted;
    // Two equal labels are numbered in list order so that they can be told apart. Labels that
    // already differ, as in the Russian check below, get no number.
    EXPECT_EQ(
        CylinderLabels::names({cyl(11.1, GasRole::bottom), cyl(11.1, GasRole::bottom)}, false),
        (std::vector<std::string>{air + " 11.1 L (1)", air + " 11.1 L (2)"}));
    // The names stand in warnings and plates beside texts in the diver's language.
    const tests::ScopedLanguage ru("ru");
    EXPECT_EQ(
        CylinderLabels::names({cyl(11.1, GasRole::bottom), cyl(20.6, GasRole::bottom)}, false),
        (std::vector<std::string>{GasWords::shown("Air") + " 11,1 л",
                                  GasWords::shown("Air") + " 20,6 л"}));
    // The expected names above are built with GasWords::shown, so they would match even if air
    // were left untranslated. This line rules that out.
    EXPECT_NE(GasWords::shown("Air"), "Air");
}

TEST(CylinderLabels, ImperialNamesAndAdviceSpeakTheDiversUnits) {
    const auto cyl = [](double volume, GasRole role) {
        return Cylinder(Uuid::random(), Gas::air, role, volume, 200, true);
    };
    using Advice = DuzeduridAdvice::Suggestion;
    const Advice volume{"Volume", 0, "Air", 12, 15, std::nullopt, 200};
    const Advice oxygen{"O2Cylinder", -1, "O2", 2, 3, std::nullopt, 200};
    struct Case {
        const char* language;
        UnitSystem units;
        const char* volumeLabel;
        const char* wrong;
    };
    // Each row names a piece of text that must appear and one that must not. The litre signs carry
    // a leading space so that the same letter inside a word does not count as a unit.
    const Case cases[] = {
        {"en", UnitSystem::imperial, "cu ft", " L"},
        {"ru", UnitSystem::imperial, "\u043a\u0443\u0431", " \u043b"},
        {"en", UnitSystem::metric, " L", "cu ft"},
    };
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        const tests::ScopedUnits units(c.units);
        const auto where = std::string(c.language) + " " + std::string(toString(c.units));
        const auto names =
            CylinderLabels::names({cyl(12, GasRole::bottom), cyl(7, GasRole::deco)}, false);
        const auto [title, why] = PT::advice(volume);
        const auto [o2Title, o2Why] = PT::advice(oxygen);
        // One list gathers labels, advice titles and a plain size, since all of them must speak
        // the same units. The language is compared through std::string because comparing two
        // character pointers would compare addresses.
        for (const auto& text :
             {names[0], names[1], title, o2Title,
              PlanCodes::cylinderSize(12, 232, c.language == std::string("ru"))}) {
            EXPECT_NE(text.find(c.volumeLabel), std::string::npos) << where << ": " << text;
            EXPECT_EQ(text.find(c.wrong), std::string::npos) << where << ": " << text;
        }
    }
}

TEST(OnboardingTexts, TrainingsAreNamedAsTheCoursesAre) {
    // Our planner's name never stands for a course: the training is a cave course. A walk read
    // "Cave / Intro / Full Cave" and "Deco Procedures" on the Russian screen.
    const struct {
        const char* language;
        const char* caveTitle;
        const char* caveSubtitle;
    } cases[] = {{"en", "Cave", "Intro / Full Cave"},
                 {"ru", "Пещерный", "Вводный / полный пещерный"}};
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        const auto items = PT::trainingItems();
        for (const auto& item : items) {
            EXPECT_EQ(item.title.find("Vizu"), std::string::npos) << item.key;
            EXPECT_EQ(item.subtitle.find("Vizu"), std::string::npos) << item.key;
            // The Russian titles may hold no Latin letter at all, except for ccr. In the default C
            // locale isalpha accepts ASCII letters alone, so Cyrillic bytes pass. The cast is
            // needed because those bytes can be negative as char, and isalpha is undefined for
            // such values.
            if (std::string_view(c.language) == "ru" && item.key != "ccr") {
                for (const std::string& text : {item.title, item.subtitle}) {
                    EXPECT_TRUE(std::none_of(
                        text.begin(), text.end(),
                        [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
                        << item.key << ": " << text;
                }
            }
        }
        const auto vizu = std::find_if(items.begin(), items.end(),
                                       [](const auto& item) { return item.key == "vizu"; });
        // Asserted rather than expected, because the next lines dereference the iterator.
        ASSERT_NE(vizu, items.end());
        EXPECT_EQ(vizu->title, c.caveTitle);
        EXPECT_EQ(vizu->subtitle, c.caveSubtitle);
    }
}

TEST(OnboardingSeed, CardsKitAndRates) {
    OnboardingAnswers a{{"tx", "aow"}};
    // The prefix marks text that went through the naming function, so the check on level can tell
    // a shown name from the bare key kept in levelOverride.
    const auto name = [](std::string_view key) { return "L:" + std::string(key); };
    auto cards = OnboardingSeed::certifications(a, name, "seed", Date{5});
    ASSERT_EQ(cards.size(), 2u);
    // The cards do not follow the order of the answers: aow was given second and comes first.
    // Without a stated open-water level it gives the "ow" card; once owLevel is set to aow, the
    // key becomes "aow".
    EXPECT_EQ(cards[0].levelOverride, "ow");
    EXPECT_EQ(cards[1].levelOverride, "trimixNormoxic");
    EXPECT_EQ(cards[1].level, "L:trimixNormoxic");
    EXPECT_EQ(cards[0].agency, CertificationAgency::other);
    a.owLevel = "aow";
    EXPECT_EQ(OnboardingSeed::levelKey("aow", a), "aow");
    // Four trainings, one of them a repeat, give two cards, so the number of cards cannot be taken
    // from the number of answers.
    EXPECT_EQ(OnboardingSeed::certifications(OnboardingAnswers{{"vizu", "nx", "nx", "wreck"}}, name,
                                             "", Date{})
                  .size(),
              2u);

    OnboardingAnswers own;
    own.sac = "own";
    own.sacBottom = 4;
    // An own rate of 4 is turned down, and then there is no pair at all rather than a corrected
    // one. With 18 for the bottom the pair exists, but a deco rate of 70 is not used and the
    // bottom rate stands in for it.
    EXPECT_FALSE(OnboardingSeed::sac(own));
    own.sacBottom = 18;
    own.sacDeco = 70;
    EXPECT_EQ(OnboardingSeed::sac(own), std::pair(18.0, 18.0));

    OnboardingAnswers kitAnswers;
    kitAnswers.mainCylinder = "twin";
    // Eight stages are asked for, yet the kit has seven cylinders with the twin set counted as one
    // entry, so the number of stages is capped. The label confirms that the set is one cylinder
    // shown as 2 × 12.
    kitAnswers.stages = 8;
    const auto kit = OnboardingSeed::kit(kitAnswers, "Twin");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->cylinders.size(), 7u);
    // No language or unit scope is open in this test, so the expected litre sign relies on Russian
    // and metric being in force by default. The same goes for the last check.
    EXPECT_EQ(CylinderLabels::label(kit->cylinders[0]),
              GasWords::shown(kit->cylinders[0].gas.name()) + " 2 × 12 л");
    EXPECT_EQ(kit->cylinders[2].gas, Gas::oxygen);
    kitAnswers.mainCylinder = "single10";
    // Not every main cylinder leads to a kit: single10 gives none, so callers have to test the
    // result.
    EXPECT_FALSE(OnboardingSeed::kit(kitAnswers, "x"));
    kitAnswers.mainCylinder = "sm";
    kitAnswers.stages = 0;
    const auto sm = OnboardingSeed::kit(kitAnswers, "SM");
    const std::string air = GasWords::shown("Air");
    // This main cylinder gives two separate entries of 11.1 L, numbered as equal labels, where the
    // twin gave one entry. Zero stages add nothing.
    EXPECT_EQ(CylinderLabels::names(sm->cylinders, false),
              (std::vector<std::string>{air + " 11,1 л (1)", air + " 11,1 л (2)"}));
}

// Makes an entry with fixed depth and duration, so the rows of the exports differ only in what a
// case sets afterwards.
DiveLogEntry entry(double seconds, std::string site) {
    DiveLogEntry e;
    e.date = Date::fromSecondsSince1970(seconds);
    e.site = std::move(site);
    e.maxDepthM = 30;
    e.durationMin = 45;
    return e;
}

TEST(DiveLogExport, CsvAndTextExports) {
    // Without entries the table still has its header line, ended by CR LF, while the text form is
    // empty.
    EXPECT_EQ(DiveLogExport::csv({}, "UTC"),
              "date,site,max_depth_m,duration_min,mode,gases,sac_lpm,plan,source,notes\r\n");
    EXPECT_EQ(DiveLogExport::text({}, "Plan", "UTC"), "");

    auto a = entry(1751355000, "Reef, north");
    // Chosen for the quoting rules: the field is put in quotes, inner quotes are doubled, and the
    // CR LF inside it becomes a bare line feed, so that CR LF occurs only at the end of a row.
    a.notes = "line one\r\nsays \"hi\"";
    a.gases = {"EAN32", "O2"};
    a.planId = Uuid::random();
    // A spreadsheet would run a field that starts with "=" as a formula, so the table puts an
    // apostrophe before it. The notes starting with "-" further down are treated alike. The text
    // form is read by people and keeps the site as it is.
    auto b = entry(1751355000, "=HYPERLINK(\"x\")");
    b.mode = BreathingMode::ccr;
    b.garminActivityId = 7;
    // The earliest entry is handed over last and must come out first. The other two share one
    // moment and keep the order in which they were given.
    auto c = entry(1751000000, "Lake");
    c.notes = "-2 degrees";
    const auto csv = DiveLogExport::csv({a, b, c}, "UTC");
    const std::string expected =
        "date,site,max_depth_m,duration_min,mode,gases,sac_lpm,plan,source,notes\r\n"
        "2025-06-27 04:53,Lake,30.0,45.0,oc,,,,,'-2 degrees\r\n"
        "2025-07-01 07:30,\"Reef, north\",30.0,45.0,oc,EAN32 O2,,1,,\"line one\nsays "
        "\"\"hi\"\"\"\r\n"
        "2025-07-01 07:30,\"'=HYPERLINK(\"\"x\"\")\",30.0,45.0,ccr,,,,Garmin,\r\n";
    EXPECT_EQ(csv, expected);
    // The zone argument alone moves 07:30 to 09:30. The plan title appears on the entry that has a
    // plan id, where the table shows a 1. Notes are left out, and no line break follows the last
    // line.
    EXPECT_EQ(DiveLogExport::text({a, b}, "Guided", "Europe/Berlin"),
              "#1  2025-07-01 09:30  30.0 m  45.0 min  Reef, north  EAN32 · O2  [Guided]\n"
              "#2  2025-07-01 09:30  30.0 m  45.0 min  =HYPERLINK(\"x\")");
}

} // namespace

} // namespace ostrakel_tests::guided_texts_test_cpp
