// A plan's name states the depth and the bottom time its other outputs state: the guided names,
// the names of a proposed set, the names made again after an edit and the names of earlier
// versions read back.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/gas_proposal.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_names_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

TEST(PlanFiguresAgree, TheNameStatesTheDepthAndBottomTimeOfTheRowsAndTheResult) {
    // A walk read "45.7 m" in the name beside "46 m" in the plan's row, and a proposed set's
    // name counted the minutes without the descent the slate counts.
    struct Case {
        const char* name;
        double depthM;
        double timeMin;
    };
    const Case cases[] = {
        {"trimix at 45.7 m", 45.7, 18}, {"trimix at 60.4 m", 60.4, 25}, {"trimix at 30 m", 30, 20}};
    for (const auto& c : cases) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const bool ru = std::string_view(variant.language) == "ru";
            const std::string name = std::string(c.name) + " · " + variant.name;
            const auto tree =
                withRows(ProvMode::ocTech,
                         {row("Tx21/35", {}, 24.0), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)},
                         c.depthM, c.timeMin);
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_FALSE(run.result.error) << name;
            const double bottom = PlanFormatter::bottomTimeMinutes(run.result);
            const std::string minutes = std::to_string(static_cast<int>(bottom));
            ASSERT_TRUE(
                contains(PlanFormatter::totals(run.result).front(), PlanFormatter::clock(bottom)))
                << name;
            // The depth as the plan's rows and result state it in that unit.
            const std::string depth = Units::number(c.depthM, UnitQuantity::depth);
            const std::string depthWord = Units::label(UnitQuantity::depth);
            const auto title = PlanCodes::planName(tree, context(variant.units), ru);
            EXPECT_TRUE(contains(title, " \u00B7 " + depth + " " + depthWord + " / " + minutes +
                                            " " + Units::minuteLabel()))
                << name << ": " << title;
            const auto proposed = GasProposal::planName(run.input);
            EXPECT_TRUE(contains(proposed, " " + depth + " " + depthWord + " \u00B7 " + minutes +
                                               " " + Units::minuteLabel()))
                << name << ": " << proposed;
            // Made again for the same plan, or read back, the name is the same name.
            auto plan = run.input;
            plan.name = title;
            EXPECT_EQ(PlanCodes::retitled(title, plan), title) << name;
            EXPECT_EQ(PlanCodes::shownName(plan), title) << name;
            // A name an earlier version made with metres to one decimal is still this plan's.
            plan.name = PlanCodes::modeTitle(ProvMode::ocTech, ru) + " \u00B7 " +
                        PlanCodes::depth(c.depthM, ru) + " / " + minutes + " " +
                        Units::minuteLabel();
            EXPECT_EQ(PlanCodes::shownName(plan), title) << name << ": " << plan.name;
        }
    }
}

TEST(PlanFiguresAgree, ADiveWithStopsIsNotNamedANoStopDive) {
    // A 45 min recreational dive to 18 m with stops at 6 m and 3 m was named "NDL · 18 m / 46 min".
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const bool ru = std::string_view(variant.language) == "ru";
        for (const auto& [timeMin, pastLimit] : {std::pair{45.0, true}, std::pair{20.0, false}}) {
            auto tree = Duzedurid::newTree(ProvMode::rec);
            tree.answers.depth = 18;
            tree.answers.time = timeMin;
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_FALSE(run.result.error) << variant.name;
            ASSERT_TRUE(run.summary.ndl) << variant.name;
            ASSERT_EQ(*run.summary.ndl < 0, pastLimit) << variant.name << " " << timeMin;
            tree.summary = run.summary;
            const auto title = PlanCodes::planName(tree, context(variant.units), ru);
            EXPECT_EQ(title.starts_with("NDL "), !pastLimit) << variant.name << ": " << title;
            // Read back, in another language too, it keeps saying so.
            auto plan = run.input;
            plan.name = title;
            EXPECT_EQ(PlanCodes::shownName(plan), title) << variant.name;
            const tests::ScopedLanguage other(ru ? "en" : "ru");
            EXPECT_EQ(PlanCodes::shownName(plan).starts_with("NDL "), !pastLimit)
                << variant.name << ": " << PlanCodes::shownName(plan);
        }
    }
}

TEST(PlanFiguresAgree, ASamplesNameReadsInTheDiversLanguageAndUnits) {
    // A first start named the sample before the diver chose Russian and feet: "Tx 148 ft" on a
    // Russian screen. The stored name stays as made; it reads in the language and units of the
    // moment, and a name the diver typed reads as typed.
    struct Case {
        const char* language;
        UnitSystem units;
        const char* stored;
        double depthM;
        const char* shown;
    };
    const double feet150 = 150 / Units::feetPerMetre;
    const Case cases[] = {
        {"ru", UnitSystem::metric, "Tx 45 m", 45, "Tx 45 \u043c"},
        {"ru", UnitSystem::imperial, "Tx 45 m", 45, "Tx 148 \u0444\u0442"},
        {"ru", UnitSystem::metric, "Tx 148 ft", 45, "Tx 45 \u043c"},
        {"ru", UnitSystem::imperial, "Tx 150 ft", feet150, "Tx 150 \u0444\u0442"},
        {"ru", UnitSystem::metric, "CCR 60 m", 60, "CCR 60 \u043c"},
        {"en", UnitSystem::metric, "Tx 148 ft", 45, "Tx 45 m"},
        {"en", UnitSystem::imperial, "Tx 45 m", 45, "Tx 148 ft"},
        {"en", UnitSystem::metric, "Tx 45 m", 45, "Tx 45 m"},
        // Taken to a depth of the diver's own, the name keeps its figure.
        {"ru", UnitSystem::metric, "Tx 45 m", 60, "Tx 45 \u043c"},
        // Typed names.
        {"ru", UnitSystem::metric, "Tx 45 m at the wall", 45, "Tx 45 m at the wall"},
        {"ru", UnitSystem::imperial, "Blue Spring 45 m", 45, "Blue Spring 45 m"},
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language(c.language);
        auto plan = PlanInput::sampleTech();
        plan.name = c.stored;
        plan.levels.front().depthM = c.depthM;
        EXPECT_EQ(PlanCodes::shownName(plan), c.shown)
            << c.language << " " << c.stored << " at " << c.depthM;
    }
    // Every language reads the sample in its own unit word, as its depths read.
    for (const auto& language : I18n::languages) {
        const tests::ScopedLanguage in(language.code);
        for (const auto system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            const auto plan = PlanInput::sampleTech();
            EXPECT_EQ(PlanCodes::shownName(plan),
                      "Tx " + Units::format(plan.levels.front().depthM, UnitQuantity::depth))
                << language.code;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_names_test_cpp
