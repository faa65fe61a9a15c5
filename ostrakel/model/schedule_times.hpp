// The two time columns of a schedule table: whole minutes, or minutes and seconds when needed.
#pragma once

#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Catalogue texts of the schedule's time columns.
namespace ScheduleText {
inline constexpr TextId minSec{2632};            ///< unit label of minutes-and-seconds times
inline constexpr TextId firstHold{2683};         ///< label of the hold before the first stop
inline constexpr TextId firstDecoStop{2684};     ///< label of the first decompression stop
inline constexpr TextId exportHeaderHolds{2685}; ///< header of an exported step list, exact
} // namespace ScheduleText

/// One entry per step of the list it was built from, in step order.
struct ScheduleTimes {
    /// Some step's duration or run time is not a whole minute.
    bool exact = false;
    /// Decimals of seconds in the texts, 0 to 3; 0 when not exact.
    int decimals = 0;
    std::vector<std::string> duration;
    std::vector<std::string> runtime; ///< at the end of each step
    std::vector<std::optional<std::string>> padding;
    /// In the unit of the texts: whole minutes when not exact, else seconds × 10^`decimals`.
    std::vector<std::int64_t> durationUnits;
    std::vector<std::int64_t> runtimeUnits;

    /// The unit label printed after a time column: minutes-and-seconds when exact, else minutes.
    std::string unit() const;
    /// The duration of step `index` as the column shows it, taken up to whole minutes, so that
    /// a figure in minutes never reads a hold shorter than its row (20:20 is 21 min). 0 for a
    /// step out of range or a negative duration.
    std::int64_t durationWholeMinutes(std::size_t index) const;

    friend bool operator==(const ScheduleTimes&, const ScheduleTimes&) = default;
};

namespace PlanFormatter {

/// Some step has a finite duration or run time 1e-6 or more away from a whole minute.
bool isExact(const std::vector<PlanStep>& steps);

/// The columns of `steps`. Exact times use as many decimals of a second (up to 3) as every
/// step with time needs to show a non-zero duration, and consecutive durations add up exactly
/// to the run time shown on the last of them.
ScheduleTimes scheduleTimes(const std::vector<PlanStep>& steps);

} // namespace PlanFormatter

} // namespace ostrakel

template <> struct std::hash<ostrakel::ScheduleTimes> {
    std::size_t operator()(const ostrakel::ScheduleTimes& times) const noexcept;
};
