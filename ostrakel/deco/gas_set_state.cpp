// How a plan's stored gas-set acceptance stands against the plan, and where a set came from.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/gas_set_acceptance.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"

namespace ostrakel {

namespace {

// Decides whether a plan's stored acceptance still holds, and words that state and the origin of
// the set. The state comes from computing the set key and the conditions afresh and comparing them
// with the stored ones, so nothing has to be updated when a plan is edited. The wording functions
// take a state or origin already determined, and consult the plan only to tell proposed or typical
// equipment from the diver's own.
bool typicalEquipment(const PlanInput& input) {
    return input.equipmentChoice == PlanInput::equipmentTypical;
}

} // namespace

GasSetReview::AcceptState GasSetReview::stateOf(const PlanInput& input) {
    const auto& stored = input.settings.gasSetAccepted;
    if (!stored) {
        return AcceptState::none;
    }
    // The set is compared first: a changed set is edited whatever else changed.
    if (stored->set != setKey(input)) {
        return AcceptState::edited;
    }
    // The whole maps are compared, so a condition key present on only one side also makes the
    // acceptance stale.
    return stored->conditions == conditions(input) ? AcceptState::accepted : AcceptState::stale;
}

std::string GasSetReview::stateText(const PlanInput& input, AcceptState state) {
    namespace T = GasAgencyText;
    switch (state) {
    case AcceptState::accepted:
        return I18n::text(T::accepted);
    case AcceptState::stale:
        return I18n::text(T::stateStale);
    case AcceptState::edited:
        return I18n::text(T::stateEdited);
    case AcceptState::none:
        // The proposal mark is tested before typical equipment, so a plan with both reads as
        // proposed.
        if (GasProposal::isProposed(input)) {
            return I18n::text(T::stateProposed);
        }
        if (typicalEquipment(input)) {
            return detail::owFixText()("STATE_TYPICAL");
        }
        return I18n::text(T::stateOwn);
    }
    return I18n::text(T::stateOwn);
}

std::string GasSetReview::originText(std::string_view origin) {
    namespace T = GasAgencyText;
    if (origin == GasSetAcceptance::originAgency) {
        return I18n::text(T::originAgency);
    }
    if (origin == GasSetAcceptance::originFallback) {
        return I18n::text(T::originFallback);
    }
    if (origin == GasSetAcceptance::originTrevanor) {
        return I18n::text(T::originTrevanor);
    }
    // An origin that matches none of the above, including an empty one, reads as the user's own.
    return I18n::text(T::originUser);
}

std::string GasSetReview::originText(std::string_view origin, const PlanInput& input) {
    // Only the user origin is reworded; agency and system origins keep their text even with
    // typical equipment.
    if (origin == GasSetAcceptance::originUser && typicalEquipment(input)) {
        return detail::owFixText()("ORIGIN_TYPICAL");
    }
    return originText(origin);
}

} // namespace ostrakel
