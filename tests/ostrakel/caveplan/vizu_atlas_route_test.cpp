// The stored atlas route: fallback, optional and required keys, the strict conflict points and
// the action list that is written only when it holds an action.
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_atlas_route_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

namespace {

// Reads atlas routes from JSON and writes them back, to fix which keys are required, which fall
// back to a default, which are refused and which are never stored. The helper here supplies the
// ids and the source, so a test gives only the members it is about, without the leading comma.
// Tests that need generated ids or a faulty source pass a complete text instead. Most comparisons
// use whole values, so a changed default shows up as well.
std::string route(const std::string& members) {
    std::string text = R"({"id":"r","entryId":"e","source":{"recordId":"rec"})";
    if (!members.empty()) {
        text += "," + members;
    }
    return text + "}";
}

// Tests the shape of a generated id: 36 characters, lower-case hex digits and hyphens only, and
// the version digit 4. That digit opens the third group, at index 8 + 1 + 4 + 1 = 14.
bool isLowerUuid(const std::string& id) {
    return id.size() == 36 && id[14] == '4' &&
           id.find_first_not_of("0123456789abcdef-") == std::string::npos;
}

} // namespace

// Only the source is required. Absent ids are made anew on each read, so two reads of the same
// text give unequal routes.
TEST(VizuAtlasRoute, SourceAloneReadsDefaults) {
    const auto a = read<VizuAtlasRoute>(R"({"source":{"recordId":"rec"}})");
    const auto b = read<VizuAtlasRoute>(R"({"source":{"recordId":"rec"}})");
    EXPECT_TRUE(isLowerUuid(a.id));
    EXPECT_TRUE(isLowerUuid(a.entryId));
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    // Borrows the generated ids from the route just read, as they cannot be known beforehand. The
    // remaining members must equal the defaults of the type.
    const VizuAtlasRoute expected{
        .id = a.id, .source = VizuAtlasRef{.recordId = "rec"}, .entryId = a.entryId};
    EXPECT_EQ(a, expected);
    EXPECT_EQ(a.version, 1);
    EXPECT_EQ(a.entryLabelOrigin, VizuValueOrigin::user);
    EXPECT_EQ(a.entryDepthOrigin, VizuValueOrigin::unknown);
    // The comparison covers the order of the keys too. Absent optional values such as the entry
    // depth have no key, while the empty section list is written.
    EXPECT_EQ(keysOf(toJson(a)),
              (std::vector<std::string>{"version", "id", "source", "entryId", "entryLabel",
                                        "entryLabelOrigin", "entryDepthOrigin", "sections"}));
    // The texts of the source are written even when empty, but an absent pin is not.
    EXPECT_EQ(keysOf(toJson(a.source)),
              (std::vector<std::string>{"recordId", "placeName", "atlasVersion", "catalogVersion",
                                        "planTitle", "planBy"}));
}

TEST(VizuAtlasRoute, ReadingFailures) {
    struct Case {
        const char* name;
        std::string text;
        const char* message; // the start of the error text, or nullptr
    };
    // Messages lead from the outer type to the faulty member and count list entries from 0. Null
    // is refused for keys that have a fallback, so the fallback serves only an absent key.
    const Case cases[] = {
        {"no source", R"({"id":"r"})", "VizuAtlasRoute.source: missing"},
        {"null source", R"({"source":null})", "VizuAtlasRoute.source: null"},
        {"source without record", R"({"source":{"placeName":"p"}})",
         "VizuAtlasRoute.source: VizuAtlasRef.recordId: missing"},
        {"null fallback key", route(R"("entryLabelOrigin":null)"),
         "VizuAtlasRoute.entryLabelOrigin: null"},
        {"null sections", route(R"("sections":null)"), "VizuAtlasRoute.sections: null"},
        {"unknown line", route(R"("sections":[{"id":"s"},{"line":"dotted"}])"),
         "VizuAtlasRoute.sections[1]: VizuAtlasSection.line: unknown value"},
        {"unknown section kind", route(R"("sections":[{"kind":"cavern"}])"), nullptr},
        {"junction as text", route(R"("sections":[{"junction":"yes"}])"), nullptr},
        {"length as text", route(R"("sections":[{"lengthM":"12"}])"), nullptr},
        {"wrong-kind version", route(R"("version":"1")"), nullptr},
        {"action without label",
         route(R"("actions":[{"id":"a","type":"t","section":0,"leg":"in"}])"),
         "VizuAtlasRoute.actions[0]: VizuAtlasAction.label: missing"},
        {"fractional section",
         route(R"("actions":[{"id":"a","type":"t","section":0.5,"leg":"in","label":""}])"),
         nullptr},
        {"conflict point without depth", route(R"("conflictPoints":[{"distanceM":1}])"), nullptr},
        {"conflict point with null factor",
         route(R"("conflictPoints":[{"distanceM":1,"depthM":2,"inFactor":null}])"), nullptr},
        {"conflict point with unknown kind",
         route(R"("conflictPoints":[{"distanceM":1,"depthM":2,"kind":"cavern"}])"), nullptr},
        {"schematic without route", route(R"("schematic":{"id":"s"})"), nullptr},
        {"not an object", "[]", "VizuAtlasRoute: not an object"},
    };
    for (const auto& c : cases) {
        try {
            read<VizuAtlasRoute>(c.text.c_str());
            // Reached only if the read succeeds, which would otherwise let the row pass without a
            // check.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodingError& e) {
            if (c.message != nullptr) {
                // Searching backwards from position 0 can match only at the very start, so this
                // tests for a prefix and leaves the rest of the message open.
                EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u)
                    << c.name << ": " << e.what();
            }
        }
    }
}

