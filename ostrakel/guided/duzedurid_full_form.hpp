// Carrying the changes made in the full technical planner form back into a guided tree's
// answers, the gas cylinders as hand-entered rows.
#pragma once

#include "ostrakel/guided/mode_tree.hpp"

#include <optional>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct PlanInput;

namespace DuzeduridFullForm {

/// The plan's cylinders without the diluents (and, on a rebreather, without bottom cylinders),
/// disabled ones included.
std::vector<Cylinder> gasCylinders(const PlanInput& plan);
/// The tree's answers with every difference between the opened and the edited plan that the
/// answers can hold; other differences are dropped.
TreeAnswers back(const ModeTree& tree, const PlanInput& opened, const PlanInput& edited);
/// The new hand-entered rows; absent when the gas cylinders did not change, empty when no
/// enabled gas cylinder is left. Untouched cylinders keep their earlier rows.
std::optional<std::vector<ManualGas>> rows(const ModeTree& tree, const PlanInput& opened,
                                           const PlanInput& edited);

} // namespace DuzeduridFullForm

} // namespace ostrakel
