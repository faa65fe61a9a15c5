// Dive sites and centres from OpenStreetMap: reading the reply, the query, joining Wikidata,
// hiding known sites, and the requests against a loopback stand-in of Overpass.
#include "ostrakel/places/osm_dive_sites.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ostrakel {
namespace {

using PublicSites::Tags;
using tests::FakePlaceServices;

// The expected names contain translated words such as "Unnamed dive site", so the language must be
// English whatever ran before.
class English : public ::testing::Test {
    // The test framework builds a new fixture for each test, so the language is set at the start
    // of each one and held until it ends.
    tests::ScopedLanguage english_{"en"};
};

using OsmDiveSites = English;

// Finds the first site with exactly this name, or null. The pointer leads into found, which must
// outlive it.
const DiveSite* named(const PublicSites::Found& found, const std::string& name) {
    for (const auto& s : found.sites) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// 0.001 degrees of latitude are 111 m.
const std::string reply = R"({"elements":[
 {"type":"way","id":42,"center":{"lat":28.5,"lon":34.5},
  "tags":{"sport":"scuba_diving","name":"Canyon","max_depth":"25-30 m","depth":"30,5 m",
          "website":"https://canyon.example","wikipedia":"en:The Canyon","wikidata":"Q1"}},
 {"type":"node","id":1,"tags":{"sport":"scuba_diving","name":"Lost"}},
 {"type":"node","id":2,"lat":28.6,"lon":34.6,"tags":{"shop":"scuba_diving","name":"Blue Shop",
  "addr:street":"Mashraba","addr:housenumber":"4","addr:city":"Dahab","website":"blue.example"}},
 {"type":"node","id":3,"lat":28.61,"lon":34.6,"tags":{"club":"scuba_diving","name":"Club"}},
 {"type":"node","id":4,"lat":28.62,"lon":34.6,"tags":{"sport":"scuba_diving","amenity":"restaurant",
  "name":"Eat and Dive","description":"Lunch"}},
 {"type":"node","id":5,"lat":28.63,"lon":34.6,"tags":{"sport":"scuba_diving","amenity":"parking",
  "historic":"wreck","name":"Parked wreck"}},
 {"type":"node","id":6,"lat":28.64,"lon":34.6,"tags":{"club":"scuba_diving","operator":"Blue Divers"}},
 {"type":"node","id":7,"lat":28.65,"lon":34.6,"tags":{"shop":"scuba_diving"}},
 {"type":"node","id":8,"lat":28.50054,"lon":34.5,"tags":{"seamark:type":"mooring"}},
 {"type":"node","id":9,"lat":28.5027,"lon":34.5,"tags":{"seamark:type":"buoy_special_purpose"}},
 {"type":"node","id":10,"lat":28.4997,"lon":34.5,"tags":{"historic":"wreck",
  "description":"  steel cargo ship, 1941 ","wreck:type":"cargo","length":"90"}},
 {"type":"node","id":11,"lat":10.0,"lon":10.0,"tags":{"sport":"scuba_diving"}},
 {"type":"node","id":12,"lat":28.2,"lon":34.2,"tags":{"sport":"scuba_diving","name":"b"}},
 {"type":"node","id":13,"lat":28.3,"lon":34.2,"tags":{"sport":"scuba_diving","name":"A"}},
 {"type":"node","id":14,"lat":28.4,"lon":34.2,"tags":{"sport":"scuba_diving","name":"a",
  "natural":"water"}},
 {"type":"node","lat":28.4,"lon":34.2,"tags":{"sport":"scuba_diving","name":"No number"}},
 {"id":15,"lat":28.4,"lon":34.2,"tags":{"sport":"scuba_diving","name":"No type"}},
 {"type":"node","id":16,"lat":"28.4","lon":34.2,"tags":{"name":"Text position"}},
 {"type":"node","id":17,"lat":95,"lon":34.2,"tags":{"name":"Off the globe"}}
]})";

