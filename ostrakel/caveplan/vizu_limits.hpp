// The cave planner's limits on a line, shared by its fields, its checks and their messages.
#pragma once

namespace ostrakel {

/// The farthest a point of a cave line lies from the entry, in metres: the one limit of every
/// distance field, check and message of the cave planner.
inline constexpr double vizuMaxDistanceM = 50000;

} // namespace ostrakel
