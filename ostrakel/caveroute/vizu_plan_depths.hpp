// Assumed depths as a plan input and its notices meet them.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuDepths {

/// The input with its cave plan replaced by `appliedVizu` of it when that differs; the levels
/// are not recompiled.
PlanInput applied(const PlanInput& input);

/// `label` as an information notice; an average also warns that it understates the deepest
/// parts. Empty without a label.
std::vector<PlanWarning> warnings(const VizuPlan& cave);

} // namespace VizuDepths

} // namespace ostrakel
