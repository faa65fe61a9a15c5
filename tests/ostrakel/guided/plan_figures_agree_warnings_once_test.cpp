// One limit, one warning: a bottom gas too dense is said once on the slate, in the wet notes and
// in the issues list, as on the result, while the stored result keeps both checks' words.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/deco/planner_text.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_warnings_once_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST(PlanFiguresAgree, ABottomGasTooDenseIsWarnedOnceOnTheSlateTheNotesAndInTheIssues) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto tree = withRows(
            ProvMode::ocTech,
            {row("Tx 21/35", {}, 12.0, 2), row("EAN50", 21.0, 11.1), row("O2", 6.0, 11.1)}, 60, 25);
        const auto run = DuzeduridMapper::run(tree, context(variant.units));
        ASSERT_FALSE(run.result.error) << variant.name;
        const auto& warnings = run.result.warnings;
        const auto with = [&](TextId id) {
            return std::count_if(warnings.begin(), warnings.end(),
                                 [&](const PlanWarning& w) { return w.textId == id.value; });
        };
        // The fixture shows the fault only while both checks fire.
        ASSERT_EQ(with(PlannerText::bottomDensityLimit), 1) << variant.name;
        ASSERT_EQ(with(PlannerText::densityHigh), 1) << variant.name;
        const auto bottom =
            std::find_if(warnings.begin(), warnings.end(), [](const PlanWarning& w) {
                return w.textId == PlannerText::bottomDensityLimit.value;
            });
        const auto repeat =
            std::find_if(warnings.begin(), warnings.end(), [](const PlanWarning& w) {
                return w.textId == PlannerText::densityHigh.value;
            });

        const std::string slateText = PlanFormatter::slate(run.input, run.result, nullptr, {});
        EXPECT_EQ(occurrences(slateText, bottom->text) + occurrences(slateText, repeat->text), 1u)
            << variant.name << "\n"
            << slateText;

        const std::string notes =
            PlanFormatter::wetNotes(run.input, run.result, nullptr, run.input.name);
        EXPECT_EQ(occurrences(notes, bottom->text) + occurrences(notes, repeat->text), 1u)
            << variant.name << "\n"
            << notes;

        const auto issues = PlanIssues::analyze(run.input, run.result, nullptr, {}, {});
        const auto said = std::count_if(issues.begin(), issues.end(), [&](const auto& issue) {
            return issue.text == bottom->text || issue.text == repeat->text;
        });
        EXPECT_EQ(said, 1) << variant.name;
    }
}

} // namespace ostrakel_tests::plan_figures_agree_warnings_once_test_cpp