// Each element of the reply stands for one rule: where a position comes from, what makes a centre,
// what is refused and how an unnamed site gets its name.
TEST_F(OsmDiveSites, ReadsSitesAndCentresFromAReply) {
    const auto found = PublicSites::parse(reply, "Sinai", std::nullopt, "en");
    // The count covers the sites that remain after centres, refused elements and the dropped
    // mooring are taken out.
    EXPECT_EQ(found.fromOSM, static_cast<std::int64_t>(found.sites.size()));
    EXPECT_EQ(found.fromWikidata, 0);

    // Centres in reply order, named by the operator when they have no name of their own.
    ASSERT_EQ(found.centers.size(), 4u);
    // Node 7 is a shop as well, but it has neither a name nor an operator and is left out, so four
    // centres remain.
    EXPECT_EQ(found.centers[0].name, "Blue Shop");
    EXPECT_EQ(found.centers[0].type, DiveCenterType::shop);
    // The house number follows the street, and the city comes after a comma.
    EXPECT_EQ(found.centers[0].address, "Mashraba 4, Dahab");
    // The tag holds a bare host name; a scheme is put in front so that it can be opened as a link.
    EXPECT_EQ(found.centers[0].website, "https://blue.example");
    EXPECT_TRUE(found.centers[0].isValid());
    // The id is worked out from the element's kind and number, so the same element has the same id
    // in every search. Matching by id against stored places depends on that.
    EXPECT_EQ(found.centers[0].id, PublicSites::stableID("osm:node:2"));
    EXPECT_EQ(found.centers[1].type, DiveCenterType::center);
    // This node has the sport tag like a site, but its amenity makes it a centre.
    EXPECT_EQ(found.centers[2].name, "Eat and Dive");
    // The reference to the element closes the notes, after the description.
    EXPECT_EQ(found.centers[2].notes, "Lunch\nosm:node:4");
    EXPECT_EQ(found.centers[3].name, "Blue Divers");

    const auto* canyon = named(found, "Canyon");
    ASSERT_NE(canyon, nullptr);
    // A way has no position of its own, so the one under "center" is used.
    EXPECT_EQ(canyon->latitude, 28.5);
    EXPECT_EQ(canyon->maxDepthM, 30.5); // "25-30 m" reads 2530, beyond 400: the next tag
    // 30.5 m is above 18 and not above 40, which makes it advanced.
    EXPECT_EQ(canyon->difficulty, SiteDifficulty::advanced);
    EXPECT_EQ(canyon->region, "Sinai");
    EXPECT_EQ(canyon->source, SiteSource::osm);
    // The order is website, Wikipedia, Wikidata and the element's reference. The reference is the
    // same text the id is made from.
    EXPECT_EQ(canyon->notes,
              "https://canyon.example\nwikipedia:en:The Canyon\nwikidata:Q1\nosm:way:42");
    EXPECT_EQ(canyon->id, PublicSites::stableID("osm:way:42"));

    // Parking would normally make this a centre, but the wreck tag keeps it among the sites.
    EXPECT_NE(named(found, "Parked wreck"), nullptr);
    // They lack, in turn, a position, a number, a type, a numeric latitude and a latitude within
    // 90 degrees. Each is dropped on its own and the rest of the reply is still read.
    for (const char* gone : {"Lost", "No number", "No type", "Text position", "Off the globe"}) {
        EXPECT_EQ(named(found, gone), nullptr) << gone;
    }

    // The mooring 60 m from Canyon only marks it; the buoy 300 m away stays, described by it.
    EXPECT_EQ(named(found, "Mooring or buoy · Canyon, 60 m"), nullptr);
    // 0.0027 degrees of latitude are 0.30023 km. The name joins what the object is, the nearest
    // named site and the distance to it.
    EXPECT_NE(named(found, "Mooring or buoy · Canyon, " + PublicSites::distanceLabel(0.30023)),
              nullptr);
    // The wreck is 0.0003 degrees, about 33 m, from Canyon. That is closer than the dropped
    // mooring, yet it stays, because it is a place to dive in its own right and not just a mark.
    const auto* wreck =
        named(found, "Steel cargo ship, 1941 · Canyon, " +
                         PublicSites::distanceLabel(Geo::distanceKm(28.4997, 34.5, 28.5, 34.5)));
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->type, SiteType::wreck);
    // The name uses the description trimmed and with a capital letter, while the notes keep it
    // untouched, spaces included. The wreck's type and length follow on one line.
    EXPECT_EQ(wreck->notes, "  steel cargo ship, 1941 \ncargo · 90 m\nosm:node:10");
    // No named site is near this point and no reference place was given, so its coordinates
    // complete the name.
    EXPECT_NE(named(found, "Unnamed dive site · 10.00000, 10.00000"), nullptr);

    // The tag natural=water is what marks this site as fresh water.
    EXPECT_EQ(named(found, "a")->water, WaterType::fresh);
    std::vector<std::string> order;
    for (const auto& s : found.sites) {
        // One-letter names pick out the three sites made for the order. The reply lists them as b,
        // A, a.
        if (s.name.size() == 1) {
            order.push_back(s.name);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "a", "b"}));
}

