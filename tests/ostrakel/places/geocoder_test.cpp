// The geocoder's reply reader, its cache and file, and its requests against a loopback
// stand-in that speaks the geocoder's JSON.
#include "ostrakel/places/geocoder.hpp"

#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "tests/fake_server/fake_place_services.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ostrakel::tests::geocoder_test_cpp {
namespace {

using tests::FakePlaceServices;

// The position arrives as text, not as numbers. Town and county are both "Dahab", and the state is
// there to show that it does not appear in the region built from town and country.
const std::string dahab =
    R"({"place_id":1,"lat":"28.50912","lon":"34.51803","name":"Blue Hole","display_name":)"
    R"("Blue Hole, Dahab, South Sinai, Egypt","address":{"tourism":"Blue Hole","town":"Dahab",)"
    R"("county":"Dahab","state":"South Sinai","country":"Egypt","country_code":"eg"}})";

// Time is simulated: the clock moves when a test or the gate's wait moves it. The lambdas hold
// this pointer, so a Stand must stay where it was built and outlive the geocoders made from it.
struct Stand {
    FakePlaceServices server;
    PlaceServices services;
    std::vector<std::int64_t> waits;
    std::int64_t clock = 1'000'000;
    // Requests must be 1100 ms apart by the simulated clock. The second function takes the place
    // of sleeping.
    PublicSites::Gate gate{1100, [this] { return clock; },
                           [this](std::int64_t ms, const CancellationToken&) {
                               // The wait is recorded for the test to compare, then added to the
                               // clock, so the gate sees the time as passed without the test being
                               // slowed down.
                               waits.push_back(ms);
                               clock += ms;
                           }};

    // The server is declared first and is therefore already built here, which is why its address
    // can be asked for.
    Stand() {
        services.nominatim = server.base();
        services.contactUrl = "https://example.org/trevanor";
    }
    // With no cache passed the geocoder still remembers its answers, as the test of repeated
    // questions shows, but does not share them with another geocoder. The false given to the
    // network layer leaves it online; the test of failures below passes true to cut it off.
    NominatimGeocoder geocoder(std::shared_ptr<GeocoderCache> cache = {}) {
        return NominatimGeocoder(
            services, PlaceHttp::network(std::make_shared<CurlHttpClient>(), services, false), gate,
            std::move(cache), [this] { return clock; });
    }
};

// parseReverse has three outcomes: a place, an empty result when the service says there is none,
// and an exception when the reply has the wrong shape.
TEST(NominatimReverse, ReadsThePlaceAndRefusesOtherShapes) {
    struct Case {
        const char* name;
        std::string body;
        std::string place; // placeName(); "-" for no place
        std::string region;
    };
    // The locality is taken from the city before the village, and from the county when neither a
    // city nor a town is given; surrounding spaces are trimmed. With no address at all the name
    // serves as the place and the region stays empty.
    const Case cases[] = {
        {"town and country", dahab, "Dahab", "Dahab, Egypt"},
        {"county without locality",
         R"({"lat":"1.5","lon":"2.5","name":"Reef","address":{"county":"Marsa","country":"Malta"}})",
         "Marsa", "Marsa, Malta"},
        {"city before village",
         R"({"lat":"1","lon":"2","address":{"village":"V","city":" Big City ","country":"X"}})",
         "Big City", "Big City, X"},
        {"only a name", R"({"lat":"1","lon":"2","name":"Open Sea"})", "Open Sea", ""},
        {"numbers as positions", R"({"lat":1,"lon":2,"address":{"country":"Y"}})", "", "Y"},
        {"no place here", R"({"error":"Unable to geocode"})", "-", ""},
    };
    for (const auto& c : cases) {
        const auto place = Nominatim::parseReverse(c.body);
        if (c.place == "-") {
            EXPECT_FALSE(place) << c.name;
            continue;
        }
        ASSERT_TRUE(place) << c.name;
        EXPECT_EQ(place->placeName(), c.place) << c.name;
        EXPECT_EQ(place->region(), c.region) << c.name;
    }
    // A list, a bare string, a latitude that is not a number, positions outside 90 and 180 degrees
    // and a missing latitude each make the whole reply unreadable.
    const std::string refused[] = {
        "[]",
        "\"x\"",
        R"({"lat":"x","lon":"2"})",
        R"({"lat":"91","lon":"2"})",
        R"({"lon":"2"})",
        R"({"lat":"1","lon":"-181"})",
    };
    for (const auto& body : refused) {
        EXPECT_THROW(Nominatim::parseReverse(body), PlaceParseError) << body;
    }
    // Text that breaks off is caught earlier, by the JSON reader, and so carries that reader's
    // error type.
    EXPECT_THROW(Nominatim::parseReverse("{\"lat\":"), JsonReadError);
    // Long names are cut to what a site's fields hold.
    const auto long_ = Nominatim::parseReverse(R"({"lat":"1","lon":"2","address":{"town":")" +
                                               std::string(500, 'a') + "\"}}");
    ASSERT_TRUE(long_);
    EXPECT_EQ(long_->locality.size(), 120u);
}

