// Place names, the public-service requests and readers, and the cave search, against loopback
// stand-ins of the geocoder, Overpass and Wikidata.
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_suggest.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/places/vizu_find.hpp"
#include "ostrakel/places/vizu_public.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ostrakel::tests::place_search_test_cpp {
namespace {

using tests::FakePlaceServices;

// Joins a loopback server with the addresses and the HTTP access that lead to it. The order of the
// members matters: the server is built first because the initializer of http already reads its
// address.
struct Stand {
    FakePlaceServices server;
    PlaceServices services;
    PlaceHttp http;

    // The cap limits the size of a reply, here 1,048,576 bytes unless a test sets less. The
    // initializer calls servicesOf() itself, since services is filled in the body and is still
    // empty at that point.
    explicit Stand(std::size_t cap = 1u << 20)
        : http(PlaceHttp::network(std::make_shared<CurlHttpClient>(), servicesOf(server), false,
                                  cap)) {
        services = servicesOf(server);
    }
    static PlaceServices servicesOf(const FakePlaceServices& s) {
        PlaceServices out;
        out.nominatim = s.base();
        // Order counts: the second address is the mirror, asked when the first one fails.
        out.overpass = {s.base() + "/api/interpreter", s.base() + "/mirror/api/interpreter"};
        out.wikidataQuery = s.base() + "/sparql";
        out.contactUrl = "https://example.org/trevanor";
        return out;
    }
};

// A valid answer without rows. It means nothing was found, which callers must tell apart from a
// failed request.
const std::string emptySparql = R"({"results":{"bindings":[]}})";

// The point takes longitude before latitude, the reverse of the parameters. The label is not
// escaped, so it must hold no quotes or backslashes.
std::string sparqlRow(const std::string& qid, const std::string& label, double lat, double lon) {
    return "{\"item\":{\"value\":\"http://www.wikidata.org/entity/" + qid +
           "\"},\"label\":{\"value\":\"" + label + "\"},\"itemLabel\":{\"value\":\"" + label +
           "\"},\"coord\":{\"value\":\"Point(" + std::to_string(lon) + " " + std::to_string(lat) +
           ")\"}}";
}

TEST(PlaceNames, TokensMatchingAndTransliteration) {
    EXPECT_EQ(PlaceNames::tokens("Голубая дыра"), (std::vector<std::string>{"golubaya", "dyra"}));
    EXPECT_EQ(PlaceNames::tokens("Höhle  d'Orda-2"),
              (std::vector<std::string>{"hohle", "d", "orda", "2"}));
    struct Case {
        const char* name;
        const char* query;
        bool match;
    };
    // A query may start at a later word and run on over the gap, as "greenlake" does in "Big Green
    // Lake". Other romanisations meet as well: "golubaia" finds the name whose token is
    // "golubaya".
    const Case cases[] = {
        {"Blue Hole", "bluehole", true}, {"Big Green Lake", "greenlake", true},
        {"Blue Hole", "hole blu", true}, {"Голубая дыра", "golubaia", true},
        {"Blue Hole", "b", false},       {"Blue Hole", "red", false},
        {"Орда", "orda", true},          {"Щука", "schuka", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceNames::matches({c.name}, c.query), c.match) << c.name << " / " << c.query;
    }
    // Letter groups are taken whole, so "Shch" becomes one letter, while "x" becomes two.
    EXPECT_EQ(PlaceNames::toCyrillic("Shchuka"), "щука");
    EXPECT_EQ(PlaceNames::toCyrillic("Novyy Svet"), "новый свет");
    EXPECT_EQ(PlaceNames::toCyrillic("Xenia"), "ксениа");
    EXPECT_EQ(PlaceNames::toCyrillic("Moskva 2"), "москва 2");
    // Without a Latin letter there is nothing to convert, and the result is empty rather than the
    // same text again. The name search relies on this to skip a second request.
    EXPECT_FALSE(PlaceNames::toCyrillic("Орда"));
    EXPECT_FALSE(PlaceNames::toCyrillic("123"));
    // Lists are split at semicolons and trimmed; empty parts, repeats in another case and the name
    // itself are dropped. The Cyrillic spelling of the name stays, as it is a different text.
    EXPECT_EQ(PlaceNames::aliasesOf("Orda", {"orda; Ordinskaya ;;ORDINSKAYA", " Орда "}),
              (std::vector<std::string>{"Ordinskaya", "Орда"}));
    // Spelled in Latin, all three names have a word that starts with "ord", yet the second is
    // chosen and not the first.
    EXPECT_EQ(PlaceNames::matchedName({"Пещера Орда", "Orda Cave", "Ordinskaya"}, "ord"),
              "Orda Cave");
}

TEST(PlaceHttp, EncodingNumbersAndPoints) {
    // A blank becomes a plus sign, and "é" is encoded as its two UTF-8 bytes.
    EXPECT_EQ(PlaceHttp::formEncode("a b&c=d/é*-._"), "a+b%26c%3Dd%2F%C3%A9*-._");
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // Halves are rounded away from zero as the number is written in decimal. 2.675 is stored
    // slightly below that value as a double and still has to give 2.68. A result of zero loses its
    // minus sign, and small values are written without an exponent.
    const Case cases[] = {{0.125, 2, "0.13"},    {2.675, 2, "2.68"},    {-1.005, 2, "-1.01"},
                          {45.5, 5, "45.50000"}, {1e-05, 5, "0.00001"}, {9.999, 2, "10.00"},
                          {-0.001, 2, "0.00"},   {12.5, 0, "13"},       {0.5, 0, "1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QueryNumbers::fixed(c.value, c.digits), c.text) << c.value;
    }
    // The text has longitude first, the resulting pair latitude first. The point 0 0, a longitude
    // beyond 180 and a third number each give no point.
    EXPECT_EQ(PlaceJSON::point("Point(-87.5 20.25)"), (std::pair{20.25, -87.5}));
    EXPECT_FALSE(PlaceJSON::point("Point(0 0)"));
    EXPECT_FALSE(PlaceJSON::point("Point(181 1)"));
    EXPECT_FALSE(PlaceJSON::point("Point(1 2 3)"));
    // The id is made from the first 16 bytes of the SHA-256 of the text, with the version and
    // variant bits of a UUID set over them. Equal texts therefore get equal ids on each run.
    EXPECT_EQ(PublicSites::stableID("abc").text(), "BA7816BF-8F01-5FEA-8141-40DE5DAE2223");
}

TEST(PublicSites, GateSpacesRequestsInArrivalOrder) {
    std::int64_t now = 1000;
    std::vector<std::int64_t> waits;
    // Clock and waiting are replaced: the wait is only noted down and doesn't move the clock, so
    // each expected value can be worked out by hand.
    PublicSites::Gate gate(
        1100, [&now] { return now; },
        [&waits](std::int64_t ms, const CancellationToken&) { waits.push_back(ms); });
    // With 1100 ms between turns, the first request passes at 1000 and the second is due at 2100,
    // a wait of 1100. The third arrives at 1500 and is due at 3200, a wait of 1700. The fourth
    // comes at 6500, after its turn at 4300, and doesn't wait.
    gate.pass();
    gate.pass();
    now += 500;
    gate.pass();
    now += 5000;
    gate.pass();
    EXPECT_EQ(waits, (std::vector<std::int64_t>{1100, 1700}));
}

TEST(PublicSites, GeocodeSendsEncodedQueryIdentityAndCaches) {
    // The geocoder cache is shared by all tests in the process, so answers from earlier ones have
    // to go first.
    PublicSites::clearGeocodeCache();
    Stand s;
    // The third entry, at 0 0, must be dropped. The second has no "name" and is called by the
    // first two parts of its display name.
    s.server.on("/search", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{
            200, R"([{"osm_type":"node","osm_id":5,"lat":"20.5","lon":"-87.3",
                      "category":"natural","type":"cave_entrance","name":"Dos Ojos",
                      "display_name":"Dos Ojos, Tulum, Mexico","address":{"county":"Tulum",
                      "country":"Mexico"}},
                     {"osm_type":"relation","osm_id":3,"lat":"28.49","lon":"34.51",
                      "category":"place","type":"town","display_name":"Dahab, South Sinai, Egypt"},
                     {"lat":"0","lon":"0"}])"};
    });
    PublicSites::Gate gate(0);
    const std::string typed = "Dos Ojos&limit=50#x";
    const auto r = PublicSites::geocodeResult(s.services, typed, "de", s.http, gate, 1000);
    ASSERT_TRUE(r.value());
    ASSERT_EQ(r.value()->size(), 2u);
    const auto& cave = (*r.value())[0];
    EXPECT_TRUE(cave.isVizu);
    EXPECT_EQ(cave.ref->id, "node/5");
    EXPECT_EQ(cave.region, "Tulum");
    EXPECT_EQ((*r.value())[1].name, "Dahab, South Sinai");
    EXPECT_EQ((*r.value())[1].kind, PublicSites::Place::Kind::settlement);
    auto sent = s.server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The typed text stays one parameter: it cannot add or change others.
    EXPECT_EQ(sent[0].params["q"], typed);
    EXPECT_EQ(sent[0].params["limit"], "5");
    EXPECT_EQ(sent[0].params["accept-language"], "de");
    EXPECT_EQ(sent[0].headers["user-agent"], "Trevanor/1.2 (+https://example.org/trevanor)");
    // Other case and outer blanks still lead to the same cache entry, so the server sees no second
    // request.
    const auto again =
        PublicSites::geocodeResult(s.services, "  DOS OJOS&limit=50#x ", "de", s.http, gate, 2000);
    EXPECT_TRUE(again.value());
    EXPECT_EQ(s.server.requests().size(), 1u);
    // This is 600,001 ms after the first call, one past ten minutes, and the cached answer is no
    // longer used.
    PublicSites::geocodeResult(s.services, typed, "de", s.http, gate, 1000 + 600'001);
    EXPECT_EQ(s.server.requests().size(), 2u);
}

