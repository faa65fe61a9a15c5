// The time lines of a computed cave dive: route, decompression, holds, total and the time
// still needed from the target back to the surface.
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuTimePresentation {

namespace {

bool usable(double minutes) {
    return std::isfinite(minutes) && minutes >= 0;
}

/// {0} the decompression line, {1} the part of it held inside the cave.
constexpr TextId decoInsideText{24200};
/// {0} the minutes held at the stop depths: the time to surface counts the way between them too.
constexpr TextId heldAtStopsText{27651};
/// {0} the held turn, {1} and {2} the run time and time to surface turned there, {3} the target.
constexpr TextId heldTimesText{31400};

} // namespace

std::optional<ShownTimes> shown(const Vizu::Times& t) {
    const double exit = t.inMin + t.outMin;
    if (!usable(t.inMin) || !usable(t.outMin) || !usable(t.totalMin) || !std::isfinite(exit) ||
        t.totalMin < exit - 1e-6) {
        return std::nullopt;
    }
    // Stretches taken up each on its own read no shorter than they last but add up to more than
    // the dive; differences of rounded moments add up, and are off by under a second.
    // The surface is the schedule's last run time; an exit within the tolerance after it is
    // taken as reached at the surface.
    const std::int64_t surface = PlanFormatter::momentSeconds(t.totalMin);
    const std::int64_t out = std::min(PlanFormatter::momentSeconds(exit), surface);
    const std::int64_t turn = std::min(PlanFormatter::momentSeconds(t.inMin), out);
    // Stops are held on the route: never more of them than the route shown.
    const std::int64_t stops = usable(t.vizuStopMin)
                                   ? std::min(PlanFormatter::momentSeconds(t.vizuStopMin), out)
                                   : std::int64_t{0};
    return ShownTimes{turn, out - turn, surface - out, surface, stops};
}

std::int64_t toSurfaceSec(const ShownTimes& shownTimes, bool through) {
    // A through-trip's time to surface runs from the exit, not from the stops held inside the
    // cave before it.
    return through ? shownTimes.afterExitSec : shownTimes.decoSec();
}

void closeOnShownTimes(PlanResult& schedule, const Vizu::VizuResult& result) {
    if (const auto shownTimes = shown(result.times)) {
        schedule.decoTimeMin =
            static_cast<double>(toSurfaceSec(*shownTimes, result.through.has_value())) / 60;
        schedule.runtimeMin = static_cast<double>(shownTimes->totalSec) / 60;
    }
}

std::optional<double> remainingAfterTarget(double inMin, double outMin, double decoMin,
                                           double totalMin, bool isReturnRoute) {
    if (!isReturnRoute || !usable(inMin) || !usable(outMin) || !usable(decoMin) ||
        !usable(totalMin)) {
        return std::nullopt;
    }
    const double mismatch = std::abs(inMin + outMin + decoMin - totalMin);
    const double allowed = totalMin >= 1 ? totalMin * 1e-6 : 1e-6;
    if (!(mismatch <= allowed)) {
        return std::nullopt;
    }
    return outMin + decoMin;
}

std::optional<double> remainingAfterTarget(const Vizu::VizuResult& result) {
    if (result.error || result.plan.error || !result.input.vizu ||
        result.input.vizu->kind() != VizuRouteKind::outAndBack) {
        return std::nullopt;
    }
    const Vizu::Times& t = result.times;
    return remainingAfterTarget(t.inMin, t.outMin, t.decoMin, t.totalMin, true);
}

std::string remainingLine(const Vizu::VizuResult& result, bool compact) {
    const auto remaining = remainingAfterTarget(result);
    const auto shownTimes = shown(result.times);
    // The way back is the dive shown less the way in, as the other time lines count it.
    const std::string text = !remaining   ? std::string("—")
                             : shownTimes ? PlanFormatter::secondsClock(shownTimes->fromTargetSec())
                                          : PlanFormatter::momentClock(*remaining);
    if (compact) {
        return VizuExtraText::text("TIME_RETURN_CHIP", text);
    }
    return remaining ? VizuExtraText::text("TIME_RETURN", text)
                     : VizuExtraText::text("TIME_UNKNOWN");
}

bool noStop(const Vizu::VizuResult& result) {
    return !PlanFormatter::hasDecoStops(result.plan) &&
           !(ScheduleDisplay::holdMinutes(result.plan) > 0);
}

namespace {

std::optional<ShownTimes> lineOf(const Vizu::VizuResult& result) {
    if (result.error || result.plan.error) {
        return std::nullopt;
    }
    return shown(result.times);
}

} // namespace

SurfaceClocks surfaceClocks(const Vizu::VizuResult& result) {
    const PlanResult& plan = result.plan;
    // The route is the way in and out, its stops inside the cave included; the time to surface
    // runs from the exit with every stop of the dive, so stops ended before the exit count too.
    if (const auto line = lineOf(result)) {
        return {PlanFormatter::secondsClock(toSurfaceSec(*line, result.through.has_value())),
                PlanFormatter::secondsClock(line->totalSec)};
    }
    SurfaceClocks clocks{PlanFormatter::momentClock(plan.decoTimeMin),
                         PlanFormatter::momentClock(plan.runtimeMin)};
    if (std::isfinite(plan.runtimeMin) && std::isfinite(plan.decoTimeMin)) {
        // Differences of rounded moments, so the route and the time to surface add up.
        const std::int64_t planTotal = PlanFormatter::momentSeconds(plan.runtimeMin);
        const std::int64_t planRoute =
            std::min(PlanFormatter::momentSeconds(plan.runtimeMin - plan.decoTimeMin), planTotal);
        clocks.toSurface = PlanFormatter::secondsClock(planTotal - planRoute);
    }
    return clocks;
}

std::optional<std::string> heldTimesLine(const Vizu::VizuResult& result) {
    const auto& held = result.heldPlan;
    if (!result.heldTurnM || !held || held->error || held->plan.error || !result.input.vizu ||
        result.input.vizu->points.empty() || !shown(held->times)) {
        return std::nullopt;
    }
    // The diver who turns where the Check says dives that plan: its own minutes, named as the
    // plan's, beside the plan as written's, so no figure stands for both.
    PlanResult schedule = held->plan;
    closeOnShownTimes(schedule, *held);
    return I18n::text(heldTimesText, VizuFormat::metres(*result.heldTurnM),
                      PlanFormatter::momentClock(schedule.runtimeMin),
                      PlanFormatter::momentClock(schedule.decoTimeMin),
                      VizuFormat::metres(result.input.vizu->points.back().distanceM));
}

std::vector<std::string> totals(const Vizu::VizuResult& result, bool compact) {
    const PlanResult& plan = result.plan;
    // Without a time line the route ends where the planner's time to surface starts: one
    // moment, so the two still add up to the dive.
    const std::int64_t planTotal = PlanFormatter::momentSeconds(plan.runtimeMin);
    const std::int64_t planRoute =
        std::min(PlanFormatter::momentSeconds(plan.runtimeMin - plan.decoTimeMin), planTotal);
    std::string route = PlanFormatter::momentClock(plan.runtimeMin - plan.decoTimeMin);
    if (std::isfinite(plan.runtimeMin) && std::isfinite(plan.decoTimeMin)) {
        route = PlanFormatter::secondsClock(planRoute);
    }
    auto [deco, total] = surfaceClocks(result);
    std::optional<std::string> inside;
    const std::optional<ShownTimes> line = lineOf(result);
    if (line) {
        route = PlanFormatter::secondsClock(line->routeSec());
        if (line->insideStopSec > 0 && !result.through) {
            inside = PlanFormatter::secondsClock(line->insideStopSec);
        }
    }
    std::string decoLine = compact ? VizuExtraText::text("TIME_DECO_SHORT") + ": " + deco
                                   : I18n::text(CcrText::totalDeco, deco);
    if (inside && !compact) {
        decoLine = I18n::text(decoInsideText, decoLine, *inside);
    }
    // A route with no switch or stop on the way lasts as long as its levels: the slate's
    // heading names it as the times line names the bottom time, not by what it holds.
    // Compared to the second the route is shown in: a stop of seconds on the way parts them.
    const double levelsMin = PlanFormatter::levelMinutes(result.input);
    const bool levelsOnly = levelsMin > 0 && PlanFormatter::momentSeconds(levelsMin) ==
                                                 (line ? line->routeSec() : planRoute);
    std::vector<std::string> lines{
        VizuExtraText::text(compact      ? "TIME_ROUTE_SHORT"
                            : levelsOnly ? "TIME_ROUTE_LEVELS"
                                         : "TIME_ROUTE",
                            route),
        std::move(decoLine),
        I18n::text(heldAtStopsText, PlanFormatter::holdClock(ScheduleDisplay::holdMinutes(plan))),
        I18n::text(CcrText::totalDive, total),
        remainingLine(result, compact),
    };
    if (auto held = heldTimesLine(result)) {
        lines.push_back(std::move(*held));
    }
    return lines;
}

} // namespace ostrakel::VizuTimePresentation
