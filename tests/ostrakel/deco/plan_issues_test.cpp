// The issue list of a computed plan: gathering, categories by catalogue patterns, and order.
#include "ostrakel/deco/plan_issues.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/patterns.hpp"
#include "tests/ostrakel/docs/plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_issues_test_cpp {

using namespace plan_docs_test;
namespace PI = ostrakel::PlanIssues;
using PI::Category;

namespace {

// Baseline for the other tests. Both rates lie within the limits that AscentRateChecks pins (10
// for the ascent, 9 for the final ascent), so the plan itself adds no issue and a test sees only
// what it changed or passed in. Raising either default past its limit would add an extra entry to
// the exact lists compared below.
PlanInput quietPlan() {
    PlanSettings s;
    s.ascentRate = 9;
    s.finalAscentRate = 3;
    return plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, s);
}

// The depth and the gas are what a test varies here: manualIssue writes both into its text, so two
// calls with the same arguments yield the same text and count as duplicates.
PlanStep ocSwitch(double depth, std::string gas) {
    return step(StepKind::gasSwitch, depth, depth, 1, 30, std::move(gas), 1);
}

// Either setpoint may be absent. Without `setpoint` manualIssue returns nothing; without `from` it
// still returns a text.
PlanStep loopSwitch(std::optional<double> setpoint, std::optional<double> from) {
    PlanStep s = step(StepKind::gasSwitch, 6, 6, 0, 40, "Air 1.3", 0, true);
    s.manualSetpoint = setpoint;
    s.manualSetpointFrom = from;
    return s;
}

// Keeps order and repeats, so a single comparison checks sorting and the removal of duplicates
// together.
std::vector<std::string> texts(const std::vector<PI::Issue>& issues) {
    std::vector<std::string> out;
    for (const auto& issue : issues) {
        out.push_back(issue.text);
    }
    return out;
}

} // namespace

// The level step, the missing bailout result (nullptr) and the two empty text lists must each add
// nothing, otherwise the exact comparisons in the later tests could not hold.
TEST(PlanIssues, QuietPlanHasNoIssues) {
    tests::ScopedLanguage en("en");
    EXPECT_TRUE(
        PI::analyze(quietPlan(), result({step(StepKind::level, 30, 30, 20, 22)}), nullptr, {}, {})
            .empty());
}

TEST(PlanIssues, AscentRateChecks) {
    tests::ScopedLanguage en("en");
    // The limits themselves are still quiet: 10 gives nothing and 10.5 a warning, 18 is still a
    // warning and 18.5 a danger. The final ascent has one step only, 9 quiet and 9.1 a warning.
    struct Case {
        double ascent;
        double finalAscent;
        std::optional<WarningSeverity> rate;
        bool finalIssue;
    } cases[] = {{10, 3, std::nullopt, false},
                 {10.5, 3, WarningSeverity::warning, false},
                 {18, 3, WarningSeverity::warning, false},
                 {18.5, 3, WarningSeverity::danger, false},
                 {9, 9, std::nullopt, false},
                 {9, 9.1, std::nullopt, true}};
    for (const auto& c : cases) {
        PlanInput p = quietPlan();
        p.settings.ascentRate = c.ascent;
        p.settings.finalAscentRate = c.finalAscent;
        // The result has no steps and no warnings, so whatever is found comes from the plan's
        // settings alone.
        const auto issues = PI::analyze(p, result({}), nullptr, {}, {});
        std::vector<PI::Issue> want;
        // Whole issues are compared, with severity, category, text and bailout flag. When neither
        // branch applies `want` stays empty, which also proves that no stray issue appears.
        if (c.rate) {
            want.push_back(
                {*c.rate, Category::ascent,
                 I18n::text(1261, Units::format(c.ascent, UnitQuantity::speed), "10 m/min"),
                 false});
        }
        if (c.finalIssue) {
            want.push_back({WarningSeverity::warning, Category::ascent, I18n::text(1262), false});
        }
        EXPECT_EQ(issues, want) << c.ascent << " " << c.finalAscent;
    }
    tests::ScopedUnits imperial(UnitSystem::imperial);
    PlanInput p = quietPlan();
    p.settings.ascentRate = 12;
    // The limit in the text is converted along with the plan's rate: 12 m/min is 39.4 ft/min and
    // reads 39, 10 m/min is 32.8 ft/min and reads 33. With an empty list at(0) throws, which fails
    // the test instead of reading past the end.
    EXPECT_EQ(PI::analyze(p, result({}), nullptr, {}, {}).at(0).text,
              I18n::text(1261, "39 ft/min", "33 ft/min"));
}

