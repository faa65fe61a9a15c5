// A stage the computed cave dive breathes deeper than its gas may be breathed.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <cstdint>
#include <optional>

namespace ostrakel {
struct PlanInput;
}

namespace ostrakel::Vizu {

struct VizuResult;

/// The first stage that `result`'s open-circuit run breathes deeper than its gas allows, by the
/// limit of its role (a deco gas by its switch ppO₂, any other by the bottom ppO₂), as a danger
/// naming the stage, its gas, the deepest it is breathed and its maximum depth. Nothing for a
/// failed result, a rebreather plan, a plan without a cave line, or a stage within a centimetre.
std::optional<PlanWarning> stageBreathedTooDeep(const VizuResult& result);

/// The deepest a stage cylinder of `input`'s cave plan may be breathed, by the limit of its role
/// as `stageBreathedTooDeep` judges it; nothing for a cylinder that is no stage, a rebreather
/// plan or a gas without oxygen.
std::optional<double> stageMaxDepthM(const PlanInput& input, std::int64_t cylinder);
/// `depthM` lies past `maxDepthM` by more than the centimetre the check allows.
bool pastStageDepth(double depthM, double maxDepthM);

} // namespace ostrakel::Vizu
