// Map readings: their JSON form, and their conversion into a network with questions.
#include "ostrakel/cave/network/vizu_route_read.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace ostrakel_tests::vizu_route_read_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuRouteRead;

namespace {

Reading readJson(std::string_view text) {
    return readReading(text);
}

std::string invalidText(const Reading& r, double mPerPx, const Fixes& fix = {}) {
    try {
        network(r, mPerPx, fix, "");
    } catch (const InvalidReading& e) {
        return e.what();
    }
    return "";
}

const VizuStation* stationOf(const Network& n, std::string_view id) {
    for (const auto& s : n.profile.stations) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

const VizuRoutePlans::Question* questionOf(const Network& n, std::string_view id) {
    for (const auto& q : n.questions) {
        if (q.id == id) {
            return &q;
        }
    }
    return nullptr;
}

Reading line2(double length = 100) {
    Reading r;
    r.nodes = {Node{"a", 0, 0}, Node{"b", length, 0}};
    r.edges = {Edge{"e", "a", "b"}};
    return r;
}

} // namespace

TEST(VizuRouteRead, DefaultsAndStrictKinds) {
    const Reading empty = readJson("{}");
    EXPECT_TRUE(empty.lineDrawn);
    EXPECT_EQ(empty, Reading{});
    EXPECT_EQ(readFixes("{}"), Fixes{});

    const Reading r = readJson(R"({"nodes":[{"id":"n","x":1,"y":2}],
        "edges":[{"id":"e","a":"n","b":"m"}],"arrows":[{"x":1,"y":1,"toward":null}],
        "questions":[{"text":"?"}],"extra":5})");
    EXPECT_EQ(r.nodes[0].kind, "bend");
    EXPECT_EQ(r.nodes[0].conf, 1.0);
    EXPECT_EQ(r.questions[0].conf, 0.5);
    EXPECT_FALSE(r.arrows[0].toward);
    const Edge& e = r.edges[0];
    EXPECT_TRUE(e.path.empty());
    EXPECT_EQ(e.style, "solid");
    EXPECT_EQ(e.status, "laid");
    EXPECT_EQ(e.line, "");
    EXPECT_FALSE(e.onInk);
    const auto written = toJson(e);
    EXPECT_TRUE(written.contains("path") && written.contains("style") &&
                written.contains("status") && written.contains("line") && written.contains("conf"));
    EXPECT_FALSE(written.contains("onInk"));
    // Round trip through text.
    EXPECT_EQ(readJson(toJson(r).dump()), r);

    const char* refused[] = {
        R"({"edges":[{"id":"e","a":"n","b":"m","style":null}]})",
        R"({"nodes":[{"id":"n","x":"1","y":2}]})",
        R"({"nodes":[{"x":1,"y":2}]})",
        R"({"lineDrawn":1})",
        R"({"nodes":{}})",
        R"({"edges":[{"id":"e","a":"n","b":"m","path":[[1,"2"]]}]})",
        R"([])",
    };
    for (const char* text : refused) {
        EXPECT_THROW(readJson(text), DecodingError) << text;
    }
    EXPECT_THROW(readJson("{"), JsonReadError);

    const Fixes f = readFixes(R"({"depths":{"2":null,"3":14.5}})");
    ASSERT_EQ(f.depths.size(), 2u);
    EXPECT_EQ(f.depths.at("2"), std::nullopt);
    EXPECT_EQ(f.depths.at("3"), 14.5);
    EXPECT_TRUE(toJson(f)["depths"]["2"].is_null());

    Reading swapped = r;
    swapped.nodes.push_back(Node{"z", 0, 0});
    Reading other = swapped;
    std::swap(other.nodes[0], other.nodes[1]);
    EXPECT_NE(swapped, other);
}

TEST(VizuRouteRead, TextReaderIsBounded) {
    std::string many = R"({"nodes":[)";
    for (std::size_t i = 0; i <= MAX_NODES; ++i) {
        many += (i > 0 ? "," : "") + std::string(R"({"id":"n)") + std::to_string(i) +
                R"(","x":0,"y":0})";
    }
    many += "]}";
    EXPECT_THROW(readJson(many), InvalidReading);
    std::string path = R"({"edges":[{"id":"e","a":"a","b":"b","path":[)";
    for (std::size_t i = 0; i <= maxPathPoints; ++i) {
        path += (i > 0 ? ",[0,0]" : "[0,0]");
    }
    path += "]}]}";
    EXPECT_THROW(readJson(path), InvalidReading);
    EXPECT_THROW(readJson(std::string(maxReadingBytes + 1, ' ')), InvalidReading);
    EXPECT_THROW(readJson(std::string(100, '[') + std::string(100, ']')), JsonReadError);
}

