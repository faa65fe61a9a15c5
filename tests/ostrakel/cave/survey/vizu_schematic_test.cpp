// The cave schematic: the tolerant document reader, route problems and the strict record form.
#include "ostrakel/cave/survey/vizu_schematic.hpp"

#include "ostrakel/util/json_reader.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel_tests::vizu_schematic_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSchematics;

namespace {

// Checks two ways of reading a cave schematic from JSON, and the walk along its routes. The
// tolerant parse puts defaults in place of values it cannot use, while the strict fromJson throws
// on a record with a member missing or of the wrong type. problems follows one named route edge by
// edge and returns messages, an empty list meaning that the route holds together. Several tests
// start from the same stored document and make their faulty variants by editing a parsed JSON copy
// of it.
std::string fixture() {
    return ostrakel::testing::fixtureText("schematic/cave.json");
}

using Messages = std::vector<std::string>;

TEST(VizuSchematic, ReadsADocument) {
    const auto s = parse(fixture());
    EXPECT_EQ(s.title, "Vizu Cave");
    EXPECT_EQ(s.source.attribution, "Survey team. ");
    ASSERT_EQ(s.nodes.size(), 5u);
    EXPECT_EQ(s.nodes[0].waypoint, "W0");
    EXPECT_EQ(s.nodes[1].confidence, "medium");
    EXPECT_EQ(s.nodes[2].confidence, "high");
    ASSERT_EQ(s.edges.size(), 4u);
    EXPECT_EQ(s.edges[0].kind, "passage");
    EXPECT_TRUE(s.edges[0].sourceVisible);
    EXPECT_FALSE(s.edges[2].sourceVisible);
    EXPECT_EQ(s.edges[2].label, "Left branch");
    EXPECT_EQ(s.areas[0].kind, "hall");
    // A polygon vertex is a plain list of numbers, so a third value is kept beside the first two.
    EXPECT_EQ(s.areas[1].polygon[2], (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(s.routes[1].sections[0].edges.size(), 3u);
}

TEST(VizuSchematic, ToleratesWhatItCannotUse) {
    const auto empty = parse("{}");
    EXPECT_EQ(empty, VizuSchematic{});
    // A route id that is not in the document is itself a problem, not an exception.
    EXPECT_EQ(problems(empty, "r"), Messages{"route r"});
    // Tolerance stops at the top level: valid JSON that is no object raises DecodingError, and
    // text that is not JSON at all fails earlier with JsonReadError.
    EXPECT_THROW(parse("[]"), DecodingError);
    EXPECT_THROW(parse("not json"), JsonReadError);

    const auto s = parse(R"({"id": 5, "nodes": [{"id": "a", "x": "1"}, {"id": "b", "y": 2.5}],
        "edges": [{"id": "e", "sourceVisible": 1, "points": [[1, "a", 2], [5], [true, 3, 4]]}],
        "areas": [{"id": "x"}, 7], "routes": [{"id": "r", "sections": [{"edges": ["e", 3]}]}]})");
    // A scalar of the wrong type counts as absent: the number 5 gives an empty id, and the string
    // "1" below gives an x of 0 instead of being converted.
    EXPECT_EQ(s.id, "");
    EXPECT_EQ(s.nodes[0].x, 0);
    EXPECT_EQ(s.nodes[1].y, 2.5);
    EXPECT_FALSE(s.nodes[1].waypoint);
    EXPECT_TRUE(s.edges[0].sourceVisible);
    // Inside a point the non-numbers are dropped and the rest close up, so [1, "a", 2] becomes {1,
    // 2}; a point left with one number still stays.
    EXPECT_EQ(s.edges[0].points, (std::vector<std::vector<double>>{{1, 2}, {5}, {3, 4}}));
    // Lists of objects or ids are stricter than points: one bad element empties the whole list, so
    // the 7 also costs the usable area "x".
    EXPECT_TRUE(s.areas.empty());
    EXPECT_TRUE(s.routes[0].sections[0].edges.empty());
    EXPECT_TRUE(parse(R"({"edges": [{"points": [[1, 2], 3]}]})").edges[0].points.empty());
    EXPECT_TRUE(parse(R"({"nodes": [{"id": "a"}, "b"]})").nodes.empty());
}

TEST(VizuSchematic, RouteProblems) {
    const auto base = parse(fixture());
    EXPECT_TRUE(problems(base, "main").empty());
    EXPECT_TRUE(problems(base, "side").empty());

    struct Case {
        const char* name;
        const char* routes;
        // Expected messages in the order they are reported: unknown nodes come first, then what
        // the walk itself finds.
        Messages messages;
    };
    // In the stored document e1 joins E and A, and e2 leads from A to J. An edge can be walked
    // both ways, so e1 twice returns to E. After a wrong end the walk goes on from A, where e1
    // arrived, and e2 therefore adds no second message. The missing edge zz stops the walk, which
    // is why the empty last section is not reported.
    const Case cases[] = {
        {"no sections", R"([{"id": "r", "start": "E"}])", {}},
        {"unknown start", R"([{"id": "r", "start": "Z"}])", {"node Z"}},
        {"section without edges",
         R"([{"id": "r", "start": "E", "sections": [{"edges": [], "to": "E"}]}])",
         {"section 0: no edges"}},
        {"an edge there and back",
         R"([{"id": "r", "start": "E", "sections": [{"edges": ["e1", "e1"], "to": "E"}]}])",
         {}},
        {"wrong end, then walked on from where it arrived",
         R"([{"id": "r", "start": "E", "sections": [{"edges": ["e1"], "to": "J"},
             {"edges": ["e2"], "to": "J"}]}])",
         {"section 0 ends at A, not J"}},
        {"missing edge ends the test",
         R"([{"id": "r", "start": "E", "sections": [{"edges": ["e1"], "to": "Q"},
             {"edges": ["zz", "e2"], "to": "J"}, {"edges": [], "to": "J"}]}])",
         {"node Q", "section 0 ends at A, not Q", "edge zz"}},
        {"an edge that does not continue",
         R"([{"id": "r", "start": "E", "sections": [{"edges": ["e4"], "to": "C"}]}])",
         {"section 0: edge e4 does not start at E"}},
        {"first of two routes with one id",
         R"([{"id": "r", "start": "E"}, {"id": "r", "start": "Z"}])",
         {}},
    };
    for (const auto& c : cases) {
        auto doc = nlohmann::json::parse(fixture());
        // Only the routes are replaced, so the cases can rely on the stored nodes and edges.
        doc["routes"] = nlohmann::json::parse(c.routes);
        EXPECT_EQ(problems(parse(doc.dump()), "r"), c.messages) << c.name;
    }
    auto doubled = nlohmann::json::parse(fixture());
    doubled["edges"].push_back({{"id", "e1"}, {"from", "X"}, {"to", "Y"}});
    EXPECT_TRUE(problems(parse(doubled.dump()), "main").empty()); // the first e1 is walked
}

