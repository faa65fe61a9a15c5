// The cave map views: which views a plan gets, the plan view's scale and layout, the section
// view's extents, grid, current labels and stop squares, the marks along the route and the
// label slot search.
#include "ostrakel/drawing/vizu_map.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/planning.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_map_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuDraw::Anchor;
using VizuDraw::Item;
using VizuDraw::Kind;
using VizuDraw::Style;

/// A calculation answer with nothing in it, for the views and marks to read.
Vizu::VizuResult blank() {
    // The failed plan inside does not make the whole result a failed one: its error field stays
    // unset, and VizuMap::build still returns views for it. A test that wants a failed result sets
    // error itself.
    const PlanInput input = caveInput({{0, 0}});
    return {.plan = Planning::failure(input, "none"), .input = input};
}

// Keeps the order in which the drawing holds its items. Several tests compare the texts found here
// with an ordered list, so sorting or grouping them would break those tests.
std::vector<Item> textsOf(const VizuDraw::Drawing& d, Style style) {
    std::vector<Item> out;
    for (const auto& item : d.items) {
        if (item.kind == Kind::text && item.style == style) {
            out.push_back(item);
        }
    }
    return out;
}

/// A line whose points carry plan-view positions, so the plan view is drawn from them.
PlanInput drawnLine(const std::vector<std::array<double, 4>>& distanceDepthXY) {
    // Each row holds distance, depth, x east and y north, all in metres. The distance is taken as
    // given and not worked out from the positions, so a caller has to keep the two in step.
    VizuPlan plan;
    for (std::size_t i = 0; i < distanceDepthXY.size(); ++i) {
        const auto& [d, z, x, y] = distanceDepthXY[i];
        VizuPoint p = vizuPoint(fmt::format("P{}", i), d, z);
        p.x = x;
        p.y = y;
        plan.points.push_back(p);
    }
    return caveInput(std::move(plan));
}

// Replaces the whole nav record, so jumps set on the input earlier would be lost. The points keep
// their missing x and y, which lets a test draw the plan view from the path alone.
PlanInput withPath(PlanInput input, std::vector<VizuNavXY> path) {
    VizuNav nav;
    nav.path = std::move(path);
    input.vizu.mutate().nav = std::move(nav);
    return input;
}

TEST(VizuMapBuild, WhichViews) {
    const Vizu::VizuResult ok = blank();
    Vizu::VizuResult failed = blank();
    failed.error = "no gas";
    const PlanInput line = caveInput({{0, 0}, {50, 10}});
    PlanInput noCave = line;
    noCave.vizu = std::nullopt;
    PlanInput noPoints = line;
    // The later calls read line again and expect its points to be there, so the test relies on
    // mutate changing only this copy.
    noPoints.vizu.mutate().points.clear();

    // Comparing with a default Views also covers noPlan: in these three cases there is neither a
    // drawing nor a message explaining why the plan view is absent.
    for (const auto& [name, views] : {std::pair{"failed", VizuMap::build(line, failed)},
                                      std::pair{"no cave plan", VizuMap::build(noCave, ok)},
                                      std::pair{"no points", VizuMap::build(noPoints, ok)}}) {
        EXPECT_EQ(views, VizuMap::Views{}) << name;
    }

    tests::ScopedLanguage en("en");
    // These points have distance and depth but no positions. That is enough for the section, while
    // the plan view is replaced by the text in noPlan.
    const auto undrawn = VizuMap::build(line, ok);
    EXPECT_TRUE(undrawn.section);
    EXPECT_FALSE(undrawn.plan);
    EXPECT_EQ(undrawn.noPlan, I18n::text(VizuMaxText::mapNoXy));

    const auto drawn = VizuMap::build(drawnLine({{{0, 0, 0, 0}, {50, 10, 30, 40}}}), ok);
    EXPECT_TRUE(drawn.section && drawn.plan && drawn.planGeo && drawn.sectionGeo);
    EXPECT_FALSE(drawn.noPlan);
    EXPECT_EQ(drawn.plan->title, I18n::text(VizuMaxText::mapPlan));

    // The same points without positions now get a plan view, because the nav path supplies the
    // shape of the route.
    const auto fromNav = VizuMap::build(withPath(line, {{0, 0, 0, 0}, {50, 0, 50, 0}}), ok);
    EXPECT_TRUE(fromNav.plan);
}

