// The time lines of a computed cave dive: route, decompression, holds, total and the time
// still needed from the target back to the surface.
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"

#include <cmath>

namespace ostrakel::VizuTimePresentation {

namespace {

bool usable(double minutes) {
    return std::isfinite(minutes) && minutes >= 0;
}

} // namespace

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
    if (compact) {
        return VizuExtraText::text("TIME_RETURN_CHIP",
                                   remaining ? PlanFormatter::clock(*remaining) : "—");
    }
    return remaining ? VizuExtraText::text("TIME_RETURN", PlanFormatter::clock(*remaining))
                     : VizuExtraText::text("TIME_UNKNOWN");
}

std::vector<std::string> totals(const Vizu::VizuResult& result, bool compact) {
    const PlanResult& plan = result.plan;
    const std::string route = PlanFormatter::clock(plan.runtimeMin - plan.decoTimeMin);
    const std::string deco = PlanFormatter::clock(plan.decoTimeMin);
    return {
        VizuExtraText::text(compact ? "TIME_ROUTE_SHORT" : "TIME_ROUTE", route),
        compact ? VizuExtraText::text("TIME_DECO_SHORT") + ": " + deco
                : VizuExtraText::text("TIME_DECO", deco),
        I18n::text(CcrText::totalStops,
                   PlanFormatter::holdClock(ScheduleDisplay::holdMinutes(plan))),
        I18n::text(CcrText::totalDive, PlanFormatter::clock(plan.runtimeMin)),
        remainingLine(result, compact),
    };
}

} // namespace ostrakel::VizuTimePresentation
