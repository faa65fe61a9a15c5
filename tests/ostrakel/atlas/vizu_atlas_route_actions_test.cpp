// The timed actions of an atlas route: standard minutes, generation, keeping them in step with
// the sections, minutes, travel estimates, depths along the route and playthrough frames.
#include "ostrakel/atlas/vizu_atlas_route_actions.hpp"

#include "atlas_route_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_route_actions_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasRoutes;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;

// Builds a section with a line kind. A junction always gets a branch with it, so no test route has
// a junction without one. Length may be unknown; depth is 10 m unless the caller says otherwise.
VizuAtlasSection lined(std::string id, std::optional<double> length, VizuAtlasLine line,
                       bool junction = false, std::optional<double> depth = 10.0) {
    auto s = atlasSection(std::move(id), length, depth);
    s.line = line;
    s.junction = junction;
    if (junction) {
        s.branch = "left";
    }
    return s;
}

/// "type/section/leg@distance" of each action.
std::vector<std::string> shape(const std::vector<VizuAtlasAction>& actions) {
    std::vector<std::string> out;
    for (const auto& a : actions) {
        // An unknown distance shows as "?", so a test can tell it from a known 0. Known distances
        // are cut to whole metres, which is exact for the lengths used here.
        std::string d = a.distanceM ? std::to_string(static_cast<int>(*a.distanceM)) : "?";
        // The count is added only when the action has one: two cookies at 200 m read
        // "cookie/0/in@200x2", while a jump has no "x" part.
        out.push_back(a.type + "/" + std::to_string(a.section) + "/" + a.leg + "@" + d +
                      (a.count ? "x" + std::to_string(*a.count) : ""));
    }
    return out;
}

TEST(VizuAtlasRouteActions, StandardReadsNumbersAndKeepsDefaults) {
    // Text that cannot be parsed gives no standard at all. Valid JSON of the wrong shape, such as
    // an array, gives the full defaults, so callers can tell the two apart.
    EXPECT_FALSE(actionStandardFrom("not json"));
    EXPECT_EQ(actionStandardFrom("[]"), ActionStandard{});
    // One key given: jump becomes 4, and each value left out keeps its default instead of falling
    // to zero.
    const auto jumpOnly = actionStandardFrom(R"({"minutes":{"jump":4}})");
    ASSERT_TRUE(jumpOnly);
    EXPECT_EQ(jumpOnly->jump, 4);
    EXPECT_EQ(jumpOnly->entry, 2);
    EXPECT_EQ(jumpOnly->cookiesPerJunction, 2);
    // Each value is judged by itself. The string "5" and the null are passed over, so entry stays
    // 2 and cookie stays 1, while the 6 beside them is taken. The cookie count is a whole number,
    // so 3.9 is cut to 3.
    const auto mixed = actionStandardFrom(
        R"({"minutes":{"entry":"5","line_per_100m":6,"cookie":null},"cookiesPerJunction":3.9})");
    EXPECT_EQ(mixed->entry, 2);
    EXPECT_EQ(mixed->linePer100m, 6);
    EXPECT_EQ(mixed->cookie, 1);
    EXPECT_EQ(mixed->cookiesPerJunction, 3);
    // A "minutes" that is no object does not stop the count from being read. 1e300 would not fit
    // an integer, so the count is capped at 1000.
    EXPECT_EQ(actionStandardFrom(R"({"minutes":7,"cookiesPerJunction":1e300})")->cookiesPerJunction,
              1000);
    // The shipped resource holds the built-in standard.
    EXPECT_EQ(actionStandard(), ActionStandard{});
}

