// The one way the cave sections of the plan form change the cave plan of the current plan.
#pragma once

#include <functional>

namespace ostrakel {
struct VizuPlan;
}

namespace trevanor {

class Store;

/// Applies `edit` to a copy of the cave plan of `store.tech()`, recompiles it and assigns the
/// plan input back. The input is assigned also when it carries no cave plan or nothing changed,
/// so that the state's change hook always runs.
void updateVizu(Store& store, const std::function<void(ostrakel::VizuPlan&)>& edit);

} // namespace trevanor
