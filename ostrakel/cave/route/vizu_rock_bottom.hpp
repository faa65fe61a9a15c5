// The farthest whole-metre turn from which every buddy out-of-gas scenario still ends well.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuRockBottom {

/// The farthest whole-metre turn before the nearest whole metre that fails the rock-bottom
/// check, or nothing when the engine's own out-of-gas rows all pass (the turn is not limited).
/// `prepared` is the input the engine runs; `back` must name one of its cylinders and `cave` must
/// hold at least two points. A planner error in a trial fails that trial; when even the first whole
/// metre fails the answer is the distance of the first point. Cancellation is checked within every
/// planner run.
std::optional<double> turnM(const PlanInput& prepared, const VizuPlan& cave, std::int64_t back,
                            const std::vector<std::int64_t>& stages,
                            const std::optional<std::vector<std::pair<double, double>>>& sides,
                            const std::vector<Vizu::ScenarioRow>& rows);

/// The schedule of the case a rock-bottom turn at `distanceM` is judged by: the pair exiting on
/// the donor's supply after a problem at that turn. Nothing when the planner fails it or the
/// arguments name no line or back cylinder.
std::optional<PlanResult> turnCase(const PlanInput& prepared, const VizuPlan& cave,
                                   std::int64_t back, const std::vector<std::int64_t>& stages,
                                   double distanceM);

/// `turn` checked against rock bottom `rb`: unchanged but marked when `rb` is absent or does
/// not come before the rule's turn; otherwise the turn moves to `rb` with the cylinders'
/// turn pressures raised to what they hold there.
Vizu::TurnInfo apply(const PlanInput& entered, const PlanInput& prepared,
                     std::optional<std::pair<std::int64_t, std::int64_t>> pair,
                     const Vizu::Run& run, const VizuPlan& cave, const Vizu::TurnInfo& turn,
                     std::optional<double> rb);

/// What limits the turn: rock bottom or the plan's gas rule.
std::string limitName(const VizuPlan& cave, const Vizu::TurnInfo& turn);
/// Beside the divers' own turn pressures: that they are the gas rule's alone, and which limit
/// turns the dive earlier. Nothing unless rock bottom sets the turn of a result with them.
std::optional<std::string> teamRuleNote(const PlanInput& input, const Vizu::VizuResult& result);
/// The limit as a line of the result; nothing without a cave plan or turn information.
std::optional<std::string> limitLine(const PlanInput& input, const Vizu::VizuResult& result);
/// For an open-circuit plan with out-of-gas checks: the limit line once rock bottom was
/// checked, a pending line while the full check has not run, else nothing.
std::optional<std::string> checkLine(const PlanInput& input, const Vizu::VizuResult& result);

/// `hooks` with the rock-bottom search and its application filled in.
Vizu::EngineHooks withSearch(Vizu::EngineHooks hooks = {});

} // namespace VizuRockBottom
} // namespace ostrakel