TEST(VizuMapPlan, ScaleHeightAndCentring) {
    const Vizu::VizuResult ok = blank();
    struct Case {
        const char* name;
        double dx, dy;
        bool tall;
        // S is drawing units per metre and H the drawing's height. With margins of 60 on each
        // side, S is the smaller of 880 / width and 1400 / height, and H is height * S + 120 with
        // a lower limit of 360, or 640 when tall.
        double S, H;
    };
    // East and north: 880 / 100 = 8.8 and 50 * 8.8 + 120 = 560. The 3 by 4 route counts as 10 by
    // 10, giving 88 and 1000. For 10 by 500 the height decides: 1400 / 500 = 2.8, and 500 * 2.8 +
    // 120 = 1520.
    const Case cases[] = {
        {"east and north", 100, 50, false, 8.8, 560},
        {"wide and flat", 1000, 10, false, 0.88, 360},
        {"wide and flat, tall", 1000, 10, true, 0.88, 640},
        {"shorter than ten metres", 3, 4, false, 88, 1000},
        {"tall route grows", 10, 500, false, 2.8, 1520},
    };
    for (const auto& c : cases) {
        // The distance along the line equals the straight length between the two positions, so the
        // route and its plan agree.
        const double length = std::hypot(c.dx, c.dy);
        const auto input = drawnLine({{{0, 0, 0, 0}, {length, 10, c.dx, c.dy}}});
        // The path is dereferenced without a check, which holds because drawnLine gives every
        // point a position.
        const auto view = VizuMap::plan(input, ok, *VizuFree::path(*input.vizu), nullptr, nullptr,
                                        std::nullopt, c.tall, false);
        ASSERT_TRUE(view) << c.name;
        const auto& [drawing, geo] = *view;
        EXPECT_DOUBLE_EQ(drawing.width, 1000) << c.name;
        EXPECT_NEAR(drawing.height, c.H, 1e-9) << c.name;
        EXPECT_NEAR(geo.frame.sx, c.S, 1e-12) << c.name;
        // The vertical scale is negative because north is up while the drawing's y grows
        // downwards.
        EXPECT_NEAR(geo.frame.sy, -c.S, 1e-12) << c.name;
    }
    // 100 east, 50 north: no centring offsets, the start at the bottom-left margin.
    const auto input = drawnLine({{{0, 0, 0, 0}, {111.8, 10, 100, 50}}});
    const auto view = VizuMap::plan(input, ok, *VizuFree::path(*input.vizu), nullptr, nullptr,
                                    std::nullopt, false, false);
    ASSERT_TRUE(view);
    const VizuHit::Frame& frame = view->second.frame;
    // The start lies at x = 60 and y = 560 - 60 = 500. The second point follows from the scale of
    // 8.8: 60 + 100 * 8.8 = 940 and 500 - 50 * 8.8 = 60.
    EXPECT_NEAR(frame.ox, 60, 1e-9);
    EXPECT_NEAR(frame.oy, 500, 1e-9);
    EXPECT_NEAR(view->second.points[1].x, 940, 1e-9);
    EXPECT_NEAR(view->second.points[1].y, 60, 1e-9);
}

