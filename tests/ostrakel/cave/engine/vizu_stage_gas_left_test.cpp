// A stage breathed past its fill: its shortfall is counted once, on the back gas that gives it.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ostrakel_tests::vizu_stage_gas_left_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Cylinder 0 is the back gas and cylinder 1 the EAN50 stage; both tests find their rows by these
// indexes. Every point past the entry lies at 20 m.
PlanInput ean50DroppedAt20m() {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                               cylinderOf(1, GasRole::bottom, Gas::nitrox(50), 11.1, 200)},
                              lineOf({{0, 5}, {100, 20}, {200, 20}, {300, 20}}));
    // The gradient factors shape the ascent and so the gas it takes. The case below that expects
    // the back gas to stay within its reserve rests on them, as it does on the two fills.
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu.mutate().stages = {stageOn(1, "P2")};
    return input;
}

TEST(VizuStageGasLeft, AStageBreathedPastItsFillNamesNoSecondShortfall) {
    // The stage read "used 200 bar · left 0 bar · 67 bar below the stage reserve" beside a back
    // gas row that already counts what the stage lacked: the back gas gives the rest, so its row
    // carries the figure and the stage's says where the rest came from.
    struct Case {
        const char* name;
        PlanInput input;
        std::int64_t stage;
        // Whether the stage's row must say that the back gas gives the rest.
        bool givesRest;
        // Compared with empty() on the row of cylinder 0, not on the stage's row.
        bool backShort;
    };
    // The two flags part ways on purpose: a dry stage comes once with the back gas short and once
    // without, and a stage within its fill comes with the back gas short. A row that took its
    // wording from the other cylinder's state would fail at least one case.
    const Case cases[] = {
        {"EAN32 run dry before its drop, back gas short", stageBreathedAtTheTurn(true), 1, true,
         true},
        {"EAN50 run dry, back gas within its reserve", ean50DroppedAt20m(), 1, true, false},
        {"a stage within its fill", ocLineWithStage(), 1, false, true},
    };
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        // Read after the language is set, so that the phrase is in the language the lines below
        // are written in.
        const std::string rest = I18n::text(GasLeftText::givesRest);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            const auto result = calculated(c.input);
            ASSERT_FALSE(result.error);
            const auto rows =
                GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
            // Rows are matched on the cylinder index they carry, so their order in the list does
            // not matter.
            const auto stage = std::ranges::find_if(
                rows, [&](const GasRemaining::Row& r) { return r.index == c.stage; });
            const auto back =
                std::ranges::find_if(rows, [](const GasRemaining::Row& r) { return r.index == 0; });
            // Both iterators are dereferenced below, so a missing row has to end the test here.
            ASSERT_NE(stage, rows.end());
            ASSERT_NE(back, rows.end());
            EXPECT_EQ(stage->givesRest, c.givesRest);
            EXPECT_FALSE(back->givesRest);
            EXPECT_EQ(back->empty(), c.backShort);
            const auto lines =
                GasRemaining::lines(result.input, result.plan, GasRemaining::Scenario::plan);
            // The lines are plain text with no index, so a row's line is found by its opening:
            // name, used and left, up to the separator before the reserve part. The reserve part
            // stays out of the match, which lets the checks below judge it on its own. The result
            // points into lines.
            const auto named = [&](const GasRemaining::Row& row) {
                const std::string head = GasRemaining::defaultName(result.input, row) + ": " +
                                         GasRemaining::usedBarText(row) + " · " +
                                         GasRemaining::leftBarText(row) + " · ";
                return std::ranges::find_if(
                    lines, [&](const std::string& line) { return line.starts_with(head); });
            };
            const auto stageLine = named(*stage);
            ASSERT_NE(stageLine, lines.end());
            if (c.givesRest) {
                EXPECT_EQ(GasRemaining::reserveBarText(*stage), rest);
                EXPECT_EQ(GasRemaining::reserveText(*stage), rest);
                EXPECT_TRUE(stageLine->ends_with(" · " + rest)) << *stageLine;
                // An exact zero: the litres breathed past the fill must not show as a negative
                // pressure.
                EXPECT_EQ(stage->leftBar(), 0.0);
            } else {
                // The whole line is searched, not just its end.
                EXPECT_EQ(stageLine->find(rest), std::string::npos) << *stageLine;
            }
            // The back gas keeps its own count: missing gas where it runs short.
            const auto backLine = named(*back);
            ASSERT_NE(backLine, lines.end());
            EXPECT_TRUE(backLine->ends_with(GasRemaining::reserveBarText(*back))) << *backLine;
            EXPECT_EQ(backLine->find(rest), std::string::npos) << *backLine;
        }
    }
}

