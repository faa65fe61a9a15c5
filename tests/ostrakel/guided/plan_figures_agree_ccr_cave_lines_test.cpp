// A rebreather cave plan's own lines: each supply, bailout and turn line passes or warns by what
// it tells, and the reasons' time to surface is the one the time lines show.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_ccr_turn.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/help_why.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrakel_tests::plan_figures_agree_ccr_cave_lines_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

struct Case {
    const char* name;
    std::function<PlanInput()> plan;
};

/// The sample rebreather on a line entered at 15 ft (4.572 m) to 70 ft (21.336 m).
PlanInput sampleLine(double lengthM) {
    return VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 21.336, lengthM);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        // The walk: the bailout is short of the 2 300 ft target, every loop supply reaches it.
        {"2 300 ft, bailout short", [] { return sampleLine(701.04); }},
        {"300 ft, all reach", [] { return sampleLine(91.44); }},
        // A third of 24 minutes of scrubber runs out before the target, the rest reaches it.
        {"3 000 ft, scrubber short",
         [] {
             auto plan = VizuEdit::simple(PlanInput::sampleCCR(), 4.572, 30.48, 914.4);
             VizuPlan cave = *plan.vizu;
             cave.ccr = VizuCcrLimits{.scrubberMin = 24};
             plan.vizu = cave;
             return plan;
         }},
    };
    return list;
}

} // namespace

TEST(PlanFiguresAgree, ARebreatherCaveLineWarnsOnlyOfWhatFails) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(variant.name) + ", " + c.name);
            const PlanInput input = c.plan();
            const auto result = checked(input);
            ASSERT_FALSE(result.error);
            const auto ccr = VizuSheet::ccrLines(input, result);
            ASSERT_TRUE(ccr);
            ASSERT_EQ(ccr->passes.size(), ccr->lines.size());

            // Scrubber, oxygen and diluent stand just above the turn, each judged by its reach.
            const auto turnLine = VizuSheet::ccrTurnLine(input, result);
            ASSERT_TRUE(turnLine);
            const auto turnAt = std::find(ccr->lines.begin(), ccr->lines.end(), *turnLine);
            ASSERT_NE(turnAt, ccr->lines.end());
            const auto turn = static_cast<std::size_t>(turnAt - ccr->lines.begin());
            const auto supplies = VizuSheet::ccrSupplyLimits(input, result);
            ASSERT_EQ(supplies.size(), 3u);
            ASSERT_GE(turn, supplies.size() + 1);
            for (std::size_t k = 0; k < supplies.size(); ++k) {
                const std::size_t at = turn - supplies.size() + k;
                EXPECT_EQ(ccr->passes[at], supplies[k].reaches)
                    << supplies[k].kind << ": " << ccr->lines[at];
            }
            const auto planned = Vizu::ccrTurn(input, result, VizuMax::scrubberMinutes(input));
            EXPECT_EQ(ccr->passes[turn], !(planned && planned->beforeTarget)) << *turnLine;

            // The bailout line passes only when its worst case does.
            ASSERT_TRUE(result.bailout);
            const auto worst = std::find_if(result.bailout->begin(), result.bailout->end(),
                                            [](const auto& row) { return row.worst; });
            ASSERT_NE(worst, result.bailout->end());
            if (!worst->ok) {
                EXPECT_FALSE(ccr->passes.front()) << ccr->lines.front();
            }
            // Every line passes exactly when the section reaches the end.
            EXPECT_EQ(std::all_of(ccr->passes.begin(), ccr->passes.end(), [](bool p) { return p; }),
                      ccr->reachesEnd);
        }
    }
}

TEST(PlanFiguresAgree, ARebreatherCaveReasonTellsTheTimeToSurfaceOfTheTimeLines) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(variant.name) + ", " + c.name);
            const auto result = checked(c.plan());
            ASSERT_FALSE(result.error);
            ASSERT_GT(result.plan.decoTimeMin, 0);
            const auto chain = HelpWhy::vizu(result);
            const auto deco =
                std::find_if(chain.items.begin(), chain.items.end(), [](const HelpWhy::Item& item) {
                    return item.kind == HelpWhy::Kind::deco;
                });
            ASSERT_NE(deco, chain.items.end());
            const auto totals = VizuTimePresentation::totals(result, false);
            ASSERT_GE(totals.size(), 4u);
            const auto clocks = VizuTimePresentation::surfaceClocks(result);
            // The time to surface and the dive's time as the totals write them, nothing rounded.
            EXPECT_NE(totals[1].find(clocks.toSurface), std::string::npos) << totals[1];
            EXPECT_NE(totals[3].find(clocks.total), std::string::npos) << totals[3];
            EXPECT_EQ(deco->text, HelpText::text("why.deco", clocks.toSurface, clocks.total));
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_ccr_cave_lines_test_cpp
