// The line comparing the bottom time the diver typed with the calculated schedule.
#pragma once

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

namespace OwBottomTyped {

/// For an open-water plan of one level that computed: its time at depth (typed time less the
/// descent) and, when the schedule shows the level longer, the schedule's duration. Nothing
/// otherwise.
std::optional<std::string> line(const PlanInput& input, const PlanResult& result, bool openWaterUi);
/// The same line for any plan of one level that computed, only when the schedule shows the
/// level longer than the typed time at depth (its hold ends on the run's next whole minute).
std::optional<std::string> whereLonger(const PlanInput& input, const PlanResult& result);

} // namespace OwBottomTyped

} // namespace ostrakel