TEST(VizuAtlasRoute, OptionalAndFallbackKeys) {
    // Null is accepted for an optional value and means absent. A newer version is read and kept,
    // and a section may carry the entry kind, since judging such content is not the reader's task.
    const auto r = read<VizuAtlasRoute>(
        route(R"("entryDepthM":null,"version":2,"sections":[{"id":"s","kind":"entry"}],
                 "source":{"recordId":"rec","pin":5})")
            .c_str());
    EXPECT_FALSE(r.entryDepthM);
    EXPECT_EQ(r.version, 2);
    ASSERT_EQ(r.sections.size(), 1u);
    EXPECT_EQ(r.sections[0], (VizuAtlasSection{.id = "s", .kind = VizuPointKind::entry}));
    // A pin that cannot be read is dropped without failing the route, whether it is a bare number
    // or, as further below, an object with too few members.
    EXPECT_FALSE(r.source.pin);

    const auto section = read<VizuAtlasSection>(R"({"id":"s"})");
    EXPECT_EQ(section, VizuAtlasSection{.id = "s"});
    EXPECT_EQ(section.toLabelOrigin, VizuValueOrigin::user);
    EXPECT_EQ(section.current, VizuAtlasCurrent::unknown);
    EXPECT_EQ(section.line, VizuAtlasLine::unknown);

    const auto pinless = read<VizuAtlasRoute>(
        route(R"("source":{"recordId":"rec","pin":{"schema":"atlas-pin/1","seq":3}})").c_str());
    EXPECT_FALSE(pinless.source.pin);
}

TEST(VizuAtlasRoute, ActionsAreWrittenOnlyWhenThereAreSome) {
    // An empty action list is kept in memory but not written, and actionsFor goes with it. The
    // round trip therefore gives a route without either and does not equal the original.
    auto r = read<VizuAtlasRoute>(route(R"("actions":[],"actionsFor":"sig")").c_str());
    ASSERT_TRUE(r.actions);
    EXPECT_TRUE(r.actions->empty());
    EXPECT_EQ(r.actionsFor, "sig");
    const auto written = toJson(r);
    EXPECT_FALSE(written.contains("actions"));
    EXPECT_FALSE(written.contains("actionsFor"));
    const auto back = roundTrip(r);
    EXPECT_FALSE(back.actions);
    EXPECT_FALSE(back.actionsFor);

    // The signature is still set at this point, yet without a list of actions it is not stored.
    r.actions.reset();
    EXPECT_FALSE(toJson(r).contains("actionsFor"));

    const auto withAction = read<VizuAtlasRoute>(
        route(
            R"("actions":[{"id":"a","type":"other","section":-1,"leg":"out","label":"x"}],"actionsFor":"sig")")
            .c_str());
    // The size must be known before front() is used. With one action present, both keys are stored
    // and the round trip is exact.
    ASSERT_EQ(withAction.actions->size(), 1u);
    EXPECT_TRUE(withAction.actions->front().isOther());
    EXPECT_FALSE(withAction.actions->front().distanceM);
    EXPECT_EQ(roundTrip(withAction), withAction);
}

// Unlike actions, an empty list of conflict points is stored as an empty array and comes back as
// present.
TEST(VizuAtlasRoute, ConflictPointsAreReadStrictly) {
    const auto empty = read<VizuAtlasRoute>(route(R"("conflictPoints":[])").c_str());
    ASSERT_TRUE(empty.conflictPoints);
    EXPECT_TRUE(empty.conflictPoints->empty());
    EXPECT_EQ(toJson(empty)["conflictPoints"], nlohmann::ordered_json::array());
    EXPECT_EQ(roundTrip(empty), empty);

    // A null speed is accepted as absent, although a null factor fails in the table above. The
    // position, sameAs and depthKnown are not taken from the text: the point has no coordinates
    // despite 1 and 2, and its depth stays known despite false.
    const auto r = read<VizuAtlasRoute>(
        route(R"("conflictPoints":[{"distanceM":5,"depthM":3,"speedMpm":null,"x":1,"y":2,
                                    "sameAs":"q","depthKnown":false}])")
            .c_str());
    ASSERT_EQ(r.conflictPoints->size(), 1u);
    const auto& p = r.conflictPoints->front();
    // A point without an id gets a generated one, as the route does.
    EXPECT_TRUE(isLowerUuid(p.id));
    EXPECT_EQ(p.kind, VizuPointKind::point);
    EXPECT_FALSE(p.speedMpm);
    EXPECT_FALSE(p.x);
    EXPECT_FALSE(p.y);
    EXPECT_FALSE(p.sameAs);
    EXPECT_TRUE(p.depthKnown);
}

TEST(VizuAtlasRoute, UnknownKeysAndAbsentTargetAreNotWritten) {
    const auto r = read<VizuAtlasRoute>(route(R"("colour":"red","targetM":null)").c_str());
    const auto written = toJson(r);
    EXPECT_FALSE(written.contains("colour"));
    EXPECT_FALSE(written.contains("targetM"));
    auto later = r;
    // The time of the last change takes part in equality, so two routes alike in everything else
    // still differ.
    later.updatedAt = "2025-02-02";
    EXPECT_NE(later, r);
    EXPECT_EQ(allCases<VizuValueOrigin>().size(), 4u);
    EXPECT_EQ(allCases<VizuAtlasLine>().back(), VizuAtlasLine::none);
}

} // namespace ostrakel_tests::vizu_atlas_route_test_cpp
