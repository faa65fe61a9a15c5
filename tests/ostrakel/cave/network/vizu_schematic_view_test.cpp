// The drawable schematic: extent, highlight, depth labels, stage stops, the turn and its texts.
#include "ostrakel/cave/network/vizu_schematic_view.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_schematic_view_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSchematics;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

VizuSchematic cave() {
    return parse(ostrakel::testing::fixtureText("schematic/cave.json"));
}

/// The atlas route built from the "main" route: two sections of 100 m.
VizuAtlasRoute applied(const VizuSchematic& s) {
    VizuAtlasRoute atlas;
    atlas.entryDepthM = 4;
    atlas.entryDepthOrigin = VizuValueOrigin::source;
    auto route =
        *applyRoute(atlas, s, "main", [](std::int64_t i) { return "s" + std::to_string(i); });
    for (auto& section : route.sections) {
        section.lengthM = 100;
        section.lengthOrigin = VizuValueOrigin::user;
    }
    route.sections[0].depthM = 20;
    route.sections[0].depthOrigin = VizuValueOrigin::user;
    return route;
}

/// Stages: one left at the first point (with a cache depth), one dropped at 150 m, one on a
/// cylinder the plan lacks, and one beyond the route's known length.
PlanInput plan() {
    auto line = lineOf({{0, 5}, {150, 20}, {250, 25}});
    line.stages = {stageOn(2, "P0"), stageOn(3, "p1"), stageOn(9, "P1"), stageOn(3, "P2")};
    line.stages[0].externalCacheDepthM = 20;
    return inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas{0.5, 0}),
                    cylinderOf(3, GasRole::deco, Gas{0.32, 0})},
                   line);
}

VizuAtlasRoutes::Summary summaryAt(double distanceM, std::int64_t section) {
    VizuAtlasRoutes::Summary summary{.route = {}};
    summary.times = Vizu::Times{};
    summary.limiting = VizuAtlasRoutes::Limit{
        .key = "TURN_RULE", .distanceM = distanceM, .reachesTarget = false, .section = section};
    summary.valuesDemo = 3;
    return summary;
}

TEST(VizuSchematicView, BoundRouteWithPlanAndSummary) {
    ScopedLanguage en("en");
    const auto s = cave();
    const auto atlas = applied(s);
    const auto input = plan();
    const auto summary = summaryAt(50, 0);
    const View v = view(s, "main", &atlas, &summary, &input);

    EXPECT_EQ(v.title, "Vizu Cave");
    EXPECT_EQ((std::vector<double>{v.minX, v.minY, v.maxX, v.maxY}),
              (std::vector<double>{-3, -5, 30, 40}));
    EXPECT_FALSE(v.unbound);
    ASSERT_EQ(v.lines.size(), 4u);
    EXPECT_TRUE(v.lines[0].onRoute && v.lines[1].onRoute && v.lines[3].onRoute);
    EXPECT_FALSE(v.lines[2].onRoute);
    EXPECT_FALSE(v.lines[2].sourceVisible);
    ASSERT_EQ(v.marks.size(), 5u);
    EXPECT_EQ(v.marks[0].depth, VizuAtlasRoutes::valueText(4.0, VizuValueOrigin::source));
    EXPECT_TRUE(v.marks[0].onRoute);
    EXPECT_FALSE(v.marks[1].onRoute); // passed inside a section
    EXPECT_FALSE(v.marks[1].depth);
    EXPECT_EQ(v.marks[2].depth, VizuAtlasRoutes::valueText(20.0, VizuValueOrigin::user));
    EXPECT_EQ(v.marks[4].depth, VizuAtlasRoutes::valueText(std::nullopt, VizuValueOrigin::unknown));
    EXPECT_EQ(v.marks[0].label, "W0 \u00b7 Entry");

    ASSERT_EQ(v.stops.size(), 2u);
    const auto& cave0 = *input.vizu;
    EXPECT_EQ(v.stops[0], (Stop{.x = 0,
                                .y = 0,
                                .label = VizuAtlasRoutes::text("SCHEMA_DEPOSIT_AT",
                                                               Vizu::stageLabel(input, cave0, 0),
                                                               VizuFormat::metres(20)),
                                .deposit = true}));
    EXPECT_EQ(v.stops[1], (Stop{.x = 25,
                                .y = 0,
                                .label = VizuAtlasRoutes::text("SCHEMA_DROP", std::string("S1"),
                                                               VizuFormat::metres(150)),
                                .deposit = false}));
    const auto lines = *sectionPaths(s, s.routes[0]);
    const Point turn = along(lines[0], 0.5);
    ASSERT_TRUE(v.turn);
    EXPECT_EQ(*v.turn, (Turn{.x = turn.x,
                             .y = turn.y,
                             .text = VizuAtlasRoutes::text("SCHEMA_TURN", VizuFormat::metres(50)),
                             .section = 0}));
    EXPECT_EQ(v.banner, VizuAtlasRoutes::text("DEMO_BANNER", std::int64_t{3}));
    EXPECT_EQ(v.legend.size(), 6u);
    EXPECT_EQ(v.legend.back(), VizuAtlasRoutes::text("SCHEMA_NOT_SCALE"));
    EXPECT_EQ(v.source, VizuAtlasRoutes::text("SCHEMA_SOURCE", std::string("Survey team"),
                                              std::string("2019"), std::string("CC BY 4.0")));
    EXPECT_EQ(v.areas, s.areas);
}

