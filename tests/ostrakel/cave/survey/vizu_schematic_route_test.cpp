// A schematic route's drawn lines, its atlas sections, applying and binding it, and labels.
#include "ostrakel/cave/survey/vizu_schematic_route.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "tests/support/scoped_globals.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel_tests::vizu_schematic_route_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSchematics;
using ostrakel::tests::ScopedLanguage;

namespace {

// Checks how a route on a schematic becomes drawn lines and atlas sections, how it is applied to
// an atlas route, and whether the two still belong together. The tests load one fixture cave and
// alter copies of it to reach the failure cases, where the functions give an empty result rather
// than a partial one. applyRoute writes a reference with the section ids into the atlas route, and
// bound later compares that reference with the sections present. The last test covers points along
// a line and label texts.
VizuSchematic cave() {
    return parse(ostrakel::testing::fixtureText("schematic/cave.json"));
}

// The result refers into s, so s must outlive it. An unknown id throws, which fails the test at
// once.
const VizuSchematic::Route& route(const VizuSchematic& s, std::string_view id) {
    for (const auto& r : s.routes) {
        if (r.id == id) {
            return r;
        }
    }
    throw std::logic_error("no route");
}

// Gives predictable ids by index, "s0", "s1" and so on, so that tests can compare them.
SectionIds numbered() {
    return [](std::int64_t i) { return "s" + std::to_string(i); };
}

TEST(VizuSchematicRoute, SectionLines) {
    const auto s = cave();
    const auto lines = sectionPaths(s, route(s, "main"));
    ASSERT_TRUE(lines);
    // e2 is drawn from its far end and turned round; the shared joint appears once.
    EXPECT_EQ((*lines)[0], (SectionLine{{0, 0}, {10, 0}, {15, 2}, {20, 0}}));
    // Sections are not merged across: the second line starts with its own first point.
    EXPECT_EQ((*lines)[1], (SectionLine{{20, 0}, {30, 0}}));

    auto apart = s;
    apart.edges[1].points = {{20, 0}, {10, 1}};
    // {5} has only one coordinate and is dropped from the line. The edges now end at {10, 0} and
    // {10, 1}, so they share no joint and both points stay.
    apart.edges[0].points = {{0, 0}, {5}, {10, 0}};
    EXPECT_EQ((*sectionPaths(apart, route(apart, "main")))[0],
              (SectionLine{{0, 0}, {10, 0}, {10, 1}, {20, 0}}));
    auto broken = s;
    // One section whose end doesn't fit its edges empties the whole result, not just its own line.
    broken.routes[0].sections[0].to = "A";
    EXPECT_FALSE(sectionPaths(broken, route(broken, "main")));
}

TEST(VizuSchematicRoute, AtlasSections) {
    ScopedLanguage en("en");
    const auto s = cave();
    const auto made = sections(s, "main", numbered());
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 2u);
    const auto& first = (*made)[0];
    EXPECT_EQ(first.id, "s0");
    EXPECT_EQ(first.toLabel, "Junction");
    EXPECT_TRUE(first.junction); // three passages meet at J and the route goes on
    // The passage not taken at the junction is named by its edge id when it has no label. The
    // labelled copy below shows the label taking over.
    EXPECT_EQ(first.branch, VizuAtlasRoutes::text("SCHEMA_BRANCH_EDGE", std::string("e4")));
    EXPECT_EQ(first.note,
              VizuAtlasRoutes::text("SCHEMA_SECTION_NOTE", std::string("Vizu Cave"),
                                    "e1 (" + VizuAtlasRoutes::text("SCHEMA_CONF_LOW") + "), e2 (" +
                                        VizuAtlasRoutes::text("SCHEMA_CONF_MEDIUM") + ")"));
    // The drawing supplies no measurements, so length and depth stay empty and the length's origin
    // is marked unknown.
    EXPECT_FALSE(first.lengthM || first.depthM);
    EXPECT_EQ(first.lengthOrigin, VizuValueOrigin::unknown);
    EXPECT_EQ(first.kind, VizuPointKind::point);
    EXPECT_FALSE((*made)[1].junction); // the last section never is
    EXPECT_TRUE((*made)[1].branch.empty());

    auto labelled = s;
    labelled.edges[3].label = "Main way";
    EXPECT_EQ((*sections(labelled, "main", numbered()))[0].branch, "Main way");
    auto two = s;
    two.edges.erase(two.edges.begin() + 2); // only two passages meet at J
    EXPECT_FALSE((*sections(two, "main", numbered()))[0].junction);
    EXPECT_FALSE(sections(s, "none", numbered()));
    auto broken = s;
    broken.routes[0].start = "Z";
    EXPECT_FALSE(sections(broken, "main", numbered()));
}

