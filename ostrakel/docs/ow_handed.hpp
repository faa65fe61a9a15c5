// Plans handed between the open-water screens: adjustments for a new rebreather plan.
#pragma once

#include "ostrakel/model/plan_input.hpp"

namespace ostrakel::OwHanded181 {

/// A new open-water rebreather plan sizes bailout at the end of the bottom time: a copy with
/// the turn-point option off when the open-water interface switch is on, the plan is a
/// rebreather plan and it has no cave part; any other plan unchanged.
PlanInput newCcr(const PlanInput& input, bool openWaterUi);

} // namespace ostrakel::OwHanded181
