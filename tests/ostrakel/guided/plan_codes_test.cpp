// Sentences of the guided planner's warning codes: the fixed and the templated codes, missing
// and odd arguments, the Russian decimal comma and the language choice.
#include "ostrakel/guided/plan_codes.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/team_planning.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_codes_test_cpp {

namespace {

using namespace ostrakel;

std::string bar(double value) {
    return Units::number(value, UnitQuantity::pressure) + " " +
           Units::label(UnitQuantity::pressure);
}

TEST(PlanCodes, WarningCodesBecomeSentences) {
    const tests::ScopedLanguage english("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    const PlanCodes::Names names{{"duzedurid-c1", "Stage EAN50"}};
    struct Case {
        const char* name;
        const char* code;
        bool ru;
        std::string expected;
    };
    const Case cases[] = {
        {"fixed sentence", "NoVizuCert", false,
         "No Cave Diver card — a warning only, the plan is built."},
        {"fixed name with parentheses is unknown", "NoVizuCert()", false, "NoVizuCert()"},
        {"bare name", "Reserve", false, "Reserve"},
        {"unknown name", "Foo(1,2)", false, "Foo(1,2)"},
        {"reserve without a name", "Reserve(duzedurid-c2,45)", false,
         "c2: gas is tight — " + bar(45) + " at the end, below the reserve"},
        {"reserve with a name", "Reserve(duzedurid-c1,45)", false,
         "Stage EAN50: gas is tight — " + bar(45) + " at the end, below the reserve"},
        {"missing pressure", "Reserve(duzedurid-c2)", false,
         "c2: gas is tight — ? at the end, below the reserve"},
        {"ppO2 in Russian", "PpO2High(Air,56,1.62,1.4)", true, "Air на 56 м: ppO₂ 1,62 — выше 1,4"},
        {"ppO2 in English", "PpO2High(Air,56,1.62,1.4)", false,
         "Air at 56 m: ppO₂ 1.62 — above 1.4"},
        {"ppO2 stored without its limit", "PpO2High(Air,56,1.62)", false,
         "Air at 56 m: ppO₂ 1.62 — above the limit"},
        {"analysed mix", "MixDeviation(EAN32,EAN30)", false,
         "Analysed EAN30 instead of EAN32 — the plan uses the analysis"},
        {"unused row", "ManualRowUnused(Tx 21,35)", false,
         "Gas row “Tx 21,35” is not used: the gas is not recognised or it has no switch depth"},
        {"depth keeps its point in Russian", "RouteEntryClamped(45.26,40)", true,
         "Вход маршрута 45.3 м глубже дна — взят на 40 м"},
        {"team text not split", "Team(A: no gas, B: ok)", false, "Team: A: no gas, B: ok"},
        {"argument runs to the last parenthesis", "PlanWarning(Deep stop (check))", false,
         "Deep stop (check)"},
        {"bailout error untranslated", "BailoutError(no gas)", true, "Bailout: no gas"},
        {"depth not a number", "ModExceeded(EAN32,x,40)", false,
         "EAN32: MOD x, but the gas is used at 40 m"},
        {"MOD cut down, never rounded up", "ModExceeded(EAN50,21.65,24)", false,
         "EAN50: MOD 21 m, but the gas is used at 24 m"},
        {"MOD of an older whole-metre code", "ModExceeded(EAN50,22,24)", false,
         "EAN50: MOD 22 m, but the gas is used at 24 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanCodes::warning(c.code, names, c.ru), c.expected);
    }
    // In feet the MOD is cut in feet: 21.65 m is 71 ft, not the 69 ft of 21 m.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    const std::string feet = PlanCodes::warning("ModExceeded(EAN50,21.65,24)", names, false);
    EXPECT_NE(feet.find("MOD 71 ft"), std::string::npos) << feet;
}

// A cylinder short of its reserve names the end pressure as its gas-left line does: the fill
// less the use as it reads, converted once, never a whole bar made psi.
TEST(PlanCodes, AReserveCodeNamesTheEndPressureOfTheGasLeftLines) {
    const tests::ScopedLanguage russian("ru");
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    const double fill = 3000 / Units::psiPerBar;
    const double used = 2540.3 / Units::psiPerBar;
    const auto input = PlanInput::sampleTech();
    auto result = Planning::plan(input);
    result.gasUsage = {{0, "Air", used * 11.1, used, fill - used, false}};
    const auto tree = Duzedurid::newTree(ProvMode::ocTech);
    const auto summary = DuzeduridMapper::summary(tree, input, result, {}, {}, {});
    const auto code = std::find_if(summary.warnings.begin(), summary.warnings.end(),
                                   [](const std::string& w) { return w.starts_with("Reserve("); });
    ASSERT_NE(code, summary.warnings.end());
    const std::string sentence = PlanCodes::warning(*code, {}, true);
    EXPECT_NE(sentence.find(Units::formatLeft(fill - used, fill)), std::string::npos) << sentence;
    EXPECT_NE(sentence.find("459 psi"), std::string::npos) << sentence;
    // A code kept before it carried the fill and the use still reads its whole bar.
    EXPECT_NE(PlanCodes::warning("Reserve(duzedurid-c0,32)", {}, true).find(bar(32)),
              std::string::npos);
}

// A team's gas issue is kept by its parts: shown after a change of language it reads in the new
// one, and a diver's name with a comma in it comes back whole.
TEST(PlanCodes, ATeamsGasIssueReadsInTheLanguageOfTheMoment) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    auto tree = Duzedurid::setManual(
        Duzedurid::newTree(ProvMode::ocTech),
        {ManualGas{"Tx 18/45", {}, 24.0, 1}, ManualGas{"EAN50", 21.0, 11.1, 1}});
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = 60;
    tree.answers.time = 20;
    tree.answers.teamOn = true;
    DuzeduridContext context(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    const Gas bottom = DuzeduridMapper::input(tree, context).cylinders.front().gas;
    // The second diver carries a near mix instead of the plan's deco gas, the third none.
    const std::vector<TeamCylinder> carried{{.gas = bottom, .volumeL = 24}};
    context.team =
        std::vector<TeamMember>{{.name = "Anna, the tall one", .sacLpm = 18, .cylinders = carried},
                                {.name = "Boris", .sacLpm = 18, .cylinders = carried},
                                {.name = "Vera", .sacLpm = 18, .cylinders = carried}};
    context.team->at(0).cylinders.push_back({.gas = Gas::nitrox(50), .volumeL = 11.1});
    context.team->at(1).cylinders.push_back({.gas = Gas::nitrox(40), .volumeL = 11.1});
    std::vector<std::string> codes;
    {
        const tests::ScopedLanguage english("en");
        codes = DuzeduridMapper::run(tree, context).summary.warnings;
    }
    std::vector<std::string> team;
    std::copy_if(codes.begin(), codes.end(), std::back_inserter(team),
                 [](const std::string& code) { return code.starts_with("Team"); });
    ASSERT_EQ(team.size(), 2u);
    const tests::ScopedLanguage russian("ru");
    EXPECT_EQ(PlanCodes::warning(team[0], {}, true),
              "Команда: " + I18n::text(TeamText::nearGas, "Boris", "EAN40", "EAN50"));
    EXPECT_EQ(PlanCodes::warning(team[1], {}, true),
              "Команда: " + I18n::text(TeamText::missingGas, "Vera", "EAN50"));
    // A name with the separators of a code in it.
    const std::string code = "TeamGas(" + PlanCodes::codeArgument("A, 100%") + ",EAN50)";
    EXPECT_EQ(PlanCodes::warning(code, {}, true),
              "Команда: " + I18n::text(TeamText::missingGas, "A, 100%", "EAN50"));
}

// Why the team's report could not be made is kept by its catalogue id: found in English metric
// and shown in Russian imperial it reads as a run of that moment writes it. A code kept before
// ids were still shows its finished text.
TEST(PlanCodes, ATeamErrorReadsInTheLanguageAndUnitsOfTheMoment) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(ProvMode::ocTech),
                                     {ManualGas{"Tx 18/45", {}, 24.0, 1}});
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = 60;
    tree.answers.time = 20;
    tree.answers.teamOn = true;
    PlanSettings settings;
    settings.ascentRate = 50; // outside the plan check's range
    const DuzeduridContext context(settings, DiveEnvironment(0, WaterType::salt));
    const auto teamError = [&] {
        const auto codes = DuzeduridMapper::run(tree, context).summary.warnings;
        const auto found = std::find_if(codes.begin(), codes.end(), [](const std::string& code) {
            return code.starts_with("TeamError(");
        });
        return found == codes.end() ? std::string() : *found;
    };
    std::string kept;
    {
        const tests::ScopedLanguage english("en");
        const tests::ScopedUnits metric(UnitSystem::metric);
        kept = teamError();
    }
    ASSERT_FALSE(kept.empty());
    const tests::ScopedLanguage russian("ru");
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    const std::string shown = PlanCodes::warning(kept, {}, true);
    EXPECT_EQ(shown, PlanCodes::warning(teamError(), {}, true));
    EXPECT_EQ(shown, "Команда: " + I18n::text(PlanValidationText::ascent));
    EXPECT_EQ(PlanCodes::warning("TeamError(Ascent rate is out of range.)", {}, true),
              "Команда: Ascent rate is out of range.");
}

TEST(PlanCodes, NonRussianTextOnARussianInterfaceIsEnglish) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    {
        const tests::ScopedLanguage russian("ru");
        EXPECT_TRUE(PlanCodes::isRu());
        EXPECT_EQ(PlanCodes::warning("Team(x)", {}, false), "Team: x");
    }
    const tests::ScopedLanguage german("de");
    EXPECT_FALSE(PlanCodes::isRu());
    EXPECT_EQ(PlanCodes::warning("Team(x)", {}, false), "Team: x");
    EXPECT_EQ(PlanCodes::warning("Error(x)", {}, false), "Der Plan wurde nicht erstellt: x");
}

TEST(PlanCodes, DepthsAndCylinderNames) {
    const tests::ScopedLanguage english("en");
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(PlanCodes::depth(40.0, false), "40 m");
        EXPECT_EQ(PlanCodes::depth(45.26, false), "45.3 m");
        EXPECT_EQ(PlanCodes::depth(-0.05, true), "-0.1 м");
    }
    {
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(PlanCodes::depth(30, false),
                  Units::number(30, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth));
    }
    EXPECT_EQ(PlanCodes::cylinder("duzedurid-rec", {}), "rec");
    EXPECT_EQ(PlanCodes::cylinder("other", {}), "other");
    EXPECT_EQ(PlanCodes::cylinder("duzedurid-c0", {{"duzedurid-c0", "Back"}}), "Back");
}

} // namespace

} // namespace ostrakel_tests::plan_codes_test_cpp
