// The entry points of decompression planning.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <string>

/// Synchronous functions of their arguments; failures come back in the result, never thrown.
namespace ostrakel::Planning {

/// Plans `input` with the ordinary planner options (no bailout, no-stop time and profile on).
PlanResult plan(const PlanInput& input);

/// The result that stands for a plan that could not be made: the message as `error` and as the
/// only (danger) warning, the label of the input's model, fresh surface tissues for that model,
/// every number 0 and every list empty.
PlanResult failure(const PlanInput& input, const std::string& message);
/// The same for a failure kept by its catalogue id and figures, which its one warning keeps.
PlanResult failure(const PlanInput& input, PlanWarning reason);

} // namespace ostrakel::Planning