TEST(VizuMapPlan, ScaleBarIsARoundLengthInTheScreensUnit) {
    tests::ScopedLanguage en("en");
    struct Case {
        const char* name;
        UnitSystem units;
        double eastM;
        // The text uses a narrow no-break space between thousands, so an ordinary space in the
        // expected label would not match.
        const char* label;
        // The bar's length is given in metres for both unit systems, because the frame's scale is
        // per metre: 1000 ft is 304.8 m and 100 ft is 30.48 m.
        double barM;
    };
    const Case cases[] = {
        {"metric, 800 m", UnitSystem::metric, 800, "200 m", 200},
        {"metric, 100 m", UnitSystem::metric, 100, "50 m", 50},
        {"imperial, 800 m", UnitSystem::imperial, 800, "1\u202F000 ft", 304.8},
        {"imperial, 340 m", UnitSystem::imperial, 340, "500 ft", 152.4},
        {"imperial, 100 m", UnitSystem::imperial, 100, "100 ft", 30.48},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        // A route running due east makes its length the width of the plan, so eastM alone sets the
        // scale: 880 / 800 = 1.1 units per metre for the longest case.
        const auto input = drawnLine({{{0, 0, 0, 0}, {c.eastM, 10, c.eastM, 0}}});
        const auto view = VizuMap::plan(input, blank(), *VizuFree::path(*input.vizu), nullptr,
                                        nullptr, std::nullopt, false, false);
        ASSERT_TRUE(view) << c.name;
        const auto& [drawing, geo] = *view;
        const double barY = drawing.height - 24;
        // The bar has no mark of its own, so it is found by its place: an ink line that starts at
        // the left margin with both ends at barY. Moving the bar in the drawing means changing
        // these numbers too.
        const auto bar =
            std::find_if(drawing.items.begin(), drawing.items.end(), [&](const Item& i) {
                return i.kind == Kind::line && i.style == Style::ink && i.pts[0] == 60 &&
                       std::abs(i.pts[1] - barY) < 0.01 && std::abs(i.pts[3] - barY) < 0.01;
            });
        ASSERT_NE(bar, drawing.items.end()) << c.name;
        // Dividing by the scale turns drawn length back into metres. For 800 m in metric the bar
        // is 220 units long, and 220 / 1.1 = 200.
        EXPECT_NEAR((bar->pts[2] - bar->pts[0]) / geo.frame.sx, c.barM, 0.01) << c.name;
        const auto texts = textsOf(drawing, Style::ink);
        const auto label = std::find_if(texts.begin(), texts.end(), [&](const Item& i) {
            return i.pts[0] == 60 && std::abs(i.pts[1] - (barY - 6)) < 0.01;
        });
        ASSERT_NE(label, texts.end()) << c.name;
        EXPECT_EQ(label->text, c.label) << c.name;
    }
}

TEST(VizuMapPlan, NorthArrowLetterInTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "N"}, {"de", "N"}, {"ru", "\u0421"}, {"zh", "\u5317"}};
    // One input serves all languages, since the letter is chosen when the view is built and not
    // when the line is made.
    const auto input = drawnLine({{{0, 0, 0, 0}, {200, 10, 200, 0}}});
    for (const auto& [language, letter] : cases) {
        tests::ScopedLanguage scoped(language);
        const auto view = VizuMap::plan(input, blank(), *VizuFree::path(*input.vizu), nullptr,
                                        nullptr, std::nullopt, false, false);
        ASSERT_TRUE(view) << language;
        // The letter stands over the arrow's stem at the top right.
        const auto texts = textsOf(view->first, Style::ink);
        const auto north = std::find_if(texts.begin(), texts.end(), [](const Item& i) {
            // Bold type and the exact place together single out the letter from the other ink
            // texts, such as the scale bar's label.
            return i.bold && i.pts[0] == 970 && i.pts[1] == 14;
        });
        ASSERT_NE(north, texts.end()) << language;
        EXPECT_EQ(north->text, letter) << language;
    }
}

TEST(VizuMapPlan, PathEndingEarlyGetsAVertexAtTheLastPoint) {
    const Vizu::VizuResult ok = blank();
    const auto input = caveInput({{0, 0}, {40, 5}, {80, 10}});
    // Each vertex is distance, x, y and a fourth value. The path stops at 50 m while the last
    // point is at 80 m, so that point lies beyond anything the path describes.
    const std::vector<VizuNavXY> path{{0, 0, 0, 0}, {30, 30, 0, 0}, {50, 30, 20, 0}};
    const auto view = VizuMap::plan(input, ok, path, nullptr, nullptr, std::nullopt, false, false);
    ASSERT_TRUE(view);
    const auto& geo = view->second;
    // The last point sits on the last vertex of the full path, as the extra vertex does.
    EXPECT_NEAR(geo.frame.x(30), geo.points[2].x, 1e-9);
    EXPECT_NEAR(geo.frame.y(20), geo.points[2].y, 1e-9);
    const auto route = std::find_if(view->first.items.begin(), view->first.items.end(),
                                    [](const Item& i) { return i.style == Style::route; });
    ASSERT_NE(route, view->first.items.end());
    // The route's points are stored flat as x and y in turn, so eight numbers are four vertices:
    // the three of the path and one added for the point at 80 m.
    EXPECT_EQ(route->pts.size(), 8u);
}