// The named site is 0.1 degrees of longitude away, nearly 10 km at this latitude, which is too far
// to describe the unnamed one.
TEST_F(OsmDiveSites, UnnamedSitesFarFromLandmarksTakeTheReferencePlace) {
    const std::string far = R"({"elements":[
      {"type":"node","id":1,"lat":28.5,"lon":34.5,"tags":{"sport":"scuba_diving"}},
      {"type":"node","id":2,"lat":28.5,"lon":34.6,"tags":{"sport":"scuba_diving","name":"Far"}}]})";
    // The place lies 0.0216 degrees north, about 2.4 km. Of its name the part before the first
    // comma is used, without spaces: "Dahab".
    PublicSites::Place dahab{
        .name = " Dahab , South Sinai, Egypt", .latitude = 28.5216, .longitude = 34.5};
    const auto found = PublicSites::parse(far, "", dahab, "en");
    // Sites are sorted by name, so "Far" comes first and the unnamed one is at position 1.
    EXPECT_EQ(found.sites[1].name,
              "Unnamed dive site · Dahab, " +
                  PublicSites::distanceLabel(Geo::distanceKm(28.5, 34.5, 28.5216, 34.5)));
    PublicSites::Place noName{.name = ",,", .latitude = 28.5216, .longitude = 34.5};
    // A name of nothing but commas has no first part, so the whole text is used. The first two
    // commas are that name and the third is the separator before the distance.
    EXPECT_EQ(PublicSites::parse(far, "", noName, "en").sites[1].name,
              "Unnamed dive site · ,,, " + PublicSites::distanceLabel(2.40183));
}

TEST_F(OsmDiveSites, RefusesRepliesWithoutElementObjects) {
    // Text that is not JSON and JSON of the wrong shape raise different errors, so a caller can
    // tell them apart.
    EXPECT_THROW(PublicSites::parse("not json", "", std::nullopt, "en"), JsonReadError);
    // An element that is not an object refuses the whole reply, unlike an object with missing
    // fields, which is merely dropped.
    for (const char* bad : {R"([])", R"({})", R"({"elements":{}})", R"({"elements":[1]})"}) {
        EXPECT_THROW(PublicSites::parse(bad, "", std::nullopt, "en"), PlaceParseError) << bad;
    }
    // An empty list is a valid answer: the search worked and there is nothing there.
    EXPECT_TRUE(PublicSites::parse(R"({"elements":[]})", "", std::nullopt, "en").sites.empty());
}

