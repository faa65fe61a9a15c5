// The stop grid a planner run sees in the current unit system.
#pragma once

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/units.hpp"

#include <optional>

namespace ostrakel::Units {

/// In the imperial system a copy on whole feet: a 10 ft stop grid, a last stop of 20 ft (stored
/// deeper than 4.5 m) or 10 ft, the final ascent at the whole ft/min it reads, safety and
/// bubble-check stops on a 5 ft grid (5 ft at least), the ascent's setpoint switch and the hand-set
/// setpoints on the whole foot each one reads (the ascent switch kept above the descent switch, one
/// hand-set change per foot) and, when none is set, a rebreather ascent of 10 ft/min between stops.
/// In the metric system the settings unchanged. An absent system means the current one. The stored
/// plan keeps its values.
PlanSettings planningSettings(const PlanSettings& settings, std::optional<UnitSystem> system = {});
/// The deepest line of the stop grid the settings plan on in the system (10 ft in imperial) at or
/// above `depthM`: where a gas whose limit lies at `depthM` is switched to, as the planner and
/// every text name it. A depth a rounding error short of a line still reaches it; a depth that
/// is not positive or not finite gives 0.
double switchOnGrid(double depthM, const PlanSettings& settings,
                    std::optional<UnitSystem> system = {});

} // namespace ostrakel::Units
