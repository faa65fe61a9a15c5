// The one way the cave sections of the plan form change the cave plan, and the depth of the
// cave line at a distance.
#pragma once

#include <functional>

namespace ostrakel {
struct VizuPlan;
}

namespace trevanor {

class Store;

/// Applies `edit` to a copy of the current plan's cave plan, recompiles it and writes the plan
/// back; a plan without a cave plan is written back unchanged, so the change hook always runs.
void updateVizu(Store& store, const std::function<void(ostrakel::VizuPlan&)>& edit);

/// `percent` / 100 held between `lower` and `upper`; a value that is not a number gives
/// `lower`, so a bad entry never reaches the plan.
double shareFromPercent(double percent, double lower, double upper);

/// Depth of the line at `distanceM`, linear between points; 0 without points, the last depth
/// at or beyond the last point.
double routeDepth(const ostrakel::VizuPlan& plan, double distanceM);

} // namespace trevanor
