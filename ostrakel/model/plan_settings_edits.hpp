// The edits of the manual setpoint and stop padding editors, as the writes they make.
#pragma once

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/units.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::PlanSettingsEdits {

inline constexpr std::size_t maxManualSetpoints = 10;

/// Manual changes on: deco setpoint 1.3 first, then the single change 1.5 bar at 21 m
/// (replacing any rows). Two writes, in order.
std::vector<PlanSettings> manualSetpointsOn(const PlanSettings& settings);
PlanSettings manualSetpointsOff(const PlanSettings& settings);
/// Row `index` removed; a second write turns manual changes off when none is left. Nothing for
/// an index out of range.
std::vector<PlanSettings> removeManualSetpoint(const PlanSettings& settings, std::size_t index);
/// The add button is offered for 1 to 9 rows.
bool canAddManualSetpoint(const PlanSettings& settings);
/// 1.6 bar at 6 m appended; nothing when the button is not offered.
std::optional<PlanSettings> addManualSetpoint(const PlanSettings& settings);
/// The warning under a row: "⚠ <depth>: " and the deco-to-row setpoint text.
std::string manualSetpointWarning(const ManualSetpoint& row, double decoSetpoint);
/// A depth as the editors write it: number, blank, unit label, in the current system.
std::string depthText(double depthM);

/// The padding button's stop: 20 ft in imperial units, else 6 m.
double paddingButtonDepthM(UnitSystem system);
/// One more minute at the padding button's stop, merging entries within half a stop increment.
PlanSettings addPaddingMinute(const PlanSettings& settings, UnitSystem system);

} // namespace ostrakel::PlanSettingsEdits