TEST(VizuRouteRead, ChecksInOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -1.0, inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(invalidText(line2(), bad), "scale") << bad;
    }
    EXPECT_EQ(invalidText(line2(), std::numeric_limits<double>::denorm_min()), "");

    Reading big;
    for (std::size_t i = 0; i < MAX_NODES; ++i) {
        big.nodes.push_back(Node{"n" + std::to_string(i), 0, 0});
    }
    EXPECT_EQ(invalidText(big, 1), "");
    big.nodes.push_back(Node{"extra", 0, 0});
    EXPECT_EQ(invalidText(big, 1), "size");

    Reading dupNodes = line2();
    dupNodes.nodes.push_back(Node{"a", 5, 5});
    EXPECT_EQ(invalidText(dupNodes, 1), "duplicate reading ids");
    Reading dupEdges = line2();
    dupEdges.edges.push_back(Edge{"e", "b", "a"});
    EXPECT_EQ(invalidText(dupEdges, 1), "duplicate reading ids");
    Reading sameIdBothKinds = line2();
    sameIdBothKinds.edges[0].id = "a";
    EXPECT_EQ(invalidText(sameIdBothKinds, 1), "");

    struct Case {
        const char* name;
        Edge edge;
        const char* text;
    } cases[] = {
        {"status", Edge{"e", "a", "b", {}, "solid", "surveyed"}, "line semantics"},
        {"style", Edge{"e", "a", "b", {}, "dotted"}, "line semantics"},
        {"ink above 1", Edge{"e", "a", "b", {}, "solid", "laid", "", 1, 1.5}, "ink confidence"},
        {"ink nan",
         Edge{"e", "a", "b", {}, "solid", "laid", "", 1, std::numeric_limits<double>::quiet_NaN()},
         "ink confidence"},
        {"three numbers", Edge{"e", "a", "b", {{1, 2, 3}}}, "path point"},
        {"infinite", Edge{"e", "a", "b", {{1, inf}}}, "path point"},
    };
    for (const auto& c : cases) {
        Reading r = line2();
        r.edges = {c.edge};
        EXPECT_EQ(invalidText(r, 1), c.text) << c.name;
    }
    // A fix does not excuse an unknown status.
    Reading unknown = line2();
    unknown.edges[0].status = "surveyed";
    Fixes fix;
    fix.laid = {"e"};
    EXPECT_EQ(invalidText(unknown, 1, fix), "line semantics");

    // A zigzag whose every corner stays: 200 points pass, 201 do not.
    Reading zig = line2(4020);
    for (int i = 1; i < 199; ++i) {
        zig.edges[0].path.push_back({i * 20.0, (i % 2) * 10.0});
    }
    EXPECT_EQ(invalidText(zig, 1), "");
    zig.edges[0].path.push_back({4000.0, 10.0});
    EXPECT_EQ(invalidText(zig, 1), "route path is too complex");
}

