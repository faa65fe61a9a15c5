// One limit, one warning: a bottom gas too dense is said once on the slate, in the wet notes and
// in the issues list, as on the result, while the stored result keeps both checks' words; a gas
// breathed below its MOD is said once among the warnings every guided output reads.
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

        const std::string slateText =
            PlanFormatter::slate(run.input, run.input.name, run.result, nullptr, {});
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

TEST(PlanFiguresAgree, AGasBreathedBelowItsModIsWarnedOnceAmongTheGuidedWarnings) {
    // "ppO₂ 2.21 bar above 1.4" and "MOD 34 m, but used at 60 m" were both listed for one gas
    // used too deep: its oxygen over the limit and its MOD passed are one fault.
    struct Case {
        const char* name;
        ProvMode mode;
        std::vector<ManualGas> rows;
        const char* gas;
        bool plannerToo; ///< the planner's own ppO2 warning names it too
        bool dangerKept; ///< that warning is a danger: its words and grade are the ones kept
    } const cases[] = {
        {"open circuit, bottom gas past its MOD",
         ProvMode::ocTech,
         {row("Tx 21/35", {}, 12.0, 2), row("EAN50", 21.0, 11.1)},
         "Tx21/35",
         true,
         false},
        {"open circuit, bottom gas far past its MOD",
         ProvMode::ocTech,
         {row("EAN32", {}, 12.0, 2), row("EAN50", 21.0, 11.1)},
         "EAN32",
         true,
         true},
        {"open circuit, deco gas switched too deep",
         ProvMode::ocTech,
         {row("Tx18/45", {}, 12.0, 2), row("EAN50", 27.0, 11.1)},
         "EAN50",
         false,
         false},
        {"rebreather, bailout too rich",
         ProvMode::ccrTech,
         {row("Tx18/45", {}, 3.0, 1), row("EAN32", {}, 11.1)},
         "EAN32",
         false,
         false},
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const bool ru = PlanCodes::isRu();
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + " · " + c.name;
            const auto run =
                DuzeduridMapper::run(withRows(c.mode, c.rows, 60, 20), context(variant.units));
            ASSERT_FALSE(run.result.error) << name;
            std::vector<PlanWarning> planners = run.result.warnings;
            if (run.bailout) {
                planners.insert(planners.end(), run.bailout->warnings.begin(),
                                run.bailout->warnings.end());
            }
            std::vector<std::string> ppO2Lines;
            for (const auto& w : planners) {
                if ((w.textId == PlannerText::bottomPpO2High.value ||
                     w.textId == PlannerText::switchPpO2High.value) &&
                    !w.textArgs.empty() && w.textArgs.front().text == c.gas) {
                    ppO2Lines.push_back(w.text);
                }
            }
            // The stored result keeps the planner's words.
            ASSERT_EQ(!ppO2Lines.empty(), c.plannerToo) << name;
            const std::string own = std::string("(") + c.gas + ",";
            std::size_t said = 0;
            std::size_t modLines = 0;
            std::string listed;
            for (const auto& code : run.summary.warnings) {
                const std::string line = PlanCodes::warning(code, {}, ru);
                listed += line + "\n";
                const bool rowCode = code.starts_with(std::string("PpO2High") + own) ||
                                     code.starts_with(std::string("ModExceeded") + own);
                modLines += code.starts_with(std::string("ModExceeded") + own) ? 1 : 0;
                const bool plannerLine =
                    std::any_of(ppO2Lines.begin(), ppO2Lines.end(),
                                [&](const std::string& text) { return contains(line, text); });
                said += rowCode || plannerLine ? 1 : 0;
            }
            EXPECT_EQ(said, 1u) << name << "\n" << listed;
            // The line kept names the depth the gas is good to, unless the planner's is a danger.
            EXPECT_EQ(modLines, c.dangerKept ? 0u : 1u) << name << "\n" << listed;
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_warnings_once_test_cpp