TEST(NominatimGeocoder, ReverseAsksOnceWithTheProgramsNameAndKeepsTheAnswer) {
    Stand s;
    s.server.on("/reverse", [](const auto&) { return FakePlaceServices::Reply{200, dahab}; });
    auto geo = s.geocoder();
    const auto first = geo.reverse(28.509123456, 34.518, "ru");
    // There are two levels of emptiness: a null value() means the request failed, while a value
    // holding nothing means the service answered that no place is there. Both are checked before
    // the place is used.
    ASSERT_TRUE(first.value() && *first.value());
    EXPECT_EQ((*first.value())->region(), "Dahab, Egypt");
    // The same question again must be answered from memory; the request count below is what proves
    // it.
    const auto again = geo.reverse(28.509123456, 34.518, "ru");
    ASSERT_TRUE(again.value() && *again.value());
    const auto requests = s.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    // Positions are sent with five decimals: 28.509123456 goes out as 28.50912, and 34.518 is
    // padded to 34.51800.
    EXPECT_EQ(r.params.at("lat"), "28.50912");
    EXPECT_EQ(r.params.at("lon"), "34.51800");
    EXPECT_EQ(r.params.at("format"), "jsonv2");
    EXPECT_EQ(r.params.at("accept-language"), "ru");
    EXPECT_EQ(r.headers.at("user-agent"), "Trevanor/1.2 (+https://example.org/trevanor)");
    // "No place here" is an answer too, and kept.
    s.server.on("/reverse", [](const auto&) {
        return FakePlaceServices::Reply{200, R"({"error":"Unable to geocode"})"};
    });
    const auto sea = geo.reverse(10, 10, "en");
    // The outer value is present and the inner one is empty, so this counts as a success without a
    // place.
    ASSERT_TRUE(sea.value());
    EXPECT_FALSE(*sea.value());
    EXPECT_TRUE(geo.reverse(10, 10, "en").value());
    // One request for Dahab and one for the sea: both repeated questions stayed off the network.
    EXPECT_EQ(s.server.requests().size(), 2u);
}

TEST(NominatimGeocoder, RequestsAreSpacedAndFailuresAreNotKept) {
    Stand s;
    // The server's handler reads this while the test thread changes it, hence the atomic.
    std::atomic<int> status{503};
    s.server.on("/reverse", [&status](const auto&) {
        return FakePlaceServices::Reply{status.load(), status == 200 ? dahab : "busy"};
    });
    s.server.on("/search", [](const auto&) { return FakePlaceServices::Reply{200, "[]"}; });
    auto geo = s.geocoder();
    const auto failed = geo.reverse(1, 2, "en");
    EXPECT_EQ(failed.error(), PlaceError::http);
    status = 200;
    // The same question goes out again because the 503 was not remembered. Had it been, the user
    // would keep seeing the failure after the service recovered.
    EXPECT_TRUE(geo.reverse(1, 2, "en").value());
    // The search passes through the same gate as the reverse lookups, so the two kinds of request
    // are spaced together.
    EXPECT_TRUE(geo.search("Dahab", "en", std::nullopt).value());
    EXPECT_EQ(s.server.requests().size(), 3u);
    // The clock never moved on its own: each later request waited its full second.
    EXPECT_EQ(s.waits, (std::vector<std::int64_t>{1100, 1100}));
    // A wrong reply shape fails as unreadable.
    s.server.on("/search", [](const auto&) { return FakePlaceServices::Reply{200, "{}"}; });
    // A new text is needed here, since the answer for "Dahab" is already kept and would hide the
    // changed reply.
    EXPECT_EQ(geo.search("Elsewhere", "en", std::nullopt).error(), PlaceError::parse);

    // Nothing is expected to listen on port 1, so the connection itself fails. That is reported as
    // offline, unlike the 503, which did reach a server.
    PlaceServices closed = s.services;
    closed.nominatim = "http://127.0.0.1:1";
    NominatimGeocoder off(closed,
                          PlaceHttp::network(std::make_shared<CurlHttpClient>(), closed, false),
                          s.gate, nullptr, [&s] { return s.clock; });
    // The first geocoder already knows this point. The error shows that geocoders without a cache
    // do not see each other's answers.
    EXPECT_EQ(off.reverse(1, 2, "en").error(), PlaceError::offline);
    EXPECT_EQ(off.search("Dahab", "en", std::nullopt).error(), PlaceError::offline);
    // The server is up and the address is right, so the true flag alone makes this one offline.
    NominatimGeocoder isolated(
        s.services, PlaceHttp::network(std::make_shared<CurlHttpClient>(), s.services, true),
        s.gate, nullptr, [&s] { return s.clock; });
    EXPECT_EQ(isolated.reverse(5, 6, "en").error(), PlaceError::offline);
}

