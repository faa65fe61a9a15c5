// Whether a logged dive had a decompression obligation, and when its tissues allow flying.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <utility>

namespace ostrakel {

struct PlanSettings;

namespace AfterDiveSnapshot {

/// With a profile of at least two samples, the profile replayed at the given gradient factors
/// (percent): deco when it had a ceiling, and the tissue clear time after the dive's end.
/// Without one, the square-profile test of depth and time and no clear time.
std::pair<std::optional<bool>, std::optional<Date>> judge(const DiveLogEntry& entry,
                                                          const std::optional<DiveProfile>& profile,
                                                          int gfLow, int gfHigh,
                                                          const PlanSettings& settings);

} // namespace AfterDiveSnapshot

} // namespace ostrakel