TEST(VizuSchematicRoute, ApplyingAndBinding) {
    const auto s = cave();
    VizuAtlasRoute atlas;
    // Three empty sections that must be replaced by the route's two, not added to. The entry depth
    // set next has to survive.
    atlas.sections.resize(3);
    atlas.entryDepthM = 4;
    const auto applied = applyRoute(atlas, s, "main", numbered());
    ASSERT_TRUE(applied);
    ASSERT_EQ(applied->sections.size(), 2u);
    EXPECT_EQ(applied->sections[1].id, "s1");
    // Filled from the start node because the atlas route had no entry label. One already present
    // is kept together with its origin, as the named copy below shows.
    EXPECT_EQ(applied->entryLabel, "W0 \u00b7 Entry");
    EXPECT_EQ(applied->entryLabelOrigin, VizuValueOrigin::user);
    EXPECT_EQ(applied->entryDepthM, 4);
    EXPECT_EQ(applied->schematic,
              (VizuSchematicRef{.id = "orda-1", .routeId = "main", .sectionIds = {"s0", "s1"}}));
    EXPECT_TRUE(bound(s, "main", &*applied));

    auto named = atlas;
    named.entryLabel = "Cenote";
    named.entryLabelOrigin = VizuValueOrigin::source;
    const auto kept = applyRoute(named, s, "main", numbered());
    EXPECT_EQ(kept->entryLabel, "Cenote");
    EXPECT_EQ(kept->entryLabelOrigin, VizuValueOrigin::source);
    EXPECT_FALSE(applyRoute(atlas, s, "nope", numbered()));
    // Without an id function the ids are generated, 36 characters long like a UUID in text form.
    const auto fresh = applyRoute(atlas, s, "main");
    EXPECT_EQ(fresh->sections[0].id.size(), 36u);

    struct Case {
        const char* name;
        std::function<void(VizuAtlasRoute&)> change;
        bool bound;
    };
    // Binding depends on the reference and on the section ids in their order, ignoring letter
    // case. Editing a section's values therefore keeps it, while adding or reordering sections
    // breaks it.
    const Case cases[] = {
        {"values edited", [](VizuAtlasRoute& r) { r.sections[0].lengthM = 80; }, true},
        {"ids in another letter case", [](VizuAtlasRoute& r) { r.sections[0].id = "S0"; }, true},
        {"section added", [](VizuAtlasRoute& r) { r.sections.push_back({}); }, false},
        {"sections reordered", [](VizuAtlasRoute& r) { std::swap(r.sections[0], r.sections[1]); },
         false},
        {"another schematic", [](VizuAtlasRoute& r) { r.schematic->id = "other"; }, false},
        {"no reference", [](VizuAtlasRoute& r) { r.schematic.reset(); }, false},
    };
    for (const auto& c : cases) {
        auto r = *applied;
        c.change(r);
        EXPECT_EQ(bound(s, "main", &r), c.bound) << c.name;
    }
    EXPECT_FALSE(bound(s, std::nullopt, &*applied));
    EXPECT_FALSE(bound(s, "side", &*applied));
    EXPECT_FALSE(bound(s, "main", nullptr));
    auto none = s;
    none.routes[0].sections.clear();
    VizuAtlasRoute empty;
    empty.schematic = VizuSchematicRef{.id = "orda-1", .routeId = "main"};
    // A route without sections matches an atlas route without sections as long as the reference
    // names both ids.
    EXPECT_TRUE(bound(none, "main", &empty));
}

TEST(VizuSchematicRoute, PointsLabelsAndDots) {
    const SectionLine line{{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        double fraction;
        Point point;
    };
    // The fraction is of the line's length, here 20, not of its number of points. 0.75 means 15
    // along: 10 on the first stretch and 5 on the second, so {10, 5}. Fractions outside 0 to 1
    // stop at the ends.
    const Case cases[] = {{0.25, {5, 0}}, {0.5, {10, 0}}, {0.75, {10, 5}},
                          {2, {10, 10}},  {-1, {0, 0}},   {1, {10, 10}}};
    for (const auto& c : cases) {
        EXPECT_EQ(along(line, c.fraction), c.point) << c.fraction;
    }
    EXPECT_EQ(along({}, 0.5), (Point{0, 0}));
    EXPECT_EQ(along({{3, 4}}, 0.5), (Point{3, 4}));
    // Two equal points make a line of length 0, where a share of the length can't be worked out by
    // division; the point itself is returned.
    EXPECT_EQ(along({{3, 4}, {3, 4}}, 0.5), (Point{3, 4}));

    using Node = VizuSchematic::Node;
    EXPECT_EQ(nodeLabel(Node{.label = "Big room", .waypoint = "W3"}), "W3 \u00b7 Big room");
    EXPECT_EQ(nodeLabel(Node{.label = "Sump"}), "Sump");
    // An empty waypoint is still present, so the separator is written. Only a missing one leaves
    // it out.
    EXPECT_EQ(nodeLabel(Node{.label = "A", .waypoint = ""}), " \u00b7 A");
    EXPECT_EQ(nodeLabel(Node{.waypoint = "W"}), "W");
    EXPECT_EQ(nodeLabel(Node{}), "");
    // 38 + 1 + 21 makes 60 characters, too long for a label. The shortened text drops the space
    // before the ellipsis, while exactly 40 characters, tested below, stay whole.
    const std::string sixty = std::string(38, 'a') + " " + std::string(21, 'b');
    EXPECT_EQ(nodeLabel(Node{.label = sixty}), std::string(38, 'a') + "\u2026");
    EXPECT_EQ(nodeLabel(Node{.label = std::string(40, 'x')}), std::string(40, 'x'));

    EXPECT_EQ(trimDots("Survey team. . "), "Survey team");
    EXPECT_EQ(trimDots("a.b.c"), "a.b.c");
    // Only dots and spaces are trimmed from the end, so the tab stops the trimming and stays.
    EXPECT_EQ(trimDots("end\t."), "end\t");
}

} // namespace

} // namespace ostrakel_tests::vizu_schematic_route_test_cpp