TEST(VizuStageGasLeft, TheItineraryCarriesAStageBreathedPastItsFillAsTheGasLeftDoes) {
    // The carried column read "S1 short by 682 psi" on the way out while the back gas already
    // gives the rest: a stage breathed empty reads empty on every row, and the back gas's figure
    // at the surface is its gas-left row's.
    struct Case {
        const char* name;
        PlanInput input;
        std::int64_t stage;
    };
    const Case cases[] = {
        {"EAN32 run dry before its drop", stageBreathedAtTheTurn(true), 1},
        {"EAN50 run dry at its drop", ean50DroppedAt20m(), 1},
    };
    const tests::ScopedLanguage english("en");
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        // With no figure filled in, only the fixed words remain, so the search below matches
        // whatever the amount or unit.
        const std::string shortBy = I18n::text(VizuText::shortBy, "");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (system == UnitSystem::metric ? ", metric" : ", imperial"));
            const auto result = calculated(c.input);
            ASSERT_FALSE(result.error);
            const auto gasLeft =
                GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
            const auto stage = std::ranges::find_if(
                gasLeft, [&](const GasRemaining::Row& r) { return r.index == c.stage; });
            const auto back = std::ranges::find_if(
                gasLeft, [](const GasRemaining::Row& r) { return r.index == 0; });
            ASSERT_NE(stage, gasLeft.end());
            ASSERT_NE(back, gasLeft.end());
            // Without a stage breathed past its fill the checks below would prove nothing, so each
            // case must first show that it has one.
            ASSERT_TRUE(stage->givesRest);
            const auto& rows = result.itinerary;
            ASSERT_FALSE(rows.empty());
            // Guards against a loop that finds no carried stage and so passes without checking
            // one.
            bool stageCarried = false;
            for (const auto& row : rows) {
                for (const auto& carried : row.carried) {
                    if (carried.cylinder == c.stage) {
                        stageCarried = true;
                        // Zero is the floor for a stage breathed empty; below it the row would
                        // tell of a second shortfall.
                        EXPECT_GE(carried.bar, 0.0) << "row at " << row.distanceM << " m";
                    }
                }
                for (const auto& ev : row.events) {
                    // An event may have no pressure, so the optional is tested before it is read.
                    if (ev.cylinder == c.stage && ev.bar) {
                        EXPECT_GE(*ev.bar, 0.0) << "event at " << row.distanceM << " m";
                    }
                }
            }
            EXPECT_TRUE(stageCarried);
            const auto& surface = rows.back();
            // The last row stands for the surface only if it is on leg 3; the comparison with the
            // gas-left row depends on that.
            ASSERT_EQ(surface.leg, 3);
            const auto backAtSurface = std::ranges::find_if(
                surface.carried, [](const VizuItinerary::Carried& x) { return x.cylinder == 0; });
            ASSERT_NE(backAtSurface, surface.carried.end());
            // The itinerary and the gas-left row are compared as numbers, within half a bar,
            // before either becomes text.
            EXPECT_NEAR(backAtSurface->bar, back->leftBar(), 0.5);
            // The texts: one shortfall at most on a row, never the stage's.
            const auto cells = VizuItinerary::cells(result.input, rows);
            for (const auto& cellRow : cells) {
                // The carried column is the fifth cell, so a shorter row must stop the test before
                // it is indexed.
                ASSERT_GE(cellRow.size(), 5u);
                const std::string& carried = cellRow[4];
                std::size_t count = 0;
                // Each search resumes one character past the last match, so two shortfalls in one
                // cell count as 2.
                for (auto at = carried.find(shortBy); at != std::string::npos;
                     at = carried.find(shortBy, at + 1)) {
                    ++count;
                }
                // The EAN32 case leaves the back gas short and allows one shortfall in a cell; the
                // EAN50 case does not and allows none.
                EXPECT_LE(count, back->empty() ? 1u : 0u) << carried;
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_gas_left_test_cpp
