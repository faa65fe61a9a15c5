// The entry points of decompression planning.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/text_id.hpp"

#include <functional>
#include <string>

/// Synchronous functions of their arguments; failures come back in the result, never thrown.
namespace ostrakel::Planning {

/// Catalogue texts of the planning entry points.
namespace PlanningText {
/// {0} the last stop's depth, {1} the gas breathed there, {2} the stop grid's shallowest stop.
inline constexpr TextId lastStopNeverClears{24500};
} // namespace PlanningText

/// Plans `input` with the ordinary planner options (no bailout, no-stop time and profile on).
/// A last stop that never ends on a lean gas fails with that reason (`withLastStopReason`).
PlanResult plan(const PlanInput& input);

/// `result`, which `replan` made of `input`, unless it is the stop-time failure of an ascent
/// that `replan` ends once the last stop is on the shallowest stop of the grid: then the failure
/// names the last stop and the gas breathed there, for a lean gas can hold the slow tissues so
/// near their surface limit that the stop never ends, and the dive's depth or length is not
/// what helps. Any other result is returned as it came.
PlanResult withLastStopReason(const PlanInput& input, PlanResult result,
                              const std::function<PlanResult(const PlanInput&)>& replan);

/// The result that stands for a plan that could not be made: the message as `error` and as the
/// only (danger) warning, the label of the input's model, fresh surface tissues for that model,
/// every number 0 and every list empty.
PlanResult failure(const PlanInput& input, const std::string& message);
/// The same for a failure kept by its catalogue id and figures, which its one warning keeps.
PlanResult failure(const PlanInput& input, PlanWarning reason);

} // namespace ostrakel::Planning
