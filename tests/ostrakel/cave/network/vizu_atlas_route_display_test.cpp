// The atlas route plan's summary and display: its error form, the turn limits and the one that
// decides, sections at a distance, the lines of the result card and its fixed notes.
#include "ostrakel/cave/network/vizu_atlas_route_display.hpp"

#include "ostrakel/caveplan/vizu_depth_assumption.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_route_display_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasRoutes;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::tests::ScopedLanguage;

namespace {

// The sample's own vizu is dropped first, so what the tests see in it comes from applying the
// route and not from the sample.
PlanInput applied(const VizuAtlasRoute& route) {
    PlanInput input = PlanInput::sampleTech();
    input.vizu.reset();
    return applyTo(input, route);
}

/// Sections ending at 200, 450 and 600 m.
VizuAtlasRoute threeSections() {
    // The depths rise with the distance, so the last section is also the deepest at 30 m. The
    // summary tests rely on that and on the 600 m total.
    return atlasRoute(5.0, {atlasSection("a", 200.0, 20.0), atlasSection("b", 250.0, 25.0),
                            atlasSection("c", 150.0, 30.0)});
}

// The plan inside is a failure with an empty message, because these tests read no computed
// schedule. Each test sets by hand the fields it needs, such as turn, checked or error. The empty
// message does not count as an error: the turn limit test gets a summary without one from such a
// result.
Vizu::VizuResult resultOf(const PlanInput& input) {
    return Vizu::VizuResult{.plan = Planning::failure(input, ""), .input = input};
}

} // namespace

TEST(VizuAtlasRouteDisplay, NothingWithoutAnAtlasRoute) {
    PlanInput plain = PlanInput::sampleTech();
    EXPECT_FALSE(summary(plain, nullptr));
    EXPECT_FALSE(display(plain, nullptr));
    EXPECT_TRUE(assumptions(plain).empty());
    // A vizu that is present but carries no atlas route must count the same as the plain sample
    // above.
    plain.vizu = VizuPlan{};
    EXPECT_FALSE(summary(plain, nullptr));
    EXPECT_TRUE(assumptions(plain).empty());
}

TEST(VizuAtlasRouteDisplay, SectionAtADistance) {
    // The sections end at 100 m and 250 m, and the distances below are chosen around these two
    // ends.
    const auto route =
        atlasRoute(5.0, {atlasSection("a", 100.0, 10.0), atlasSection("b", 150.0, 10.0)});
    struct Case {
        double distanceM;
        std::int64_t section;
    };
    // An end belongs to the section that finishes there, so 100 gives section 0 and 250 gives
    // section 1. A rounding error past the end, as in 100.0000005, still counts as the end, while
    // 100.01 is already in the next section. 300 lies beyond the route and gives -1.
    const Case cases[] = {{100, 0}, {100.0000005, 0}, {100.01, 1}, {250, 1}, {300, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(sectionAt(route, c.distanceM), c.section) << c.distanceM;
    }
    auto unknown = route;
    // Without the first length nobody can say where the second section starts, so 200 m has no
    // section even though the second length is known.
    unknown.sections[0].lengthM.reset();
    EXPECT_EQ(sectionAt(unknown, 200), -1);
}

TEST(VizuAtlasRouteDisplay, WithoutAResultTheSummaryIsNotComputed) {
    ScopedLanguage en("en");
    const auto input = applied(threeSections());
    // A null result means that nothing has been calculated yet. The summary still exists, because
    // its length and depth come from the route alone.
    const auto s = summary(input, nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->error, text("NOT_COMPUTED"));
    // Complete refers to the route's data and not to a calculation, so it holds here despite the
    // error text.
    EXPECT_TRUE(s->complete);
    EXPECT_TRUE(s->checked);
    EXPECT_FALSE(s->danger);
    EXPECT_TRUE(s->limits.empty());
    EXPECT_EQ(s->totalLengthM, 600.0);
    EXPECT_EQ(s->maxDepthM, 30.0);

    const auto d = display(input, nullptr);
    ASSERT_TRUE(d);
    // The error text rules out a verdict, and without a verdict the target is not reported as
    // reachable.
    EXPECT_FALSE(d->verdict);
    EXPECT_FALSE(d->targetReachable);
    EXPECT_TRUE(d->gas.empty());
    EXPECT_FALSE(d->times);
    // Three sections give four rows, because a leading row stands before them. Tests that look at
    // row 1 therefore mean the first section.
    EXPECT_EQ(d->sections.size(), 4U);
    EXPECT_EQ(d->notNavigation, text("NOT_NAV_SHORT"));
    EXPECT_FALSE(d->assumptions.empty());
    // The navigation warning must close the list, so a new assumption has to go in before it.
    EXPECT_EQ(d->assumptions.back(), text("A_NOT_NAVIGATION"));
}

TEST(VizuAtlasRouteDisplay, DepthAssumptionCoversMissingDepths) {
    auto route = threeSections();
    route.sections[1].depthM.reset();
    // The origin is changed along with the value, so that the section does not claim a source for
    // a depth it lacks.
    route.sections[1].depthOrigin = VizuValueOrigin::unknown;
    struct Case {
        const char* name;
        std::optional<VizuDepthAssumption> assumed;
        bool dropped;
    };
    // An assumed depth stands in for the missing one when its mode is max and its value is
    // accepted. 45 m in max mode removes the problem, the same 45 m in points mode does not, and
    // 350 m is refused even in max mode.
    const Case cases[] = {
        {"none", std::nullopt, false},
        {"max 45 m", VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 45.0}, true},
        {"points", VizuDepthAssumption{.mode = VizuDepthMode::points, .depthM = 45.0}, false},
        {"350 m", VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 350.0}, false},
    };
    for (const auto& c : cases) {
        // A new input for each case keeps the assumption of one case from reaching the next.
        auto input = applied(route);
        input.vizu.mutate().depthAssumption = c.assumed;
        const auto s = summary(input, nullptr);
        ASSERT_TRUE(s) << c.name;
        // The problem is looked up by its code, since the summary may report other problems as
        // well.
        const bool hasDepth = std::any_of(s->problems.begin(), s->problems.end(),
                                          [](const Problem& p) { return p.code == "DEPTH"; });
        EXPECT_EQ(hasDepth, !c.dropped) << c.name;
    }
}