TEST(PublicSites, GeocodeFailuresByKind) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::map<std::string, std::string> headers;
        PlaceError error;
        std::optional<std::int64_t> retry;
    };
    // Retry-After is read as seconds, blanks allowed; a date there gives no waiting time. Status
    // 504 counts as a timeout and 500 as a plain HTTP error. An object is valid JSON but not the
    // list expected, so it is a parse error like broken text. The last body has 5002 bytes against
    // a cap of 1000 and ends as offline.
    const Case cases[] = {
        {"rate", 429, "", {{"Retry-After", " 12 "}}, PlaceError::rateLimited, 12},
        {"rate date",
         429,
         "",
         {{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}},
         PlaceError::rateLimited,
         std::nullopt},
        {"gateway", 504, "", {}, PlaceError::timeout, std::nullopt},
        {"server", 500, "", {}, PlaceError::http, std::nullopt},
        {"object", 200, "{}", {}, PlaceError::parse, std::nullopt},
        {"garbage", 200, "[{", {}, PlaceError::parse, std::nullopt},
        {"too large",
         200,
         "[" + std::string(5000, ' ') + "]",
         {},
         PlaceError::offline,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // All cases ask for the same "x", so a cached answer would keep the request from the
        // server.
        PublicSites::clearGeocodeCache();
        Stand s(1000);
        s.server.on("/search", [&c](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{c.status, c.body, "application/json", c.headers};
        });
        PublicSites::Gate gate(0);
        const auto r = PublicSites::geocodeResult(s.services, "x", "en", s.http, gate, 0);
        ASSERT_TRUE(r.failure()) << c.name;
        EXPECT_EQ(r.failure()->error, c.error) << c.name;
        EXPECT_EQ(r.failure()->retryAfter, c.retry) << c.name;
    }
    PublicSites::clearGeocodeCache();
    PlaceServices closed;
    closed.nominatim = "http://127.0.0.1:1";
    const auto http = PlaceHttp::network(std::make_shared<CurlHttpClient>(), closed, false);
    PublicSites::Gate gate(0);
    EXPECT_EQ(PublicSites::geocodeResult(closed, "x", "en", http, gate, 0).error(),
              PlaceError::offline);
    // With the last argument true, the result is the same as for a server that can't be reached.
    const auto isolated = PlaceHttp::network(std::make_shared<CurlHttpClient>(), closed, true);
    EXPECT_EQ(PublicSites::geocodeResult(closed, "x", "en", isolated, gate, 0).error(),
              PlaceError::offline);
}

