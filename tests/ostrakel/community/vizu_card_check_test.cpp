// Card differences, drafts, place keys, dates, the check before sending and refusal texts.
#include "ostrakel/community/vizu_card_check.hpp"

#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace ostrakel_tests::vizu_card_check_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

// Covers what happens to a card between editing and sending: comparing two versions, starting a
// draft from a dive site, finding the first problem and wording the server's refusals. The card
// built here passes the check with little more than a name, a located site and one source. The
// validation table changes one copy of it per case, so each message can be traced to a single
// change. If a new rule made this card invalid, nearly all of those cases would fail together.
VizuCard sendable() {
    VizuCard card;
    card.name = "Cenote Azul";
    card.site.name = "Azul";
    card.site.latitude = 20.5;
    card.site.longitude = -87.3;
    card.sources = {VizuCardSource{}};
    return card;
}

// Keeps the names of the changed fields in the order reported, so a comparison checks that order
// too.
std::vector<std::string> keys(const std::vector<std::pair<std::string, AnyJSON>>& changes) {
    std::vector<std::string> out;
    for (const auto& change : changes) {
        out.push_back(change.first);
    }
    return out;
}

TEST(VizuCardCheck, SameTreatsNullAsAbsentAndNumbersByValue) {
    const AnyJSON null;
    const AnyJSON two(2), twoPointO(2.0), yes(true), one(1);
    // A null value and a missing one are equal, so clearing a field that was never set is no
    // change.
    EXPECT_TRUE(VizuCards::same(&null, nullptr));
    EXPECT_TRUE(VizuCards::same(&two, &twoPointO));
    // Numbers compare by value whether whole or not, but true is not the number 1.
    EXPECT_FALSE(VizuCards::same(&yes, &one));
    const AnyJSON nan(std::numeric_limits<double>::quiet_NaN());
    // NaN differs even from itself, so a field holding it would show up as changed each time.
    EXPECT_FALSE(VizuCards::same(&nan, &nan));
    // The two objects differ in key order and in 1 against 1.0, and neither matters, inside an
    // object as well.
    const AnyJSON a(AnyJSON::Object{{"x", AnyJSON(1)}, {"y", AnyJSON("t")}});
    const AnyJSON b(AnyJSON::Object{{"y", AnyJSON("t")}, {"x", AnyJSON(1.0)}});
    EXPECT_TRUE(VizuCards::same(&a, &b));
}

TEST(VizuCardCheck, DiffReportsFactsOnlyWithTheEditedValue) {
    VizuCard base = sendable();
    base.points = {VizuCardPoint{.name = "a", .distanceM = 10},
                   VizuCardPoint{.name = "b", .distanceM = 20}};
    VizuCard edited = base;
    // Version, status and contributors are not facts about the cave, so a change in them must not
    // appear as an edit.
    edited.version = 9;
    edited.status = VizuCardStatus::verified;
    edited.contributors = {"x"};
    EXPECT_TRUE(VizuCards::diff(base, edited).empty());

    // The points are the same but in another order, and for a list of points that counts as a
    // change.
    std::swap(edited.points[0], edited.points[1]);
    edited.maxDepthM = 30;
    const auto changes = VizuCards::diff(base, edited);
    EXPECT_EQ(keys(changes), (std::vector<std::string>{"maxDepthM", "points"}));
    EXPECT_EQ(changes[0].second, AnyJSON(30.0));

    // A fact removed in the edit is sent as null.
    const auto removed = VizuCards::diff(edited, base);
    // With the arguments swapped, the card that has a maximum depth of 30 is the old one and the
    // card without it is the new one.
    EXPECT_TRUE(removed[0].second.isNull());
}

