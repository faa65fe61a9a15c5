// A rebreather plan in open water: the bailout sentence speaks of the dive's depths, not of a
// way in, and its minutes are those the bailout table runs.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_bailout_words_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The run time at which the bailout plan leaves the bottom: its last descent or level step.
std::optional<double> bottomUntil(const PlanResult& result) {
    for (auto step = result.steps.rbegin(); step != result.steps.rend(); ++step) {
        if (step->kind == StepKind::descent || step->kind == StepKind::level) {
            return step->runtimeMin;
        }
    }
    return std::nullopt;
}

} // namespace

TEST(PlanFiguresAgree, AnOpenWaterBailoutIsToldAtTheDivesDepthsWithTheTablesMinutes) {
    // "then 16 min back along the way in" stood on an open-water dive at 45 m, over a bailout
    // table whose bottom ran a minute past the plan's.
    struct Case {
        const char* name;
        double depthM;
        double minutes;
    };
    const Case cases[] = {{"45 m", 45, 25}, {"30 m", 30, 40}, {"60 m", 60, 20}};
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + " " + c.name);
            auto tree = Duzedurid::newTree(ProvMode::ccrTech);
            tree.answers.depth = c.depthM;
            tree.answers.time = c.minutes;
            tree.answers.branch = GasBranch::calc;
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_EQ(run.input.settings.mode, BreathingMode::ccr);
            ASSERT_FALSE(run.input.vizu);
            ASSERT_TRUE(run.input.settings.bailoutAtTurnPoint());
            ASSERT_TRUE(run.bailout && !run.bailout->error);
            const std::string said = bailoutDescription(run.input);
            // Failure minute and minutes on bailout add up to where the table leaves the bottom.
            const auto point = bailoutPoint(run.input);
            ASSERT_TRUE(point);
            const auto until = bottomUntil(*run.bailout);
            ASSERT_TRUE(until);
            const std::string onBailout = PlanFormatter::clock(*until - point->runtimeMin);
            EXPECT_NE(said.find(onBailout), std::string::npos) << said << " / " << onBailout;
            // And the bottom time it names as left is the main plan's, from the failure on.
            ASSERT_TRUE(bottomUntil(run.result));
            const std::string left =
                PlanFormatter::clock(*bottomUntil(run.result) - point->runtimeMin);
            EXPECT_NE(said.find(left), std::string::npos) << said << " / " << left;
            if (std::string(variant.language) == "en") {
                EXPECT_EQ(said.find("way in"), std::string::npos) << said;
            }
        }
    }
}

TEST(PlanFiguresAgree, TheBailoutTableShowsTheOneCaseItsHeadingNames) {
    // "failure at 60 m, minute 14" over "O2 used 135 bar", the end-of-bottom figure, while the
    // note beside it gave the turn point as O2 131 bar: a table of two cases read as one.
    bool casesDiffer = false;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& [depth, minutes] :
             {std::pair{45.0, 25.0}, {45.0, 40.0}, {60.0, 20.0}, {60.0, 25.0}}) {
            SCOPED_TRACE(std::string(variant.name) + " " + std::to_string(depth) + " m " +
                         std::to_string(minutes) + " min");
            auto tree = Duzedurid::newTree(ProvMode::ccrTech);
            tree.answers.depth = depth;
            tree.answers.time = minutes;
            tree.answers.branch = GasBranch::calc;
            const auto run = DuzeduridMapper::run(tree, context(variant.units));
            ASSERT_TRUE(run.bailout && !run.bailout->error);
            ASSERT_TRUE(run.input.settings.bailoutAtTurnPoint());
            const auto turn = Planning::bailoutScenario(run.input, true);
            const auto end = Planning::bailoutScenario(run.input, false);
            ASSERT_FALSE(turn.error || end.error);
            // Every figure of the table is the turn point's, the case the heading's failure
            // point belongs to.
            ASSERT_EQ(run.bailout->gasUsage.size(), turn.gasUsage.size());
            for (std::size_t i = 0; i < turn.gasUsage.size(); ++i) {
                EXPECT_EQ(run.bailout->gasUsage[i].cylinderIndex, turn.gasUsage[i].cylinderIndex);
                EXPECT_NEAR(run.bailout->gasUsage[i].barUsed, turn.gasUsage[i].barUsed, 1e-9)
                    << turn.gasUsage[i].gasName;
                EXPECT_NEAR(run.bailout->gasUsage[i].barRemaining, turn.gasUsage[i].barRemaining,
                            1e-9)
                    << turn.gasUsage[i].gasName;
            }
            const auto point = bailoutPoint(run.input);
            ASSERT_TRUE(point);
            EXPECT_NEAR(point->depthM, depth, 1e-6);
            // The note names that case with the table's own figures.
            const auto note = std::find_if(run.bailout->warnings.begin(),
                                           run.bailout->warnings.end(), [](const PlanWarning& w) {
                                               return w.textId == CcrText::comparison ||
                                                      w.textId == CcrText::comparisonPerGas;
                                           });
            ASSERT_NE(note, run.bailout->warnings.end());
            const std::string table = Planning::bailoutBar(run.input, *run.bailout);
            const std::string turnCase = I18n::text(CcrText::nameTurn);
            const auto named = note->text.find(turnCase);
            ASSERT_NE(named, std::string::npos) << note->text;
            const auto other = note->text.find(I18n::text(CcrText::nameEnd), named);
            ASSERT_NE(other, std::string::npos) << note->text;
            EXPECT_LT(note->text.find(table, named), other) << note->text << " / " << table;
            casesDiffer = casesDiffer || Planning::bailoutBar(run.input, end) != table;
        }
    }
    // The plans hold one where the other case needs other figures, as the walked plan did.
    EXPECT_TRUE(casesDiffer);
}

} // namespace ostrakel_tests::plan_figures_agree_bailout_words_test_cpp
