// The itinerary's turn against the turn line when a limit nearer than the gas limits turns the
// dive.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::vizu_itinerary_turn_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

TEST(VizuItineraryTurn, ATurnNearerThanTheTargetIsNotNamedAtTheTarget) {
    // A stage carried to the target of a two-point line and breathed there to 51 bar: the turn
    // line turns the dive on the stage before the target, while the itinerary's target row read
    // "turn on Back gas at 200 bar (turn pressure 134 bar)", the back gas still at its fill.
    PlanInput raw = ocLine(12, 200);
    raw.vizu.mutate().points = lineOf({{0, 5}, {300, 30}}).points;
    raw.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 11.1, 200));
    raw.vizu.mutate().stages = {stageOn(1, "P1")};
    const PlanInput input = Vizu::withCompiledLevels(raw);
    for (const char* language : {"en", "ru"}) {
        const ScopedLanguage scoped(language);
        SCOPED_TRACE(language);
        const auto result = calculated(input);
        ASSERT_FALSE(result.error);
        const auto nearer = VizuTrackText::nearerTurnMin(result);
        ASSERT_TRUE(nearer) << "the case no longer turns before its target";
        const auto turnLine = VizuTrackText::turnLine(input, result);
        ASSERT_TRUE(turnLine);

        const std::string words = I18n::text(TextId{27650}, "\x01", "\x01");
        const std::string turnHead = words.substr(0, words.find('\x01'));
        const auto& rows = result.itinerary;
        const auto at = std::ranges::find_if(rows, [](const auto& r) { return r.leg == 1; });
        ASSERT_NE(at, rows.end());
        const auto index = static_cast<std::size_t>(at - rows.begin());
        // The plan's own blocks name a turn at the target; the blocks the results show, given
        // the nearer turn, do not, and keep every other event and line of the row.
        const auto plain = VizuResultsRows::itineraryBlocks(input, result);
        const auto shown = VizuResultsRows::itineraryBlocks(input, result, nearer);
        ASSERT_EQ(shown.size(), plain.size());
        ASSERT_TRUE(plain[index].events);
        EXPECT_NE(plain[index].events->find(turnHead), std::string::npos);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].head, plain[i].head);
            EXPECT_EQ(shown[i].details, plain[i].details);
            if (shown[i].events) {
                EXPECT_EQ(shown[i].events->find(turnHead), std::string::npos) << *shown[i].events;
            }
        }
        ASSERT_TRUE(shown[index].events) << "the drop and the pick-up stay";
        EXPECT_NE(*shown[index].events, *plain[index].events);
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_itinerary_turn_test_cpp
