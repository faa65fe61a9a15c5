// The stop grid a planner run sees in the current unit system.
#pragma once

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/units.hpp"

#include <optional>

namespace ostrakel::Units {

/// In the imperial system a copy on whole feet: a 10 ft stop grid, a last stop of 20 ft (stored
/// deeper than 4.5 m) or 10 ft, safety and bubble-check stops on a 5 ft grid (5 ft at least) and,
/// when none is set, a rebreather ascent of 10 ft/min between stops. In the metric system the
/// settings unchanged. An absent system means the current one. The stored plan keeps its values.
PlanSettings planningSettings(const PlanSettings& settings, std::optional<UnitSystem> system = {});

} // namespace ostrakel::Units
