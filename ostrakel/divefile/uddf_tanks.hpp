// Cylinder pressure series of the dives in a UDDF document.
#pragma once

#include "ostrakel/divefile/tank_series.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace ostrakel::DiveTanks {

/// One list per dive of the document, in document order, also for dives without pressures.
/// Waypoint pressures (pascal) become bar at the dive's first date-time plus the waypoint's
/// dive time; a waypoint without a usable time, or a dive without a date, adds nothing. A
/// document that fails to parse keeps the dives completed before the fault. Never throws.
std::vector<std::vector<Series>> uddf(std::span<const std::uint8_t> data);

} // namespace ostrakel::DiveTanks