TEST(VizuAtlasRouteDisplay, TurnLimitsAndTheOneThatDecides) {
    ScopedLanguage en("en");
    auto route = threeSections();
    // 380 m lies inside the second section, which runs from 200 to 450 m, so the dive ends before
    // the route does.
    route.targetM = 380;
    const auto input = applied(route);
    // The limits below are judged against this target. If applying the route did not end the
    // points at 380, the expectations after it would mean nothing.
    ASSERT_EQ(input.vizu->points.back().distanceM, 380);
    auto result = resultOf(input);
    // The rule allows 400 m and so reaches the target at 380, while rock bottom allows 350 m and
    // falls short. The result itself names the rule and says the turn is not before the target,
    // yet the summary is expected to pick rock bottom, the nearer distance.
    result.turn = Vizu::TurnInfo{
        .beforeTarget = false, .limit = Vizu::TurnLimit::rule, .ruleM = 400, .rockBottomM = 350.0};
    result.checked = true;
    const auto s = summary(input, &result);
    ASSERT_TRUE(s);
    ASSERT_FALSE(s->error);
    // The summary lists the rule before rock bottom, although rock bottom is nearer. Sorting by
    // distance is left to the display.
    ASSERT_EQ(s->limits.size(), 2U);
    EXPECT_EQ(s->limits[0].key, "TURN_RULE");
    EXPECT_TRUE(s->limits[0].reachesTarget);
    EXPECT_EQ(s->limits[1].key, "TURN_RB");
    EXPECT_FALSE(s->limits[1].reachesTarget);
    // 350 m lies between 200 and 450, which is the second section, counted from zero.
    EXPECT_EQ(s->limits[1].section, 1);
    ASSERT_TRUE(s->limiting);
    EXPECT_EQ(s->limiting->key, "TURN_RB");
    EXPECT_EQ(s->verdictKey(), "TARGET_NO");

    // Nearest first in the display, and the nearest is named as deciding.
    const auto d = display(input, &result);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->limits.size(), 2U);
    // The expected line is built from the summary's own limit, so this checks the order of the
    // lines and leaves their wording free.
    EXPECT_EQ(d->limits[0], limitLine(*s, s->limits[1], &*input.vizu));
    EXPECT_EQ(d->limiting, text("LIMITING", d->limits[0]));
    EXPECT_EQ(d->verdict, text("TARGET_NO"));
    EXPECT_FALSE(d->targetReachable);
    // The route's target ends the dive short of its last section.
    EXPECT_TRUE(d->cut);

    // A rebreather plan has no gas-rule or rock-bottom limits.
    auto ccr = input;
    // The mode has to change in the plan and in the input stored in the result, so that both
    // describe the same dive. The turn data still holds 400 and 350, which shows that the mode
    // alone keeps these limits out.
    ccr.settings.mode = BreathingMode::ccr;
    auto ccrResult = result;
    ccrResult.input = ccr;
    const auto sc = summary(ccr, &ccrResult);
    ASSERT_TRUE(sc);
    for (const auto& limit : sc->limits) {
        EXPECT_NE(limit.key, "TURN_RULE");
        EXPECT_NE(limit.key, "TURN_RB");
    }
}

