// A stage the computed cave dive breathes deeper than its gas may be breathed.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <optional>

namespace ostrakel::Vizu {

struct VizuResult;

/// The first stage that `result`'s open-circuit run breathes deeper than its gas allows, by the
/// limit of its role (a deco gas by its switch ppO₂, any other by the bottom ppO₂), as a danger
/// naming the stage, its gas, the deepest it is breathed and its maximum depth. Nothing for a
/// failed result, a rebreather plan, a plan without a cave line, or a stage within a centimetre.
std::optional<PlanWarning> stageBreathedTooDeep(const VizuResult& result);

} // namespace ostrakel::Vizu