TEST(VizuSchematicView, WithoutRouteOrAtlasRoute) {
    ScopedLanguage en("en");
    auto s = cave();
    const View bare = view(s, std::nullopt, nullptr, nullptr, nullptr);
    for (const auto& line : bare.lines) {
        EXPECT_FALSE(line.onRoute);
    }
    for (const auto& mark : bare.marks) {
        EXPECT_FALSE(mark.onRoute || mark.depth);
    }
    EXPECT_TRUE(bare.stops.empty());
    EXPECT_FALSE(bare.turn || bare.unbound || bare.banner);
    EXPECT_EQ(bare.legend.size(), 5u);

    const View highlighted = view(s, "main", nullptr, nullptr, nullptr);
    EXPECT_TRUE(highlighted.lines[0].onRoute);
    EXPECT_TRUE(highlighted.marks[4].onRoute);
    EXPECT_FALSE(highlighted.marks[4].depth);

    s.title.clear();
    s.nodes.clear();
    s.edges.clear();
    s.areas.clear();
    const View empty = view(s, std::nullopt, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.title, VizuAtlasRoutes::text("SCHEMA_HEAD"));
    EXPECT_EQ((std::vector<double>{empty.minX, empty.minY, empty.maxX, empty.maxY}),
              (std::vector<double>{0, 0, 1, 1}));
}

TEST(VizuSchematicView, AnUnboundAtlasRouteIsIgnoredAndNoted) {
    ScopedLanguage en("en");
    const auto s = cave();
    auto atlas = applied(s);
    std::swap(atlas.sections[0], atlas.sections[1]);
    const auto input = plan();
    const auto summary = summaryAt(50, 0);
    for (const auto& routeId :
         {std::optional<std::string_view>("main"), std::optional<std::string_view>()}) {
        const View v = view(s, routeId, &atlas, &summary, &input);
        EXPECT_EQ(v.unbound, VizuAtlasRoutes::text("SCHEMA_UNBOUND"));
        EXPECT_FALSE(v.lines[0].onRoute);
        EXPECT_FALSE(v.marks[0].depth);
        EXPECT_TRUE(v.stops.empty());
        EXPECT_FALSE(v.turn);
    }
}

