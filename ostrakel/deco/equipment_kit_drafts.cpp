// A kit applied to a plan under the planner's own editable-draft check.
#include "ostrakel/deco/equipment_kit_drafts.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"

namespace ostrakel::EquipmentKits {

namespace {

bool editableDraft(const PlanInput& draft) {
    return isEditableDraft(draft);
}

} // namespace

std::optional<PlanInput> applied(const EquipmentKit& kit, const PlanInput& plan) {
    return kit.applied(plan, editableDraft);
}

std::optional<PlanInput> appliedKeepingLevels(const EquipmentKit& kit, const PlanInput& plan) {
    return kit.appliedKeepingLevels(plan, editableDraft);
}

} // namespace ostrakel::EquipmentKits
