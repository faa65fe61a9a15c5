// Display texts of the place search and capture screens.
#include "ostrakel/places/place_ui_text.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <set>

#include <gtest/gtest.h>

namespace ostrakel_tests::place_ui_text_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// Pins the wording of place texts: where a point came from, which services failed, the line under
// a suggestion, the detail of a captured candidate and the reasons for a missing one. The tests
// that compare wording set the language first, because PlaceUIText takes its words from the
// current one. Some expected strings are literals, others are put together from the same I18n
// entries, so those check the order of the parts and the separators between them. The last test
// walks the whole block of PlaceText ids in every listed language.
TEST(PlaceUIText, SourceLabel) {
    ScopedLanguage language{"en"};
    // Source and meaning are looked up independently. The last two rows show the fallbacks: an
    // unknown or empty source reads as entered by hand, an unknown or empty meaning as a recorded
    // position.
    struct Case {
        const char* source;
        const char* meaning;
        const char* label;
    } cases[] = {
        {"phone", "current", "Device location · current position"},
        {"garmin", "entry", "Garmin · entry point"},
        {"log", "exit", "Dive log · exit point"},
        {"mark", "record", "Saved mark · recorded position"},
        {"map", "picked", "Map · picked on the map"},
        {"manual", "typed", "Entered by hand · typed coordinates"},
        {"satellite", "guess", "Entered by hand · recorded position"},
        {"", "", "Entered by hand · recorded position"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceUIText::sourceLabel(PlaceFix{.source = c.source, .meaning = c.meaning}),
                  c.label)
            << c.source << "/" << c.meaning;
    }
}

TEST(PlaceUIText, FailuresNameEachServiceOnce) {
    ScopedLanguage language{"en"};
    using F = VizuFind::Failure;
    EXPECT_EQ(PlaceUIText::failuresText({}), "");
    // Failures are grouped by the name shown, not by the key. Both nominatim and overpass show as
    // OpenStreetMap, so two timeouts give one entry, and the status 504 does not appear.
    EXPECT_EQ(PlaceUIText::failuresText({F{"nominatim", PlaceError::timeout, 504},
                                         F{"overpass", PlaceError::timeout, std::nullopt}}),
              "OpenStreetMap: " + PlaceUIText::errorText(PlaceError::timeout));
    EXPECT_EQ(PlaceUIText::failuresText(
                  {F{"overpass", PlaceError::http, 503}, F{"wikidata", PlaceError::rateLimited}}),
              "OpenStreetMap: " + PlaceUIText::errorText(PlaceError::http) +
                  ", Wikidata: " + PlaceUIText::errorText(PlaceError::rateLimited));
    // A key without a display name comes back unchanged.
    EXPECT_EQ(PlaceUIText::sourceName("geonames"), "geonames");
    // Every kind has its own words.
    std::set<std::string> texts;
    // The set drops equal texts, so it reaches five only if no two kinds share a wording.
    for (auto e : {PlaceError::offline, PlaceError::timeout, PlaceError::rateLimited,
                   PlaceError::http, PlaceError::parse}) {
        texts.insert(PlaceUIText::errorText(e));
    }
    EXPECT_EQ(texts.size(), 5u);
}

TEST(PlaceUIText, SubtitleParts) {
    ScopedLanguage language{"en"};
    PlaceSuggestion osm{{"osm", "node:1"}, "Blue Hole", 48.1, 11.5, "Bavaria"};
    // With a region present, the coordinates are added only when the flag asks for them.
    EXPECT_EQ(PlaceUIText::subtitle(osm, false), "Bavaria · OpenStreetMap");
    EXPECT_EQ(PlaceUIText::subtitle(osm, true), "Bavaria · OpenStreetMap · 48.10000, 11.50000");
    // Without a region the point takes its place even though the flag is false.
    osm.region.clear();
    EXPECT_EQ(PlaceUIText::subtitle(osm, false), "OpenStreetMap · 48.10000, 11.50000");
    EXPECT_EQ(PublicSites::distanceLabel(2.5), "2.5 km");
    // Below one kilometre the label changes to metres: 0.34 km becomes 340 m.
    EXPECT_EQ(PublicSites::distanceLabel(0.34), "340 m");
    // Large distances lose their decimals and group thousands with a narrow no-break space,
    // U+202F.
    EXPECT_EQ(PublicSites::distanceLabel(1700.4), "1\u202F700 km");
    PlaceSuggestion wiki{{"wikidata", "Q5"}, "Orda", 57.2, 57.1, "Perm Krai", "Russia"};
    wiki.matched = "Ordinskaya";
    wiki.distanceKm = 2.5;
    // Fixes the full order: region and country, the other name that matched, distance, service.
    EXPECT_EQ(PlaceUIText::subtitle(wiki, false),
              "Perm Krai, Russia · " + I18n::text(PlaceText::also, std::string("Ordinskaya")) +
                  " · " + PublicSites::distanceLabel(2.5) + " · Wikidata");
    PlaceSuggestion own{{"own", "x"}, "Mine", 1, 2, "Lot"};
    const auto mine = PlaceUIText::subtitle(own, false);
    // For the diver's own site the source label leads and the region follows.
    EXPECT_EQ(mine, I18n::text(VizuProfileText::srcMine) + " · Lot");
    // The point keeps its decimal point in languages that write a comma.
    for (const auto& info : I18n::languages) {
        ScopedLanguage each{info.code};
        // The region of osm was cleared above, so the point is printed without the flag.
        EXPECT_NE(PlaceUIText::subtitle(osm, false).find("48.10000, 11.50000"), std::string::npos)
            << info.code;
    }
}