TEST(PlanIssues, GatheringAndDuplicates) {
    tests::ScopedLanguage en("en");
    const PlanWarning same(WarningSeverity::warning, "Same text");
    // Eleven inputs go in: four switches, four warnings and three certification texts. Seven
    // issues come out, because two repeats of the 21 m switch, the bailout's copy of "Same text"
    // and the second "Cert A" are dropped.
    const PlanResult main =
        result({ocSwitch(21, "EAN50"), ocSwitch(21, "EAN50")}, {}, {same, same});
    const PlanResult bailout = result({ocSwitch(21, "EAN50"), ocSwitch(9, "O2")}, {},
                                      {same, PlanWarning(WarningSeverity::info, "Bailout only")});
    const auto issues = PI::analyze(quietPlan(), main, &bailout, std::vector<std::string>{"Cert A"},
                                    std::vector<std::string>{"Cert A", "Level B"});
    const auto switchTo = [](const char* depth, const char* gas) {
        return I18n::text(1325, depth, gas);
    };
    // Main warnings are all listed; a bailout warning or manual action already listed is not.
    EXPECT_EQ(texts(issues), (std::vector<std::string>{
                                 switchTo("21 m", "EAN50"), switchTo("9 m", "O2"), "Same text",
                                 "Same text", "Bailout only", "Cert A", "Level B"}));
    // The 21 m switch is in both results and keeps the main plan's flag; the 9 m switch is only in
    // the bailout and is marked so.
    EXPECT_FALSE(issues[0].bailout);
    EXPECT_TRUE(issues[1].bailout);
    EXPECT_FALSE(issues[2].bailout) << "the main warning wins over the same bailout text";
    EXPECT_TRUE(issues[4].bailout);
    EXPECT_EQ(issues[4].category, Category::other) << "information of a lower category first";
    EXPECT_EQ(issues[5].category, Category::certification);
}

TEST(PlanIssues, SortOrder) {
    tests::ScopedLanguage en("en");
    PlanInput p = quietPlan();
    // A warning is built from a severity and a text only, so the category expected below has to be
    // recognised from the wording. The text therefore comes from the catalogue and not from a
    // literal.
    const std::string ppO2 = I18n::text(327, "EAN50", 24, "1.72");
    const PlanResult r = result({ocSwitch(21, "EAN50")}, {},
                                {PlanWarning(WarningSeverity::warning, ppO2),
                                 PlanWarning(WarningSeverity::danger, "Something else entirely")});
    const auto issues = PI::analyze(p, r, nullptr, std::vector<std::string>{"Card"}, {});
    ASSERT_EQ(issues.size(), 4u);
    // Danger leads even in the catch-all category. The manual action then precedes the ppO2
    // warning although ppO2 has raw value 0, so the raw value alone does not give the order.
    EXPECT_EQ(issues[0].category, Category::other);
    EXPECT_EQ(issues[0].severity, WarningSeverity::danger);
    EXPECT_EQ(issues[1].category, Category::manualAction);
    EXPECT_EQ(issues[2].category, Category::ppO2);
    EXPECT_EQ(issues[3].category, Category::certification);
}