TEST(VizuMapPlan, PositionOnPath) {
    // Two vertices share the distance 20 but differ in y. A step of zero length like this must not
    // upset the interpolation on either side of it.
    const std::vector<VizuNavXY> path{
        {10, 0, 0, 0}, {20, 10, 0, 0}, {20, 10, 5, 0}, {40, 10, 25, 0}};
    using P = std::pair<double, double>;
    // A distance before the first vertex gives the first position; nothing is extended backwards.
    EXPECT_EQ(VizuMap::at(path, 0), (P{0, 0}));
    EXPECT_EQ(VizuMap::at(path, 15), (P{5, 0}));
    // Halfway from 20 to 40 m, so y is halfway from 5 to 25. Starting from the first of the two
    // vertices at 20 would give 12.5 instead.
    EXPECT_EQ(VizuMap::at(path, 30), (P{10, 15}));
    // Past the end the last position is held, and an empty path gives the origin rather than a
    // failure.
    EXPECT_EQ(VizuMap::at(path, 99), (P{10, 25}));
    EXPECT_EQ(VizuMap::at({}, 5), (P{0, 0}));
}

TEST(VizuMapSection, ExtentsAndHeights) {
    const Vizu::VizuResult ok = blank();
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> line;
        bool tall;
        // XE and ZE are the metres that the axes span. XE is the route's length but at least 1,
        // and ZE is 1.1 times the greatest depth, with that depth taken as at least 5: 3 m gives
        // 5.5 and 40 m gives 44.
        double H, XE, ZE;
    };
    const Case cases[] = {
        {"shallow short", {{0, 0}, {0.4, 3}}, false, 440, 1, 5.5},
        {"tall", {{0, 0}, {200, 40}}, true, 960, 200, 44},
        {"single point", {{0, 2}}, false, 440, 1, 5.5},
    };
    for (const auto& c : cases) {
        const auto view =
            VizuMap::section(caveInput(c.line), ok, nullptr, std::nullopt, c.tall, false);
        ASSERT_TRUE(view) << c.name;
        const auto& [drawing, geo] = *view;
        EXPECT_DOUBLE_EQ(drawing.height, c.H) << c.name;
        // The distance axis takes 900 units. The lower limit on XE matters most for the single
        // point, whose route has no length and would otherwise lead to a division by zero.
        EXPECT_NEAR(geo.frame.sx, 900 / c.XE, 1e-9) << c.name;
        // The depth axis takes the height less 80. In the tall case that is 880 / 44 = 20 units
        // per metre.
        EXPECT_NEAR(geo.frame.sy, (c.H - 80) / c.ZE, 1e-9) << c.name;
        EXPECT_EQ(geo.points.size(), c.line.size()) << c.name;
    }
    // A plan without points gives no section at all, unlike a plan with one point.
    EXPECT_FALSE(VizuMap::section(caveInput(VizuPlan{}), ok, nullptr, std::nullopt, false, false));
}

TEST(VizuMapSection, ImperialDepthGrid) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    const auto view = VizuMap::section(caveInput({{0, 0}, {100, 40}}), blank(), nullptr,
                                       std::nullopt, false, false);
    ASSERT_TRUE(view);
    std::vector<std::string> depthLabels;
    for (const auto& t : textsOf(view->first, Style::muted)) {
        // Distance figures are muted texts as well. The anchor and the x of 62 pick out the column
        // of depth figures.
        if (t.anchor == Anchor::end && t.pts[0] == 62) {
            depthLabels.push_back(t.text);
        }
    }
    // The axis spans 40 * 1.1 = 44 m, about 144 ft, so the step to 150 ft does not fit. The steps
    // are round in feet, not converted from round metres.
    EXPECT_EQ(depthLabels, (std::vector<std::string>{"0 ft", "50 ft", "100 ft"}));
}