TEST(VizuRouteRead, StationsLegsAndSimplification) {
    const Network plain = network(line2(), 0.05, {}, "");
    ASSERT_EQ(plain.profile.legs.size(), 1u);
    EXPECT_EQ(plain.profile.legs[0].from, "a");
    EXPECT_EQ(plain.profile.legs[0].to, "b");
    EXPECT_DOUBLE_EQ(plain.profile.legs[0].lengthM, 5.0);
    EXPECT_EQ(plain.profile.id, "plan-reading");
    EXPECT_EQ(plain.profile.provenance->kind, "photo");
    EXPECT_FALSE(plain.profile.stations[0].depthKnown);

    Reading bent = line2();
    bent.edges[0].path = {{30, 1.9}, {50, 2.5}, {70, 0.5}};
    const Network n = network(bent, 1, {}, std::string(130, 'x'));
    EXPECT_EQ(n.profile.name, std::string(120, 'x'));
    ASSERT_EQ(n.profile.legs.size(), 2u);
    EXPECT_EQ(n.profile.legs[0].to, "e.1");
    ASSERT_TRUE(stationOf(n, "e.1"));
    EXPECT_EQ(stationOf(n, "e.1")->y, -2.5);

    Reading placed;
    placed.nodes = {Node{"p", 10, 20}};
    const Network p = network(placed, 0.5, {}, "");
    EXPECT_EQ(p.profile.stations[0].x, 5.0);
    EXPECT_EQ(p.profile.stations[0].y, -10.0);

    Reading halves;
    halves.nodes = {Node{"h1", 0.25, 0.3}, Node{"h2", 0, 0.25}};
    const Network h = network(halves, 1, {}, "");
    EXPECT_EQ(h.profile.stations[0].x, 0.3);
    EXPECT_EQ(h.profile.stations[0].y, -0.3);
    EXPECT_EQ(h.profile.stations[1].y, -0.2);

    Reading dangling = line2();
    dangling.edges.push_back(Edge{"x", "a", "nowhere"});
    const Network d = network(dangling, 1, {}, "");
    EXPECT_EQ(d.profile.legs.size(), 1u);
    EXPECT_EQ(d.profile.stations.size(), 2u);

    Fixes both;
    both.explored = {"e"};
    both.laid = {"e"};
    EXPECT_EQ(network(line2(), 1, both, "").profile.legs[0].status, VizuLineStatus::explored);

    // A stroke id that would clash with a node id gets a counter.
    Reading clash = bent;
    clash.nodes.push_back(Node{"e.1", 500, 500});
    const Network c = network(clash, 1, {}, "");
    EXPECT_EQ(c.profile.legs[0].to, "e.1~1");
}

TEST(VizuRouteRead, CrossingsSplitTheSecondLine) {
    Reading r;
    r.nodes = {Node{"w", 0, 50}, Node{"x", 50, 50, "tee", 0.4}, Node{"e", 100, 50},
               Node{"n", 50, 0}, Node{"s", 50, 100}};
    r.edges = {Edge{"1", "w", "x", {}, "solid", "laid", "L1"},
               Edge{"2", "x", "e", {}, "solid", "laid", "L1"},
               Edge{"3", "n", "x", {}, "solid", "laid", "L2"}};
    const Network joined = network(r, 1, {}, "");
    const auto* tee = questionOf(joined, "node:x:tee");
    ASSERT_TRUE(tee);
    EXPECT_FALSE(tee->answered);
    ASSERT_EQ(stationOf(joined, "x")->features.size(), 1u);

    Fixes fix;
    fix.separate = {"x"};
    const Network crossed = network(r, 1, fix, "");
    EXPECT_EQ(crossed.profile.legs[2].to, "x~x1");
    ASSERT_TRUE(stationOf(crossed, "x~x1"));
    EXPECT_EQ(stationOf(crossed, "x~x1")->x, 50.0);
    EXPECT_EQ(crossed.profile.legs[0].to, "x");
    EXPECT_FALSE(questionOf(crossed, "node:x:tee")); // degree dropped to 2

    // A "cross" of one line gets no junction mark; a "tee" does.
    Reading one = r;
    one.edges[2].line = "L1";
    one.nodes[1].kind = "cross";
    one.nodes[1].conf = 1;
    EXPECT_TRUE(stationOf(network(one, 1, {}, ""), "x")->features.empty());
    one.nodes[1].kind = "tee";
    EXPECT_EQ(stationOf(network(one, 1, {}, ""), "x")->features.size(), 1u);
}

TEST(VizuRouteRead, EdgeQuestions) {
    Reading r = line2();
    r.edges[0].conf = 0.5;
    r.edges[0].onInk = 0.42;
    const Network n = network(r, 1, {}, "");
    ASSERT_EQ(n.questions.size(), 2u);
    EXPECT_EQ(n.questions[0].id, "edge:e:style");
    EXPECT_EQ(n.questions[1].id, "edge:e:ink");
    EXPECT_NE(n.questions[1].text.find("42"), std::string::npos);
    EXPECT_FALSE(n.questions[0].answered);
    // Two simplified points: the middle is the end node b.
    EXPECT_EQ(n.questions[0].x, 100.0);
    EXPECT_EQ(n.questions[0].x, n.questions[1].x);

    Fixes explored;
    explored.explored = {"e"};
    const Network e = network(r, 1, explored, "");
    ASSERT_EQ(e.questions.size(), 1u);
    EXPECT_TRUE(e.questions[0].answered);

    r.edges[0].conf = 0.7;
    r.edges[0].onInk = 0.6;
    EXPECT_TRUE(network(r, 1, {}, "").questions.empty());
}