TEST(VizuCardCheck, PlaceKeysFromNotes) {
    struct Case {
        const char* name;
        const char* notes;
        std::optional<std::string> osm;
        std::optional<std::string> wikidata;
    };
    // Indentation is allowed, but the kind must be in lower case and sixteen digits are too many.
    // Only the first osm: line is looked at: if it is malformed, a good one further down is not
    // used.
    const Case cases[] = {
        {"both, indented", "  osm:way:123\n  wikidata:Q42", "way:123", "Q42"},
        {"case of the kind", "osm:Way:123", std::nullopt, std::nullopt},
        {"sixteen digits", "osm:node:1234567890123456", std::nullopt, std::nullopt},
        {"first line hides a good second", "osm:bad\nosm:node:1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        DiveSite site;
        site.notes = c.notes;
        const auto [osm, wikidata] = VizuCards::placeKeys(site);
        EXPECT_EQ(osm, c.osm) << c.name;
        EXPECT_EQ(wikidata, c.wikidata) << c.name;
    }
}

TEST(VizuCardCheck, DraftFromASite) {
    DiveSite site;
    // Ten characters more than a card name may hold; the draft cuts it to 120.
    site.name = std::string(130, 'n');
    site.region = "Quintana Roo";
    // Coordinates are rounded to five decimals, about a metre on the ground: 12.3456789 becomes
    // 12.34568 and -87.123454 becomes -87.12345.
    site.latitude = 12.3456789;
    site.longitude = -87.123454;
    site.maxDepthM = 25;
    site.notes = "wikidata:Q42";
    const VizuCard own = VizuCards::draft(site, "en-GB-oxendict");
    // The language tag is cut to eight characters.
    EXPECT_EQ(own.lang, "en-GB-ox");
    EXPECT_EQ(own.name.size(), 120u);
    // The site's id is left out for a site of the user's own, and filled in below once the site's
    // source is osm.
    EXPECT_FALSE(own.site.siteId);
    EXPECT_EQ(own.site.wikidataId, "Q42");
    EXPECT_DOUBLE_EQ(own.site.latitude, 12.34568);
    EXPECT_DOUBLE_EQ(own.site.longitude, -87.12345);
    EXPECT_EQ(own.maxDepthM, 25);
    // A draft starts with one source, the diver's own experience, because a card without sources
    // does not pass the check.
    ASSERT_EQ(own.sources.size(), 1u);
    EXPECT_EQ(own.sources[0].type, VizuSourceType::personalExperience);
    EXPECT_EQ(own.status, VizuCardStatus::draft);

    site.source = SiteSource::osm;
    EXPECT_EQ(VizuCards::draft(site, "de").site.siteId, site.id.lowercaseText());
}

TEST(VizuCardCheck, ValidDates) {
    // A fixed time, noon on 15 June 2024, keeps the future dates below from depending on the day
    // the test runs.
    const auto now =
        std::chrono::sys_days{std::chrono::year{2024} / 6 / 15} + std::chrono::hours{12};
    // Dates start at 1950-01-01. The day after now still passes, while three days ahead does not.
    // The day must exist, so 29 February 2024 is valid and the 30th is not, and the month needs
    // two digits.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"1949-12-31", false}, {"1950-01-01", true},
        {"2024-02-30", false}, {"2024-13-01", false}, {"2024-2-01", false},
        {"2024-06-16", true},  {"2024-06-18", false}, {"2024-02-29", true},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(VizuCards::validDate(text, now), valid) << text.value_or("none");
    }
}

