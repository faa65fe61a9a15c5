// A stage whose gas cannot be breathed anywhere on the line it is carried along.
#include "ostrakel/caveroute/vizu_stage_depth.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuRoute {

std::optional<UnbreathableStage> unbreathableOnLine(const PlanInput& input, std::size_t stage) {
    if (!input.vizu || input.isCCR() || stage >= input.vizu->stages.size()) {
        return std::nullopt;
    }
    const VizuStage& s = input.vizu->stages[stage];
    if (s.externalCacheDepthM || input.vizu->pointIndex(s.dropPointId) >= 0) {
        return std::nullopt;
    }
    std::int64_t index = -1;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        if (sameId(input.cylinders[i].id, s.cylinderId)) {
            index = static_cast<std::int64_t>(i);
            break;
        }
    }
    if (index < 0) {
        return std::nullopt;
    }
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(index)];
    const bool deco = cylinder.role == GasRole::deco;
    if (!cylinder.enabled || !(deco || cylinder.role == GasRole::bottom) ||
        !(cylinder.gas.fO2 > 0)) {
        return std::nullopt;
    }
    std::optional<double> shallowest;
    for (const VizuPoint& point : VizuDepths::appliedVizu(*input.vizu).points) {
        if (point.depthKnown && std::isfinite(point.depthM)) {
            shallowest = std::min(shallowest.value_or(point.depthM), point.depthM);
        }
    }
    // A deco gas serves as deep as the planner's switch check takes it, allowance and all.
    const double limit = deco ? cylinder.switchPpO2.value_or(input.settings.decoSwitchPpO2) +
                                    PlanSettings::switchPpO2AllowanceBar
                              : input.settings.bottomPpO2Max;
    const double maxDepthM = input.env.depthAtPressure(limit / cylinder.gas.fO2);
    // Within a centimetre the gas still serves there.
    if (!shallowest || !std::isfinite(maxDepthM) || !(*shallowest > maxDepthM + 0.01)) {
        return std::nullopt;
    }
    return UnbreathableStage{index, maxDepthM, *shallowest, deco};
}

} // namespace ostrakel::VizuRoute
