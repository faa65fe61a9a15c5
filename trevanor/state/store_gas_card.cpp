// Writes of the gas proposal card into the current plan.
#include "trevanor/state/store_proposal.hpp"

#include "trevanor/state/store.hpp"

namespace trevanor {

void StoreProposal::setTechFromGasCard(ostrakel::PlanInput plan) {
    store_.writeTechInternally(std::move(plan));
}

} // namespace trevanor
