// The one way the extended cave planner's editors change the plan: they hand a plan transform
// to a hook that applies it at once and keeps nothing.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <functional>

namespace trevanor {

using VizuMaxTransform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
using VizuMaxEditHook = std::function<void(const VizuMaxTransform&)>;

} // namespace trevanor
