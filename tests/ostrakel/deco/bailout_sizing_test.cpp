// The loop failures bailout gas is sized over: plan inputs, depths, names and the sentence.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::bailout_sizing_test_cpp {

using namespace ostrakel;
using namespace planner_test;
using BailoutAdvisor::scenarioDepth;
using BailoutAdvisor::sizingScenarios;

namespace {

// Builds a closed-circuit plan with one diluent cylinder. Only the mode is set here, so each test
// writes the bailout fields it needs on the returned plan. The level list may be empty, and two
// tests rely on that.
PlanInput ccrPlan(std::vector<DiveLevel> levels) {
    PlanSettings settings;
    settings.mode = BreathingMode::ccr;
    return plan({cylinder(Gas(0.18, 0.45), GasRole::diluent, 3)}, std::move(levels), settings);
}

// Keeps the order of the list, so comparing the result with an expected vector checks the sequence
// of the scenarios as well as their presence.
std::vector<BailoutSizing> kinds(const std::vector<BailoutAdvisor::SizingScenario>& list) {
    std::vector<BailoutSizing> out;
    for (const auto& s : list) {
        out.push_back(s.kind);
    }
    return out;
}

} // namespace

TEST(BailoutSizing, ScenarioKindsFollowTheSettings) {
    using K = BailoutSizing;
    // The cases pin these rules: an unset turn point counts as on, an exit mode of free or retrace
    // leaves a single scenario, an unknown mode is ignored, and a chosen level (0 rather than -1)
    // overrides the exit mode. The deepest level joins only where it lies below the last one: 40,
    // 50, 30 gets it, while 60 alone and 50, 50, 50 do not.
    struct Case {
        const char* name;
        std::vector<double> depths;
        std::optional<bool> turnPoint;
        std::int64_t level;
        std::optional<std::string> exitMode;
        std::vector<K> expected;
    } cases[] = {
        {"no levels, exit mode set", {}, std::nullopt, -1, "free", {}},
        {"default", {60}, std::nullopt, -1, std::nullopt, {K::turn, K::end}},
        {"turn point off, deepest in the middle",
         {40, 50, 30},
         false,
         -1,
         std::nullopt,
         {K::end, K::deepest}},
        {"equal depths", {50, 50, 50}, std::nullopt, -1, std::nullopt, {K::turn, K::end}},
        {"within the tolerance",
         {50, 50.0000000005},
         std::nullopt,
         -1,
         std::nullopt,
         {K::turn, K::end}},
        {"exit free", {60, 40}, std::nullopt, -1, "free", {K::end}},
        {"exit retrace", {60, 40}, std::nullopt, -1, "retrace", {K::retrace}},
        {"unknown exit mode", {60, 40}, std::nullopt, -1, "swim", {K::turn, K::end, K::deepest}},
        {"exit free with a bailout level",
         {60, 40},
         std::nullopt,
         0,
         "free",
         {K::turn, K::end, K::deepest}},
    };
    for (const auto& c : cases) {
        std::vector<DiveLevel> levels;
        for (const double d : c.depths) {
            levels.push_back(level(d, 10));
        }
        auto p = ccrPlan(std::move(levels));
        p.settings.bailoutTurnPoint = c.turnPoint;
        p.settings.bailoutLevel = c.level;
        p.settings.bailoutExitMode = c.exitMode;
        EXPECT_EQ(kinds(sizingScenarios(p)), c.expected) << c.name;
    }
}

