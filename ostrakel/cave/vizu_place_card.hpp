// The log entry made from a cave plan after the dive.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace VizuFix181Cards {

/// The dive as planned, at `place` (cut to its first 200 user-perceived characters), as deep
/// as the deepest known point of the line (else the depth assumed as the deepest, else 0),
/// lasting the run time rounded up to whole minutes (after 0.01 min is taken off; 0 without a
/// run time or for one that is not finite), with a note naming the plan (or the place).
DiveLogEntry logEntry(const PlanInput& input, const std::string& place,
                      std::optional<double> runtimeMin);

} // namespace VizuFix181Cards

} // namespace ostrakel
