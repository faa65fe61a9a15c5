// Plans handed between the open-water screens: new rebreather plans, plans saved under a new
// name, the key of a handed gas set and the bailout scenario line.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::OwHanded181 {

/// A new open-water rebreather plan sizes bailout at the end of the bottom time: a copy with
/// the turn-point option off when the open-water interface switch is on, the plan is a
/// rebreather plan and it has no cave part; any other plan unchanged.
PlanInput newCcr(const PlanInput& input, bool openWaterUi);

/// A copy as a new plan: a fresh identifier, `name` cut to 80 characters, saved at `now`, no
/// kept record of the other style, and the proposed-set mark kept only for a proposed set of a
/// plan without a cave part while the open-water interface is on.
PlanInput plan(const PlanInput& input, std::string_view name, bool openWaterUi,
               Date now = Date::now());

/// The levels (depth/minutes, ";"-joined) and the breathing mode: "30.0/20.0;21.0/5.0|oc".
std::string key(const PlanInput& input);
/// The gas set may be proposed again: nothing was handed, or the plan changed since.
bool mayRepropose(const PlanInput& input, const std::optional<std::string>& handed);
/// For an open-water rebreather plan, the bailout scenario it sizes for (the turn point or the
/// end of the bottom time); nothing otherwise.
std::optional<std::string> scenarioLine(const PlanInput& input, bool openWaterUi);

} // namespace ostrakel::OwHanded181
