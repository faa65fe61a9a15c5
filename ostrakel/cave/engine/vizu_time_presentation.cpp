// The time lines of a computed cave dive: route, decompression, holds, total and the time
// still needed from the target back to the surface.
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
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

/// A stretch of the dive as its minutes are shown: taken up, after the clock's tolerance.
std::int64_t shownMinutes(double minutes) {
    return clampedInt64(std::ceil(std::max(minutes, 0.0) - 0.001), 0, 1'000'000'000, 0);
}

} // namespace

std::optional<ShownTimes> shown(const Vizu::Times& t) {
    const double exit = t.inMin + t.outMin;
    if (!usable(t.inMin) || !usable(t.outMin) || !usable(t.totalMin) || !std::isfinite(exit) ||
        t.totalMin < exit - 1e-6) {
        return std::nullopt;
    }
    // The turn and the surface are moments, taken up as every run time is shown, so the whole
    // dive reads as the schedule's last run time. A stretch between two moments taken up can
    // read less than it lasts (an exit at 20.1 and the surface at 22.9 give 2 for 2.8): it is
    // then its own length taken up, though the parts may then add up to a little more.
    const std::int64_t turn = shownMinutes(t.inMin);
    const std::int64_t out = shownMinutes(exit);
    const std::int64_t surface = shownMinutes(t.totalMin);
    const std::int64_t outMin = std::max(out - turn, shownMinutes(t.outMin));
    const std::int64_t afterExitMin = std::max(surface - out, shownMinutes(t.totalMin - exit));
    // Stops are held on the route: never more of them than the route shown.
    const std::int64_t stops = usable(t.vizuStopMin)
                                   ? std::min(shownMinutes(t.vizuStopMin), turn + outMin)
                                   : std::int64_t{0};
    return ShownTimes{turn, outMin, afterExitMin, surface, stops};
}

void closeOnShownTimes(PlanResult& schedule, const Vizu::VizuResult& result) {
    if (result.through) {
        return;
    }
    if (const auto minutes = shown(result.times)) {
        schedule.decoTimeMin = static_cast<double>(minutes->decoMin());
        schedule.runtimeMin = static_cast<double>(minutes->totalMin);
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
    const auto minutes = shown(result.times);
    // The way back is the dive shown less the way in, as the other time lines count it.
    const std::string text =
        !remaining ? std::string("—")
        : minutes  ? PlanFormatter::clock(static_cast<double>(minutes->fromTargetMin()))
                   : PlanFormatter::clock(*remaining);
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

std::vector<std::string> totals(const Vizu::VizuResult& result, bool compact) {
    const PlanResult& plan = result.plan;
    std::string route = PlanFormatter::clock(plan.runtimeMin - plan.decoTimeMin);
    std::string deco = PlanFormatter::clock(plan.decoTimeMin);
    std::string total = PlanFormatter::clock(plan.runtimeMin);
    std::optional<std::string> inside;
    // The route is the way in and out, its stops inside the cave included; the time to surface
    // runs from the exit with every stop of the dive, so stops ended before the exit count too.
    // It is named as the open-water totals name theirs, apart from the minutes held at the stops.
    if (!result.error && !plan.error && !result.through) {
        if (const auto minutes = shown(result.times)) {
            route = PlanFormatter::clock(static_cast<double>(minutes->routeMin()));
            deco = PlanFormatter::clock(static_cast<double>(minutes->decoMin()));
            total = PlanFormatter::clock(static_cast<double>(minutes->totalMin));
            if (minutes->insideStopMin > 0) {
                inside = PlanFormatter::clock(static_cast<double>(minutes->insideStopMin));
            }
        }
    }
    std::string decoLine = compact ? VizuExtraText::text("TIME_DECO_SHORT") + ": " + deco
                                   : I18n::text(CcrText::totalDeco, deco);
    if (inside && !compact) {
        decoLine = I18n::text(decoInsideText, decoLine, *inside);
    }
    // A route with no switch or stop on the way lasts as long as its levels: the slate's
    // heading names it as the times line names the bottom time, not by what it holds.
    const double levelsMin = PlanFormatter::bottomTimeMinutes(result.input);
    const bool levelsOnly = levelsMin > 0 && PlanFormatter::clock(levelsMin) == route;
    return {
        VizuExtraText::text(compact      ? "TIME_ROUTE_SHORT"
                            : levelsOnly ? "TIME_ROUTE_LEVELS"
                                         : "TIME_ROUTE",
                            route),
        std::move(decoLine),
        I18n::text(heldAtStopsText, PlanFormatter::holdClock(ScheduleDisplay::holdMinutes(plan))),
        I18n::text(CcrText::totalDive, total),
        remainingLine(result, compact),
    };
}

} // namespace ostrakel::VizuTimePresentation