TEST(PlanIssues, CategoriesFromCatalogueTemplates) {
    tests::ScopedLanguage en("en");
    const std::string ppO2 = I18n::text(327, "EAN50", 24, "1.72");
    EXPECT_EQ(PI::category(ppO2), Category::ppO2);
    {
        tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(PI::category(I18n::text(327, "EAN50", 24, "1.72")), Category::ppO2)
            << "feet and psi match the metric template";
    }
    EXPECT_EQ(PI::category(I18n::text(316, "Air", "6.9", 40)), Category::narcosisDensity);
    {
        // Today's texts take the depth with its unit.
        tests::ScopedUnits imperial(UnitSystem::imperial);
        // 21.336 m is exactly 70 ft.
        const std::string feet = Units::format(21.336, UnitQuantity::depth);
        EXPECT_EQ(PI::category(I18n::text(PlannerText::switchPpO2High, "EAN50", feet, "1.72")),
                  Category::ppO2);
        EXPECT_EQ(PI::category(I18n::text(PlannerText::bottomEndHigh, "Air", feet, feet, feet)),
                  Category::narcosisDensity);
        // The density is passed with a decimal comma while the language is English, so the match
        // must accept either separator.
        for (const TextId density :
             {TextId{1370}, PlannerText::densityHigh, PlannerText::bottomDensityHigh,
              PlannerText::bottomDensityLimit}) {
            EXPECT_EQ(PI::category(I18n::text(density, "Tx19/43", feet, "5,8")),
                      Category::narcosisDensity)
                << density.value << ": an imperial screen writes the density in lb/ft³";
        }
        EXPECT_EQ(PI::category(I18n::text(PlannerText::switchCounterDiffusion, "Tx18/45", "EAN50",
                                          feet, 20, 30)),
                  Category::counterdiffusion);
        // 206.84 bar is about 3000 psi.
        const std::string psi = Units::format(206.84, UnitQuantity::pressure);
        EXPECT_EQ(PI::category(I18n::text(GasWords::reserveShort, "Air", psi, psi, psi)),
                  Category::gas);
        EXPECT_EQ(PI::category(I18n::text(GasWords::overFillReserve, "Air", psi, psi, 2, psi)),
                  Category::gas);
        // A twin set's shortage names one cylinder's size, and is still a gas finding.
        EXPECT_EQ(
            PI::category(I18n::text(GasWords::overFillReserveSet, "Air", psi, psi, 4, psi, "12 L")),
            Category::gas);
    }
    EXPECT_EQ(PI::category(I18n::text(1579, "thirds", "300 m", "400 m")), Category::vizu);
    // Texts looked up by a string key must be recognised as well as those with a catalogue number.
    EXPECT_EQ(PI::category(VizuExtraText::text("TURN_HALF15_RETIRED")), Category::vizu);
    EXPECT_EQ(PI::category(VizuExtraText::text("TURN_CUSTOM_SOFT", 40)), Category::vizu);
    EXPECT_EQ(PI::category(GasWords::text("GAS_OVER_CYL_BAR", "Air", "250 bar", "200 bar", 2,
                                          "cylinders", "50 bar")),
              Category::gas);
    EXPECT_EQ(PI::category("Nothing like any template"), Category::other);

    // After the language changes, the new language's templates decide.
    tests::ScopedLanguage ru("ru");
    EXPECT_EQ(PI::category(I18n::text(327, "EAN50", 24, "1,72")), Category::ppO2);
    // `ppO2` was built under English and matched then. A text kept across a language change loses
    // its category.
    EXPECT_EQ(PI::category(ppO2), Category::other) << "an English text under Russian";
    {
        tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(PI::category(I18n::text(TextId{1370}, "Tx19/43",
                                          Units::format(21.336, UnitQuantity::depth), "5,8")),
                  Category::narcosisDensity);
    }
}

