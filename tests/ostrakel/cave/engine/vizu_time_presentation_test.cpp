// The time lines of a computed cave dive.
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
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

// The parts of the time line add up to the whole dive, each within a second of its length. Whole
// minutes taken up stretch by stretch read "in 26 · out 16 · after the exit 3 · total 44".
TEST(VizuTimePresentation, ShownTimesAddUpToTheDive) {
    using Shown = VizuTimePresentation::ShownTimes;
    struct Case {
        const char* name;
        Vizu::Times times;
        std::optional<Shown> shown;
    };
    const Case cases[] = {
        {"whole minutes", {20, 18, 7, 45, 0}, Shown{1200, 1080, 420, 2700}},
        {"fractions that took up to one more minute",
         {25.3, 15.4, 2.9, 43.6, 0},
         Shown{1518, 924, 174, 2616}},
        {"parts in fractions", {20.4, 18.4, 6.3, 45.1, 0}, Shown{1224, 1104, 378, 2706}},
        {"the surface under a minute past a fraction of the exit",
         {12, 8.1, 2.8, 22.9, 0},
         Shown{720, 486, 168, 1374}},
        // The turn at 600.49 s rounds down and the exit at 1 200.51 s up: the way out of
        // 600.02 s reads 601.
        {"moments either side of the half second",
         {10.0081667, 10.0003333, 5, 25.0085, 0},
         Shown{600, 601, 300, 1501}},
        {"a hair over a minute", {20.0005, 18, 7, 45.0005, 0}, Shown{1200, 1080, 420, 2700}},
        {"no decompression", {12.5, 12.5, 0, 25, 0}, Shown{750, 750, 0, 1500}},
        {"a through-trip", {52.37, 0, 6.41, 58.78, 3.2}, Shown{3142, 0, 385, 3527, 192}},
        // Stops held on the way out are part of the route and of the dive's decompression.
        {"stops inside the cave", {67, 86.7, 0.3, 154, 20.33}, Shown{4020, 5202, 18, 9240, 1220}},
        {"stops past the route", {10, 5, 0, 15, 40}, Shown{600, 300, 0, 900, 900}},
        {"stops not a number", {10, 5, 0, 15, std::nan("")}, Shown{600, 300, 0, 900, 0}},
        {"a total a hair short of the exit",
         {20, 18.00833334, 0, 38.0083333, 0},
         Shown{1200, 1080, 0, 2280}},
        {"a total short of the exit", {20, 18, 0, 30, 0}, std::nullopt},
        {"not a number", {20, std::nan(""), 7, 45, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = VizuTimePresentation::shown(c.times);
        EXPECT_EQ(got, c.shown);
        if (!got) {
            continue;
        }
        const Vizu::Times& t = c.times;
        const double exit = t.inMin + t.outMin;
        EXPECT_EQ(got->routeSec() + got->afterExitSec, got->totalSec) << "the parts add up";
        EXPECT_EQ(got->fromTargetSec(), got->totalSec - got->inSec);
        EXPECT_EQ(got->decoSec(), got->insideStopSec + got->afterExitSec);
        EXPECT_EQ(got->totalSec, PlanFormatter::momentSeconds(t.totalMin)) << "the last run time";
        EXPECT_NEAR(double(got->inSec), t.inMin * 60, 1.0);
        EXPECT_NEAR(double(got->outSec), t.outMin * 60, 1.0);
        EXPECT_NEAR(double(got->afterExitSec), std::max(t.totalMin - exit, 0.0) * 60, 1.0);
        EXPECT_NEAR(double(got->totalSec), t.totalMin * 60, 0.5);
        EXPECT_LE(got->insideStopSec, got->routeSec());
    }
}

// Every time line reads the same figures, so a diver adding them up gets one answer.
TEST(VizuTimePresentation, TimeLinesAddUpOnTheirFace) {
    tests::ScopedLanguage en("en");
    PlanInput input = PlanInput::sampleTech();
    input.vizu = VizuPlan{};
    Vizu::VizuResult r{.plan = Planning::plan(PlanInput::sampleTech()), .input = input};
    r.times = Vizu::Times{25.3, 15.4, 2.9, 43.6, 0};
    const auto lines = VizuTimePresentation::totals(r, false);
    EXPECT_EQ(lines[0], VizuExtraText::text("TIME_ROUTE", "40:42 min:s"));
    EXPECT_EQ(lines[1], I18n::text(CcrText::totalDeco, "2:54 min:s"));
    EXPECT_EQ(lines[3], I18n::text(CcrText::totalDive, "43:36 min:s"));
    EXPECT_EQ(lines[4], VizuExtraText::text("TIME_RETURN", "18:18 min:s"));
    const std::string times = VizuFormatter::timesLine(r);
    EXPECT_EQ(times.rfind(I18n::text(VizuText::times, "25:18 min:s", "15:24 min:s", "2:54 min:s",
                                     "43:36 min:s"),
                          0),
              0u)
        << times;
    // The slate's schedule closes on them too.
    PlanResult schedule = r.plan;
    VizuTimePresentation::closeOnShownTimes(schedule, r);
    EXPECT_EQ(PlanFormatter::momentClock(schedule.decoTimeMin), "2:54 min:s");
    EXPECT_EQ(PlanFormatter::momentClock(schedule.runtimeMin), "43:36 min:s");

    // A through-trip names the planner's figures: the route and the time to surface still meet.
    Vizu::VizuResult through = r;
    through.through = VizuThrough::Info{};
    through.plan.runtimeMin = 58.78;
    through.plan.decoTimeMin = 6.41;
    through.times = Vizu::Times{52.37, 0, 6.41, 58.78, 0};
    const auto trip = VizuTimePresentation::totals(through, false);
    EXPECT_TRUE(trip[0].find("52:22 min:s") != std::string::npos) << trip[0];
    EXPECT_EQ(trip[1], I18n::text(CcrText::totalDeco, "6:25 min:s"));
    EXPECT_EQ(trip[3], I18n::text(CcrText::totalDive, "58:47 min:s"));
    EXPECT_EQ(
        VizuFormatter::timesLine(through),
        I18n::text(VizuText::times, "52:22 min:s", "0:00 min:s", "6:25 min:s", "58:47 min:s"));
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
    EXPECT_EQ(lines[0], VizuExtraText::text("TIME_ROUTE", "38:00 min:s"));
    EXPECT_EQ(lines[1], I18n::text(CcrText::totalDeco, "7:00 min:s"));
    EXPECT_EQ(lines[3], I18n::text(1338, "45:00 min:s"));
    EXPECT_EQ(lines[4], VizuExtraText::text("TIME_RETURN", "25:00 min:s"));
    lines = VizuTimePresentation::totals(r, true);
    EXPECT_EQ(lines[1], VizuExtraText::text("TIME_DECO_SHORT") + ": 7:00 min:s");
    EXPECT_EQ(lines[4], VizuExtraText::text("TIME_RETURN_CHIP", "25:00 min:s"));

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