TEST(VizuMapSection, DistanceLabelAtRightEdgeEndsThere) {
    tests::ScopedLanguage en("en");
    const auto view = VizuMap::section(caveInput({{0, 0}, {100, 20}}), blank(), nullptr,
                                       std::nullopt, false, false);
    ASSERT_TRUE(view);
    // Looks a figure up by its text and the height of the bottom row, since a depth figure may
    // have the same wording.
    const auto bottom = [&](const std::string& text) {
        for (const auto& t : textsOf(view->first, Style::muted)) {
            if (t.text == text && t.pts[1] == 418.6) {
                return t;
            }
        }
        return Item{};
    };
    // At 9 units per metre from x = 70, the last figure belongs at 970. Centred there its text
    // would come close to the edge of the drawing, so it is set to end at 996 instead.
    EXPECT_EQ(bottom("100 m").anchor, Anchor::end);
    EXPECT_DOUBLE_EQ(bottom("100 m").pts[0], 996);
    EXPECT_EQ(bottom("80 m").anchor, Anchor::middle);
    // This one has room and stays centred on its grid line: 70 + 80 * 9 = 790.
    EXPECT_DOUBLE_EQ(bottom("80 m").pts[0], 790);
}

TEST(VizuMapSection, CurrentLabelPrefersInbound) {
    tests::ScopedLanguage en("en");
    PlanInput input = caveInput({{0, 0}, {100, 20}, {200, 20}});
    // Point 1 has a factor for each direction and point 2 only an outbound one, so the two cases
    // of the choice stand side by side in one drawing.
    input.vizu.mutate().points[1].inFactor = 1.5;
    input.vizu.mutate().points[1].outFactor = 2;
    input.vizu.mutate().points[2].outFactor = 2;
    const auto view = VizuMap::section(input, blank(), nullptr, std::nullopt, false, false);
    ASSERT_TRUE(view);
    std::vector<std::string> currents;
    for (const auto& t : textsOf(view->first, Style::muted)) {
        // Distance figures are muted and centred too; the multiplication sign is what sets the
        // current labels apart.
        if (t.anchor == Anchor::middle && t.text.find("\u00d7") != std::string::npos) {
            currents.push_back(t.text);
        }
    }
    // The outbound 2 of point 1 is not shown beside its inbound 1.5. The arrow stands before the
    // figure for inbound and after it for outbound, and whole factors keep one decimal.
    EXPECT_EQ(currents, (std::vector<std::string>{"\u2190\u00d71.5", "\u00d72.0\u2192"}));
}

TEST(VizuMapSection, StopSquaresFollowTheRouteKind) {
    // Only the leg number varies; its sign tells apart two stops that are otherwise the same.
    const auto stopAt = [](std::int64_t leg) {
        return PlanStep(0, StepKind::stop, 10, 10, 1, 10, 0, "Air", 0.4, 10, 9, false, 0,
                        std::nullopt, std::nullopt, leg, true);
    };
    Vizu::VizuResult result = blank();
    result.plan.steps = {stopAt(-1), stopAt(1)};
    // The result is captured by reference, so each call sees the steps assigned last. The input is
    // built afresh, so a route kind does not carry over to the next call.
    const auto squares = [&](std::optional<VizuRouteKind> kind) {
        PlanInput input = caveInput({{0, 0}, {100, 20}});
        input.vizu.mutate().routeKind = kind;
        const auto view = VizuMap::section(input, result, nullptr, std::nullopt, false, false);
        return std::count_if(view->first.items.begin(), view->first.items.end(),
                             [](const Item& i) { return i.kind == Kind::rect; });
    };
    EXPECT_EQ(squares(std::nullopt), 1);
    EXPECT_EQ(squares(VizuRouteKind::traverse), 1);
    // With the negative leg alone a traverse shows nothing, so the single square counted for it
    // above came from leg 1.
    result.plan.steps = {stopAt(-1)};
    EXPECT_EQ(squares(VizuRouteKind::traverse), 0);
    // A line of two points has no legs 5 or 7. Such stops are skipped rather than looked up beyond
    // the points.
    result.plan.steps = {stopAt(5), stopAt(-7)};
    EXPECT_EQ(squares(std::nullopt), 0);
}

