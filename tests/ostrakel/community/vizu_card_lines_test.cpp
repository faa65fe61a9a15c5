// Display lines of a community cave card in the current language and unit system.
#include "ostrakel/community/vizu_card_lines.hpp"

#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace ostrakel_tests::vizu_card_lines_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// Compares the display lines built from a cave card with strings assembled from the same text
// catalogue, so a reworded translation does not break the tests while a changed order, separator
// or omitted part does. A test sets the global language, and the unit system where depths are
// shown, before it fills a card and asks for its status, fact, point, sump, source, attribution or
// contributor lines. Blank and unset fields are mixed in because they decide which parts of a line
// appear.
TEST(VizuCardLines, NamesByPositionAndStatusLine) {
    ScopedLanguage english("en");
    EXPECT_EQ(VizuCards::kindName(VizuCardPointKind::sump), I18n::text(VizuCardText::pointSump));
    EXPECT_EQ(VizuCards::entryName(VizuEntryType::other), I18n::text(VizuCardText::entryOther));
    EXPECT_EQ(VizuCards::sourceTypeName(VizuSourceType::personalExperience),
              I18n::text(VizuCardText::srcPersonal));
    VizuCard card;
    card.status = VizuCardStatus::community;
    card.verifiedBy = "Ana";
    EXPECT_EQ(VizuCards::statusLine(card), I18n::text(VizuCardText::statusCommunity));
    card.status = VizuCardStatus::verified;
    card.verifiedBy = "  ";
    EXPECT_EQ(VizuCards::statusLine(card), I18n::text(VizuCardText::statusVerified));
    card.verifiedBy = "Ana";
    EXPECT_EQ(VizuCards::statusLine(card), I18n::text(VizuCardText::statusVerified) + " · " +
                                               I18n::text(VizuCardText::verifiedBy, "Ana"));
}

// Rows are read by position, so a new or reordered row in factRows breaks these indices. Here
// index 1 is the water and index 2 is the typical depth once one is set, or the required level
// while none is.
TEST(VizuCardLines, FactRows) {
    ScopedLanguage english("en");
    ScopedUnits metric(UnitSystem::metric);
    VizuCard card;
    // A note made of line breaks alone counts as blank; the bare card therefore still gives three
    // rows and not a fourth with empty text.
    card.visibilityNote = "\n\n";
    const auto plain = VizuCards::factRows(card);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[2].second, I18n::text(VizuCardText::formLevelNone));

    card.water = VizuWater::halocline;
    card.haloclineDepthM = 8;
    card.typicalDepthMaxM = 30;
    const auto rows = VizuCards::factRows(card);
    EXPECT_EQ(rows[1].second, I18n::text(VizuCardText::waterHalocline) + ", " +
                                  I18n::text(VizuCardText::haloclineAt, "8 m"));
    // With the upper end alone set, the row shows a single depth and no range.
    EXPECT_EQ(rows[2].second, "30 m");

    ScopedUnits imperial(UnitSystem::imperial);
    card.typicalDepthMinM = 10;
    card.typicalDepthMaxM = 20;
    // Both ends are converted and rounded, and the unit is written once: 10 m is 32.8 ft and 20 m
    // is 65.6 ft, giving 33–66 ft.
    EXPECT_EQ(VizuCards::factRows(card)[2].second, "33–66 ft");
    card.typicalDepthMaxM = std::numeric_limits<double>::infinity();
    // An infinite depth has no number to show, so a dash stands in its place and the finite end
    // stays readable.
    EXPECT_EQ(VizuCards::factRows(card)[2].second, "33–— ft");
}

