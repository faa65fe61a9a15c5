// The plan a checked cave plan is turned at when its time at the target turns it short.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"

namespace ostrakel::Vizu {

/// Attaches `held`, the plan turned at `result.heldTurnM`, to `result`: its turn record, its
/// calculation, and its scooter exit rule in place of the one the analysis weighed on the plan
/// as written (figures and warning, in the analysis's and the result's warnings alike).
void attachHeldPlan(VizuResult& result, HeldPlan held);

} // namespace ostrakel::Vizu
