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
/// Where a by-depth loop plan makes its ascent switch, given settings on the grid they plan on:
/// one set at the last stop is made on leaving it, one stop above (at the surface, so never, for
/// a last stop one stop deep), as a diver reads it; at it, that whole stop, the longest, would
/// be breathed on the low setpoint. Any other depth as set.
double ascentSwitchMade(const PlanSettings& planning);

/// Which way a setpoint switch depth rounds as a factory default.
enum class SetpointSwitch {
    descent, ///< the low setpoint holds shallower than the depth
    ascent,  ///< the low setpoint holds at the depth and shallower
};
/// A factory setpoint switch depth, given in metres, as the round figure of the system, back in
/// metres: unchanged in metric. In imperial the line of the 10 ft stop grid that leaves every
/// line on the side of the switch its metric depth leaves the matching 3 m line: a descent
/// switch of 35 m (between 33 and 36 m) is 120 ft, an ascent switch of 10 m (between 9 and 12 m)
/// 30 ft, so a level or stop of 110 ft or 30 ft is on the setpoint 33 m or 9 m is on. A depth
/// that would round to no line, or is not finite, comes back unchanged.
double defaultSwitchDepth(double metricM, SetpointSwitch kind,
                          std::optional<UnitSystem> system = {});

} // namespace ostrakel::Units