TEST(VizuSchematicView, StopsAndTurnEdgeCases) {
    ScopedLanguage en("en");
    const auto s = cave();
    const auto atlas = applied(s);
    const auto lines = *sectionPaths(s, s.routes[0]);
    const auto* route = &s.routes[0];

    auto input = plan();
    input.vizu.mutate().stages = {stageOn(3, "P1")};
    input.vizu.mutate().points[1].distanceM = 100 + 1e-7; // at the end of section 0
    auto stops1 = stops(route, &lines, &atlas, &input);
    ASSERT_EQ(stops1.size(), 1u);
    EXPECT_EQ((Point{stops1[0].x, stops1[0].y}), lines[0].back());

    auto unknown = atlas;
    unknown.sections[0].lengthM.reset();
    EXPECT_TRUE(stops(route, &lines, &unknown, &input).empty());
    auto withoutCache = plan();
    withoutCache.vizu.mutate().stages = {stageOn(2, "P0")};
    EXPECT_EQ(stops(route, &lines, &atlas, &withoutCache)[0].label,
              VizuAtlasRoutes::text("SCHEMA_DEPOSIT",
                                    Vizu::stageLabel(withoutCache, *withoutCache.vizu, 0)));

    const auto beyond = summaryAt(500, -1);
    EXPECT_EQ(turnMark(route, &lines, &atlas, &beyond),
              (Turn{.x = 30,
                    .y = 0,
                    .text = VizuAtlasRoutes::text("SCHEMA_TURN_BEYOND", VizuFormat::metres(500)),
                    .section = -1}));
    auto failed = summaryAt(50, 0);
    failed.error = "no";
    EXPECT_FALSE(turnMark(route, &lines, &atlas, &failed));
    auto notTimed = summaryAt(50, 0);
    notTimed.times.reset();
    EXPECT_FALSE(turnMark(route, &lines, &atlas, &notTimed));
    auto noLimit = summaryAt(50, 0);
    noLimit.limiting.reset();
    EXPECT_FALSE(turnMark(route, &lines, &atlas, &noLimit));
    auto plain = summaryAt(50, 0);
    plain.valuesDemo = 0;
    EXPECT_FALSE(view(s, "main", &atlas, &plain, nullptr).banner);
}

TEST(VizuSchematicView, StageLabels) {
    ScopedLanguage en("en");
    auto line = lineOf({{0, 5}, {100, 20}});
    line.stages = {stageOn(2, "P0"), stageOn(3, "P1"), stageOn(3, std::nullopt)};
    const auto input =
        inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas{0.5, 0}),
                 cylinderOf(3, GasRole::deco)},
                line);
    EXPECT_EQ(Vizu::stageLabel(input, line, 0), (Gas{0.5, 0}.name()));
    EXPECT_EQ(Vizu::stageLabel(input, line, 1), "S1");
    EXPECT_EQ(Vizu::stageLabel(input, line, 2), "S2");
    EXPECT_EQ(Vizu::stageLabel(input, line, 7), "S8");
    EXPECT_FALSE(Vizu::stageLabel(input, line, -1).empty());
}

TEST(VizuSchematicView, KeyedTextsInEveryLanguage) {
    struct Key {
        const char* key;
        int arguments;
    };
    const Key keys[] = {
        {"SCHEMA_HEAD", 0},          {"SCHEMA_LEGEND_ROUTE", 0},  {"SCHEMA_LEGEND_SOLID", 0},
        {"SCHEMA_LEGEND_DASHED", 0}, {"SCHEMA_LEGEND_DEPTHS", 0}, {"SCHEMA_LEGEND_STOPS", 0},
        {"SCHEMA_NOT_SCALE", 0},     {"SCHEMA_SOURCE", 3},        {"SCHEMA_UNBOUND", 0},
        {"DEMO_BANNER", 1},          {"SCHEMA_DEPOSIT", 1},       {"SCHEMA_DEPOSIT_AT", 2},
        {"SCHEMA_DROP", 2},          {"SCHEMA_TURN", 1},          {"SCHEMA_TURN_BEYOND", 1},
        {"SCHEMA_CONF_LOW", 0},      {"SCHEMA_CONF_MEDIUM", 0},   {"SCHEMA_CONF_HIGH", 0},
        {"SCHEMA_BRANCH_EDGE", 1},   {"SCHEMA_SECTION_NOTE", 2},  {"UNKNOWN_VALUE", 0},
        {"ORIGIN_SOURCE", 0},        {"ORIGIN_USER", 0},          {"ORIGIN_DEMO", 0},
        {"ORIGIN_UNKNOWN", 0},
    };
    const auto& table = VizuAtlasRoutes::table().table();
    for (const auto& language : I18n::languages) {
        const auto texts = table.find(language.code);
        ASSERT_NE(texts, table.end()) << language.code;
        for (const auto& [key, arguments] : keys) {
            const auto text = texts->second.find(key);
            ASSERT_NE(text, texts->second.end()) << key << " in " << language.code;
            for (int i = 0; i <= arguments; ++i) {
                const bool has =
                    text->second.find("{" + std::to_string(i) + "}") != std::string::npos;
                EXPECT_EQ(has, i < arguments) << key << " in " << language.code << " {" << i << "}";
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_schematic_view_test_cpp
