// One rebreather plan, one count of bailout cylinders: the same figure in the planner's warning,
// the scenario comparison and the gas-left lines, in every language and unit system, and in a
// kept warning shown again after a switch of either.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/util/numeric.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ostrakel_tests::plan_figures_agree_bailout_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 60 m for 25 min on the loop, one 11.1 L of each bailout gas: both need three cylinders.
PlanInput rebreatherPlan() {
    const tests::ScopedUnits units(UnitSystem::metric);
    auto tree =
        withRows(ProvMode::ccrTech, {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 11.1)}, 60, 25);
    tree.answers.diluent = "Tx 18/45";
    return DuzeduridMapper::run(tree, context(UnitSystem::metric)).input;
}

const PlanWarning* countWarning(const PlanResult& result, const std::string& gas) {
    for (const PlanWarning& w : result.warnings) {
        if (w.textId == GasWords::overFillReserve.value && !w.textArgs.empty() &&
            w.textArgs.front().text == gas) {
            return &w;
        }
    }
    return nullptr;
}

} // namespace

TEST(PlanFiguresAgree, ABailoutCylinderCountIsOneFigureInEveryLanguageAndUnit) {
    const PlanInput input = rebreatherPlan();
    ASSERT_EQ(input.settings.mode, BreathingMode::ccr);
    // Per gas, the count each variant's outputs name, and its warning as kept.
    std::map<std::string, std::int64_t> counted;
    std::map<std::string, PlanWarning> kept;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto bailout = Planning::bailout(input, true);
        ASSERT_TRUE(bailout) << variant.name;
        std::string comparison;
        for (const PlanWarning& w : bailout->warnings) {
            if (w.textId == 1303) {
                comparison = w.text;
            }
        }
        ASSERT_FALSE(comparison.empty()) << variant.name;
        std::size_t over = 0;
        for (const auto& r : GasRemaining::rows(input, bailout, GasRemaining::Scenario::bailout)) {
            const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(r.index)];
            const auto fill = fillOf(cylinder).keeping(r.reserveBar);
            if (!(r.usedBar > fill.bar + 0.5)) {
                continue;
            }
            ++over;
            const std::string gas = cylinder.gas.name();
            const std::string which = std::string(variant.name) + " · " + gas;
            const std::int64_t n = GasWords::count(r.usedBar, fill);
            ASSERT_GE(n, 2) << which;
            // The planner's sentence keeps the count it names.
            const PlanWarning* warning = countWarning(*bailout, gas);
            ASSERT_TRUE(warning) << which;
            ASSERT_GE(warning->textArgs.size(), 4u) << which;
            EXPECT_EQ(warning->textArgs[3].integer, n) << which << ": " << warning->text;
            // The comparison names the cylinders in all, the gas-left line's shortfall the
            // cylinders to add: one count, each saying what it counts.
            const std::string cylinders = GasWords::overFill(r.usedBar, fill);
            EXPECT_TRUE(contains(comparison, cylinders)) << which << ": " << comparison;
            EXPECT_EQ(GasWords::moreCount(r.usedBar, fill), n - fill.perSet) << which;
            const GasRemaining::Group group{1, r};
            EXPECT_TRUE(
                contains(GasRemaining::line(group, gas), GasWords::moreForUse(r.usedBar, fill)))
                << which << ": " << GasRemaining::line(group, gas);
            // One figure across the variants: the imperial run stops on the feet grid and needs
            // a few bar less (416 against 426 bar of trimix), never a cylinder less.
            const auto [at, fresh] = counted.emplace(gas, n);
            EXPECT_EQ(at->second, n) << which;
            if (fresh) {
                kept.emplace(gas, *warning);
            }
        }
        EXPECT_EQ(over, 2u) << variant.name;
    }
    // A warning kept from the first variant reads its count again in every other.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& [gas, warning] : kept) {
            const std::string again = warning.rendered();
            const std::string count = std::to_string(counted.at(gas));
            EXPECT_TRUE(contains(again, " " + count + " ") || contains(again, " " + count + ","))
                << variant.name << " · " << gas << ": " << again;
        }
    }
}

TEST(PlanFiguresAgree, TheBailoutsCnsIsNamedAsTheBailouts) {
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    // 60 m for 25 min on the loop with 50 % and oxygen to bail out onto: the bailout's ascent takes
    // the clock past the limit while the loop stays well below it.
    auto tree = withRows(
        ProvMode::ccrTech,
        {row("Tx 19/43", {}, 11.1, 4), row("EAN50", 21.0, 11.1, 2), row("O2", 6.0, 11.1, 2)}, 60,
        25);
    tree.answers.diluent = "Tx 18/45";
    const auto run = DuzeduridMapper::run(tree, context(UnitSystem::metric));
    ASSERT_TRUE(run.bailout);
    const auto isCns = [](const PlanWarning& w) { return w.textId == 319 || w.textId == 320; };
    ASSERT_TRUE(std::any_of(run.bailout->warnings.begin(), run.bailout->warnings.end(), isCns))
        << "the reference plan no longer reaches the bailout CNS warning";
    ASSERT_FALSE(std::any_of(run.result.warnings.begin(), run.result.warnings.end(), isCns));
    bool named = false;
    for (const std::string& code : run.summary.warnings) {
        const std::string text = PlanCodes::warning(code, {}, false);
        if (contains(text, "CNS")) {
            EXPECT_TRUE(text.starts_with("Bailout: CNS")) << text;
            named = true;
        }
    }
    EXPECT_TRUE(named);
}

