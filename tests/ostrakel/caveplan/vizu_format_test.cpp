// Number and name formats of the cave texts.
#include "ostrakel/caveplan/vizu_format.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_format_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// Digit groups are joined by a narrow no-break space, so a number never wraps in the middle.
// Searching these texts for a plain space or a comma finds nothing.
const std::string nnbsp = "\u202F";

TEST(VizuFormat, NumbersInEveryLanguage) {
    struct Case {
        const char* name;
        std::string language;
        std::string text;
        std::string expected;
    };
    // Both the formatted text and the expected one are computed while the scoped language is
    // active. The comparisons run after that scope has ended, so calling the formatter there would
    // use the wrong language.
    const auto cases = [] {
        std::vector<Case> c;
        for (const std::string lang : {"en", "de"}) {
            const ScopedLanguage scope(lang);
            const bool point = lang == "en";
            c.push_back({"group of 1234567.4", lang, VizuFormat::group(1234567.4),
                         "1" + nnbsp + "234" + nnbsp + "567"});
            c.push_back(
                {"group of -1234.4", lang, VizuFormat::group(-1234.4), "-1" + nnbsp + "234"});
            // Halves go up towards positive infinity, so -0.5 becomes 0, and the result carries no
            // minus sign. -0.6 is nearer to -1.
            c.push_back({"group of -0.5", lang, VizuFormat::group(-0.5), "0"});
            c.push_back({"group of -0.6", lang, VizuFormat::group(-0.6), "-1"});
            c.push_back({"group of 999", lang, VizuFormat::group(999), "999"});
            c.push_back({"one of 2.25", lang, VizuFormat::one(2.25, false), "2.3"});
            // The same rule holds for tenths: 2.25 gives 2.3, but -2.25 gives -2.2.
            c.push_back({"one of -2.25", lang, VizuFormat::one(-2.25, false), "-2.2"});
            c.push_back({"one of -0.5", lang, VizuFormat::one(-0.5, false), "-0.5"});
            // The decimal mark of this function follows its flag and not the language, so the
            // comma appears in English too.
            c.push_back({"one of 3 with a comma", lang, VizuFormat::one(3, true), "3,0"});
            c.push_back({"size of 12", lang, VizuFormat::size(12), "12"});
            c.push_back({"size of 11.1", lang, VizuFormat::size(11.1), point ? "11.1" : "11,1"});
            // A size drops a zero tenth, and it rounds before it decides: 0.04 becomes 0.0 and is
            // written "0". A factor keeps its tenth, as "2.0" below shows.
            c.push_back({"size of 0.04", lang, VizuFormat::size(0.04), "0"});
            c.push_back({"factor of 2", lang, VizuFormat::factor(2), point ? "2.0" : "2,0"});
            c.push_back({"percent of 0.125", lang, VizuFormat::percent(0.125), "13 %"});
            // The nearest double to 0.145 lies a hair below it, so rounding the binary value would
            // give 14 %.
            c.push_back({"percent of 0.145 rounds the decimal, not the double", lang,
                         VizuFormat::percent(0.145), "15 %"});
            c.push_back({"percent of 0.4", lang, VizuFormat::percent(0.4), "40 %"});
            // A negative share is shown as zero, not as a negative percentage.
            c.push_back({"percent of -0.2", lang, VizuFormat::percent(-0.2), "0 %"});
            // Minutes are rounded up, with a small tolerance for arithmetic noise: 12.0004 stays
            // 12, while 12.002 already counts as 13.
            c.push_back({"minutes of 12.0004", lang, VizuFormat::minutes(12.0004),
                         "12 " + Units::minuteLabel()});
            c.push_back({"minutes of 12.002", lang, VizuFormat::minutes(12.002),
                         "13 " + Units::minuteLabel()});
            c.push_back(
                {"minutes of -5", lang, VizuFormat::minutes(-5), "0 " + Units::minuteLabel()});
            // A turn is named by its clock, never a moment after it falls.
            const std::string minSec = " " + I18n::text(TextId{2632});
            // The fraction of a minute becomes seconds: 0.9 times 60 is 54. Seconds left over are
            // cut, not rounded up.
            c.push_back({"turn of 12.9", lang, VizuFormat::turnMinutes(12.9), "12:54" + minSec});
            c.push_back(
                {"turn of 12.0004", lang, VizuFormat::turnMinutes(12.0004), "12:00" + minSec});
            // Cutting alone would show 11:59 here, so a value this close below a full second is
            // lifted to it first.
            c.push_back({"turn a hair below 12", lang, VizuFormat::turnMinutes(11.9999999999),
                         "12:00" + minSec});
            c.push_back({"turn two thirds of a second past 33", lang,
                         VizuFormat::turnMinutes(33 + 0.4 / 60), "33:00" + minSec});
            // Minutes run on past 60 without an hour part, and 0.29 of a minute is 17.4 s, shown
            // as 17. This function gives the clock without a unit.
            c.push_back({"turn past an hour", lang, VizuFormat::turnMinute(103.29), "103:17"});
            // A value that is not finite becomes a dash, since it has no digits to show and must
            // not reach an integer conversion.
            c.push_back({"turn not finite", lang, VizuFormat::turnMinutes(std::nan("")), "—"});
            c.push_back({"minutes not finite", lang, VizuFormat::minutes(std::nan("")), "—"});
        }
        return c;
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.language);
        EXPECT_EQ(c.text, c.expected);
    }
    // Adding a half and rounding down gives these results, whereas std::round would turn -2.5 into
    // -3.
    EXPECT_EQ(VizuFormat::toInt(2.5), 3);
    EXPECT_EQ(VizuFormat::toInt(-2.5), -2);
}