TEST(PlaceSuggest, QueryTextCannotLeaveItsLiteral) {
    // Quotes and backslashes get a backslash in front, the line break is dropped, and the text is
    // cut at 80 characters.
    EXPECT_EQ(PlaceSuggest::literal("a\"b\\c\nd"), "a\\\"b\\\\cd");
    EXPECT_EQ(PlaceSuggest::literal(std::string(100, 'x')), std::string(80, 'x'));
    // The typed quote stays escaped, so the braces and the DELETE behind it remain part of the
    // search text. The language keeps letters only and at most three of them: "zh-Hant" becomes
    // "zhH".
    const std::string program =
        PlaceSuggest::sparql("\" } DELETE { ?s ?p ?o } #", "zh-Hant", "www.wikidata.org");
    EXPECT_NE(program.find("mwapi:search \"\\\" } DELETE { ?s ?p ?o } #\""), std::string::npos);
    EXPECT_NE(program.find("mwapi:language \"zhH\""), std::string::npos);
    // Only numbers of ours reach the Overpass query.
    EXPECT_EQ(VizuSites::query(45.5, 13.25, 25),
              "[out:json][timeout:25];(nwr[\"natural\"=\"cave_entrance\"](around:25000,45.50000,"
              "13.25000);nwr[\"natural\"=\"sinkhole\"](around:25000,45.50000,13.25000);nwr["
              "\"water\"=\"cenote\"](around:25000,45.50000,13.25000);nwr[\"sport\"=\"scuba_"
              "diving\"](around:25000,45.50000,13.25000););out center tags;");
}

