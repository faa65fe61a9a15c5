// Storing the depth assumption of a cave plan.
#include "ostrakel/cave/edit/vizu_depth_edit.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cmath>

namespace ostrakel::VizuDepthEdit {

using VizuDepths::maxDepthM;

PlanInput set(const PlanInput& input, std::optional<VizuDepthMode> mode,
              std::optional<double> depthM) {
    if (!input.vizu) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    if (!mode) {
        cave.depthAssumption.reset();
    } else {
        VizuDepthAssumption assumption{.mode = *mode};
        switch (*mode) {
        case VizuDepthMode::max:
        case VizuDepthMode::avg:
            if (depthM && std::isfinite(*depthM) && *depthM >= 0 && *depthM <= maxDepthM) {
                assumption.depthM = std::floor(10 * *depthM + 0.5) / 10;
            }
            break;
        case VizuDepthMode::points:
            break;
        }
        cave.depthAssumption = assumption;
    }
    PlanInput result = VizuEdit::recompiled(input, cave);
    if (result.vizu && *result.vizu == *input.vizu) {
        return input;
    }
    return result;
}

} // namespace ostrakel::VizuDepthEdit