/// 3,000 ft at 100 ft from an entry at 15 ft on the sample rebreather, made from an open-water
/// plan that bails out at the end of its last level.
PlanInput caveRebreather() {
    auto plan = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 914.4);
    plan.settings.bailoutTurnPoint = false;
    return plan;
}

TEST(PlanFiguresAgree, ACaveRebreathersBailoutPlanIsItsChecksWorstCase) {
    // A walk read "Bailout at the 15 ft level at the end of the level … Gas ✓" beside the
    // line's check finding the bailout from the target short of gas.
    const PlanInput input = caveRebreather();
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto bailout = Planning::bailout(input, false);
        ASSERT_TRUE(bailout && !bailout->error) << variant.name;
        const auto first = std::find_if(bailout->steps.begin(), bailout->steps.end(),
                                        [](const PlanStep& step) { return !step.isLoop; });
        ASSERT_NE(first, bailout->steps.end()) << variant.name;
        EXPECT_NEAR(first->startDepth, 30.48, 1e-6) << variant.name << ": bailed out elsewhere";
        // The check finds it short; so does the plan's own gas use.
        Vizu::CalcOptions options;
        options.checks = true;
        const auto cave = Vizu::plan(input, options, VizuFullEngine::hooks());
        ASSERT_TRUE(cave.bailout) << variant.name;
        const bool checkPasses = std::all_of(cave.bailout->begin(), cave.bailout->end(),
                                             [](const auto& row) { return row.ok; });
        ASSERT_FALSE(checkPasses) << variant.name;
        EXPECT_FALSE(PlanFormatter::gasOk(*bailout, nullptr)) << variant.name;
        // The sentence names that case, as the table runs it.
        const std::string turn = I18n::text(CcrText::turnDescription, "\x01", "\x01", "\x01");
        for (const std::string& sentence :
             {bailoutDescription(input, *bailout), bailoutDescription(input)}) {
            EXPECT_TRUE(sentence.starts_with(turn.substr(0, turn.find('\x01'))))
                << variant.name << ": " << sentence;
            EXPECT_TRUE(contains(sentence, Units::format(30.48, UnitQuantity::depth, 0)))
                << variant.name << ": " << sentence;
        }
    }
}

TEST(PlanFiguresAgree, ACaveRebreathersTightestCaseReadsFromItsShownFigures) {
    // A walk read "margin −75 %" beside "needs 9 587 psi (margin ×1.5), 2 988 psi available":
    // the margin is of the gas above the reserve, which neither figure left out.
    const PlanInput input = caveRebreather();
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = checked(input);
        ASSERT_TRUE(result.bailout) << variant.name;
        const auto* worst = worstRow(result);
        ASSERT_NE(worst, nullptr) << variant.name;
        ASSERT_FALSE(worst->ok) << variant.name << ": the case no longer fails";
        const auto figures = Vizu::bailoutFigures(input, *worst);
        ASSERT_TRUE(figures) << variant.name;
        const double reserve =
            roundHalfAway(Units::display(figures->reserveBar, UnitQuantity::pressure));
        // The need as it reads: above the reserve, taken up in the unit shown.
        const double shownNeedAbove = std::ceil(
            Units::display(figures->needBar - figures->reserveBar, UnitQuantity::pressure) - 1e-9);
        const double margin = (Vizu::shownHave(*figures) - reserve) / shownNeedAbove - 1;
        const auto pressure = [](double bar) { return Units::format(bar, UnitQuantity::pressure); };
        const std::string need = Vizu::needArg(*figures).shownText();
        const std::string have = Vizu::haveArg(*figures).shownText();
        // The warning and the tightest case name the same need and gas carried.
        const std::string warning = Vizu::bailoutShortText(input, *input.vizu, *worst);
        EXPECT_TRUE(contains(warning, need)) << variant.name << ": " << warning;
        EXPECT_TRUE(contains(warning, have)) << variant.name << ": " << warning;
        const auto lines = VizuFormatter::bailoutLines(input, result);
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return contains(l, need); });
        ASSERT_NE(line, lines.end()) << variant.name;
        EXPECT_TRUE(contains(*line, have)) << variant.name << ": " << *line;
        EXPECT_TRUE(contains(*line, pressure(figures->reserveBar)))
            << variant.name << ": " << *line;
        // On one basis: the need above the reserve and the reserve named beside it, as the
        // warning says them, never beside gas carried read with the reserve in it.
        const std::string reserveText = pressure(figures->reserveBar);
        const auto from = warning.find(need);
        const auto to = warning.find(reserveText, from + need.size());
        ASSERT_NE(to, std::string::npos) << variant.name << ": " << warning;
        const std::string needBeside = warning.substr(from, to + reserveText.size() - from);
        EXPECT_TRUE(contains(*line, needBeside))
            << variant.name << ": " << *line << " / " << needBeside;
        EXPECT_TRUE(contains(*line, VizuFormatter::signedPercent(margin)))
            << variant.name << ": " << *line;
        // That margin is the check's own, to the shown figures' rounding.
        EXPECT_NEAR(margin, worst->margin, 0.01) << variant.name;
    }
}

} // namespace ostrakel_tests::plan_figures_agree_bailout_test_cpp
