// The itinerary's turn against the turn line when a limit nearer than the gas limits turns the
// dive.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

TEST(VizuItineraryTurn, TheTurnRowOfADiveTurnedShortIsTitledWithItsTurn) {
    // The row read "Turn Target · 300 m / 20 m" while its lines turned the dive at 281 m: a diver
    // reading the titles swims on to the target. The title names where the dive turns, as the
    // lines do, and the target it stands for; a dive that turns at its target keeps its title.
    PlanInput carried = ocLine(24, 200);
    carried.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 3, 200));
    carried.vizu.mutate().stages = {stageOn(1, std::nullopt)};
    struct Case {
        const char* name;
        PlanInput input;
        bool turnsShort;
    };
    const Case cases[] = {
        {"12 L of air on 300 m to 30 m", ocLine(), true},
        {"24 L and a carried stage on 300 m", carried, true},
        {"rock bottom before the stage's drop", stageBreathedAtTheTurn(true), true},
        {"24 L of air on 120 m to 15 m", comfortableLine(), false}};
    std::string metricLabel;
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        metricLabel = Units::label(UnitQuantity::depth);
    }
    for (const char* language : {"en", "ru"}) {
        for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
            const ScopedLanguage scoped(language);
            const tests::ScopedUnits unit(units);
            const std::string leg = VizuAtlasRoutes::text("IT_TURN_LEG");
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", " + language +
                             (units == UnitSystem::imperial ? ", imperial" : ""));
                const auto result = calculated(c.input);
                ASSERT_FALSE(result.error);
                const auto lines = VizuTrackText::shortTurnLines(c.input, result);
                const auto turnM = VizuTrackText::shortTurnM(c.input, result);
                ASSERT_EQ(turnM.has_value(), c.turnsShort);
                const auto blocks = VizuResultsRows::itineraryBlocks(
                    c.input, result, VizuTrackText::nearerTurnMin(result), lines, turnM);
                const auto plain = VizuResultsRows::itineraryBlocks(
                    c.input, result, VizuTrackText::nearerTurnMin(result), lines);
                const auto& rows = result.itinerary;
                const auto at =
                    std::ranges::find_if(rows, [](const auto& r) { return r.leg == 1; });
                ASSERT_NE(at, rows.end());
                const auto index = static_cast<std::size_t>(at - rows.begin());
                ASSERT_EQ(blocks.size(), plain.size());
                const std::string atTarget = I18n::text(TextId{28760}, leg, at->name);
                if (!c.turnsShort) {
                    for (std::size_t i = 0; i < blocks.size(); ++i) {
                        EXPECT_EQ(blocks[i].head, plain[i].head) << i;
                    }
                    EXPECT_EQ(blocks[index].head.rfind(atTarget, 0), 0u) << blocks[index].head;
                    continue;
                }
                // The turn's row stands among the rows of the way in by its distance; every other
                // row keeps its title and its order.
                const std::string turn = VizuFormat::metres(*turnM);
                const auto turnBlock = std::ranges::find_if(blocks, [&](const auto& b) {
                    return b.head.rfind(leg + " · " + turn, 0) == 0;
                });
                ASSERT_NE(turnBlock, blocks.end());
                const auto turnIndex = static_cast<std::size_t>(turnBlock - blocks.begin());
                EXPECT_LE(turnIndex, index);
                std::vector<std::size_t> others;
                for (std::size_t j = 0; j < plain.size(); ++j) {
                    if (j != index) {
                        others.push_back(j);
                    }
                }
                for (std::size_t i = 0, k = 0; i < blocks.size(); ++i) {
                    if (i == turnIndex) {
                        continue;
                    }
                    ASSERT_LT(k, others.size());
                    const std::size_t j = others[k++];
                    EXPECT_EQ(blocks[i].head, plain[j].head) << i;
                    if (rows[j].leg == 0) {
                        EXPECT_EQ(i < turnIndex, rows[j].distanceM <= *turnM) << blocks[i].head;
                    }
                }
                const std::string& head = turnBlock->head;
                EXPECT_EQ(head.find(atTarget), std::string::npos) << head;
                // The same turn as the lines name, and the target it stands short of.
                ASSERT_TRUE(turnBlock->events);
                EXPECT_NE(turnBlock->events->find(turn), std::string::npos) << *turnBlock->events;
                EXPECT_NE(head.find(VizuFormat::metres(at->distanceM)), std::string::npos) << head;
                if (units == UnitSystem::imperial) {
                    EXPECT_EQ(head.find(" " + metricLabel + " "), std::string::npos) << head;
                    EXPECT_EQ(head.find(" " + metricLabel + ")"), std::string::npos) << head;
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_itinerary_turn_test_cpp
