// The logged dives as the weighting advice reads them.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/gas/weights.hpp"

#include <span>
#include <vector>

namespace ostrakel {

/// One advice dive per entry, in log order; a cylinder's gas text that names no gas has no mix.
std::vector<Weights::LogDive> weightsLog(std::span<const DiveLogEntry> log);

} // namespace ostrakel