// The server knows the cave by its Cyrillic name alone. The Latin query finds nothing, is spelled
// in Cyrillic and asked once more, which makes two requests.
TEST(PlaceSuggest, NameSearchRetriesInCyrillicOnce) {
    Stand s;
    std::atomic<int> asked{0};
    s.server.on("/sparql", [&asked](const FakePlaceServices::Request& r) {
        ++asked;
        const bool cyrillic = r.params.at("query").find("орда") != std::string::npos;
        return FakePlaceServices::Reply{200, cyrillic ? R"({"results":{"bindings":[)" +
                                                            sparqlRow("Q1071", "Орда", 57.4, 57.3) +
                                                            "]}}"
                                                      : emptySparql};
    });
    const auto r = PlaceSuggest::fetch(s.services, "orda", "ru", s.http);
    ASSERT_TRUE(r.value());
    ASSERT_EQ(r.value()->size(), 1u);
    EXPECT_EQ((*r.value())[0].ref.id, "Q1071");
    EXPECT_EQ(asked.load(), 2);
    EXPECT_EQ(s.server.requests()[0].headers["accept"], "application/sparql-results+json");
    asked = 0;
    // "123" has no Cyrillic spelling, so one request is all, and its empty answer still counts as
    // success.
    EXPECT_TRUE(PlaceSuggest::fetch(s.services, "123", "ru", s.http).value());
    EXPECT_EQ(asked.load(), 1);
}

// Three of six elements remain. "Canyon" is a dive site with nothing that marks a cave, the second
// node 123 repeats an id, and the last lies at 0 0. "Blue Hole" has the same dive tag and is kept
// for its name.
TEST(VizuSites, ReadsOverpassCaves) {
    const auto list = VizuSites::parseSuggestions(R"({"elements":[
      {"type":"node","id":123,"lat":45.5,"lon":13.25,"tags":{"natural":"cave_entrance",
       "name":"Grotta Gigante","name:de":"Riesengrotte","alt_name":"Big Cave;Grotta",
       "depth":"120,5 m","wikidata":"Q1"}},
      {"type":"way","id":42,"center":{"lat":20.2,"lon":-87.4},"tags":{"water":"cenote",
       "name":"cenote azul","max_depth":"900"}},
      {"type":"node","id":7,"lat":28.5,"lon":34.5,"tags":{"sport":"scuba_diving","name":"Blue Hole"}},
      {"type":"node","id":8,"lat":28.5,"lon":34.5,"tags":{"sport":"scuba_diving","name":"Canyon"}},
      {"type":"node","id":123,"lat":45.5,"lon":13.25,"tags":{"natural":"sinkhole","name":"again"}},
      {"type":"node","id":9,"lat":0,"lon":0,"tags":{"natural":"sinkhole","name":"zero"}}]})",
                                                  "de");
    ASSERT_EQ(list.size(), 3u);
    // The order is by name without regard to case; by plain bytes "cenote azul" would come last.
    EXPECT_EQ(list[0].name, "Blue Hole");
    EXPECT_EQ(list[1].name, "cenote azul");
    // A depth of 900 is not taken over, whereas "120,5 m" below is read with its decimal comma and
    // unit.
    EXPECT_FALSE(list[1].maxDepthM);
    // The name in the language asked for, from "name:de", goes before the general "name".
    EXPECT_EQ(list[2].name, "Riesengrotte");
    EXPECT_EQ(list[2].maxDepthM, 120.5);
    EXPECT_EQ(list[2].wikidataId, "Q1");
    EXPECT_EQ(list[2].notes, (std::vector<std::string>{"natural:cave_entrance", "wikidata:Q1"}));
    const auto site = list[2].toSite();
    // The notes of a site open with a line that names its source element, 13 characters with the
    // line break.
    EXPECT_EQ(site.notes.substr(0, 13), "osm:node:123\n");
    EXPECT_EQ(site.source, SiteSource::osm);
    EXPECT_THROW(VizuSites::parseSuggestions(R"({"elements":{}})", "en"), PlaceParseError);
}