TEST(VizuAtlasRouteDisplay, AFailedResultGivesTheErrorForm) {
    const auto input = applied(threeSections());
    auto result = resultOf(input);
    result.error = "refused";
    // A turn distance is given on purpose: the empty list of limits below then shows that the
    // error suppresses it.
    result.turn = Vizu::TurnInfo{.ruleM = 100};
    const auto d = display(input, &result);
    ASSERT_TRUE(d);
    // The error text of the result is passed on unchanged.
    EXPECT_EQ(d->error, "refused");
    EXPECT_FALSE(d->verdict);
    EXPECT_FALSE(d->targetReachable);
    EXPECT_TRUE(d->gas.empty());
    EXPECT_TRUE(d->limits.empty());
}

TEST(VizuAtlasRouteDisplay, RowsTotalsAndNotes) {
    ScopedLanguage en("en");
    auto route = threeSections();
    // One unknown length makes the total unknown, but the section keeps its row, with the unknown
    // text in it.
    route.sections[1].lengthM.reset();
    route.sections[1].lengthOrigin = VizuValueOrigin::unknown;
    // A label of blanks counts as no label, so the first section's row has to start with the
    // general entry text.
    route.entryLabel = "  ";
    // An empty list is not the same as no list: it still produces the conflict line, with zero
    // points and 0 m.
    route.conflictPoints = std::vector<VizuPoint>{};
    const auto input = applied(route);
    const auto d = display(input, nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->total, text("TOTAL_UNKNOWN"));
    ASSERT_EQ(d->sections.size(), 4U);
    EXPECT_NE(d->sections[2].find(text("UNKNOWN_VALUE")), std::string::npos);
    // The first row runs from the entry, the second from the first section.
    EXPECT_EQ(d->sections[1].rfind(text("ENTRY"), 0), 0U);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the row begins with this name.
    EXPECT_EQ(d->sections[2].rfind(sectionName(input.vizu->atlasRoute.value(), 0), 0), 0U);
    EXPECT_EQ(d->conflict, text("CONFLICT_LINE", std::int64_t{0}, std::string("0 m")));
    EXPECT_TRUE(d->missingHead);

    // A route without sections still shows the leading row.
    const auto bare = atlasRoute(5.0, {});
    const auto bareInput = applied(bare);
    const auto b = display(bareInput, nullptr);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->sections.size(), 1U);
}

TEST(VizuAtlasRouteDisplay, SourceAndCutLines) {
    ScopedLanguage en("en");
    auto route = threeSections();
    route.source.placeName = "Spring";
    route.source.atlasVersion = "7";
    // An empty plan id selects the schematic form, which names just the place and the atlas
    // version. With an id set, the plan form is expected, and its last argument is a dash.
    route.source.planId = "";
    EXPECT_EQ(sourceLine(route), text("SOURCE_SCHEMATIC", "Spring", "7"));
    route.source.planId = "p1";
    route.source.planTitle = "Main";
    route.source.planBy = "Ann";
    EXPECT_EQ(sourceLine(route), text("SOURCE_PLAN", "Spring", "Main", "Ann", "7", "\u2014"));

    struct Case {
        const char* name;
        std::optional<double> targetM;
        bool unknownLength;
        bool cut;
    };
    // A cut needs a known total and a target clearly before it. 600.0000001 counts as the end, and
    // 300 cuts a 600 m route. With the last length unknown there is no cut line, although 300 m
    // lies within the known sections.
    const Case cases[] = {{"no target", std::nullopt, false, false},
                          {"target at the end", 600.0000001, false, false},
                          {"unknown total", 300.0, true, false},
                          {"short of the end", 300.0, false, true}};
    for (const auto& c : cases) {
        auto r = threeSections();
        r.targetM = c.targetM;
        if (c.unknownLength) {
            r.sections[2].lengthM.reset();
        }
        EXPECT_EQ(cutLine(r).has_value(), c.cut) << c.name;
    }
}