TEST(VizuRouteRead, DepthLabels) {
    Reading r = line2();
    r.depths = {Depth{0, 59, 12.0}};
    EXPECT_EQ(stationOf(network(r, 1, {}, ""), "a")->depthM, 12.0);
    EXPECT_TRUE(stationOf(network(r, 1, {}, ""), "a")->depthKnown);
    r.depths = {Depth{0, 61, 12.0}};
    EXPECT_FALSE(stationOf(network(r, 1, {}, ""), "a")->depthKnown);

    r.depths = {Depth{0, 10, 12.0}};
    Fixes removed;
    removed.depths["0"] = std::nullopt;
    EXPECT_FALSE(stationOf(network(r, 1, removed, ""), "a")->depthKnown);
    Fixes corrected;
    corrected.depths["0"] = 14.46;
    EXPECT_EQ(stationOf(network(r, 1, corrected, ""), "a")->depthM, 14.5);
    r.depths = {Depth{0, 10, 350}};
    EXPECT_FALSE(stationOf(network(r, 1, {}, ""), "a")->depthKnown);

    r.depths = {Depth{0, 10, 8, "   ", 0.5}};
    const Network q = network(r, 1, {}, "");
    ASSERT_EQ(q.questions.size(), 1u);
    EXPECT_EQ(q.questions[0].id, "depth:0");
    EXPECT_NE(q.questions[0].text.find('8'), std::string::npos);
    EXPECT_FALSE(q.questions[0].changesRoute);
}

TEST(VizuRouteRead, ArrowsAnchorOrSplit) {
    Reading r = line2(10);
    r.arrows = {Arrow{1, 0, "b"}};
    const Network near = network(r, 1, {}, "");
    ASSERT_EQ(stationOf(near, "a")->features.size(), 1u);
    EXPECT_EQ(stationOf(near, "a")->features[0].towardId, "b");

    r.arrows = {Arrow{5, 2, "nowhere"}, Arrow{5, 1}};
    const Network mid = network(r, 1, {}, "");
    ASSERT_EQ(mid.profile.legs.size(), 2u);
    EXPECT_DOUBLE_EQ(mid.profile.legs[0].lengthM, 5.0);
    EXPECT_DOUBLE_EQ(mid.profile.legs[1].lengthM, 5.0);
    EXPECT_EQ(mid.profile.legs[0].to, "arrow0");
    const auto* split = stationOf(mid, "arrow0");
    ASSERT_TRUE(split);
    ASSERT_EQ(split->features.size(), 1u); // the second arrow anchors there too
    EXPECT_FALSE(split->features[0].towardId);

    r.arrows = {Arrow{5, 0, std::nullopt, 0.69}, Arrow{5, 40}};
    EXPECT_EQ(network(r, 1, {}, "").profile.legs.size(), 1u);
}

TEST(VizuRouteRead, ReaderAndNoLineQuestions) {
    Reading r;
    r.questions = {Ask{1.0, std::nullopt, std::string(250, 'q')}, Ask{2.0, 4.0, "?"}};
    r.lineDrawn = false;
    const Network n = network(r, 1, {}, "");
    ASSERT_EQ(n.questions.size(), 3u);
    EXPECT_FALSE(n.questions[0].x);
    EXPECT_FALSE(n.questions[0].y);
    EXPECT_EQ(n.questions[0].text.size(), 200u);
    EXPECT_EQ(n.questions[1].y, -4.0);
    EXPECT_EQ(n.questions[2].id, "noline");
    EXPECT_EQ(n.questions[2].options, std::vector<std::string>{"OPT_ACCEPT"});
    Reading bare;
    bare.lineDrawn = false;
    const Network b = network(bare, 1, {}, "");
    EXPECT_TRUE(b.profile.stations.empty());
    EXPECT_EQ(b.questions.size(), 1u);
}

} // namespace ostrakel_tests::vizu_route_read_test_cpp