TEST_F(OsmDiveSites, TagRules) {
    struct DepthCase {
        Tags tags;
        std::optional<double> depth;
    };
    // The dash is dropped, so "25-30 m" reads as 2530 and is beyond the limit of 400, while "-25"
    // gives 25. A comma works as a decimal point. 400 itself is accepted and zero is not a depth.
    // When one tag fails, the next is tried: 400.5 gives way to 12.
    const DepthCase depths[] = {
        {{{"max_depth", "25-30 m"}}, std::nullopt},
        {{{"max_depth", "30,5 m"}}, 30.5},
        {{{"depth", "-25"}}, 25},
        {{{"depth", "0"}}, std::nullopt},
        {{{"maxdepth", "400"}}, 400},
        {{{"seamark:wreck:depth", "400.5"}, {"maxdepth", "12"}}, 12},
        {{{"depth", "deep"}}, std::nullopt},
    };
    for (const auto& c : depths) {
        // The first tag's value labels a failure, so each row needs at least one tag.
        EXPECT_EQ(PublicSites::depth(c.tags), c.depth) << c.tags.begin()->second;
    }

    struct TypeCase {
        Tags tags;
        const char* description;
        SiteType type;
    };
    // Tags outweigh words in the name: a quarry called "Reef quarry" is a quarry, and a wreck
    // called "Cave" is a wreck. Without a telling tag, words in the name or description decide, in
    // either case of letters, and "other" is left when nothing matches.
    const TypeCase types[] = {
        {{{"name", "Old Cavern"}}, "", SiteType::cavern},
        {{{"name", "Blue Hole cave"}}, "", SiteType::vizu},
        {{{"natural", "cave_entrance"}}, "", SiteType::vizu},
        {{{"name", "Cenote Dos Ojos"}}, "", SiteType::vizu},
        {{}, "drop off north", SiteType::wall},
        {{{"natural", "water"}}, "", SiteType::lake},
        {{{"landuse", "quarry"}, {"name", "Reef quarry"}}, "", SiteType::quarry},
        {{{"seamark:type", "wreck"}, {"name", "Cave"}}, "", SiteType::wreck},
        {{{"natural", "reef"}}, "", SiteType::reef},
        {{}, "Strong DRIFT", SiteType::drift},
        {{}, "", SiteType::other},
    };
    for (const auto& c : types) {
        EXPECT_EQ(PublicSites::siteType(c.tags, c.description), c.type) << c.description;
    }

    struct CentreCase {
        Tags tags;
        bool centre;
    };
    // A wreck tag turns parking back into a site but does not do so for a dive centre. The sport
    // tag alone does not make a centre, since dive sites carry it too.
    const CentreCase centres[] = {
        {{{"shop", "scuba_diving"}}, true},
        {{{"craft", "x"}}, true},
        {{{"leisure", "sports_centre"}}, true},
        {{{"amenity", "dive_centre"}, {"historic", "wreck"}}, true},
        {{{"amenity", "parking"}, {"seamark:type", "wreck"}}, false},
        {{{"amenity", "parking"}}, true},
        {{{"sport", "scuba_diving"}}, false},
        {{}, false},
    };
    for (const auto& c : centres) {
        EXPECT_EQ(PublicSites::isCenter(c.tags), c.centre) << c.tags.size();
    }

    struct NameCase {
        Tags tags;
        const char* language;
        const char* name;
    };
    // The wanted language comes first, then the plain name, then English, then the seamark name,
    // and at last a name in another language. Blank values are passed over. That last resort keeps
    // its spaces, unlike the Russian name. An operator is not a name here; centres fall back to it
    // separately.
    const NameCase names[] = {
        {{{"name", "Blue Hole"}, {"name:ru", " Голубая дыра "}}, "ru", "Голубая дыра"},
        {{{"name", " \t"}, {"name:en", "Canyon"}}, "de", "Canyon"},
        {{{"seamark:name", "Wreck"}}, "de", "Wreck"},
        {{{"name:fr", " Épave "}, {"name:de", ""}}, "ru", " Épave "},
        {{{"name:zh-Hant", "藍洞"}, {"name", "Blue"}}, "zh-Hant", "藍洞"},
        {{{"operator", "x"}}, "en", ""},
    };
    for (const auto& c : names) {
        // The language is first turned into the key used in the tag, so the script suffix of
        // "zh-Hant" has to survive that step.
        EXPECT_EQ(PublicSites::localName(c.tags, PublicSites::osmLanguageKey(c.language)), c.name)
            << c.name;
    }

    // A description of 41 characters is too long to serve as a name, so the words for the type are
    // used instead.
    EXPECT_EQ(PublicSites::unnamedHead(SiteType::wreck, std::string(41, 'x')), "Unnamed wreck");
    EXPECT_EQ(PublicSites::unnamedHead(SiteType::lake, ""), "Lake");
    // Trimming and the capital letter must work beyond ASCII too, so ё becomes Ё.
    EXPECT_EQ(PublicSites::unnamedHead(SiteType::other, " ёлки "), "Ёлки");
    // A house number means nothing without its street and is left out; the city remains.
    EXPECT_EQ(PublicSites::address({{"addr:housenumber", "4"}, {"addr:city", "Dahab"}}), "Dahab");
}

