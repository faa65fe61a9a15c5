// One planner run over a compiled cave line.
#pragma once

#include "ostrakel/caveroute/vizu_run.hpp"

namespace ostrakel {

struct PlanInput;

namespace Vizu {

/// Runs the planner once over `compiled` (the input must carry a cave plan). Never fails as a
/// call: a plan that cannot be made is a run with `result.error` set. A cancelled calculation
/// throws `CancellationError` before or after the planner.
RunPtr run(const PlanInput& input, const VizuRoute::Compiled& compiled, const RunOptions& options);

} // namespace Vizu

} // namespace ostrakel
