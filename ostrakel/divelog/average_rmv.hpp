// The diver's mean breathing rate over recent logged open-circuit dives.
#pragma once

#include <optional>
#include <vector>

namespace ostrakel {

struct DiveLogEntry;
struct Date;

namespace DiveLog {

/// Litres per minute at the surface: the mean of the open-circuit dives from `since` on whose
/// logged gas gives a rate strictly between 0 and 80 (computed for sea-level salt water);
/// nothing when no dive qualifies.
std::optional<double> averageRMV(const std::vector<DiveLogEntry>& entries, const Date& since);

/// The planners' ranges of a surface breathing rate, L/min.
inline constexpr double planRateLowest = 5;
inline constexpr double techRateHighest = 60;
inline constexpr double recRateHighest = 50;

/// A measured rate as a planner takes it: whole L/min (halves away from zero), or in the
/// imperial system the hundredth of a cubic foot a minute the diver reads, held within
/// `lower` … `upper` (L/min); no number takes `lower`.
double takenRate(double measured, double lower, double upper);

} // namespace DiveLog

} // namespace ostrakel
