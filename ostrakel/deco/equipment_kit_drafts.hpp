// A kit applied to a plan under the planner's own editable-draft check.
#pragma once

#include <optional>

namespace ostrakel {

struct EquipmentKit;
struct PlanInput;

namespace EquipmentKits {

/// `kit.applied(plan, isEditableDraft)` with the planner's check (`ostrakel::isEditableDraft`).
std::optional<PlanInput> applied(const EquipmentKit& kit, const PlanInput& plan);
/// `kit.appliedKeepingLevels(plan, isEditableDraft)` with the planner's check.
std::optional<PlanInput> appliedKeepingLevels(const EquipmentKit& kit, const PlanInput& plan);

} // namespace EquipmentKits

} // namespace ostrakel