TEST(BailoutSizing, ScenarioInputsSetOnlyTheBailoutFields) {
    auto p = ccrPlan({level(40, 10), level(50, 10), level(30, 10)});
    // These two are filled in so that the checks in the loop below can tell a scenario that clears
    // them from one that merely copies the plan's settings.
    p.settings.bailoutAfterMinutes = 4;
    p.settings.bailoutLostCylinderId = Uuid::random();
    const auto list = sizingScenarios(p);
    // Must stop the test on a wrong size, because the next lines index the first three entries.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].input.settings.bailoutTurnPoint, true);
    EXPECT_EQ(list[1].input.settings.bailoutTurnPoint, false);
    // The level is a zero-based index: in 40, 50, 30 the deepest is entry 1.
    EXPECT_EQ(list[2].input.settings.bailoutLevel, 1);
    for (const auto& s : list) {
        EXPECT_FALSE(s.input.settings.bailoutAfterMinutes);
        EXPECT_FALSE(s.input.settings.bailoutLostCylinderId);
        // Putting the original settings back leaves any other difference visible, so the
        // whole-plan comparison catches a changed level or cylinder.
        auto back = s.input;
        back.settings = p.settings;
        EXPECT_EQ(back, p) << "nothing but the bailout settings changes";
    }
}

TEST(BailoutSizing, ScenarioDepths) {
    const auto p = ccrPlan({level(40, 10), level(50, 10), level(30, 10)});
    EXPECT_EQ(scenarioDepth(p, BailoutSizing::end), 30);
    EXPECT_EQ(scenarioDepth(p, BailoutSizing::retrace), 30);
    EXPECT_EQ(scenarioDepth(p, BailoutSizing::deepest), 50);
    // Without a vizu plan this kind falls back to the deepest level, 50.
    EXPECT_EQ(scenarioDepth(p, BailoutSizing::vizu), 50);
    // Only the sign is checked, so this test does not fix which depth the turn is sized at.
    EXPECT_GT(scenarioDepth(p, BailoutSizing::turn), 0);
    const auto empty = ccrPlan({});
    // With no levels there is no last or deepest one to read, and each kind must still answer
    // exactly 0.
    for (const auto kind : allCases<BailoutSizing>()) {
        EXPECT_EQ(scenarioDepth(empty, kind), 0) << toString(kind);
    }
    auto cave = p;
    VizuPlan vizu;
    vizu.points = {VizuPoint{.distanceM = 0, .depthM = 5},
                   VizuPoint{.distanceM = 200, .depthM = 62}};
    // The point at 62 lies below the deepest level at 50, so the result can only come from the
    // vizu points.
    cave.vizu = vizu;
    EXPECT_EQ(scenarioDepth(cave, BailoutSizing::vizu), 62);
}

TEST(BailoutSizing, NamesInEveryLanguage) {
    for (const auto& language : I18n::languages) {
        tests::ScopedLanguage scoped(language.code);
        for (const auto kind : allCases<BailoutSizing>()) {
            const auto name = BailoutAdvisor::scenarioName(kind);
            EXPECT_FALSE(name.empty()) << language.code << " " << toString(kind);
            // A missing translation that returned its own key would pass the check for an empty
            // name, so the key is ruled out separately.
            EXPECT_NE(name, "EXIT_RETRACE_NAME") << language.code;
        }
        EXPECT_NE(BailoutAdvisor::scenarioName(BailoutSizing::vizu).find(" · "), std::string::npos);
    }
}

TEST(BailoutSizing, SentenceNamesTheOthersOrDropsItsBrackets) {
    tests::ScopedLanguage en("en");
    const BailoutAdvice::Scenario turn{BailoutSizing::turn, 60, 6857.26, 50};
    const BailoutAdvice::Scenario end{BailoutSizing::end, 60, 3999, 56};
    const auto both = BailoutAdvisor::sizingText(turn, {turn, end});
    EXPECT_NE(both.find("6\u202F857 L"), std::string::npos) << both;
    // The bracket opens directly before the other scenario's name, which shows that the worst one
    // is not repeated inside although the list contains it.
    EXPECT_NE(
        both.find("(" + BailoutAdvisor::scenarioName(BailoutSizing::end) + " — 3\u202F999 L)"),
        std::string::npos)
        << both;

    const auto single = BailoutAdvisor::sizingText(turn, {turn});
    EXPECT_EQ(single.find('('), std::string::npos) << single;
    // Dropping the brackets must also drop a space beside them, or two would meet in the sentence.
    EXPECT_EQ(single.find("  "), std::string::npos) << single;
    EXPECT_EQ(single.back(), '.') << single;

    const BailoutAdvice::Scenario endless{BailoutSizing::end, 60,
                                          std::numeric_limits<double>::infinity(), 56};
    // The first dash separates name and volume; the second stands in for a volume that is not
    // finite.
    EXPECT_NE(BailoutAdvisor::sizingText(turn, {turn, endless}).find("— — L"), std::string::npos);

    // Chinese text may use full-width brackets, which the search for a plain one above would not
    // find.
    for (const char* language : {"zh", "zh-Hant"}) {
        tests::ScopedLanguage scoped(language);
        const auto text = BailoutAdvisor::sizingText(turn, {turn});
        EXPECT_EQ(text.find("（）"), std::string::npos) << text;
        EXPECT_EQ(text.find("（"), std::string::npos) << text;
    }
}