TEST(PlaceUIText, CandidateDetail) {
    ScopedLanguage language{"en"};
    ScopedUnits metric{UnitSystem::metric};
    const PlaceCapture::Candidate phone{.fix = {.source = "phone",
                                                .meaning = "current",
                                                .latitude = 48.1,
                                                .longitude = 11.5,
                                                .time = 1700000000000,
                                                .accuracyM = 12},
                                        .ageMs = 0};
    const auto time = PlaceUIText::timeText(1700000000000);
    EXPECT_FALSE(time.empty());
    EXPECT_EQ(PlaceUIText::detail(phone), "48.10000, 11.50000 · " +
                                              I18n::text(PlaceText::fixedAt, time) + " · " +
                                              I18n::text(PlaceText::accuracy, std::string("12 m")));
    {
        ScopedUnits imperial{UnitSystem::imperial};
        // 12 m is about 39.4 ft, shown as whole feet.
        EXPECT_NE(PlaceUIText::detail(phone).find("39 ft"), std::string::npos)
            << PlaceUIText::detail(phone);
    }
    // Time 0 is a valid moment and still gets its text. No accuracy is set, so that part is left
    // out, and the old flag adds the closing remark.
    const PlaceCapture::Candidate log{
        .fix = {.source = "log", .meaning = "record", .latitude = -1, .longitude = 2, .time = 0},
        .ageMs = 5,
        .old = true};
    EXPECT_EQ(PlaceUIText::detail(log),
              "-1.00000, 2.00000 · " + I18n::text(PlaceText::recordedAt, PlaceUIText::timeText(0)) +
                  " · " + I18n::text(PlaceText::oldRecord));
    ScopedLanguage german{"de"};
    // The same moment must read differently in German, which shows that timeText follows the
    // language.
    EXPECT_NE(PlaceUIText::timeText(1700000000000), time);
}

TEST(PlaceUIText, MissingReasons) {
    ScopedLanguage language{"en"};
    using M = PlaceCapture::Missing;
    // A missing location and a missing record share one text, which the next check ties to
    // phoneNoFix.
    EXPECT_EQ(PlaceUIText::missingText(M::noLocation), PlaceUIText::missingText(M::noRecord));
    EXPECT_EQ(PlaceUIText::missingText(M::noLocation), I18n::text(PlaceText::phoneNoFix));
    EXPECT_EQ(PlaceUIText::missingText(M::invalid), I18n::text(PlaceText::invalidPoint));
    EXPECT_EQ(PlaceUIText::missingText(M::stale), I18n::text(PlaceText::phoneStale));
    EXPECT_EQ(PlaceUIText::missingText(M::noPermission), I18n::text(PlaceText::phoneNoPermission));
}

TEST(PlaceText, EveryNumberHasItsTextInEveryLanguage) {
    for (const auto& info : I18n::languages) {
        for (int id = PlaceText::base; id < PlaceText::base + PlaceText::count; ++id) {
            if (id == 2628) {
                continue; // not a place text
            }
            // The language code is passed in directly, so this loop needs no ScopedLanguage.
            EXPECT_FALSE(I18n::render(info.code, id, {}).empty()) << info.code << " " << id;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::place_ui_text_test_cpp