TEST(VizuSchematic, StrictRecordForm) {
    const auto s = parse(fixture());
    // Going through text, and not just a JSON value, shows that the record survives being written
    // out and read back.
    const auto text = nlohmann::json(toJson(s)).dump();
    EXPECT_EQ(fromJson(nlohmann::json::parse(text), std::type_identity<VizuSchematic>{}), s);
    const nlohmann::json node = toJson(s.nodes[1]);
    // An absent optional is left out of the record, not written as null, though a null is accepted
    // on reading, as nullLabel shows below.
    EXPECT_FALSE(node.contains("waypoint"));
    EXPECT_TRUE(nlohmann::json(toJson(s.nodes[0])).contains("waypoint"));
    EXPECT_FALSE(nlohmann::json(toJson(s.edges[0])).contains("label"));

    auto missing = nlohmann::json::parse(text);
    // The tolerant reader accepts nodes without a kind; the strict form must not.
    missing["nodes"][0].erase("kind");
    EXPECT_THROW(fromJson(missing, std::type_identity<VizuSchematic>{}), DecodingError);
    auto wrong = nlohmann::json::parse(text);
    wrong["edges"][0]["points"][0][0] = "x";
    EXPECT_THROW(fromJson(wrong, std::type_identity<VizuSchematic>{}), DecodingError);
    auto nullLabel = nlohmann::json::parse(text);
    nullLabel["edges"][2]["label"] = nullptr;
    EXPECT_FALSE(fromJson(nullLabel, std::type_identity<VizuSchematic>{}).edges[2].label);

    // Equal schematics parsed separately must hash alike, or hashed containers would not find
    // them.
    EXPECT_EQ(std::hash<VizuSchematic>{}(s), std::hash<VizuSchematic>{}(parse(fixture())));
    const auto ref = fromJson(nlohmann::json::parse(R"({"id": "s", "routeId": "r"})"),
                              std::type_identity<VizuSchematicRef>{});
    EXPECT_TRUE(ref.sectionIds.empty());
    // An empty list is still written, unlike an absent optional, although the reader accepts a
    // record without it.
    EXPECT_TRUE(nlohmann::json(toJson(ref)).contains("sectionIds"));
}

} // namespace

} // namespace ostrakel_tests::vizu_schematic_test_cpp