TEST(VizuFormat, UnitsFollowTheUnitSystem) {
    const ScopedLanguage en("en");
    // The working pressure of 207 bar and the fill of 200 bar differ on purpose, so the tests
    // below can tell which of the two a text used.
    Cylinder c = cylinderOf(1, GasRole::deco, Gas::nitrox(50), 11.1, 200);
    c.workingPressureBar = 207;
    {
        // The inner block ends the metric scope before the imperial one begins.
        const ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(VizuFormat::metres(100), "100 " + Units::label(UnitQuantity::depth));
        EXPECT_EQ(VizuFormat::speed(10), "10 " + Units::label(UnitQuantity::speed));
        EXPECT_EQ(VizuFormat::cylinder(c), "11.1 " + Units::label(UnitQuantity::gasVolume));
    }
    const ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(VizuFormat::metres(100), "328 " + Units::label(UnitQuantity::depth));
    EXPECT_EQ(VizuFormat::speed(10), "33 " + Units::label(UnitQuantity::speed));
    // An imperial size is the gas held at a stated pressure: 11.1 l times 207 bar is about 2,298
    // l, or 81 cu ft, and 207 bar is 3,002 psi. A metric size is the water volume and needs no
    // pressure.
    EXPECT_EQ(VizuFormat::cylinder(c), "81 cu ft @ 3\u202F002 psi");
    // The fill follows a size that is counted at another pressure, never the same one twice.
    EXPECT_EQ(VizuFormat::cylinderWithFill(c), "81 cu ft @ 3\u202F002 psi \u00B7 2\u202F901 psi");
    // Without a working pressure the size is counted at the start pressure instead. Both are then
    // 207 bar, and the fill is left out.
    c.workingPressureBar.reset();
    c.startPressureBar = 207;
    EXPECT_EQ(VizuFormat::cylinder(c), "81 cu ft @ 3\u202F002 psi");
    EXPECT_EQ(VizuFormat::cylinderWithFill(c), "81 cu ft @ 3\u202F002 psi");
    const ScopedUnits metric(UnitSystem::metric);
    // The metric size names no pressure, so the fill is added here even though the same cylinder
    // went without it in psi.
    EXPECT_EQ(VizuFormat::cylinderWithFill(c), "11.1 " + Units::label(UnitQuantity::gasVolume) +
                                                   " \u00B7 207 " +
                                                   Units::label(UnitQuantity::pressure));
}

// These names show which fraction is really in use, so they have to follow the same fallbacks as
// the pressure calculation.
TEST(VizuFormat, RuleAndShareNames) {
    const ScopedLanguage en("en");
    VizuPlan plan = lineOf({{0, 5}, {100, 20}});
    plan.turnRule = TurnRule::custom;
    // A custom rule without a fraction falls back to one third.
    EXPECT_EQ(VizuFormat::ruleName(plan), I18n::text(VizuText::ruleCustom) + " 33 %");
    plan.turnFraction = 0.25;
    EXPECT_EQ(VizuFormat::ruleName(plan), I18n::text(VizuText::ruleCustom) + " 25 %");
    plan.turnRule = TurnRule::fifth;
    // The fraction of 0.25 is still stored, but a fixed rule ignores it.
    EXPECT_EQ(VizuFormat::ruleName(plan), VizuExtraText::text("RULE_FIFTH"));
    EXPECT_EQ(VizuFormat::stageRuleName(StageRule::halfPlus7), I18n::text(VizuText::sruleHalf7));
    VizuStage stage;
    EXPECT_EQ(VizuFormat::shareName(plan, stage), "1/3");
    stage.dropFraction = 0.4;
    // A fraction of its own replaces the share's name even though the stage has no rule.
    EXPECT_EQ(VizuFormat::shareName(plan, stage), "40 %");
    stage.rule = StageRule::halfPlus7;
    // The half-plus rule wins over the stored fraction of 0.4. The bare 7 also relies on metric
    // units being active outside the scoped blocks.
    EXPECT_EQ(VizuFormat::shareName(plan, stage), "1/2 + 7");
    {
        // The margin's figure as the rule's name gives it, with its unit.
        const ScopedUnits imperial(UnitSystem::imperial);
        // Converting 7 bar would give about 102 psi. The name uses the round figure of 100 psi,
        // and the next check ties it to the rule's full name.
        EXPECT_EQ(VizuFormat::shareName(plan, stage), "1/2 + 100 psi");
        EXPECT_NE(I18n::text(VizuText::sruleHalf7).find("100 psi"), std::string::npos);
    }
    stage.rule = StageRule::custom;
    stage.dropFraction.reset();
    EXPECT_EQ(VizuFormat::shareName(plan, stage), "33 %");
    // The gas name is what stands before the separator. Text without a separator comes back whole,
    // and empty text stays empty.
    EXPECT_EQ(Vizu::gasOnly("EAN50 \u00B7 1.6"), "EAN50");
    EXPECT_EQ(Vizu::gasOnly("Air"), "Air");
    EXPECT_EQ(Vizu::gasOnly(""), "");
}

} // namespace

} // namespace ostrakel_tests::vizu_format_test_cpp
