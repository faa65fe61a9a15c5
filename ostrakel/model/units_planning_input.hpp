// The copy of a plan a planner run sees in the current unit system.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <optional>

namespace ostrakel::Units {

/// In the imperial system the plan with its settings on the whole-feet stop grid
/// (`planningSettings`); in the metric system the plan unchanged. An absent system means the
/// current one. The stored plan keeps its metric values.
PlanInput planningInput(PlanInput input, std::optional<UnitSystem> system = {});

} // namespace ostrakel::Units