TEST(VizuCardCheck, ValidationFindsTheFirstProblem) {
    // Set before the table, because the expected messages are made while it is being built and
    // must be in the same language as the check.
    ScopedLanguage english("en");
    const auto textOf = [](TextId id, auto... args) { return I18n::text(id, args...); };
    // The message for a bad depth with the maximum depth as its field. The halocline and the
    // typical range are reported under this same field.
    const std::string depthField = textOf(VizuCardText::errText, textOf(VizuCardText::fMaxDepth));
    struct Case {
        const char* name;
        std::function<void(VizuCard&)> change;
        std::optional<std::string> message;
    };
    // No message means that the card can be sent. The name is one character over its limit of 120
    // and the latitude is past the pole. 41 points are refused although each is good in itself,
    // and the message carries the number 41.
    const Case cases[] = {
        {"sendable", [](VizuCard&) {}, std::nullopt},
        {"long name", [](VizuCard& c) { c.name = std::string(121, 'a'); },
         textOf(VizuCardText::errName)},
        {"blank site", [](VizuCard& c) { c.site.name = " \n"; }, textOf(VizuCardText::errSite)},
        {"latitude", [](VizuCard& c) { c.site.latitude = 91; }, textOf(VizuCardText::errSite)},
        {"e-mail", [](VizuCard& c) { c.hazards = "ask me at a@b.org"; },
         textOf(VizuCardText::errPii)},
        {"link", [](VizuCard& c) { c.flowNote = "see dive.com/x"; }, textOf(VizuCardText::errPii)},
        {"halocline in fresh water", [](VizuCard& c) { c.haloclineDepthM = 8; }, depthField},
        {"typical range reversed",
         [](VizuCard& c) {
             // The minimum is deeper than the maximum; each value alone would be fine.
             c.typicalDepthMinM = 20;
             c.typicalDepthMaxM = 10;
         },
         depthField},
        {"41 good points",
         [](VizuCard& c) { c.points.assign(41, VizuCardPoint{.distanceM = 1, .depthM = 1}); },
         textOf(VizuCardText::errPoint, "41")},
        {"second point too deep",
         [](VizuCard& c) {
             // Points are numbered from 1 in messages, so the second one is reported as "2".
             c.points = {VizuCardPoint{}, VizuCardPoint{.depthM = 401}};
         },
         textOf(VizuCardText::errPoint, "2")},
        {"a point barely over the maximum",
         [](VizuCard& c) {
             // The point is deeper by only 0.0000000005 m, which is accepted so that rounding in a
             // calculation does not block a card. In the next case 0.01 m is too much.
             c.maxDepthM = 30;
             c.points = {VizuCardPoint{.depthM = 30.0000000005}};
         },
         std::nullopt},
        {"a point deeper than the maximum",
         [](VizuCard& c) {
             c.maxDepthM = 30;
             c.points = {VizuCardPoint{.depthM = 30.01}};
         },
         textOf(VizuCardText::errDepth)},
        {"no source", [](VizuCard& c) { c.sources.clear(); }, textOf(VizuCardText::errSource)},
        {"wikipedia without a link",
         [](VizuCard& c) {
             // A wikipedia source needs both a link and the date it was read. This case lacks the
             // link and the next one the date, and both give the same message with the source's
             // number, counted from 1.
             c.sources = {VizuCardSource{.type = VizuSourceType::wikipedia, .title = "W"}};
         },
         textOf(VizuCardText::errSourceUrl, "1")},
        {"linked source without a date",
         [](VizuCard& c) {
             c.sources = {VizuCardSource{.type = VizuSourceType::wikipedia,
                                         .title = "W",
                                         .url = "https://en.wikipedia.org/wiki/X"}};
         },
         textOf(VizuCardText::errSourceUrl, "1")},
        {"linked source with a date",
         [](VizuCard& c) {
             // The same source with both parts present passes, which shows that the date was what
             // the case before lacked.
             c.sources = {VizuCardSource{.type = VizuSourceType::wikipedia,
                                         .title = "W",
                                         .url = "https://en.wikipedia.org/wiki/X",
                                         .accessed = "2020-01-02"}};
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh card each time, so that changes from earlier cases do not add up.
        VizuCard card = sendable();
        c.change(card);
        EXPECT_EQ(VizuCards::validationError(card), c.message) << c.name;
    }
}

TEST(VizuCardCheck, ServerCodesBecomeTexts) {
    ScopedLanguage english("en");
    EXPECT_EQ(VizuCards::errorText("consent_required"), I18n::text(VizuCardText::errConsent));
    EXPECT_EQ(VizuCards::errorText("invalid_location"), I18n::text(VizuCardText::errSite));
    // A code without a text of its own is shown inside the general server message, so the user
    // still sees what the server answered.
    EXPECT_EQ(VizuCards::errorText("rate_limited"),
              I18n::text(VizuCardText::errServer, "rate_limited"));
    // The source message normally carries a source number, but a server code brings none. The gap
    // it leaves must be closed up, with no double space and no space before the colon.
    const std::string tidied = VizuCards::errorText("invalid_source_url");
    EXPECT_EQ(tidied.find("  "), std::string::npos) << tidied;
    EXPECT_EQ(tidied.find(" :"), std::string::npos) << tidied;
}

} // namespace

} // namespace ostrakel_tests::vizu_card_check_test_cpp