TEST_F(OsmDiveSites, DifficultyFollowsDepthAndKind) {
    struct Case {
        const char* depth;
        const char* name;
        SiteDifficulty difficulty;
    };
    // The limits belong to the easier side: 18 m is still intermediate and 40 m still advanced. An
    // unreadable depth counts as intermediate. The cave is technical at 5 m because its kind
    // decides before the depth does.
    const Case cases[] = {
        {"18", "Reef", SiteDifficulty::intermediate},
        {"18.5", "Reef", SiteDifficulty::advanced},
        {"40", "Reef", SiteDifficulty::advanced},
        {"41", "Reef", SiteDifficulty::technical},
        {"", "Reef", SiteDifficulty::intermediate},
        {"5", "Shallow cave", SiteDifficulty::technical},
    };
    for (const auto& c : cases) {
        // The depth goes in as text, so each row passes through the tag reading as well as the
        // rule for difficulty.
        const std::string text =
            std::string(R"({"elements":[{"type":"node","id":1,"lat":1,"lon":1,)") +
            R"("tags":{"sport":"scuba_diving","name":")" + c.name + R"(","depth":")" + c.depth +
            R"("}}]})";
        const auto found = PublicSites::parse(text, "", std::nullopt, "en");
        ASSERT_EQ(found.sites.size(), 1u);
        EXPECT_EQ(found.sites[0].difficulty, c.difficulty) << c.depth << " " << c.name;
    }
}