// The main Overpass address always fails here, so the cave can only come from the mirror. As the
// mirror answered, Overpass is not listed as failed, while Wikidata is, with its error and status.
TEST(VizuSites, FetchTriesTheMirrorAndReportsFailedSources) {
    Stand s;
    s.server.on("/api/interpreter", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{503, "busy"};
    });
    s.server.on("/mirror/api/interpreter", [](const FakePlaceServices::Request& r) {
        EXPECT_NE(r.params.at("data").find("(around:25000,45.50000,13.25000)"), std::string::npos);
        return FakePlaceServices::Reply{
            200, R"({"elements":[{"type":"node","id":1,"lat":45.51,"lon":13.25,
                    "tags":{"natural":"cave_entrance","name":"Grotta"}}]})"};
    });
    s.server.on("/sparql", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{429, "", "text/plain", {{"Retry-After", "3"}}};
    });
    const auto f = VizuSites::fetchResult(s.services, 45.5, 13.25, 25, "it", s.http);
    ASSERT_EQ(f.caves.size(), 1u);
    // The distance is in kilometres: 0.01 degrees of latitude are about 1.11 km.
    EXPECT_NEAR(f.caves[0].second, 1.11, 0.01);
    EXPECT_EQ(f.failures,
              (std::vector<VizuFind::Failure>{{"wikidata", PlaceError::rateLimited, 429}}));

    // Now the mirror answers as well, but with text that is no JSON. Both addresses have failed,
    // and the failure reported is the mirror's: a parse error with status 200.
    s.server.on("/mirror/api/interpreter", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{200, "not json"};
    });
    const auto g = VizuSites::fetchResult(s.services, 45.5, 13.25, 25, "it", s.http);
    EXPECT_TRUE(g.caves.empty());
    EXPECT_EQ(g.failures[0], (VizuFind::Failure{"overpass", PlaceError::parse, 200}));
}

// The first two are one cave, since the OpenStreetMap entry names Q7 as its Wikidata id. It wins
// although it comes second, takes over the missing region and keeps the other name as an alias.
// The third shares its name but lies some 67 km away and stays separate.
TEST(VizuFind, MergeKeepsOpenStreetMapPrimary) {
    PlaceSuggestion wiki{{"wikidata", "Q7"}, "Orda Cave", 57.4, 57.3};
    wiki.region = "Perm Krai";
    PlaceSuggestion osm{{"osm", "node/1"}, "Orda", 57.4003, 57.3};
    osm.wikidataId = "Q7";
    PlaceSuggestion far{{"osm", "node/2"}, "Orda", 58.0, 57.3};
    const auto merged = VizuFind::merge({wiki, osm, far});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].ref, osm.ref);
    EXPECT_EQ(merged[0].region, "Perm Krai");
    EXPECT_EQ(merged[0].aliases, (std::vector<std::string>{"Orda Cave"}));
    EXPECT_FALSE(VizuFind::same(osm, far));
}