TEST(PlanIssues, Patterns) {
    const auto empty = PI::pattern("");
    // The pattern covers the whole text: an empty template fits only an empty text, not every
    // text.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(Patterns::find(*empty, ""));
    EXPECT_FALSE(Patterns::find(*empty, "x"));
    const auto any = PI::pattern("{0}{1}{2}");
    ASSERT_TRUE(any);
    // A placeholder also runs across line breaks.
    EXPECT_TRUE(Patterns::find(*any, "anything at all\nover lines"));
    const auto numbers = PI::pattern("Depth 21 m at 1.4 bar ({0})");
    ASSERT_TRUE(numbers);
    // Numbers and units written in the template itself are flexible too: 21 m accepts 69 ft and
    // 1.4 bar accepts 20,3 psi. The words and brackets around them are not, so the text without
    // "(EAN50)" fails.
    EXPECT_TRUE(Patterns::find(*numbers, "Depth 69 ft at 20,3 psi (EAN50)"));
    EXPECT_FALSE(Patterns::find(*numbers, "Depth 69 ft at 20,3 psi"));
    // Metacharacters of the template are literal.
    const auto literal = PI::pattern("a+b (c) [d] {0} $e^");
    ASSERT_TRUE(literal);
    EXPECT_TRUE(Patterns::find(*literal, "a+b (c) [d] x $e^"));
    // Read as a regular expression, "a+b" would accept "aab"; this line fails if the plus is not
    // escaped.
    EXPECT_FALSE(Patterns::find(*literal, "aab (c) [d] x $e^"));

    // The empty piece after a trailing separator is kept, so two placeholders give three pieces.
    EXPECT_EQ(Patterns::split("\\{\\d+\\}", "a{0}b{1}"), (std::vector<std::string>{"a", "b", ""}));
}

TEST(PlanIssues, ManualIssues) {
    tests::ScopedLanguage en("en");
    EXPECT_FALSE(PI::manualIssue(loopSwitch(std::nullopt, std::nullopt)));
    EXPECT_EQ(PI::manualIssue(loopSwitch(1.3, 0.7)), I18n::text(1322, "6 m", "0.7", "1.3"));
    // An unknown previous setpoint is written as 0.0 and does not suppress the issue.
    EXPECT_EQ(PI::manualIssue(loopSwitch(1.3, std::nullopt)),
              I18n::text(1322, "6 m", "0.0", "1.3"));
    EXPECT_EQ(PI::manualIssue(ocSwitch(21, "EAN50")), I18n::text(1325, "21 m", "EAN50"));
    EXPECT_FALSE(PI::manualIssue(step(StepKind::stop, 6, 6, 1, 30)));
}

TEST(PlanIssues, ScenarioComparisonText) {
    tests::ScopedLanguage en("en");
    EXPECT_TRUE(PI::isScenarioComparison(I18n::text(1303, "Turn", "40 L", "End", "60 L", "End")));
    // Both texts start from the same "Turn" argument, so it is the template's wording that tells
    // them apart.
    EXPECT_FALSE(PI::isScenarioComparison(I18n::text(1304, "Turn", "Air")));
    EXPECT_FALSE(PI::isScenarioComparison(""));
}

TEST(PlanIssues, Categories) {
    // Valid raw values run from 0 to 10; one past either end gives no category instead of a wrong
    // one.
    EXPECT_FALSE(PI::categoryFromRaw(11));
    EXPECT_FALSE(PI::categoryFromRaw(-1));
    EXPECT_EQ(PI::categoryFromRaw(9), Category::vizu);
    EXPECT_EQ(PI::allCategories.size(), 11u);
    EXPECT_EQ(PI::allCategories.front(), Category::ppO2);
    EXPECT_EQ(PI::allCategories.back(), Category::certification);
    for (std::size_t i = 0; i < PI::allCategories.size(); ++i) {
        // A category's place in the list equals its raw value, so inserting or reordering entries
        // without matching values fails here.
        EXPECT_EQ(PI::rawValue(PI::allCategories[i]), static_cast<int>(i));
    }
    tests::ScopedLanguage en("en");
    EXPECT_EQ(PI::title(Category::ppO2), I18n::text(1263));
    EXPECT_EQ(PI::title(Category::other), I18n::text(1270));
    EXPECT_EQ(PI::title(Category::manualAction), I18n::text(1334));
    EXPECT_EQ(PI::title(Category::vizu), I18n::text(1644));
    EXPECT_EQ(PI::title(Category::certification), I18n::text(1465));
    // Pins the size of the table, so adding or removing an entry means changing this count as
    // well.
    EXPECT_EQ(PI::categories().size(), 74u);
}

} // namespace ostrakel_tests::plan_issues_test_cpp