TEST(OsmDiveSitesQuery, RadiusAndPointOnTheWire) {
    struct Case {
        double radiusKm;
        const char* around;
    };
    // The radius is held between 1 and 100 km and sent in whole metres: 0.5 becomes 1000, 150
    // becomes 100000 and 12.3456 becomes 12346. A radius that is not a number falls to the minimum
    // instead of reaching the query.
    const Case cases[] = {
        {0.5, "(around:1000,27.90000,34.33000);"},
        {150, "(around:100000,27.90000,34.33000);"},
        {12.3456, "(around:12346,27.90000,34.33000);"},
        {std::numeric_limits<double>::quiet_NaN(), "(around:1000,27.90000,34.33000);"},
    };
    for (const auto& c : cases) {
        const auto q = PublicSites::query(27.9, 34.33, c.radiusKm);
        EXPECT_TRUE(q.starts_with("[out:json][timeout:25];(nwr[\"sport\"=\"scuba_diving\"]"));
        // Asking for the centre gives ways and relations a position, which the reader needs in
        // order to keep them.
        EXPECT_TRUE(q.ends_with(");out center tags;"));
        std::size_t count = 0;
        // Each of the five filters must carry the same circle. One without it would search far
        // beyond the area asked for.
        for (auto at = q.find(c.around); at != std::string::npos; at = q.find(c.around, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 5u) << c.radiusKm;
    }
}

DiveSite siteAt(const char* name, double latitude, double longitude) {
    DiveSite s;
    s.name = name;
    s.latitude = latitude;
    s.longitude = longitude;
    return s;
}

TEST(OsmDiveSitesJoin, WikidataSitesOnlyWhereNoSiteStands) {
    PublicSites::Found found;
    found.sites = {siteAt("Zed", 28.5, 34.5)};
    // 0.00072 degrees are 80 m, 0.00108 are 120 m.
    const auto out =
        PublicSites::merged(found, {siteAt("Near", 28.50072, 34.5), siteAt("Away", 28.50108, 34.5),
                                    siteAt("Twin", 28.50153, 34.5)});
    ASSERT_EQ(out.sites.size(), 2u);
    // The joined list is sorted again by name, which puts "Away" before "Zed".
    EXPECT_EQ(out.sites[0].name, "Away");
    // The count is set by the join itself, since this test never filled it in.
    EXPECT_EQ(out.fromOSM, 1);
    EXPECT_EQ(out.fromWikidata, 1);
}

TEST(OsmDiveSitesJoin, NewOnlyHidesWhatTheUserHas) {
    const DiveSite own = siteAt("canyon", 28.5, 34.5);
    struct Case {
        const char* what;
        DiveSite found;
        bool shown;
    };
    DiveSite sameId = siteAt("x", 1, 1);
    // This site lies thousands of kilometres from the user's, so the id alone hides it.
    sameId.id = own.id;
    // At 150 m the name decides, and "Canyon" equals "canyon". An unnamed find there is shown,
    // because an empty name matches nothing.
    const Case cases[] = {
        {"30 m", siteAt("Other", 28.50027, 34.5), false},
        {"150 m same name", siteAt("Canyon", 28.50135, 34.5), false},
        {"150 m other name", siteAt("Reef", 28.50135, 34.5), true},
        {"300 m same name", siteAt("Canyon", 28.0027 + 26.5, 34.5), true},
        {"150 m unnamed", siteAt("", 28.50135, 34.5), true},
        {"same id", sameId, false},
    };
    for (const auto& c : cases) {
        // Each find is checked by itself, so one row cannot influence another.
        EXPECT_EQ(PublicSites::newOnly({c.found}, {own}).size(), c.shown ? 1u : 0u) << c.what;
    }
}

// One server plays both the main address and its mirror under two paths, so a test can make them
// answer differently.
struct Overpass {
    FakePlaceServices server;
    PlaceServices services;
    PlaceHttp http;

    // The HTTP layer is built before the constructor's body runs, when services is still empty, so
    // it takes its addresses straight from the server. The server must stay declared ahead of it.
    Overpass()
        : http(PlaceHttp::network(std::make_shared<CurlHttpClient>(), servicesOf(server), false,
                                  PublicSites::overpassMaxBytes)) {
        services = servicesOf(server);
    }
    // Static, because it is called while the object is still being built and must not touch the
    // other members.
    static PlaceServices servicesOf(const FakePlaceServices& s) {
        PlaceServices out;
        out.overpass = {s.base() + "/api/interpreter", s.base() + "/mirror/api/interpreter"};
        out.contactUrl = "https://example.org/trevanor";
        return out;
    }
};

const std::string oneSite =
    R"({"elements":[{"type":"node","id":5,"lat":28.5,"lon":34.5,"tags":{"sport":"scuba_diving","name":"Canyon"}}]})";

TEST_F(OsmDiveSites, AsksTheMirrorWhenTheFirstAddressFails) {
    struct Case {
        const char* what;
        int firstStatus;
        std::map<std::string, std::string> firstHeaders;
        int mirrorStatus;
        std::string mirrorBody;
        bool ok;
        std::optional<PlaceError> error;
        std::vector<std::int64_t> waits;
    };
    // A plain server error moves on to the mirror at once; a rate limit waits first. Retry-After
    // is in seconds, so 7 becomes 7000 ms, and 999999 is cut to 3,600,000. Without the header the
    // wait is asked for with zero. There is no wait after the last address, so two rate limits
    // give one entry.
    const Case cases[] = {
        {"server error, then an answer", 500, {}, 200, oneSite, true, {}, {}},
        {"rate limited waits its pause",
         429,
         {{"Retry-After", "7"}},
         200,
         oneSite,
         true,
         {},
         {7000}},
        {"a pause beyond an hour is cut",
         429,
         {{"Retry-After", "999999"}},
         200,
         oneSite,
         true,
         {},
         {3600000}},
        {"both rate limited", 429, {}, 429, "", false, PlaceError::rateLimited, {0}},
        {"a bad reply is the last error",
         503,
         {},
         200,
         "{\"elements\":3}",
         false,
         PlaceError::parse,
         {}},
    };
    for (const auto& c : cases) {
        // Each row gets a new server, so the requests counted below belong to that row alone.
        Overpass o;
        o.server.on("/api/interpreter", [&c](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{c.firstStatus, "{}", "application/json",
                                            c.firstHeaders};
        });
        o.server.on("/mirror/api/interpreter", [&c](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{c.mirrorStatus, c.mirrorBody};
        });
        std::vector<std::int64_t> waits;
        // The last argument replaces the real pause: it notes the length and returns at once, so
        // the hour in the table takes no time.
        const auto result = PublicSites::fetchOSM(
            o.services, 28.5, 34.5, 25, "Sinai", std::nullopt, "en", o.http, {},
            [&waits](std::int64_t ms, const CancellationToken&) { waits.push_back(ms); });
        EXPECT_EQ(result.value() != nullptr, c.ok) << c.what;
        // When both addresses fail, the error of the last one is reported: 503 followed by an
        // unreadable reply gives parse, not http.
        EXPECT_EQ(result.error(), c.error) << c.what;
        EXPECT_EQ(waits, c.waits) << c.what;
        if (const auto* found = result.value()) {
            ASSERT_EQ(found->sites.size(), 1u);
            EXPECT_EQ(found->sites[0].region, "Sinai");
        }
        const auto requests = o.server.requests();
        // Exactly one request per address: neither is tried twice.
        ASSERT_EQ(requests.size(), 2u) << c.what;
        EXPECT_EQ(requests[0].method, "POST");
        // The query travels in the body of a POST, under the form field "data".
        EXPECT_EQ(requests[0].params.at("data"), PublicSites::query(28.5, 34.5, 25));
        EXPECT_EQ(requests[0].headers.at("user-agent"),
                  "Trevanor/1.2 (+https://example.org/trevanor)");
    }
}

TEST_F(OsmDiveSites, SearchJoinsWikidataOnlyWhenOpenStreetMapAnswers) {
    Overpass o;
    std::atomic<bool> fail{false};
    o.server.on("/api/interpreter", [&fail](const FakePlaceServices::Request&) {
        // The body is a good reply even with status 500, so the status alone must make the search
        // fail.
        return FakePlaceServices::Reply{fail ? 500 : 200, oneSite};
    });
    // With the mirror removed, a failure of the one remaining address is the failure of the whole
    // search.
    o.services.overpass.resize(1);
    // The second site has the same position as Canyon from the main reply and must vanish in the
    // join, although its name differs.
    const PublicSites::WikidataSites wikidata = [](const CancellationToken&) {
        return std::vector<DiveSite>{siteAt("Abu Galawa", 27.3, 33.8),
                                     siteAt("Canyon twin", 28.5, 34.5)};
    };
    const auto both =
        PublicSites::fetch(o.services, 28.5, 34.5, 25, "", std::nullopt, "en", o.http, wikidata);
    ASSERT_NE(both.value(), nullptr);
    ASSERT_EQ(both.value()->sites.size(), 2u);
    // "Abu Galawa" sorts before "Canyon", so the Wikidata site comes first.
    EXPECT_EQ(both.value()->sites[0].name, "Abu Galawa");
    EXPECT_EQ(both.value()->fromWikidata, 1);

    // Without a Wikidata half of its own the search asks the query service.
    o.services.wikidataQuery = o.server.base() + "/sparql";
    // Both Wikidata addresses point at the local server, so no request leaves the machine.
    o.services.wikidataEntities = o.server.base() + "/w/api.php";
    o.server.on("/sparql", [](const FakePlaceServices::Request& r) {
        EXPECT_EQ(r.params.at("format"), "json");
        EXPECT_NE(r.params.at("query").find("wd:Q852190"), std::string::npos);
        // A point is written with the longitude first, so "Point(33.8 27.3)" lies at latitude 27.3
        // and longitude 33.8.
        return FakePlaceServices::Reply{
            200,
            R"j({"results":{"bindings":[{"item":{"value":"http://www.wikidata.org/entity/Q9"},)j"
            R"j("coord":{"value":"Point(33.8 27.3)"},"itemLabel":{"value":"Abu Galawa"}}]}})j"};
    });
    // The empty function in the last place is what makes fetch turn to the query service.
    const auto service =
        PublicSites::fetch(o.services, 28.5, 34.5, 25, "", std::nullopt, "en", o.http, {});
    ASSERT_NE(service.value(), nullptr);
    ASSERT_EQ(service.value()->sites.size(), 2u);
    EXPECT_EQ(service.value()->sites[0].source, SiteSource::wikidata);

    fail = true;
    const auto failed =
        PublicSites::fetch(o.services, 28.5, 34.5, 25, "", std::nullopt, "en", o.http, wikidata);
    // The Wikidata half would have answered, yet the search fails. A list from Wikidata alone
    // would look complete while lacking the main source.
    EXPECT_EQ(failed.error(), PlaceError::http);
}

} // namespace
} // namespace ostrakel

