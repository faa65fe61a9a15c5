// The recreational planner's gas limit within the no-stop time and the short lines of its
// dive card.
#include "ostrakel/docs/no_deco_lines.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/settings.hpp"

#include <limits>

namespace ostrakel::NoDecoLines {

// Finds how long the gas lasts within a no-stop limit and words the result for the diver.
// gasMaxMinutes searches by rerunning the planner on altered copies of the input, while max only
// weighs a finished gas maximum against the limit. safety and rmvLine format plan settings and
// need neither. No state is kept between calls.
bool isOn(const Settings& defaults) {
    return switchOn(defaults, defaultsKey);
}

std::int64_t gasMaxMinutes(const PlanInput& input, std::int64_t ndl, bool bottomBasis) {
    if (ndl < 1 || input.levels.empty()) {
        return 0;
    }
    // With bottomBasis, 20 bottom minutes after a 2-minute descent are probed as a level time of
    // 22.
    const double descent = bottomBasis ? input.travelMinutes(0) : 0.0;
    const auto lasts = [&](std::int64_t minutes) {
        PlanInput probe = input;
        probe.levels.front().durationMin = static_cast<double>(minutes) + descent;
        return Planning::plan(probe).hasGasReserve();
    };
    // Testing both ends first settles the simple cases and gives the search its start: 1 passes
    // and ndl fails.
    if (lasts(ndl)) {
        return ndl;
    }
    if (!lasts(1)) {
        return 0;
    }
    if (ndl <= 2) {
        return 1;
    }
    // More minutes never need less gas, so the passing counts form a prefix.
    std::int64_t lo = 1;
    // lo always passes and hi always fails. With ndl 10 and gas for 6, the probes 5, 7 and 6 end
    // at lo = 6.
    std::int64_t hi = ndl;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (lasts(mid) ? lo : hi) = mid;
    }
    return lo;
}

Max max(std::int64_t ndl, std::optional<std::int64_t> gasMax, double typedMin) {
    Max out;
    std::int64_t limit = ndl;
    // Limit 40 with gas for 25 offers 25 with label and note; gas for 0 leaves only the note.
    if (gasMax && *gasMax < ndl) {
        limit = *gasMax;
        out.note =
            *gasMax < 1 ? OwText::text("ND_GAS_NONE") : OwText::text("ND_GAS_LIMIT", *gasMax, ndl);
    }
    // When the typed time already equals the limit, there is no offer, but a note set above
    // remains.
    if (limit >= 1 && limit <= 300 && !(typedMin == static_cast<double>(limit))) {
        out.minutes = limit;
        if (limit < ndl) {
            out.gasLabel = OwText::text("ND_USE_GAS", limit);
        }
    }
    return out;
}

std::string safety(const PlanSettings& settings) {
    const PlanSettings planning = Units::planningSettings(settings);
    const std::string depth = Units::number(planning.safetyStopDepth, UnitQuantity::depth, 0) +
                              " " + Units::label(UnitQuantity::depth);
    // Halves round away from zero, so 2.5 minutes reads as 3.
    const auto minutes = clampedInt64(roundHalfAway(planning.safetyStopMinutes),
                                      std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max(), 0);
    return OwText::text("ND_SAFETY", depth, minutes);
}

std::string rmvLine(const PlanSettings& settings) {
    return OwText::text("ND_RMV", GasRule::calcText(settings, true),
                        GasRule::calcText(settings, false));
}

} // namespace ostrakel::NoDecoLines
