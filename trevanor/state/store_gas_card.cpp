// Writes of the gas proposal card into the current plan.
#include "trevanor/state/store.hpp"

namespace trevanor {

void Store::setTechFromGasCard(ostrakel::PlanInput plan) {
    writeTechInternally(std::move(plan));
}

} // namespace trevanor
