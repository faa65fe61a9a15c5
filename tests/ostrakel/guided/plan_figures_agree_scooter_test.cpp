// The walked scooter line, 1,000 m at 20 m by thirds, turned by the scooter short of its gas
// limits: every output names that one turn, and the scooter's minutes are the time line's.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ostrakel_tests::plan_figures_agree_scooter_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 1,000 m at 20 m on Tx24/35 twins with an EAN50 for the ascent, ridden in and out on one
/// scooter with no spare, as the cave planner's imperial walk saved it.
PlanInput walkedScooterLine() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/walked_cave_scooter.json");
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= text.size()) {
        const auto end = text.find('\n', from);
        out.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) {
            break;
        }
        from = end + 1;
    }
    return out;
}

TEST(PlanFiguresAgree, AScooterTurnIsNamedWithItsOwnDistanceTimeAndPressure) {
    // The headline turned at 1,256 ft (the scooter limit) while the slate read "Turn: back gas
    // 2,491 psi · Maximum penetration 2,080 ft by rock bottom, at 15 min", the sheet "Turn at
    // 2,080 ft", "limited by rock bottom", and the wet notes "the turn is 2,080 ft": 2,491 psi
    // is the gauge at 1,256 ft, 9 min in, not at 2,080 ft.
    for (const auto& variant : variants()) {
        SCOPED_TRACE(variant.name);
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto input = walkedScooterLine();
        const auto result = checked(input);
        ASSERT_TRUE(result.turn && !result.error);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track);
        const auto label = VizuVerdict::extendedTurnLabel(*track, result);
        ASSERT_TRUE(label) << "the case must be turned by the scooter";
        ASSERT_EQ(*label, I18n::text(VizuMaxText::mapDpvLimit));
        const double limitM = VizuVerdict::turnLimitM(*track, result);
        ASSERT_LT(limitM, result.turn->maxPenetrationM - 100) << "and well before the gas limit";
        const std::string at = VizuFormat::metres(limitM);
        const std::string gasAt = VizuFormat::metres(result.turn->maxPenetrationM);
        const auto reached = VizuTrackText::nearerTurnMin(result);
        ASSERT_TRUE(reached);
        const std::string minute = VizuFormat::turnMinutes(*reached);
        ASSERT_NE(minute, VizuFormat::turnMinutes(result.turn->maxPenetrationRt));
        const auto turnLine = VizuTrackText::turnLine(input, result);
        ASSERT_TRUE(turnLine);
        const auto named = VizuTrackText::turnCylinders(result);
        ASSERT_FALSE(named.empty());
        // The pressure named is the gauge's when the way in reaches the scooter limit.
        const auto state = track->at(*reached);
        ASSERT_NEAR(state.distanceM, limitM, 1.0);
        for (const auto& cylinder : track->shown(state)) {
            if (cylinder.breathing) {
                EXPECT_NEAR(named.front().turnBar, cylinder.bar, 0.5);
            }
        }
        const auto names = [&](const std::string& line) {
            return contains(line, at) && contains(line, minute) && !contains(line, gasAt);
        };

        // Headline and what-if.
        EXPECT_TRUE(contains(VizuVerdict::shown(*track, result).headline, at));
        const auto table = VizuWhatIf::table(input, &result, std::nullopt);
        ASSERT_FALSE(table.rows.empty());
        ASSERT_TRUE(table.rows.front().turnM);
        EXPECT_EQ(VizuFormat::metres(*table.rows.front().turnM), at);

        // The slate: the line under the turn pressure is the scooter's turn, not the gas's.
        const auto slate = linesOf(VizuInventorySheet::slate(input, result));
        const auto turnAt = std::ranges::find(slate, *turnLine);
        ASSERT_NE(turnAt, slate.end()) << VizuInventorySheet::slate(input, result);
        ASSERT_NE(turnAt + 1, slate.end());
        EXPECT_TRUE(names(*(turnAt + 1))) << *(turnAt + 1);

        // The cave sheet turns where the headline does, and by what.
        const auto sheet = VizuSheet::build(input, result);
        EXPECT_TRUE(std::ranges::find(sheet.turn, *turnLine) != sheet.turn.end());
        EXPECT_TRUE(std::ranges::any_of(sheet.turn, names)) << VizuSheet::text(sheet);
        for (const auto& line : sheet.turn) {
            EXPECT_FALSE(contains(line, gasAt)) << line;
        }
        ASSERT_TRUE(sheet.turnM);
        EXPECT_EQ(VizuFormat::metres(*sheet.turnM), at);

        // The details' turn card and itinerary.
        const auto shortLines = VizuTrackText::shortTurnLines(input, result);
        ASSERT_EQ(shortLines.size(), 2u);
        EXPECT_EQ(shortLines.front(), *turnLine);
        EXPECT_TRUE(names(shortLines.back())) << shortLines.back();
        const auto blocks = VizuResultsRows::itineraryBlocks(
            input, result, reached, shortLines, VizuTrackText::shortTurnM(input, result));
        EXPECT_TRUE(std::ranges::any_of(blocks, [&](const auto& block) {
            return block.events && contains(*block.events, shortLines.back());
        }));

        // The wet notes call no gas limit the turn.
        const auto notes = PlanFormatter::wetNotes(input, result.plan, &result, input.name);
        for (const auto& warning : result.warnings) {
            EXPECT_NE(warning.textId, 29370) << warning.text;
        }
        EXPECT_TRUE(std::ranges::any_of(linesOf(notes), [&](const std::string& line) {
            return contains(line, at) && contains(line, *label) && contains(line, gasAt);
        })) << notes;
    }
}

TEST(PlanFiguresAgree, AScooterRiddenTheWholeLineReadsTheTimeLinesMinutes) {
    // The slate's scooter line read "in 23 min, out 23 min" beside "In 24 min · out 22 min" of
    // the time line: the same ride, two roundings.
    for (const auto& variant : variants()) {
        SCOPED_TRACE(variant.name);
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto input = walkedScooterLine();
        const auto result = checked(input);
        ASSERT_TRUE(result.max && result.max->dpv);
        const auto shown = VizuTimePresentation::shown(result.times);
        ASSERT_TRUE(shown);
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        const std::string times = VizuFormatter::timesLine(result);
        ASSERT_TRUE(contains(times, clock(shown->inSec)) && contains(times, clock(shown->outSec)));
        // The way out is never shown shorter than the ride out lasts, but for the rounding of
        // its moments.
        ASSERT_GE(static_cast<double>(shown->outSec), result.max->dpv->outMin * 60 - 1);
        std::string head =
            I18n::text(VizuMaxText::slDpv, "\x01", "\x02", "\x03", "\x04", "\x05", "\x06", "\x07");
        ASSERT_LT(head.find('\x02'), head.find('\x03'));
        head = head.substr(0, head.find('\x03'));
        head.replace(head.find('\x02'), 1, clock(shown->outSec));
        head.replace(head.find('\x01'), 1, clock(shown->inSec));
        const auto slate = VizuInventorySheet::slate(input, result);
        EXPECT_TRUE(contains(slate, head)) << head << "\n" << slate;
        const auto cards = VizuMaxReport::cards(input, result);
        const auto card = std::ranges::find_if(cards, [](const auto& c) { return c.id == "dpv"; });
        ASSERT_NE(card, cards.end());
        ASSERT_FALSE(card->lines.empty());
        EXPECT_TRUE(contains(card->lines.front().text, head)) << card->lines.front().text;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_scooter_test_cpp