namespace ostrakel {
namespace {

// Names that share their first eight bytes, equal names (kept in reply order), and composed
// and decomposed letters: the order is that of the composed text, byte by byte.
TEST_F(OsmDiveSites, SitesSortByComposedNameBytes) {
    // "\xC3\x84" is the single letter Ä, and "A\xCC\x88" is the same letter as an A followed by a
    // combining mark. The last name is empty and will be replaced by a generated one.
    const std::vector<std::string> names = {
        "Reef 12345",    "Reef 1234",  "Reef 12344",     "Zebra", "\xC3\x84gypten",
        "A\xCC\x88rmel", "Reef 12345", "Reef 123456789", "",
    };
    std::string body = R"({"elements":[)";
    // The latitude is 10 plus the position in the list. It keeps the sites a degree apart and
    // later tells the two equal names from each other.
    for (std::size_t i = 0; i < names.size(); ++i) {
        body += (i ? "," : "") + std::string(R"({"type":"node","id":)") + std::to_string(i + 1) +
                R"(,"lat":)" + std::to_string(10 + static_cast<double>(i)) +
                R"(,"lon":20,"tags":{"sport":"scuba_diving","name":")" + names[i] + R"("}})";
    }
    body += "]}";
    const auto found = PublicSites::parse(body, "Test", std::nullopt, "en");
    std::vector<std::string> got;
    std::vector<double> twins;
    for (const auto& site : found.sites) {
        // The filter leaves out the site with the generated name. The two names with Ä are found
        // by their endings, so their first letters may be stored either way.
        if (site.name.starts_with("Reef") || site.name == "Zebra" ||
            site.name.find("gypten") != std::string::npos ||
            site.name.find("rmel") != std::string::npos) {
            got.push_back(site.name);
        }
        if (site.name == "Reef 12345") {
            twins.push_back(site.latitude);
        }
    }
    // The decomposed "A" with its combining diaeresis keeps its bytes but sorts as "Ä".
    const std::vector<std::string> expected = {
        "Reef 1234",      "Reef 12344", "Reef 12345",     "Reef 12345",
        "Reef 123456789", "Zebra",      "\xC3\x84gypten", "A\xCC\x88rmel",
    };
    // "Reef 1234" comes before the longer names that begin with it. Ä starts with byte C3, above
    // the 5A of Z, so both such names follow "Zebra". Sorted by its own bytes the decomposed one
    // would start with A and come first.
    EXPECT_EQ(got, expected);
    // Latitudes 10 and 16 belong to positions 0 and 6, so the equal names kept the order of the
    // reply.
    EXPECT_EQ(twins, (std::vector<double>{10, 16}));
}

} // namespace
} // namespace ostrakel