// The name search on Wikidata finds nothing, so the geocoder's settlement becomes the centre for a
// search around it. There Wikidata fails and Overpass delivers, and the result carries both the
// caves and the failure.
TEST(VizuFind, SearchFallsBackToCavesAroundTheSettlement) {
    PublicSites::clearGeocodeCache();
    Stand s;
    s.server.on("/sparql", [](const FakePlaceServices::Request& r) {
        // The two Wikidata queries use one address and are told apart by their text: the one by
        // name gets an empty answer, the one by area a 500.
        const bool around = r.params.at("query").find("wikibase:around") != std::string::npos;
        return FakePlaceServices::Reply{around ? 500 : 200, emptySparql};
    });
    s.server.on("/search", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{
            200, R"([{"osm_type":"relation","osm_id":3,"lat":"20.2","lon":"-87.46",
                      "category":"place","type":"town","display_name":"Tulum, Quintana Roo",
                      "address":{"state":"Quintana Roo","country":"Mexico"}}])"};
    });
    s.server.on("/api/interpreter", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{200, R"({"elements":[
              {"type":"node","id":1,"lat":20.3,"lon":-87.4,"tags":{"water":"cenote","name":"Far"}},
              {"type":"node","id":2,"lat":20.21,"lon":-87.46,"tags":{"water":"cenote","name":"Near"}},
              {"type":"node","id":3,"lat":20.25,"lon":-87.46,"tags":{"water":"cenote","name":"Tulum Hole"}}]})"};
    });
    PublicSites::Gate gate(0);
    std::atomic<int> progress{0};
    const auto found = VizuFind::search(s.services, " Tulum ", "en", s.http, 25, gate,
                                        [&progress](const VizuFind::Found&) { ++progress; });
    ASSERT_TRUE(found.place);
    EXPECT_EQ(found.place->name, "Tulum, Quintana Roo");
    // Of the caves around, those whose name fits the query become matches and are not repeated
    // among the nearby ones.
    ASSERT_EQ(found.matches.size(), 1u);
    EXPECT_EQ(found.matches[0].name, "Tulum Hole");
    ASSERT_EQ(found.nearby.size(), 2u);
    // Nearby caves are sorted by distance: "Near" is about 1.1 km away, "Far" about 13 km, though
    // the reply lists it first.
    EXPECT_EQ(found.nearby[0].name, "Near");
    // The element carries no region of its own; it gets the one of the settlement.
    EXPECT_EQ(found.nearby[0].region, "Quintana Roo");
    EXPECT_EQ(found.failures,
              (std::vector<VizuFind::Failure>{{"wikidata", PlaceError::http, 500}}));
    EXPECT_EQ(progress.load(), 0);
}

// The engine does no waiting or asking itself. input() returns a request when a lookup is due,
// answer() says whether the reply was taken, and the last argument of both is the time in
// milliseconds.
TEST(PlaceSuggest, EngineDropsStaleAnswersAndPausesAfterRateLimit) {
    PlaceSuggest::Cache cache(PlaceSuggest::cacheSize);
    PlaceSuggest::Engine engine("en", cache);
    EXPECT_FALSE(engine.input("or", {}, 0));
    EXPECT_EQ(engine.state().status, PlaceSuggest::Status::shortText);
    const auto first = engine.input("ord", {}, 0);
    // The newer input makes the first request stale, so its answer is refused below although it
    // succeeded.
    const auto second = engine.input("orda", {}, 0);
    ASSERT_TRUE(first && second);
    const PlaceSuggestion orda{{"wikidata", "Q1"}, "Orda", 57, 57};
    using Result = PlaceResult<std::vector<PlaceSuggestion>>;
    EXPECT_FALSE(engine.answer(*first, Result::ok({orda}), 0));
    // The failure asks for a pause of 2 seconds, counted from time 0. Input at 1000 gives no
    // request and keeps showing the error; at exactly 2000 lookups start again.
    EXPECT_TRUE(engine.answer(*second, Result::failed(PlaceError::rateLimited, 429, 2), 0));
    EXPECT_EQ(engine.state().status, PlaceSuggest::Status::error);
    EXPECT_FALSE(engine.input("ordin", {}, 1000));
    EXPECT_EQ(engine.state().error, PlaceError::rateLimited);
    const auto later = engine.input("ordin", {}, 2000);
    ASSERT_TRUE(later);
    EXPECT_TRUE(engine.answer(*later, Result::ok({orda}), 2000));
    // Trimmed and in lower case this is "ordin" once more, so the answer comes from the cache and
    // no request is needed.
    EXPECT_FALSE(engine.input(" ORDIN ", {}, 3000));
    EXPECT_EQ(engine.state().network.size(), 1u);
}

} // namespace
} // namespace ostrakel::tests::place_search_test_cpp