TEST(VizuMapMarks, JumpsNumberedOverEveryEntry) {
    PlanInput input = caveInput({{0, 0}, {100, 20}, {200, 20}});
    VizuNav nav;
    for (const auto kind :
         {VizuNavJumpKind::junction, VizuNavJumpKind::gap, VizuNavJumpKind::jump}) {
        VizuNavJump jump;
        jump.kind = kind;
        jump.atM = 50;
        nav.jumps.push_back(jump);
    }
    // This entry lies exactly at the route's end, 200 m. It gets no mark but still uses up number
    // 4.
    VizuNavJump beyond;
    beyond.atM = 200;
    nav.jumps.push_back(beyond);
    input.vizu.mutate().nav = nav;
    // Manual jumps carry on the numbering at 5. The first is found although its id differs in
    // case. The second names an unknown point, and the third starts at the last point; neither
    // gets a mark.
    input.vizu.mutate().manualJumps =
        std::vector<VizuJump>{{.fromPointId = "p1", .toPointId = "P2"},
                              {.fromPointId = "nowhere", .toPointId = "P2"},
                              {.fromPointId = "P2", .toPointId = "P1"}};
    std::vector<std::string> labels;
    for (const auto& m : VizuMap::marks(input, blank(), nullptr, std::nullopt, false)) {
        EXPECT_EQ(m.style, Style::jump);
        EXPECT_FALSE(m.depthM);
        labels.push_back(m.label);
    }
    // The number is the entry's place in the combined list, not a count of the marks drawn. The
    // junction has no mark but takes number 1, so the gap is G2 and the jump J3.
    EXPECT_EQ(labels, (std::vector<std::string>{"G2", "J3", "J5"}));
}

TEST(VizuMapMarks, StageDropsAndTheirDepths) {
    PlanInput input = caveInput({{0, 0}, {100, 20}, {200, 20}});
    // The stages below are built on cylinder 2, the same number as here.
    input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::oxygen, 7));
    VizuStage cached = stageOn(2, "P0");
    cached.externalCacheDepthM = 6;
    input.vizu.mutate().stages = {cached, stageOn(2, "P1")};
    Vizu::VizuResult result = blank();
    Vizu::StageInfo atEntry;
    // The stage and drop point are both indices, into the plan's stages and its points. Entry 0 is
    // therefore the cached stage at P0.
    atEntry.stage = 0;
    atEntry.dropPoint = 0;
    Vizu::StageInfo inside;
    inside.stage = 1;
    inside.dropPoint = 1;
    Vizu::StageInfo outside;
    outside.stage = 1;
    // The line has points 0 to 2, so index 3 is outside it and this entry must be passed over.
    // That is why three entries give two marks.
    outside.dropPoint = 3;
    result.stages = {atEntry, inside, outside};
    const auto marks = VizuMap::marks(input, result, nullptr, std::nullopt, false);
    ASSERT_EQ(marks.size(), 2u);
    // The depth comes from the stage's external cache depth. The stage dropped at P1 has none, so
    // its mark carries only the distance.
    EXPECT_EQ(marks[0].depthM, 6);
    EXPECT_EQ(marks[0].style, Style::stage);
    EXPECT_DOUBLE_EQ(marks[1].distanceM, 100);
    EXPECT_FALSE(marks[1].depthM);
    EXPECT_EQ(marks[1].label.find("\u2b07"), std::string::npos);
    // The same input with the last argument set gives no marks at all.
    EXPECT_TRUE(VizuMap::marks(input, result, nullptr, std::nullopt, true).empty());
}