TEST(VizuAtlasRouteActions, GenerationOrderAndDistances) {
    // Without sections the signature is empty, yet the entry action is still generated, with
    // section -1 because it belongs to none.
    EXPECT_EQ(actionSignature(atlasRoute(5.0, {})), "");
    EXPECT_EQ(shape(generateActions(atlasRoute(5.0, {}))),
              (std::vector<std::string>{"entry/-1/in@0"}));

    // One section with everything on it shows the order. On the way in come jump, line, move and
    // cookies; on the way out cookies, move and jump. The line appears only on the way in. Jump
    // and line sit at the section's start (0 m), move and cookies at its end (200 m), and x2 is
    // the default cookies per junction.
    const auto one = atlasRoute(5.0, {lined("s", 200.0, VizuAtlasLine::jump, true)});
    // The signature holds just what decides which actions exist: the line kind and a 0 or 1 for
    // the junction, joined by "|" in section order. Lengths are not part of it, so changing one
    // does not put the actions out of step.
    EXPECT_EQ(actionSignature(one), "jump:1");
    EXPECT_EQ(shape(generateActions(one)),
              (std::vector<std::string>{"entry/-1/in@0", "jump/0/in@0", "line/0/in@0",
                                        "move/0/in@200", "cookie/0/in@200x2", "cookie/0/out@200x2",
                                        "move/0/out@200", "jump/0/out@200"}));

    // The middle section has no length, so the distance is lost from its end onwards, and also for
    // section 2, which starts there. The last move out still reads 100, because it needs only
    // section 0. A section with line "none" gets moves but no line action.
    const auto three = atlasRoute(5.0, {lined("a", 100.0, VizuAtlasLine::continuous),
                                        lined("b", std::nullopt, VizuAtlasLine::none),
                                        lined("c", 50.0, VizuAtlasLine::gap)});
    EXPECT_EQ(actionSignature(three), "continuous:0|none:0|gap:0");
    EXPECT_EQ(shape(generateActions(three)),
              (std::vector<std::string>{"entry/-1/in@0", "line/0/in@0", "move/0/in@100",
                                        "move/1/in@?", "line/2/in@?", "move/2/in@?", "move/2/out@?",
                                        "move/1/out@?", "move/0/out@100"}));
    const auto ids = generateActions(three);
    // Ids differ within one route and have 36 characters, the length of a UUID written with
    // hyphens.
    EXPECT_NE(ids[0].id, ids[1].id);
    EXPECT_EQ(ids[0].id.size(), 36u);
}

TEST(VizuAtlasRouteActions, SyncKeepsTheDiversValuesAndOwnActions) {
    // The generated list is: 0 entry, 1 line of section 0, 2 its move in, 3 jump of section 1,
    // then the rest. The indexes used below depend on this order.
    auto route = atlasRoute(5.0, {lined("a", 100.0, VizuAtlasLine::continuous),
                                  lined("b", 100.0, VizuAtlasLine::jump)});
    const auto first = syncActions(route);
    ASSERT_TRUE(first.actions);
    EXPECT_EQ(first.actionsFor, "continuous:0|jump:0");
    // In step: unchanged, even though a fresh generation would differ in ids.
    EXPECT_EQ(syncActions(first), first);
    // Signature recorded but no actions stored: generated.
    auto recordedOnly = route;
    recordedOnly.actionsFor = actionSignature(route);
    EXPECT_TRUE(syncActions(recordedOnly).actions);

    auto edited = first;
    // A reference into the route, so the edits below change "edited" itself while "first" keeps
    // the generated values.
    auto& list = *edited.actions;
    list[1].minutes = 5; // line of section 0
    list[3].minutes = 4; // jump of section 1, way in
    VizuAtlasAction own;
    own.type = "other";
    own.label = "photo";
    own.minutes = 6;
    // Inserted after the edits by index, since everything from position 2 on moves up by one.
    // Index 1 is still the line of section 0.
    list.insert(list.begin() + 2, own);
    // The signature still matches, so only the force flag causes a new generation. The new id
    // proves that the action was rebuilt, and its 5 minutes were carried over from the old one.
    // The diver's own action matches nothing generated and goes to the end of the list.
    const auto forced = syncActions(edited, true);
    EXPECT_NE((*forced.actions)[1].id, list[1].id);
    EXPECT_EQ((*forced.actions)[1].minutes, 5);
    EXPECT_EQ(forced.actions->back().label, "photo");

    // Changing a line kind changes the signature, so this time the actions are regenerated without
    // the flag. The jump goes, along with the 4 minutes entered for it, while the line of section
    // 0 keeps its 5.
    edited.sections[1].line = VizuAtlasLine::continuous;
    const auto resynced = syncActions(edited);
    EXPECT_EQ(resynced.actionsFor, "continuous:0|continuous:0");
    for (const auto& a : *resynced.actions) {
        EXPECT_NE(a.type, "jump");
    }
    EXPECT_EQ((*resynced.actions)[1].minutes, 5);
    EXPECT_EQ(resynced.actions->back().label, "photo");
    EXPECT_EQ(resynced.sections, edited.sections);
}