TEST(NominatimGeocoder, SearchPrefersTheMapsSurroundings) {
    Stand s;
    s.server.on("/search", [](const auto&) {
        return FakePlaceServices::Reply{
            200, R"([{"lat":"28.49","lon":"34.51","class":"place","type":"town",)"
                 R"("display_name":"Dahab, South Sinai, Egypt"}])"};
    });
    auto geo = s.geocoder();
    // The spaces around the text are trimmed before it is sent, as the "q" check shows.
    const auto found = geo.search("  Dahab ", "de", Geocoder::Point{28.5, 34.5});
    ASSERT_TRUE(found.value());
    ASSERT_EQ(found.value()->size(), 1u);
    EXPECT_EQ(found.value()->front().kind, PublicSites::Place::Kind::settlement);
    // The trailing country is left off the shown name: "Dahab, South Sinai, Egypt" becomes "Dahab,
    // South Sinai".
    EXPECT_EQ(found.value()->front().name, "Dahab, South Sinai");
    const auto near = s.server.requests().back().params;
    EXPECT_EQ(near.at("q"), "Dahab");
    // The box reaches 7.5 degrees each way and is written west, north, east, south: 34.5 - 7.5 =
    // 27, 28.5 + 7.5 = 36, then 42 and 21.
    EXPECT_EQ(near.at("viewbox"), "27.0000,36.0000,42.0000,21.0000");
    // Zero makes the box a preference, so a place outside it can still be found.
    EXPECT_EQ(near.at("bounded"), "0");
    EXPECT_EQ(near.at("accept-language"), "de");
    // Near the antimeridian and the pole the box stays on the globe.
    EXPECT_TRUE(geo.search("Dahab", "de", Geocoder::Point{88, 179}).value());
    // 179 + 7.5 would be 186.5 and 88 + 7.5 would be 95.5. They are cut to 180 and 90, while the
    // west and south edges keep their full reach.
    EXPECT_EQ(s.server.requests().back().params.at("viewbox"), "171.5000,90.0000,180.0000,80.5000");
    // The text is the same but the box is gone, and the service is asked again: the surroundings
    // are part of what an answer is remembered under.
    EXPECT_TRUE(geo.search("Dahab", "de", std::nullopt).value());
    EXPECT_FALSE(s.server.requests().back().params.contains("viewbox"));
    // A blank text asks nothing.
    const auto before = s.server.requests().size();
    // The result is an empty list and not an error, so a caller can treat a blank field like a
    // search without hits.
    EXPECT_TRUE(geo.search(" \t", "de", std::nullopt).value()->empty());
    EXPECT_EQ(s.server.requests().size(), before);
}

