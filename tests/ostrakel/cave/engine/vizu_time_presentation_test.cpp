// The time lines of a computed cave dive.
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ostrakel_tests::vizu_time_presentation_test_cpp {

using namespace ostrakel;

TEST(VizuTimePresentation, RemainingTimeNeedsFiguresThatAddUp) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in, out, deco, total;
        bool returns;
        std::optional<double> remaining;
    } cases[] = {
        {20, 18, 7, 45, true, 25},
        {20, 18, 7, 46, true, std::nullopt},
        {0.2, 0.2, 0.1, 0.5000009, true, 0.30000000000000004},
        {0.2, 0.2, 0.1, 0.500002, true, std::nullopt},
        {60, 40, 20, 120.0001, true, 60},
        {60, 40, 20, 120.0002, true, std::nullopt},
        {-1, 18, 7, 24, true, std::nullopt},
        {20, inf, 7, 45, true, std::nullopt},
        {20, 18, 7, 45, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got =
            VizuTimePresentation::remainingAfterTarget(c.in, c.out, c.deco, c.total, c.returns);
        ASSERT_EQ(got.has_value(), c.remaining.has_value()) << c.in << " " << c.total;
        if (got) {
            EXPECT_NEAR(*got, *c.remaining, 1e-12);
        }
    }
}

