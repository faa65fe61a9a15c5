// The log entry made from a cave plan after the dive.
#include "ostrakel/cave/vizu_place_card.hpp"

#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuFix181Cards {

namespace {

constexpr std::size_t siteLength = 200;

} // namespace

DiveLogEntry logEntry(const PlanInput& input, const std::string& place,
                      std::optional<double> runtimeMin) {
    DiveLogEntry entry = DiveLogEntry::from(input, nullptr);
    // Whole characters only, so the log keeps valid text.
    entry.site = firstGraphemes(place, siteLength);

    std::optional<double> deepest;
    std::optional<VizuDepthAssumption> assumption;
    if (input.vizu) {
        for (const auto& p : input.vizu->points) {
            if (p.depthKnown && std::isfinite(p.depthM)) {
                deepest = std::max(deepest.value_or(p.depthM), p.depthM);
            }
        }
        assumption = input.vizu->depthAssumption;
    }
    const auto assumed = [&assumption](VizuDepthMode mode) -> std::optional<double> {
        if (assumption && assumption->mode == mode && assumption->depthM) {
            return assumption->depthM;
        }
        return std::nullopt;
    };
    entry.maxDepthM = deepest ? *deepest : assumed(VizuDepthMode::max).value_or(0);
    if (!deepest) {
        if (const auto avg = assumed(VizuDepthMode::avg)) {
            entry.avgDepthM = avg;
        }
    }
    // A run time that is not finite could not be stored with the log.
    entry.durationMin =
        runtimeMin && std::isfinite(*runtimeMin) ? std::ceil(*runtimeMin - 0.01) : 0;
    entry.notes = VizuFix181Text::text("LOG_NOTE", input.name.empty() ? place : input.name);
    return entry;
}

} // namespace ostrakel::VizuFix181Cards