TEST(VizuAtlasRouteActions, MinutesEstimatesAndTotal) {
    auto route = atlasRoute(5.0, {lined("a", 250.0, VizuAtlasLine::continuous),
                                  lined("b", std::nullopt, VizuAtlasLine::none)});
    const ActionStandard standard;
    // Leaves the leg at its default; the estimates below set it where the direction matters.
    const auto act = [](std::string type, std::int64_t section, std::optional<double> minutes,
                        std::optional<std::int64_t> count = {}) {
        VizuAtlasAction a;
        a.type = std::move(type);
        a.section = section;
        a.minutes = minutes;
        a.count = count;
        return a;
    };
    struct Case {
        const char* name;
        VizuAtlasAction action;
        std::optional<double> minutes;
    };
    // Own minutes replace the standard value, but the multiplier stays: a line at 5 per 100 m over
    // 250 m takes 5 × 2.5 = 12.5, and the standard 3 gives 7.5. Cookie minutes count per cookie,
    // so 2 minutes with no count of its own use the default of two and give 4. Moves have no
    // minutes here, and an unknown type has none even when a value was entered.
    const Case cases[] = {
        {"entry standard", act("entry", -1, {}), 2},
        {"entry own", act("entry", -1, 3.5), 3.5},
        {"line own per 100 m", act("line", 0, 5), 12.5},
        {"line standard", act("line", 0, {}), 7.5},
        {"line unknown length", act("line", 1, {}), std::nullopt},
        {"line outside", act("line", 9, {}), std::nullopt},
        {"cookie count", act("cookie", 0, {}, 3), 3},
        {"cookie minutes", act("cookie", 0, 2), 4},
        {"other", act("other", -1, {}), 3},
        {"move", act("move", 0, {}), std::nullopt},
        {"unknown type", act("dance", 0, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actionMinutes(route, c.action, standard), c.minutes) << c.name;
    }

    auto speeds = atlasRoute(5.0, {atlasSection("a", 300.0, 5.0), atlasSection("b", 300.0, 5.0),
                                   atlasSection("c", std::nullopt, 5.0)});
    // The factor applies only to the way in. At 10 m a minute, 300 m takes 30 minutes out and 30 ×
    // 1.5 = 45 in. Section 0 shows the default pace: 300 m in 20 minutes, or 15 m a minute.
    speeds.sections[1].inFactor = 1.5;
    speeds.sections[1].speedMpm = 10;
    const auto e = moveEstimates(speeds);
    EXPECT_EQ(e.perIn, (std::vector<std::optional<double>>{20.0, 45.0, std::nullopt}));
    EXPECT_EQ(e.perOut, (std::vector<std::optional<double>>{20.0, 30.0, std::nullopt}));
    auto move = act("move", 1, {});
    move.leg = "out";
    EXPECT_EQ(moveMinutes(move, e), 30.0);
    // Any leg other than "out" is read as the way in, hence 45 and not 30.
    move.leg = "sideways";
    EXPECT_EQ(moveMinutes(move, e), 45.0);
    move.section = 5;
    EXPECT_FALSE(moveMinutes(move, e));
    EXPECT_FALSE(moveMinutes(act("jump", 1, {}), e));

    // Moves never count: entry 2 minutes, two moves.
    EXPECT_EQ(actionTotal(atlasRoute(5.0, {atlasSection("a", 100.0, 5.0)})), 2.0);
    EXPECT_EQ(actionTotal(route), 2.0 + 7.5); // the moves over "b" do not need its length
    // Section 0 no longer has a line action, and section 1 now has one whose length is unknown.
    // One unknown action makes the whole total unknown; it is not left out of the sum.
    auto unknownLine = route;
    unknownLine.sections[0].line = VizuAtlasLine::none;
    unknownLine.sections[1].line = VizuAtlasLine::gap;
    EXPECT_FALSE(actionTotal(unknownLine));
    // A stored but empty list is the diver's choice and totals 0. It is not treated like a route
    // without stored actions, for which the standard ones are counted.
    auto empty = syncActions(atlasRoute(5.0, {}));
    empty.actions->clear();
    EXPECT_EQ(actionTotal(empty), 0.0);
}

TEST(VizuAtlasRouteActions, DepthAlongTheRouteAndPlayFrames) {
    // Depth runs in a straight line between section ends: 5 m at the entry, 15 m after 10 m, 25 m
    // after 100 m. So 55 m, halfway along "b", gives 20 m.
    const auto route =
        atlasRoute(5.0, {atlasSection("a", 10.0, 15.0), atlasSection("b", 90.0, 25.0)});
    EXPECT_EQ(depthAt(route, 0.0), 5.0);
    EXPECT_EQ(depthAt(route, 5.0), 10.0);
    EXPECT_EQ(depthAt(route, 55.0), 20.0);
    // Past the end of the route the last depth holds.
    EXPECT_EQ(depthAt(route, 1000.0), 25.0);
    EXPECT_FALSE(depthAt(route, std::nullopt));
    EXPECT_FALSE(depthAt(route, std::numeric_limits<double>::infinity()));
    // Even a point 1 m in has no depth here, because a section of unknown length gives nothing to
    // interpolate over.
    EXPECT_FALSE(depthAt(atlasRoute(5.0, {atlasSection("a", std::nullopt, 1.0)}), 1.0));

    VizuAtlasAction jump;
    jump.type = "jump";
    jump.section = 0;
    // A jump is placed where its section starts.
    EXPECT_EQ(actionPoint(route, jump), (ActionPoint{0.0, 0}));
    VizuAtlasAction mover;
    mover.type = "move";
    mover.section = 1;
    // A move is placed at the middle of its section, 10 + 90 / 2 = 55, although generation stores
    // the section's end as its distance.
    EXPECT_EQ(actionPoint(route, mover), (ActionPoint{55.0, 1}));
    VizuAtlasAction cookie;
    cookie.type = "cookie";
    cookie.section = 1;
    // Cookies are placed at the far end of their section, 10 + 90 = 100.
    EXPECT_EQ(actionPoint(route, cookie), (ActionPoint{100.0, 1}));
    VizuAtlasAction none;
    // A section index outside the route falls back to the entry: distance 0 and section -1.
    none.section = 7;
    EXPECT_EQ(actionPoint(route, none), (ActionPoint{0.0, -1}));

    const auto frames = playFrames(route);
    ASSERT_EQ(frames.size(), 5u); // entry, two moves in, two moves out
    EXPECT_EQ(frames[0].action.type, "entry");
    EXPECT_EQ(frames[0].section, -1);
    EXPECT_EQ(frames[0].depthM, 5.0);
    // The running time includes the frame's own action, so the entry frame already shows its 2
    // minutes.
    EXPECT_EQ(frames[0].accumulatedMinutes, 2.0);
    EXPECT_EQ(frames[1].distanceM, 5.0);
    EXPECT_EQ(frames[1].depthM, 10.0);
    EXPECT_NEAR(*frames[1].accumulatedMinutes, 2.0 + 10.0 / 15.0, 1e-12);
    // Unlike the action total, the running time includes travel: 100 m in and 100 m out at 15 m a
    // minute, on top of the entry.
    EXPECT_NEAR(*frames[4].accumulatedMinutes, 2.0 + 2 * 100.0 / 15.0, 1e-12);

    // From the first unknown minutes on, the running time stays unknown.
    const auto gap =
        atlasRoute(5.0, {atlasSection("a", std::nullopt, 15.0), atlasSection("b", 90.0, 25.0)});
    const auto unknown = playFrames(gap);
    ASSERT_EQ(unknown.size(), 5u);
    EXPECT_EQ(unknown[0].accumulatedMinutes, 2.0);
    EXPECT_FALSE(unknown[1].distanceM);
    EXPECT_FALSE(unknown[1].depthM);
    // Starts at 1 because the entry comes before the unknown length and keeps its time. Later
    // frames stay unknown even for "b", whose own length is known.
    for (std::size_t i = 1; i < unknown.size(); ++i) {
        EXPECT_FALSE(unknown[i].accumulatedMinutes) << i;
    }
    auto silent = syncActions(route);
    silent.actions->clear();
    EXPECT_TRUE(playFrames(silent).empty());
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_route_actions_test_cpp
