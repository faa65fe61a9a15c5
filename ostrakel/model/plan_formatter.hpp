// Rounding and clock texts of plan times, full gas names and grouped gas use.
#pragma once

#include "ostrakel/model/gas_usage.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {
struct Gas;
} // namespace ostrakel

namespace ostrakel::PlanFormatter {

/// Halves rounded up (2.5 → 3, −2.5 → −2); NaN gives 0, infinities the integer limits.
std::int64_t javaRound(double x);
/// `units` (seconds times 10^`decimals`, negatives as 0) as minutes, a colon, two-digit
/// seconds and, with decimals, the fraction of the second: (125, 0) → "2:05". Minutes never
/// carry into hours. `decimals` lies in 0 … 18.
std::string clockText(std::int64_t units, int decimals);
/// Whole minutes rounded up with a 0.001 tolerance, a blank and the minute unit; "—" when not
/// finite.
std::string clock(double minutes);
/// A moment of the run in whole seconds, rounded half up as the minutes-and-seconds schedule
/// rounds its run times; negatives and NaN as 0.
std::int64_t momentSeconds(double minutes);
/// `seconds` as the minutes-and-seconds schedule shows a time: "43:58 min:s" (negatives as 0).
std::string secondsClock(std::int64_t seconds);
/// `momentSeconds` of `minutes` as `secondsClock`; "—" when not finite.
std::string momentClock(double minutes);
/// The number of `clock` without its unit; "—" when not finite.
std::string minutes(double minutes);
/// The number of `clock`; 0 when not finite.
std::int64_t wholeMinutes(double minutes);
/// Minutes still left, cut down to whole minutes (0.001 tolerance), negatives as 0 and values
/// that are not finite as given: told beside a time used, which `clock` rounds up, the two never
/// add up to more than the whole.
double minutesLeft(double minutes);
/// ⌈x − 0.01⌉ as a whole number, negatives kept (the slate's tolerance); "—" when not finite.
std::string slateMinutes(double minutes);
/// A CNS percentage rounded up with a 1e-6 tolerance, negatives as 0; 0 when not finite.
std::int64_t cnsPercent(double percent);
/// A hold in seconds rounded half up: whole minutes as a bare number ("3"), else the clock
/// text ("2:30"). Negatives count as 0.
std::string holdPrime(double minutes);
/// A hold always as clock text; a hold shorter than half a second still shows, with
/// milliseconds ("0:00.300").
std::string holdShort(double minutes);
/// `holdPrime`, a blank and its unit (minutes or minutes-and-seconds); "—" when not finite.
std::string holdClock(double minutes);
/// Air, oxygen, nitrox, heliox or trimix with whole percentages, from the catalogue.
std::string gasFullName(const Gas& gas);

/// One entry per gas name in order of first appearance: how many cylinder usages it merges and
/// their combined usage (litres added, the larger bar used, the smaller bar left, sufficient
/// only when all are; cylinder index and name of the first). Usages with a negative cylinder
/// index (the rebreather's oxygen) are never merged.
std::vector<std::pair<std::int64_t, GasUsage>> groupedUsage(const std::vector<GasUsage>& usage);

} // namespace ostrakel::PlanFormatter
