// The one-pass reading of Overpass elements: coordinates and their fallback, ids as text, tags
// that are all texts or none, repeated members, and what the whole reply must be.
#include "ostrakel/places/osm_reply_internal.hpp"

#include "ostrakel/places/place_http.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel::OsmReply {
namespace {

// Wraps element text in a whole reply. The header holds a decoy "elements" deep inside "osm3s", so
// a reader that takes the first member of that name at any depth would fail here.
std::string reply(const std::string& elements) {
    return R"({"version":0.6,"osm3s":{"copyright":"x","nested":[[{"elements":1}]]},"elements":[)" +
           elements + "]}";
}

// Each element goes through reply() and must come back as one OsmElement: type, id as text,
// latitude, longitude and tags. A value that can't be read leaves its field empty, but the element
// itself stays in the list.
TEST(OsmReplyReader, ElementsAsTheReadingNeedsThem) {
    struct Case {
        const char* what;
        std::string element;
        OsmElement expected;
    };
    // Latitude and longitude fall back to the centre separately. With "lat":"28" and no "lon", the
    // latitude stays empty, as the member is present, while the longitude takes 2 from the centre.
    // Whether tags are all texts is judged on the last values, so a "name" of 3 followed by "B"
    // leaves the tags usable.
    const Case cases[] = {
        {"a plain node",
         R"({"type":"node","id":12,"lat":28.5,"lon":34,"tags":{"name":"Reef","sport":"scuba_diving"}})",
         {"node", "12", 28.5, 34.0, {{"name", "Reef"}, {"sport", "scuba_diving"}}}},
        {"a way by its centre",
         R"({"type":"way","id":"7","center":{"lat":-1,"lon":2.25},"nodes":[1,2,3],"geometry":[{"lat":0,"lon":0}]})",
         {"way", "7", -1.0, 2.25, {}}},
        {"a member of the wrong kind hides the centre",
         R"({"type":"way","id":7,"lat":"28","center":{"lat":1,"lon":2}})",
         {"way", "7", std::nullopt, 2.0, {}}},
        {"a centre that is no object",
         R"({"type":"way","id":7,"center":[1,2]})",
         {"way", "7", std::nullopt, std::nullopt, {}}},
        {"one tag that is no text drops them all",
         R"({"type":"node","id":1,"lat":1,"lon":1,"tags":{"name":"A","depth":12}})",
         {"node", "1", 1.0, 1.0, {}}},
        {"a nested tag drops them all",
         R"({"type":"node","id":1,"lat":1,"lon":1,"tags":{"name":"A","x":{"y":"z"}}})",
         {"node", "1", 1.0, 1.0, {}}},
        {"a repeated tag takes its last value",
         R"({"type":"node","id":1,"lat":1,"lon":1,"tags":{"name":3,"name":"B"}})",
         {"node", "1", 1.0, 1.0, {{"name", "B"}}}},
        {"repeated members take their last value",
         R"({"type":"node","type":5,"id":1,"id":2.5,"lat":1,"lat":3,"lon":1,"tags":{"a":"b"},"tags":{}})",
         {std::nullopt, "2.5", 3.0, 1.0, {}}},
        {"ids of other kinds are no text",
         R"({"type":"node","id":true,"lat":1,"lon":1})",
         {"node", "", 1.0, 1.0, {}}},
        {"a huge id",
         R"({"type":"node","id":18446744073709551615,"lat":1,"lon":1})",
         {"node", "18446744073709551615", 1.0, 1.0, {}}},
    };
    for (const auto& c : cases) {
        const auto read = readOsmElements(reply(c.element));
        // Stops the test before read[0] could reach into an empty list.
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(read[0], c.expected) << c.what;
    }
}

// Tells three outcomes apart: a list, which may be empty; PlaceParseError for well-formed JSON of
// the wrong shape; and JsonReadError for text the JSON reader refuses.
TEST(OsmReplyReader, WhatTheReplyMustBe) {
    EXPECT_TRUE(readOsmElements(R"({"elements":[]})").empty());
    // The last "elements" counts.
    EXPECT_EQ(readOsmElements(R"({"elements":[{"id":1}],"elements":[{"id":2},{"id":3}]})").size(),
              2u);
    // One entry that is no object spoils the whole reply, even after a good one, as in [{}, []]. A
    // later "elements" of 3 likewise overrides the valid list before it.
    const char* notAReply[] = {
        R"([{"elements":[]}])",
        R"("text")",
        R"({"version":1})",
        R"({"elements":{}})",
        R"({"elements":[1]})",
        R"({"elements":[{}, []]})",
        R"({"elements":[],"elements":3})",
    };
    for (const char* text : notAReply) {
        EXPECT_THROW((void)readOsmElements(text), PlaceParseError) << text;
    }
    // Forty arrays, each opened and closed, are well-formed JSON, so it is the depth of nesting
    // that must be refused.
    const std::string deep =
        R"({"elements":[{"tags":)" + std::string(40, '[') + std::string(40, ']') + "}]}";
    // In turn: no text at all, a list left open, text after the closing brace, and a comma with no
    // member behind it.
    const char* malformed[] = {"", R"({"elements":[})", R"({"elements":[]} x)", R"({"a":1,})"};
    for (const char* text : malformed) {
        EXPECT_THROW((void)readOsmElements(text), JsonReadError) << text;
    }
    EXPECT_THROW((void)readOsmElements(deep), JsonReadError);
    // Malformed text is malformed even where the shape is wrong already.
    EXPECT_THROW((void)readOsmElements(R"([1, 2)"), JsonReadError);
    // The text is 16,777,217 characters long, one more than 16 MiB.
    EXPECT_THROW((void)readOsmElements(std::string(16u * 1024u * 1024u + 1, ' ')), JsonReadError);
}

} // namespace
} // namespace ostrakel::OsmReply
