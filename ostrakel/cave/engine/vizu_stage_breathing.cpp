// A stage the computed cave dive breathes deeper than its gas may be breathed.
#include "ostrakel/cave/engine/vizu_stage_breathing.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::Vizu {

namespace {

/// {0} stage, {1} gas, {2} the deepest it is breathed, {3} its maximum depth: the guided
/// planner refuses such a plan with the same words.
constexpr TextId stageTooDeepText{27150};

} // namespace

std::optional<double> stageMaxDepthM(const PlanInput& input, std::int64_t cylinder) {
    if (!input.vizu || input.isCCR() || cylinder < 0 ||
        static_cast<std::size_t>(cylinder) >= input.cylinders.size()) {
        return std::nullopt;
    }
    const auto stages = VizuRoute::stageCylinders(input, *input.vizu);
    if (std::find(stages.begin(), stages.end(), cylinder) == stages.end()) {
        return std::nullopt;
    }
    const Cylinder& c = input.cylinders[static_cast<std::size_t>(cylinder)];
    if (!(c.gas.fO2 > 0)) {
        return std::nullopt;
    }
    const double limit = c.role == GasRole::deco
                             ? c.effectiveSwitchPpO2(input.settings.decoSwitchPpO2)
                             : input.settings.bottomPpO2Max;
    const double maxDepthM = input.env.depthAtPressure(limit / c.gas.fO2);
    if (!std::isfinite(maxDepthM)) {
        return std::nullopt;
    }
    return maxDepthM;
}

bool pastStageDepth(double depthM, double maxDepthM) {
    // Within a centimetre the gas still serves there, as the line's own check takes it.
    return depthM > maxDepthM + 0.01;
}

std::optional<PlanWarning> stageBreathedTooDeep(const VizuResult& result) {
    const PlanInput& input = result.input;
    if (result.error || result.plan.error || !input.vizu || input.isCCR()) {
        return std::nullopt;
    }
    // The engine breathes a stage on every leg up to its drop: a drop past the gas's depth is
    // an oxygen dose nobody may breathe, whatever the line's other checks make of the stage.
    const auto stages = VizuRoute::stageCylinders(input, *input.vizu);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::int64_t index = stages[i];
        const auto maxDepthM = stageMaxDepthM(input, index);
        if (!maxDepthM) {
            continue;
        }
        double deepestM = 0;
        for (const PlanStep& step : result.plan.steps) {
            if (step.cylinderIndex == index) {
                deepestM = std::max({deepestM, step.startDepth, step.endDepth});
            }
        }
        if (pastStageDepth(deepestM, *maxDepthM)) {
            const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(index)];
            return PlanWarning(
                WarningSeverity::danger, stageTooDeepText.value,
                warningArgs(stageLabel(input, *input.vizu, static_cast<std::int64_t>(i)),
                            WarningArg::gas(cylinder.gas.name()),
                            WarningArg::measure(deepestM, UnitQuantity::depth),
                            WarningArg::format("depthLimit", *maxDepthM)));
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::Vizu
