// The place card and the log entry made from a cave plan.
#include "ostrakel/cave/route/vizu_place_card.hpp"

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/grapheme.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_place_card_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
namespace Cards = ostrakel::VizuFix181Cards;

namespace {

// Checks what is derived from a cave plan for the reader: a dive log entry, the name of the place
// and the rows of the place card. The log entry takes its depths from the line or from a stated
// assumption and its duration from the computed run time. Place names come from several sources in
// a fixed order of preference. The card's rows also say whether water and altitude were answered
// or are just the plan's stored values.
TEST(VizuLogEntry, DepthsFromTheLineOrTheAssumption) {
    PlanInput input = caveInput({{0, 5}, {100, 32.5}, {200, 25}});
    input.name = "Ressel";
    // The deepest point counts, not the last one, which lies at 25 m.
    EXPECT_EQ(Cards::logEntry(input, "Ressel", 50).maxDepthM, 32.5);

    // With the depths marked unknown the stored numbers no longer count, and the assumption alone
    // supplies the figures.
    for (auto& p : input.vizu.mutate().points) {
        p.depthKnown = false;
    }
    input.vizu.mutate().depthAssumption =
        VizuDepthAssumption{.mode = VizuDepthMode::avg, .depthM = 18.0};
    const DiveLogEntry avg = Cards::logEntry(input, "Ressel", 50);
    // An assumed average says nothing about the maximum, which stays 0 instead of borrowing the 18
    // m.
    EXPECT_EQ(avg.maxDepthM, 0);
    EXPECT_EQ(avg.avgDepthM, 18);
    input.vizu.mutate().depthAssumption =
        VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 25.0};
    const DiveLogEntry max = Cards::logEntry(input, "Ressel", 50);
    EXPECT_EQ(max.maxDepthM, 25);
    // The reverse holds too: an assumed maximum leaves the average unset.
    EXPECT_FALSE(max.avgDepthM);
    EXPECT_EQ(max.planId, input.id);
    EXPECT_EQ(max.gases, (std::vector<std::string>{"Air"}));
}

TEST(VizuLogEntry, RunTimeRoundedUpAfterAHundredth) {
    const PlanInput input = caveInput({{0, 5}, {100, 20}});
    struct Case {
        std::optional<double> runtime;
        double minutes;
    } cases[] = {{61.005, 61},
                 {61.02, 62},
                 {std::nullopt, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {std::numeric_limits<double>::infinity(), 0}};
    // A run time is rounded up unless it exceeds a whole minute by a hundredth or less: 61.005
    // stays 61 and 61.02 becomes 62. A missing, NaN or infinite time gives 0, so the entry holds a
    // finite number.
    for (const auto& c : cases) {
        EXPECT_EQ(Cards::logEntry(input, "x", c.runtime).durationMin, c.minutes);
    }
}

TEST(VizuLogEntry, SiteCutByWholeCharacters) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    // Without a plan name the note falls back to the place.
    input.name.clear();
    std::string place(250, 'a');
    const DiveLogEntry plain = Cards::logEntry(input, place, 40);
    EXPECT_EQ(plain.site, std::string(200, 'a'));
    EXPECT_EQ(plain.notes, VizuFix181Text::text("LOG_NOTE", place)); // the whole place

    // 199 letters then a flag and an accented letter: the cut keeps both clusters whole.
    std::string wide = std::string(199, 'b') + "\U0001F1F2\U0001F1FD" + "e\u0301" + "z";
    const DiveLogEntry cut = Cards::logEntry(input, wide, 40);
    // The flag is two code points but counts as character 200, so the accented letter and the z
    // fall away whole.
    EXPECT_EQ(cut.site, std::string(199, 'b') + "\U0001F1F2\U0001F1FD");
    EXPECT_TRUE(graphemesAtMost(cut.site, 200));

    input.name = "Plan A";
    // Once the plan has a name, the note uses it in place of the site.
    EXPECT_EQ(Cards::logEntry(input, wide, 40).notes, VizuFix181Text::text("LOG_NOTE", "Plan A"));
}

const VizuAtlasCatalog& atlas() {
    // The id "rec" has to equal the record id carried by sampleRoute, or the case for the route's
    // record would not find its name.
    static const VizuAtlasCatalog c({VizuAtlasRecord{.id = "rec", .name = "Atlas Route Cave"},
                                     VizuAtlasRecord{.id = "orda", .name = "Orda"}},
                                    {});
    return c;
}

