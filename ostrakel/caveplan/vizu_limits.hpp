// The cave planner's limits on a line, shared by its fields, its checks and their messages.
#pragma once

namespace ostrakel {

/// The farthest a point of a cave line lies from the entry, in metres: the one limit of every
/// distance field, check and message of the cave planner.
inline constexpr double vizuMaxDistanceM = 50000;

/// The swimming speeds a plan and a point's own speed may take, in metres per minute.
inline constexpr double vizuMinSpeedMpm = 1;
inline constexpr double vizuMaxPlanSpeedMpm = 100;
inline constexpr double vizuMaxPointSpeedMpm = 150;

} // namespace ostrakel