TEST(VizuAtlasRouteDisplay, EveryLanguageFillsEveryArgument) {
    struct Key {
        const char* key;
        // The number of placeholders that every translation of this key must use, counted from the
        // first argument.
        int arguments;
    };
    const Key keys[] = {
        {"RESULT_HEAD", 0},
        {"TOTAL", 2},
        {"TOTAL_UNKNOWN", 0},
        {"SECTION_ROW", 4},
        {"ENTRY_DEPTH", 0},
        {"MISSING_HEAD", 1},
        {"LIMITING", 1},
        {"TARGET_DEMO", 0},
        {"TARGET_NO", 0},
        {"TARGET_PENDING", 0},
        {"TARGET_WARN", 0},
        {"TARGET_OK", 0},
        {"NOT_NAV_SHORT", 0},
        {"CONFLICT_LINE", 2},
        {"NOT_COMPUTED", 0},
        {"BEYOND_TARGET", 0},
        {"IN_SECTION", 1},
        {"TURN_RULE", 3},
        {"TURN_CURRENT", 2},
        {"TURN_TEAM", 2},
        {"TURN_DPV_BATTERY", 2},
        {"TURN_DPV_FAILURE", 2},
        {"TURN_BAILOUT", 2},
        {"TURN_SCRUBBER", 2},
        {"TURN_O2", 2},
        {"TURN_DILUENT", 2},
        {"REACHES_TARGET", 0},
        {"BEFORE_TARGET", 0},
        {"TIMES", 4},
        {"GAS_STAGE_RESERVE", 1},
        {"ENTRY", 0},
        {"SOURCE_PLAN", 5},
        {"SOURCE_SCHEMATIC", 2},
        {"CUT_LINE", 3},
        {"A_DISTANCE", 0},
        {"A_TIME", 3},
        {"A_OWN_SPEED", 1},
        {"A_CURRENT_FACTORS", 1},
        {"A_CURRENT_UNMODELLED", 1},
        {"A_CURRENT_UNKNOWN", 1},
        {"A_RESTRICTION", 1},
        {"A_LINE_UNKNOWN", 1},
        {"A_BRANCHES", 1},
        {"A_RETURN", 0},
        {"A_RESERVE", 1},
        {"A_CCR", 3},
        {"A_TURN_RULE", 2},
        {"A_HOLD", 1},
        {"A_ORIGINS", 3},
        {"A_DEMO", 1},
        {"A_NOT_NAVIGATION", 0},
        {"ASSUMPTIONS", 0},
        {"TIME_HEAD", 0},
        {"TURNAROUND", 0},
        {"GAS_HEAD", 0},
    };
    // The marks are in brackets that ordinary wording would hardly contain, so finding one in a
    // text shows that its placeholder was filled.
    const std::vector<std::string> marks{"\u27e80\u27e9", "\u27e81\u27e9", "\u27e82\u27e9",
                                         "\u27e83\u27e9", "\u27e84\u27e9"};
    for (const auto& language : I18n::languages) {
        // The language is set for one pass of the loop and given back at its end.
        ScopedLanguage in(language.code);
        for (const auto& [key, arguments] : keys) {
            // All five marks are passed for every key, including keys that take fewer arguments,
            // so one call serves the whole table.
            const auto shown = text(key, marks[0], marks[1], marks[2], marks[3], marks[4]);
            // A lookup that returns the key itself counts as a missing translation.
            EXPECT_NE(shown, key) << key << " in " << language.code;
            for (int i = 0; i < arguments; ++i) {
                EXPECT_NE(shown.find(marks[static_cast<std::size_t>(i)]), std::string::npos)
                    << key << " in " << language.code << " drops argument " << i;
            }
            // A brace left in the text means a placeholder that was not filled, for instance one
            // with a number too high for the arguments.
            EXPECT_EQ(shown.find('{'), std::string::npos) << key << " in " << language.code;
        }
        // The rock bottom wording comes from the route kinds' texts and not from the table above,
        // so its two arguments are checked separately.
        const auto rockBottom = VizuRouteKinds::text("ATLAS_TURN_RB", marks[0], marks[1]);
        EXPECT_NE(rockBottom.find(marks[0]), std::string::npos) << language.code;
        EXPECT_NE(rockBottom.find(marks[1]), std::string::npos) << language.code;
    }
}

} // namespace ostrakel_tests::vizu_atlas_route_display_test_cpp