TEST(VizuPlaceCard, PlaceName) {
    const PlanInput bare = caveInput({{0, 5}, {100, 20}});
    PlanInput entrance = bare;
    entrance.vizu.mutate().entrance = VizuEntrance{.atlasRecordId = std::string("orda")};
    PlanInput routed = bare;
    routed.vizu.mutate().atlasRoute = sampleRoute();
    routed.vizu.mutate().atlasRoute->source.placeName = "Route place";
    // Copied from the routed plan, so its route still points to a known record. The entrance's
    // unknown id takes precedence all the same, and the name then comes from the route's stored
    // place name.
    PlanInput unknownRecord = routed;
    unknownRecord.vizu.mutate().entrance = VizuEntrance{.atlasRecordId = std::string("gone")};
    PlanInput noCave = bare;
    noCave.vizu.reset();

    struct Case {
        const char* name;
        // A reference, so the plans above must outlive the table.
        const PlanInput& input;
        std::optional<std::string> site;
        const VizuAtlasCatalog* catalog;
        std::string place;
    } cases[] = {
        {"trimmed site name", entrance, " \tSink\t ", &atlas(), "Sink"},
        {"blank site name: the entrance's record", entrance, "   ", &atlas(), "Orda"},
        {"no catalogue", entrance, std::nullopt, nullptr, ""},
        {"the atlas route's record", routed, std::nullopt, &atlas(), "Atlas Route Cave"},
        {"record the catalogue lacks", unknownRecord, std::nullopt, &atlas(), "Route place"},
        {"nothing", bare, std::nullopt, &atlas(), ""},
        {"site name without a cave plan", noCave, "Sink", &atlas(), "Sink"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cards::placeName(c.input, c.site, c.catalog), c.place) << c.name;
    }
}

TEST(VizuPlaceCard, Rows) {
    // The rows depend on the current language and units, so both are set before any row is built.
    const tests::ScopedLanguage language{"en"};
    const tests::ScopedUnits units{UnitSystem::metric};
    const auto t = [](const char* key) { return VizuFix181Text::text(key); };
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    PlanInput noCave = input;
    noCave.vizu.reset();
    // Without a cave plan there is no card, even with a site name, although placeName would still
    // return that name.
    EXPECT_TRUE(Cards::placeRows(noCave, "Sink", &atlas()).empty());

    // Nothing known: no cave row, the entrance not set, nothing answered.
    input.env = DiveEnvironment(0, WaterType::fresh);
    auto rows = Cards::placeRows(input, std::nullopt, &atlas());
    // The cave row is left out when no name is found, so the entrance comes first. With a site
    // name, further down, there are five rows and the others move by one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], std::make_pair(t("PR_ENTRANCE"), t("PR_NOT_SET")));
    EXPECT_EQ(rows[1].first, t("PR_WATER"));
    // The density comes from the plan's water type, but it counts as unanswered until envAnswer is
    // set.
    EXPECT_EQ(rows[1].second, "1.00 " + t("KG_L") + " · " + t("PR_UNANSWERED"));
    EXPECT_EQ(rows[2].first, t("PR_ALTITUDE"));
    EXPECT_TRUE(rows[2].second.ends_with(" · " + t("PR_UNANSWERED"))) << rows[2].second;
    EXPECT_EQ(rows[3], std::make_pair(t("PR_ACCESS"), t("PR_ACCESS_CHECK")));

    const PlaceFix fix{
        .source = "map", .meaning = "picked", .latitude = 59.123456, .longitude = -3.5};
    input.vizu.mutate().entrance = VizuEntrance{.label = "Lake gate", .fix = fix};
    input.vizu.mutate().envAnswer = VizuEnvAnswer{.water = VizuWater::halocline, .altitude = true};
    input.env = DiveEnvironment(450, WaterType::salt);
    rows = Cards::placeRows(input, "Sink", &atlas());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], std::make_pair(t("PR_VIZU"), std::string("Sink")));
    // Coordinates are rounded to five decimals: 59.123456 becomes 59.12346, and -3.5 is padded to
    // -3.50000.
    EXPECT_EQ(rows[1].second,
              "Lake gate · 59.12346, -3.50000 (" + PlaceUIText::sourceLabel(fix) + ")");
    // Halocline is told apart although the water type stored is salt.
    EXPECT_EQ(rows[2].second, "1.03 " + t("KG_L") + " · " + t("WATER_HALOCLINE"));
    // The altitude is written in the depth unit, and the answer flag turns the ending into stated.
    EXPECT_EQ(rows[3].second, Units::number(450, UnitQuantity::depth) + " " +
                                  Units::label(UnitQuantity::depth) + " · " + t("PR_STATED"));

    input.vizu.mutate().entrance = VizuEntrance{.fix = fix};
    // Without a label the row starts with the coordinates, and the separator goes too.
    EXPECT_EQ(Cards::placeRows(input, "Sink", &atlas())[1].second,
              "59.12346, -3.50000 (" + PlaceUIText::sourceLabel(fix) + ")");
}

} // namespace

} // namespace ostrakel_tests::vizu_place_card_test_cpp