TEST(VizuMapMarks, ThroughTripPointOfNoReturnAndForward) {
    tests::ScopedLanguage en("en");
    const PlanInput input = caveInput({{0, 0}, {100, 20}});
    // The route is 100 m long in each case; only the forward distance and the point of no return
    // change.
    const auto labels = [&](double forwardM, std::optional<double> pnrM) {
        Vizu::VizuResult result = blank();
        VizuThrough::Info info;
        info.lengthM = 100;
        info.forwardM = forwardM;
        info.pnrM = pnrM;
        result.through = info;
        std::vector<std::string> out;
        for (const auto& m : VizuMap::marks(input, result, nullptr, std::nullopt, false)) {
            out.push_back(m.label);
        }
        return out;
    };
    const std::string pnr = VizuRouteKinds::text("MAP_PNR");
    const std::string fwd = VizuRouteKinds::text("MAP_FWD");
    // Guards the comparisons below: if the lookup gave back the key itself, they would still match
    // while the map showed no real wording.
    EXPECT_NE(fwd, "MAP_FWD");
    // The forward mark is left out when it is too close to the point of no return. A gap of 0.5 m
    // hides it, while the 1.5 m of the next case shows both.
    EXPECT_EQ(labels(40.5, 40), (std::vector<std::string>{pnr}));
    EXPECT_EQ(labels(41.5, 40), (std::vector<std::string>{pnr, fwd}));
    EXPECT_EQ(labels(40, std::nullopt), (std::vector<std::string>{fwd}));
    // A forward distance equal to the whole length needs no mark, as it is the route's end.
    EXPECT_TRUE(labels(100, std::nullopt).empty());
}

