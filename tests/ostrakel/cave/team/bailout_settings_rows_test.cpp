// The bailout settings section's starting rate, note and choices.
#include "ostrakel/cave/team/bailout_settings_rows.hpp"

#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace ostrakel_tests::bailout_settings_rows_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// Checks what the bailout settings section offers before the diver changes anything: the starting
// gas rate, the note beneath it, and the choices of level and lost cylinder. The rate and note are
// worked out from PlanSettings, the choices from a PlanInput, and each choice pairs a stored value
// with its label. Labels depend on the global language and unit system, which the scoped helpers
// set and put back, so they must be alive while the labels are built.
TEST(BailoutSettingsRows, StartingRate) {
    struct Case {
        const char* name;
        std::optional<double> calc;
        std::optional<double> factor;
        std::optional<std::int64_t> rule;
        double rate;
    };
    // Precedence runs from the calculated rate, through the deco rate times its factor (15 x 1.5 =
    // 22.5), to twice the deco rate under a rule (30), and last to the deco rate itself. The
    // second case sets the first three sources at once to show that the calculated rate wins.
    const Case cases[] = {
        {"defaults: twice the deco rate under the rule", std::nullopt, std::nullopt, 1, 30},
        {"calculated rate first", 18.0, 1.5, 1, 18},
        {"deco rate times its factor", std::nullopt, 1.5, 1, 22.5},
        {"no rule, no factor: the deco rate", std::nullopt, std::nullopt, std::nullopt, 15},
        {"rule 0 counts as none", std::nullopt, std::nullopt, 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case so that no optional value carries over from the one before.
        PlanSettings settings;
        settings.sacDeco = 15;
        settings.sacDecoCalc = c.calc;
        settings.sacDecoFactor = c.factor;
        settings.sacRuleStored = c.rule;
        EXPECT_DOUBLE_EQ(BailoutSettingsRows::startingRate(settings), c.rate);
    }
}

TEST(BailoutSettingsRows, RateNoteFollowsTheRule) {
    PlanSettings settings;
    settings.sacDeco = 15;
    {
        // The inner block ends the English setting before the German one begins.
        const ScopedLanguage en("en");
        settings.sacRuleStored = std::nullopt;
        EXPECT_NE(BailoutSettingsRows::rateNote(settings).find("15.0"), std::string::npos);
        settings.sacRuleStored = 1;
        // Under a rule the section repeats the planner's own note word for word, so the two places
        // cannot disagree.
        EXPECT_EQ(BailoutSettingsRows::rateNote(settings), Planning::bailoutSacNote(settings).text);
    }
    const ScopedLanguage de("de");
    settings.sacRuleStored = std::nullopt;
    // The same settings now give a decimal comma, so the number is formatted in the language in
    // force at the call.
    EXPECT_NE(BailoutSettingsRows::rateNote(settings).find("15,0"), std::string::npos);
}

TEST(BailoutSettingsRows, LevelChoicesNumberFromOneWithWholeDepths) {
    const ScopedLanguage en("en");
    auto input = PlanInput::sampleCCR();
    ASSERT_FALSE(input.levels.empty());
    // Brings the sample to exactly three levels, with copies of the first as filler; the check
    // above is needed because front() on an empty vector is undefined.
    input.levels.resize(3, input.levels.front());
    input.levels[0].depthM = 30.4;
    input.levels[1].depthM = 45.6;
    input.levels[2].depthM = 21;
    const auto choices = BailoutSettingsRows::levelChoices(input);
    // One entry for no level, stored as -1, comes before the three levels.
    ASSERT_EQ(choices.size(), 4U);
    EXPECT_EQ(choices[0].first, -1);
    const std::pair<const char*, const char*> expected[] = {{"1", "30"}, {"2", "46"}, {"3", "21"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The stored value is the index from zero, while the label counts from one: index 0 reads
        // "1".
        EXPECT_EQ(choices[i + 1].first, std::int64_t(i));
        EXPECT_EQ(choices[i + 1].second,
                  I18n::text(32, std::int64_t(i + 1), std::string(expected[i].second)));
        EXPECT_NE(choices[i + 1].second.find(expected[i].first), std::string::npos);
    }
}

TEST(BailoutSettingsRows, LostChoicesOfferDecoAndBailoutCylindersOnly) {
    auto input = ccrLine();
    input.cylinders.push_back(cylinderOf(7, GasRole::deco, Gas::nitrox(80), 3, 200));
    // A bottom cylinder of this kind must not be offered, so five cylinders in the plan still give
    // three choices besides "none".
    input.cylinders.push_back(cylinderOf(8, GasRole::bottom, Gas::air, 12, 200));
    const auto choices = BailoutSettingsRows::lostChoices(input);
    // No cylinder, then the two bailout cylinders and the deco cylinder in plan order.
    ASSERT_EQ(choices.size(), 4U);
    // An empty id means that no cylinder is lost.
    EXPECT_FALSE(choices[0].first);
    EXPECT_EQ(choices[1].first, input.cylinders[1].id);
    EXPECT_EQ(choices[2].first, input.cylinders[2].id);
    EXPECT_EQ(choices[3].first, input.cylinders[3].id);

    input.cylinders = {cylinderOf(0, GasRole::diluent), cylinderOf(1, GasRole::bottom)};
    // With neither a bailout nor a deco cylinder in the plan, the "none" entry remains.
    EXPECT_EQ(BailoutSettingsRows::lostChoices(input).size(), 1U);
}

// Feet come from each level's own metres and cylinders are named as their fields name them: a
// level typed as 100 ft never reads 98 ft, and no litre stands beside an imperial diver's gas.
TEST(BailoutSettingsRows, ChoicesSpeakTheDiversUnits) {
    auto input = ccrLine();
    input.cylinders.push_back(cylinderOf(7, GasRole::deco, Gas::nitrox(80), 3, 200));
    input.levels = PlanInput::sampleCCR().levels;
    ASSERT_FALSE(input.levels.empty());
    input.levels.resize(2, input.levels.front());
    // This is 30.48 m. Rounding to 30 m first and then converting would read 98 ft.
    input.levels[0].depthM = 100 / Units::feetPerMetre;
    // 45.6 m is 149.6 ft and reads 150; going through the rounded 46 m would give 151.
    input.levels[1].depthM = 45.6;
    struct Case {
        const char* language;
        UnitSystem units;
        std::array<const char*, 2> levels;
        std::array<const char*, 3> cylinders;
    };
    // Sizes are water volumes in metric and gas contents in imperial: the 3 L cylinder at 200 bar
    // holds about 600 litres, or 21 cubic feet. The Chinese labels use full-width brackets, which
    // are part of the expected text.
    const Case cases[] = {
        {"en",
         UnitSystem::imperial,
         {"(100 ft)", "(150 ft)"},
         {"78 cu ft", "39 cu ft", "21 cu ft"}},
        {"ru",
         UnitSystem::imperial,
         {"(100 фт)", "(150 фт)"},
         {"78 куб. фт", "39 куб. фт", "21 куб. фт"}},
        {"en", UnitSystem::metric, {"(30 m)", "(46 m)"}, {"11.1 L", "5.5 L", "3 L"}},
        {"de", UnitSystem::metric, {"(30 m)", "(46 m)"}, {"11,1 l", "5,5 l", "3 l"}},
        {"zh", UnitSystem::imperial, {"（100 ft）", "（150 ft）"}, {"78 ft³", "39 ft³", "21 ft³"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::string(toString(c.units)));
        const ScopedLanguage language(c.language);
        const ScopedUnits units(c.units);
        const auto levels = BailoutSettingsRows::levelChoices(input);
        ASSERT_EQ(levels.size(), 3U);
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            // The offset of one steps over the leading "none" entry.
            EXPECT_NE(levels[i + 1].second.find(c.levels[i]), std::string::npos)
                << levels[i + 1].second;
        }
        const auto cylinders = BailoutSettingsRows::lostChoices(input);
        ASSERT_EQ(cylinders.size(), 4U);
        for (std::size_t i = 0; i < c.cylinders.size(); ++i) {
            const std::string& shown = cylinders[i + 1].second;
            const std::string size = c.cylinders[i];
            // The size closes the name, once: no unit word left over after it.
            ASSERT_GE(shown.size(), size.size()) << shown;
            // The length check comes first because the subtraction is unsigned and would wrap for
            // a label shorter than the size.
            EXPECT_EQ(shown.substr(shown.size() - size.size()), size) << shown;
            // The first place where the size is found must also be the last possible one, which
            // rules out a second copy earlier in the name.
            EXPECT_EQ(shown.find(size), shown.size() - size.size()) << shown;
        }
    }
}

} // namespace ostrakel_tests::bailout_settings_rows_test_cpp