// No stretch is shown shorter than it lasts, and the whole dive is the surface's moment, as the
// schedule's last run time. Moments taken up and then subtracted showed an exit at 20.1 and a
// surface at 22.9 as 2 minutes for 2.8.
TEST(VizuTimePresentation, ShownTimesNeverShorterThanTheyLast) {
    struct Case {
        const char* name;
        Vizu::Times times;
        std::optional<VizuTimePresentation::ShownTimes> shown;
    };
    const Case cases[] = {
        {"whole minutes", {20, 18, 7, 45, 0}, VizuTimePresentation::ShownTimes{20, 18, 7, 45}},
        // The way out lasts 18.4: the difference of its moments, 39 − 21, would read 18.
        {"parts in fractions",
         {20.4, 18.4, 6.3, 45.1, 0},
         VizuTimePresentation::ShownTimes{21, 19, 7, 46}},
        {"the surface under a minute past a fraction of the exit",
         {12, 8.1, 2.8, 22.9, 0},
         VizuTimePresentation::ShownTimes{12, 9, 3, 23}},
        {"stops of 2:43 after the exit",
         {50.2, 40.08, 2.72, 93, 0},
         VizuTimePresentation::ShownTimes{51, 41, 3, 93}},
        {"a hair over a minute",
         {20.0005, 18, 7, 45.0005, 0},
         VizuTimePresentation::ShownTimes{20, 18, 7, 45}},
        {"no decompression",
         {12.5, 12.5, 0, 25, 0},
         VizuTimePresentation::ShownTimes{13, 13, 0, 25}},
        // Stops held on the way out are decompression the exit does not end: whole minutes, as
        // the stop note counts them, and never more than the route that holds them.
        {"stops inside the cave",
         {67, 86.7, 0.3, 154, 20.33},
         VizuTimePresentation::ShownTimes{67, 87, 1, 154, 21}},
        {"stops past the route",
         {10, 5, 0, 15, 40},
         VizuTimePresentation::ShownTimes{10, 5, 0, 15, 15}},
        {"stops not a number",
         {10, 5, 0, 15, std::nan("")},
         VizuTimePresentation::ShownTimes{10, 5, 0, 15, 0}},
        {"a total short of the exit", {20, 18, 0, 30, 0}, std::nullopt},
        {"not a number", {20, std::nan(""), 7, 45, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = VizuTimePresentation::shown(c.times);
        EXPECT_EQ(got, c.shown) << c.name;
        if (got) {
            const Vizu::Times& t = c.times;
            const double afterExit = t.totalMin - t.inMin - t.outMin;
            EXPECT_GE(double(got->inMin), t.inMin - 0.001) << c.name;
            EXPECT_GE(double(got->outMin), t.outMin - 0.001) << c.name;
            EXPECT_GE(double(got->afterExitMin), afterExit - 0.001) << c.name;
            EXPECT_GE(double(got->fromTargetMin()), t.outMin + afterExit - 0.001) << c.name;
            EXPECT_EQ(got->totalMin, PlanFormatter::wholeMinutes(t.totalMin)) << c.name;
            EXPECT_EQ(got->inMin, PlanFormatter::wholeMinutes(t.inMin)) << c.name;
            EXPECT_GE(got->routeMin() + got->afterExitMin, got->totalMin) << c.name;
            EXPECT_EQ(got->fromTargetMin(), got->outMin + got->afterExitMin) << c.name;
            EXPECT_EQ(got->decoMin(), got->insideStopMin + got->afterExitMin) << c.name;
        }
    }
}

TEST(VizuTimePresentation, TotalsOfAResult) {
    tests::ScopedLanguage en("en");
    PlanInput input = PlanInput::sampleTech();
    input.vizu = VizuPlan{};
    const PlanResult plan = Planning::plan(PlanInput::sampleTech());
    Vizu::VizuResult r{.plan = plan, .input = input};
    r.times = Vizu::Times{20, 18, 7, 45, 0};
    auto lines = VizuTimePresentation::totals(r, false);
    ASSERT_EQ(lines.size(), 5u);
    // The route, its decompression and the dive are the cave time line's figures.
    EXPECT_EQ(lines[0], VizuExtraText::text("TIME_ROUTE", "38 min"));
    EXPECT_EQ(lines[1], I18n::text(CcrText::totalDeco, "7 min"));
    EXPECT_EQ(lines[3], I18n::text(1338, "45 min"));
    EXPECT_EQ(lines[4], VizuExtraText::text("TIME_RETURN", "25 min"));
    lines = VizuTimePresentation::totals(r, true);
    EXPECT_EQ(lines[1], VizuExtraText::text("TIME_DECO_SHORT") + ": 7 min");
    EXPECT_EQ(lines[4], VizuExtraText::text("TIME_RETURN_CHIP", "25 min"));

    // A failed planner run keeps the figure lines but knows no remaining time.
    r.plan.error = "failed";
    lines = VizuTimePresentation::totals(r, false);
    EXPECT_EQ(lines[4], VizuExtraText::text("TIME_UNKNOWN"));
    EXPECT_EQ(VizuTimePresentation::remainingLine(r, true),
              VizuExtraText::text("TIME_RETURN_CHIP", "—"));
    // A route that does not return the same way neither.
    r.plan.error.reset();
    r.input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_FALSE(VizuTimePresentation::remainingAfterTarget(r));
}

// A cave dive is without stops only when its holds line holds none: a stop the engine set no
// first stop for (a 3 m oxygen stop after the exit) is still a stop.
TEST(VizuTimePresentation, NoStopFollowsTheHoldsLine) {
    tests::ScopedLanguage en("en");
    PlanInput input = PlanInput::sampleTech();
    input.vizu = VizuPlan{};
    const PlanResult withStops = Planning::plan(PlanInput::sampleTech());
    ASSERT_GT(ScheduleDisplay::holdMinutes(withStops), 0);
    PlanResult outsideOnly = withStops;
    outsideOnly.firstStopM = 0;
    ASSERT_FALSE(PlanFormatter::hasDecoStops(outsideOnly)) << "no first stop to name";
    PlanResult none = outsideOnly;
    std::erase_if(none.steps, [](const PlanStep& s) {
        return s.kind == StepKind::stop || s.kind == StepKind::safetyStop ||
               s.kind == StepKind::airBreak;
    });
    struct Case {
        const char* name;
        const PlanResult& plan;
        bool noStop;
    };
    const Case cases[] = {
        {"decompression stops", withStops, false},
        {"stops with no first stop set", outsideOnly, false},
        {"no hold at all", none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vizu::VizuResult r{.plan = c.plan, .input = input};
        EXPECT_EQ(VizuTimePresentation::noStop(r), c.noStop);
        const bool held = VizuTimePresentation::totals(r, false)[2] !=
                          I18n::text(27651, PlanFormatter::holdClock(0));
        EXPECT_NE(VizuTimePresentation::noStop(r), held) << "one rule with the holds line";
    }
}

} // namespace ostrakel_tests::vizu_time_presentation_test_cpp