TEST(VizuMapMarks, ExtendedLimitsTurns) {
    tests::ScopedLanguage en("en");
    const PlanInput input = caveInput({{0, 0}, {100, 20}});
    const auto mark = [](double atM, TextId label) {
        return VizuMap::Mark{atM, I18n::text(label), Style::turn, std::nullopt};
    };
    struct Case {
        const char* what;
        VizuMax::Result max;
        std::vector<VizuMap::Mark> expected;
    };
    VizuMax::Result all;
    all.currentTurnM = 70;
    all.dpv = VizuMax::DpvInfo{};
    all.dpv->batteryTurnM = 60;
    all.dpv->limitM = 50;
    all.dpv->limitReaches = false;
    all.team = VizuMax::TeamInfo{};
    all.team->turnM = 40;
    all.team->reachesTarget = false;
    // The limit and team distances remain set here, so their marks can only be absent because of
    // the reaches flags. The other two have no flag and are removed by clearing the distance.
    VizuMax::Result reaching = all;
    reaching.currentTurnM.reset();
    reaching.dpv->batteryTurnM.reset();
    reaching.dpv->limitReaches = true;
    reaching.team->reachesTarget = true;
    // The limit is still flagged as not reaching the target, but without a distance there is no
    // place to put a mark, so it is skipped.
    VizuMax::Result noLimit = all;
    noLimit.dpv->limitM.reset();
    noLimit.team.reset();
    const std::vector<Case> cases{
        {"all four, in order",
         all,
         {mark(70, VizuMaxText::mapCurrentTurn), mark(60, VizuMaxText::mapBattery),
          mark(50, VizuMaxText::mapDpvLimit), mark(40, VizuMaxText::mapTeamTurn)}},
        {"every limit reaches the target", reaching, {}},
        {"a short scooter without a limit distance",
         noLimit,
         {mark(70, VizuMaxText::mapCurrentTurn), mark(60, VizuMaxText::mapBattery)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vizu::VizuResult result = blank();
        result.max = c.max;
        // Whole marks are compared in sequence, so a change of order, label or style fails as well
        // as a missing mark.
        EXPECT_EQ(VizuMap::marks(input, result, nullptr, std::nullopt, false), c.expected);
    }
}

TEST(VizuMapMarks, WorstRowAndLegend) {
    tests::ScopedLanguage en("en");
    const PlanInput input = caveInput({{0, 0}, {100, 20}});
    Vizu::VizuResult result = blank();
    EXPECT_TRUE(VizuMap::legend(result).empty());
    // An ordinary row gives no mark; only the row flagged as worst does.
    Vizu::ScenarioRow plain;
    plain.distanceM = 10;
    Vizu::ScenarioRow worst;
    worst.distanceM = 60;
    worst.worst = true;
    result.outOfGas = std::vector{plain, worst};
    const auto marks = VizuMap::marks(input, result, nullptr, std::nullopt, false);
    ASSERT_EQ(marks.size(), 1u);
    // The mark has no label of its own. The legend explains it instead, and so appears only when
    // there is such a row.
    EXPECT_EQ(marks[0], (VizuMap::Mark{60, "", Style::danger, std::nullopt}));
    EXPECT_EQ(VizuMap::legend(result),
              (std::vector<std::string>{I18n::text(VizuGasText::worstLegend)}));
    // Bailout rows, when present, are read instead of the out-of-gas rows.
    result.bailout = std::vector{plain};
    // The bailout list has no worst row, yet the out-of-gas rows are not used in its place: having
    // the list at all is enough to replace them.
    EXPECT_TRUE(VizuMap::marks(input, result, nullptr, std::nullopt, false).empty());
    EXPECT_TRUE(VizuMap::legend(result).empty());
}

TEST(VizuMapLabels, SlotSearchAndSide) {
    VizuMap::Labels labels;
    // "AB" at font 10: 12 wide; box from U − 14 to U − 1.5.
    const auto first = VizuMap::place(labels, "AB", 100, 10, 5, {50, 80});
    // The baseline is 4 above the slot's position, so slot 50 gives 46 and a box from 36 to 48.5.
    // The text starts 5 to the right of x = 100.
    EXPECT_DOUBLE_EQ(first.baseline, 46);
    EXPECT_EQ(first.anchor, Anchor::start);
    EXPECT_DOUBLE_EQ(first.x, 105);
    const auto second = VizuMap::place(labels, "AB", 100, 10, 5, {50, 80});
    // The first box already fills slot 50, so the search moves on to slot 80, whose box runs from
    // 66 to 78.5.
    EXPECT_DOUBLE_EQ(second.baseline, 76);
    // Every slot taken: the last one, stored again.
    const auto third = VizuMap::place(labels, "AB", 100, 10, 5, {50, 80});
    EXPECT_DOUBLE_EQ(third.baseline, 76);
    // A label is placed even when it has to overlap, and its box is recorded each time, so the
    // list grows by one per call.
    EXPECT_EQ(labels.rects.size(), 3u);
    // Touching boxes do not collide: the slot right below the first box is free.
    const auto below = VizuMap::place(labels, "AB", 100, 10, 5, {62.5});
    // Slot 62.5 gives a box from 48.5 to 61, which starts exactly where the first one ends and
    // stays clear of the one at 66.
    EXPECT_DOUBLE_EQ(below.baseline, 58.5);

    VizuMap::Labels empty;
    // Exactly 800 still puts the text to the right of the point. Just beyond it the text changes
    // sides and ends 5 before the point: 800.01 - 5 = 795.01.
    EXPECT_EQ(VizuMap::place(empty, "A", 800, 10, 5, {0}).anchor, Anchor::start);
    const auto left = VizuMap::place(empty, "A", 800.01, 10, 5, {0});
    EXPECT_EQ(left.anchor, Anchor::end);
    EXPECT_NEAR(left.x, 795.01, 1e-9);
}

TEST(VizuMapTrack, NothingWithoutATrack) {
    std::vector<Item> items;
    VizuMap::Labels labels;
    // The other arguments are all usable, so the missing track alone is the reason that neither
    // items nor label boxes are added.
    VizuMap::trackLayers(
        nullptr, 12.0, 100, {0, 50, 100},
        [](double d) {
            return std::pair{d, d};
        },
        items, labels, 22);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(labels.rects.empty());
}

} // namespace

} // namespace ostrakel_tests::vizu_map_test_cpp