TEST(GeocoderCache, AnswersOutliveTheProgramAndAgeOut) {
    TempDir dir;
    const auto file = dir.path() / "geocoder-cache.json";
    {
        // The scope ends the first geocoder, its cache and its server, which leaves the file as
        // the sole carrier of the answer.
        Stand s;
        s.server.on("/reverse", [](const auto&) { return FakePlaceServices::Reply{200, dahab}; });
        auto geo = s.geocoder(std::make_shared<GeocoderCache>(file));
        EXPECT_TRUE(geo.reverse(28.5, 34.5, "en").value());
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    Stand s; // a new program: nothing answers on this server's paths
    auto geo = s.geocoder(std::make_shared<GeocoderCache>(file));
    // The first answer was stored at about 1,000,000, so it is now some 1,000 seconds old and
    // still within the allowed age.
    s.clock = 2'000'000;
    const auto kept = geo.reverse(28.5, 34.5, "en");
    ASSERT_TRUE(kept.value() && *kept.value());
    EXPECT_EQ((*kept.value())->locality, "Dahab");
    // An empty request list proves the answer came from the file. This server has no handler that
    // could have supplied it.
    EXPECT_TRUE(s.server.requests().empty());
    // Another language is another answer.
    EXPECT_EQ(geo.reverse(28.5, 34.5, "fr").error(), PlaceError::http);
    // Past the age the service is asked again.
    s.clock += GeocoderCache::defaultAgeMs + 1;
    // The http error is the sign that a request was made: the server was reached and had nothing
    // to give on that path.
    EXPECT_EQ(geo.reverse(28.5, 34.5, "en").error(), PlaceError::http);
}

TEST(GeocoderCache, TheFileIsReadWithCare) {
    using Entries = std::map<std::string, GeocoderCache::Entry>;
    // Each entry holds the body first and the time it was stored second.
    const Entries two{{"/reverse?a", {"{}", 5}}, {"/search?b", {"[]", 7}}};
    EXPECT_EQ(GeocoderCache::decode(GeocoderCache::encode(two), 10), two);
    // The second argument limits how many entries are kept. The count alone is checked here, not
    // which one survives.
    EXPECT_EQ(GeocoderCache::decode(GeocoderCache::encode(two), 1).size(), 1u);
    struct Case {
        const char* name;
        std::string text;
        std::size_t kept;
    };
    // One byte more than a body may have, so the limit is tested at its edge.
    const std::string big(GeocoderCache::maxBodyBytes + 1, 'x');
    // Damage to the document as a whole loses everything, while a bad entry costs just itself: a
    // number, an entry without time and body, and a time given as text are dropped, and "ok"
    // beside them is kept.
    const Case cases[] = {
        {"not JSON", "{\"version\":1,", 0},
        {"other version", R"({"version":2,"entries":[{"key":"k","atMs":1,"body":"b"}]})", 0},
        {"entries not a list", R"({"version":1,"entries":{}})", 0},
        {"bad entries dropped",
         R"({"version":1,"entries":[1,{"key":"k"},{"key":"k","atMs":"1","body":"b"},)"
         R"({"key":"ok","atMs":1,"body":"b"}]})",
         1},
        {"oversized body",
         R"({"version":1,"entries":[{"key":"k","atMs":1,"body":")" + big + "\"}]}", 0},
        {"too deep", std::string(40, '[') + std::string(40, ']'), 0},
    };
    // decode reports damage through the number of entries and does not throw, so a broken file
    // cannot stop the program from starting its cache.
    for (const auto& c : cases) {
        EXPECT_EQ(GeocoderCache::decode(c.text, 10).size(), c.kept) << c.name;
    }

    // A damaged file is replaced by the next answer; a folder in its place is left alone.
    TempDir dir;
    dir.write("cache.json", "\xff\xfe garbage");
    GeocoderCache damaged(dir.path() / "cache.json");
    // Reading the damaged file gives a miss, so the geocoder would simply ask the service.
    EXPECT_FALSE(damaged.find("/reverse?a", 1));
    damaged.put("/reverse?a", "{}", 1);
    // A second cache object on the same path can know the entry solely from the file, which shows
    // that put replaced the damaged contents.
    EXPECT_EQ(GeocoderCache(dir.path() / "cache.json").find("/reverse?a", 2), "{}");
    std::filesystem::create_directory(dir.path() / "folder.json");
    GeocoderCache folder(dir.path() / "folder.json");
    folder.put("k", "{}", 1);
    // Saving is impossible with a folder at that path, yet the entry is still found: the cache
    // goes on working in memory.
    EXPECT_EQ(folder.find("k", 1), "{}");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.json"));
    // The oldest answers give way first.
    GeocoderCache small(std::nullopt, 1000, 2);
    small.put("a", "1", 1);
    small.put("b", "2", 3);
    // The third entry goes over the limit and "a", stored at time 1, is removed. "c" arrives last
    // with an earlier time than "b", and both stay.
    small.put("c", "3", 2);
    EXPECT_FALSE(small.find("a", 4));
    EXPECT_TRUE(small.find("b", 4));
    EXPECT_TRUE(small.find("c", 4));
}

} // namespace
} // namespace ostrakel::tests::geocoder_test_cpp
