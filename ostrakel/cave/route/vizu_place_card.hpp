// The place card printed with a cave plan, and the log entry made from the plan after the dive.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
class VizuAtlasCatalog;

namespace VizuFix181Cards {

/// The trimmed site name; else the catalogue name of the atlas record the entrance (or the
/// atlas route) names; else the atlas route's place name; else empty.
std::string placeName(const PlanInput& input, const std::optional<std::string>& siteName,
                      const VizuAtlasCatalog* catalog);
/// Label and value rows of the place card: the cave (when it has a name), the entrance, the
/// water, the altitude and the access reminder. Empty without a cave plan.
std::vector<std::pair<std::string, std::string>>
placeRows(const PlanInput& input, const std::optional<std::string>& siteName,
          const VizuAtlasCatalog* catalog);

/// The dive as planned, at `place` (cut to its first 200 user-perceived characters), as deep
/// as the deepest known point of the line (else the depth assumed as the deepest, else 0),
/// lasting the run time rounded up to whole minutes (after 0.01 min is taken off; 0 without a
/// run time or for one that is not finite), with a note naming the plan (or the place).
DiveLogEntry logEntry(const PlanInput& input, const std::string& place,
                      std::optional<double> runtimeMin);

} // namespace VizuFix181Cards

} // namespace ostrakel
