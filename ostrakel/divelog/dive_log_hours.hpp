// The total dive time of a log, in hours.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace ostrakel::DiveLog {

/// The sum of the durations in minutes; a negative or not-a-number duration counts as 0.
double totalMinutes(std::span<const DiveLogEntry> log);
/// Whole hours of `totalMinutes`, cut towards zero.
std::int64_t totalHours(std::span<const DiveLogEntry> log);
/// Hours with one decimal in the current language's decimal sign below 600 minutes, whole
/// hours from then on.
std::string hoursText(std::span<const DiveLogEntry> log);

} // namespace ostrakel::DiveLog