TEST(BailoutSizing, SentenceVolumesInImperialUnits) {
    tests::ScopedLanguage de("de");
    UnitScope imperial(UnitSystem::imperial);
    const BailoutAdvice::Scenario worst{BailoutSizing::turn, 60, 6000, 50};
    const BailoutAdvice::Scenario small{BailoutSizing::end, 60, 1000, 56};
    const BailoutAdvice::Scenario large{BailoutSizing::deepest, 60, 4000, 56};
    const auto text = BailoutAdvisor::sizingText(worst, {worst, small, large});
    // 1000 L is 35.3 cu ft, one decimal with the German decimal comma; 4000 L is 141 cu ft.
    EXPECT_NE(text.find("— 35,3 "), std::string::npos) << text;
    // The space after 141 matters: 4000 L is about 141.3 cu ft, and a figure with a decimal would
    // not match.
    EXPECT_NE(text.find("— 141 "), std::string::npos) << text;
}

TEST(BailoutSizing, BothVolumesOfTheSentenceReadWithOneGrouping) {
    // Both volumes need a thousands separator in either unit: 68572.6 L rounds to 68 573 L or 2
    // 422 cu ft, and 39990 L gives 1 412 cu ft.
    const BailoutAdvice::Scenario turn{BailoutSizing::turn, 60, 68572.6, 50};
    const BailoutAdvice::Scenario end{BailoutSizing::end, 60, 39990, 56};
    struct Case {
        const char* language;
        UnitSystem units;
        const char* worst; // the two volumes as the diver reads them
        const char* other;
    };
    const Case cases[] = {
        {"en", UnitSystem::metric, "68\u202F573 L", "39\u202F990 L"},
        {"ru", UnitSystem::metric, "68\u202F573 л", "39\u202F990 л"},
        {"en", UnitSystem::imperial, "2\u202F422 cu ft", "1\u202F412 cu ft"},
        {"ru", UnitSystem::imperial, "2\u202F422 куб. фт", "1\u202F412 куб. фт"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::string(toString(c.units)));
        // Language and units must be in force before the sentence is built, since the call
        // receives neither; both scopes end with the iteration.
        tests::ScopedLanguage language(c.language);
        UnitScope units(c.units);
        const auto sentence = BailoutAdvisor::sizingText(turn, {turn, end});
        // The sentence must contain exactly what the shared formatter returns, so its figures
        // cannot drift from that format.
        for (const double litres : {turn.litres, end.litres}) {
            const auto figure = Units::format(litres, UnitQuantity::gasVolume);
            EXPECT_NE(sentence.find(figure), std::string::npos) << sentence << " / " << figure;
        }
        EXPECT_NE(sentence.find(c.worst), std::string::npos) << sentence;
        // The dash and closing bracket tie this figure to the bracketed scenario, so a match
        // elsewhere in the sentence does not count.
        EXPECT_NE(sentence.find(std::string(" — ") + c.other + ")"), std::string::npos) << sentence;
    }
}

} // namespace ostrakel_tests::bailout_sizing_test_cpp
