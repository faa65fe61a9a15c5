// One limit, one warning on screen.
#include "ostrakel/deco/shown_warnings.hpp"

#include "ostrakel/deco/planner_text.hpp"

#include <algorithm>

namespace ostrakel::ShownWarnings {

namespace {

/// A row's density over the limit (gas, density, depth) repeating a bottom one (gas, depth,
/// density).
bool repeatsBottomDensity(const PlanWarning& row, const std::vector<PlanWarning>& warnings) {
    if (row.textId != PlannerText::densityHigh.value || row.textArgs.size() < 3) {
        return false;
    }
    return std::any_of(warnings.begin(), warnings.end(), [&](const PlanWarning& bottom) {
        return bottom.textId == PlannerText::bottomDensityLimit.value &&
               bottom.textArgs.size() >= 3 && bottom.textArgs[0] == row.textArgs[0] &&
               bottom.textArgs[1] == row.textArgs[2] && bottom.textArgs[2] == row.textArgs[1];
    });
}

} // namespace

std::vector<PlanWarning> once(const std::vector<PlanWarning>& warnings) {
    std::vector<PlanWarning> kept;
    kept.reserve(warnings.size());
    for (const PlanWarning& warning : warnings) {
        if (!repeatsBottomDensity(warning, warnings)) {
            kept.push_back(warning);
        }
    }
    return kept;
}

} // namespace ostrakel::ShownWarnings