// Runs one depth through three fields of a card and expects the same wording in each. Decimals
// survive where they matter: 12.5 m is 41.01 ft and reads 41 ft, while 3.2 m is 10.499 ft and
// reads 10.5 ft. Russian takes a decimal comma and its own unit letter.
TEST(VizuCardLines, DepthsReadAsTheEditFormShowsThem) {
    const struct {
        const char* language;
        UnitSystem units;
        double metres;
        const char* shown;
    } cases[] = {
        {"en", UnitSystem::metric, 12.5, "12.5 m"},  {"en", UnitSystem::metric, 8, "8 m"},
        {"en", UnitSystem::metric, 118, "118 m"},    {"ru", UnitSystem::metric, 12.5, "12,5 м"},
        {"en", UnitSystem::imperial, 12.5, "41 ft"}, {"en", UnitSystem::imperial, 3.2, "10.5 ft"},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        ScopedUnits units(c.units);
        VizuCard card;
        card.water = VizuWater::halocline;
        card.haloclineDepthM = c.metres;
        card.maxDepthM = c.metres;
        card.entryDepthM = c.metres;
        const auto rows = VizuCards::factRows(card);
        const auto has = [&](const std::string& text) {
            return std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                return row.second.find(text) != std::string::npos;
            });
        };
        SCOPED_TRACE(std::string(c.language) + " " + c.shown);
        EXPECT_TRUE(has(I18n::text(VizuCardText::haloclineAt, c.shown)));
        // Whole-value equality leaves out the halocline row, where the same depth sits inside a
        // longer text, so two matches remain.
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const auto& row) { return row.second == c.shown; }),
                  2); // the maximum and the entry depth
    }
}

// Points come out by distance, not in the order they were entered: far at 80 m is entered first
// and listed last. The two points at 20 m keep their entered order.
TEST(VizuCardLines, PointSumpAndSourceLines) {
    ScopedLanguage english("en");
    ScopedUnits metric(UnitSystem::metric);
    VizuCard card;
    card.points = {VizuCardPoint{.name = "far", .distanceM = 80},
                   VizuCardPoint{.name = "first", .distanceM = 20},
                   VizuCardPoint{.distanceM = 20, .depthM = 5}};
    const auto lines = VizuCards::pointLines(card);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("first"), std::string::npos);
    EXPECT_NE(lines[2].find("far"), std::string::npos);
    // Blank name and note leave distance, depth and kind.
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\xb7'), 2);

    card.sumps = {VizuCardSump{.name = " ", .depthM = 6, .lengthM = 40, .distanceM = 120}};
    const auto sump = VizuCards::sumpLines(card).at(0);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. The blank sump name is replaced by the general word for a sump, and whatever follows
    // the length is left open.
    EXPECT_EQ(sump.rfind(I18n::text(VizuCardText::sumpLine, I18n::text(VizuCardText::pointSump),
                                    "6 m", "40 m"),
                         0),
              0u)
        << sump;

    VizuCardSource dated{.type = VizuSourceType::personalExperience, .accessed = "2024-01-02"};
    EXPECT_EQ(VizuCards::sourceLine(dated),
              I18n::text(VizuCardText::srcPersonal) + " — " +
                  I18n::text(VizuCardText::sourceAccessed, "2024-01-02"));
}

// An OSM id on the card calls for an attribution line, a Wikidata id alone does not. A summary
// goes by its attribution field instead. Contributors give no line at all while there are neither
// names nor anonymous ones, and the anonymous count comes after the names.
TEST(VizuCardLines, AttributionAndContributors) {
    ScopedLanguage english("en");
    VizuCard card;
    card.site.wikidataId = "Q42";
    EXPECT_FALSE(VizuCards::attributionLine(card));
    card.site.osmId = "node:1";
    EXPECT_TRUE(VizuCards::attributionLine(card));
    VizuCardSummary summary;
    EXPECT_FALSE(VizuCards::attributionLine(summary));
    summary.attribution = "OSM";
    EXPECT_EQ(VizuCards::attributionLine(summary), I18n::text(VizuCardText::osmAttribution));

    EXPECT_FALSE(VizuCards::contributorsLine(card));
    card.anonymousContributors = 2;
    EXPECT_EQ(VizuCards::contributorsLine(card),
              I18n::text(VizuCardText::contributors, I18n::text(VizuCardText::anonymous, "2")));
    card.contributors = {"Ana", "Bo"};
    EXPECT_EQ(VizuCards::contributorsLine(card),
              I18n::text(VizuCardText::contributors,
                         "Ana, Bo, " + I18n::text(VizuCardText::anonymous, "2")));
}

} // namespace

} // namespace ostrakel_tests::vizu_card_lines_test_cpp
