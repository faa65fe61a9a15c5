// The four total lines of a computed plan and the times they are made of.
#include "ostrakel/deco/plan_totals.hpp"

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::PlanFormatter {

double bottomTimeMinutes(const PlanResult& result) {
    return result.runtimeMin - result.decoTimeMin;
}

double levelMinutes(const PlanInput& plan) {
    double total = 0;
    for (const auto& level : plan.levels) {
        total += level.durationMin;
    }
    return std::isfinite(total) && total > 0 ? total : 0;
}

double bottomTimeMinutes(const PlanInput& plan) {
    const double total = levelMinutes(plan);
    return total > 0 ? std::ceil(total - 1e-6) : 0;
}

double minutesAtDepth(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return 0;
    }
    const DiveLevel& level = plan.levels.front();
    const double rate = plan.settings.descentRate;
    if (!std::isfinite(level.durationMin) || !std::isfinite(level.depthM) || !std::isfinite(rate) ||
        !(rate > 0)) {
        return 0;
    }
    return std::max(level.durationMin - std::max(level.depthM, 0.0) / rate, 0.0);
}

double decoMinutes(const PlanResult& result) {
    return hasDecoStops(result) ? result.decoTimeMin : 0.0;
}

double descentMinutes(const PlanResult& result) {
    double total = 0;
    // The steps the table shows: in minutes and seconds the descent is not rounded to the minute.
    for (const PlanStep& step : ScheduleDisplay::steps(result)) {
        if (step.kind == StepKind::descent && step.vizuLeg.value_or(0) == 0) {
            total += step.durationMin;
        }
    }
    return total;
}

std::vector<std::string> totals(const PlanResult& result) {
    return {
        I18n::text(CcrText::totalBottom, clock(bottomTimeMinutes(result)),
                   holdClock(descentMinutes(result))),
        // The time to surface, with or without stops: the slate's totals line names it so too.
        I18n::text(CcrText::totalDeco, clock(result.decoTimeMin)),
        I18n::text(CcrText::totalStops, holdClock(ScheduleDisplay::holdMinutes(result))),
        I18n::text(CcrText::totalDive, clock(result.runtimeMin)),
    };
}

} // namespace ostrakel::PlanFormatter
