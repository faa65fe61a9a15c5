// Through-trips: traverses and circuits, swum once from the entry to the exit.
#pragma once

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace VizuThrough {

/// Why the input's line cannot be planned as a through-trip (a rebreather, scooters, or a
/// dive team of two or more), or nothing; always nothing for an out-and-back line.
std::optional<std::string> error(const PlanInput& input);

} // namespace VizuThrough

} // namespace ostrakel
