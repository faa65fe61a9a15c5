// Assumed depths as a plan input and its notices meet them.
#include "ostrakel/caveroute/vizu_plan_depths.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <utility>

namespace ostrakel::VizuDepths {

PlanInput applied(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    VizuPlan cave = appliedVizu(*input.vizu);
    // When the assumption changes nothing the input goes back as it came; otherwise only `vizu`
    // differs, and a caller that needs matching levels has to compile them itself.
    if (cave == *input.vizu) {
        return input;
    }
    PlanInput result = input;
    result.vizu = std::move(cave);
    return result;
}

std::vector<PlanWarning> warnings(const VizuPlan& cave) {
    std::vector<PlanWarning> out;
    if (auto text = label(cave)) {
        out.emplace_back(WarningSeverity::info, std::move(*text));
        // The dereference relies on `label` giving a text only for a plan that has a depth
        // assumption.
        if (cave.depthAssumption->mode == VizuDepthMode::avg) {
            out.emplace_back(WarningSeverity::warning, Text::text("WARN_AVG"));
        }
    }
    return out;
}

} // namespace ostrakel::VizuDepths
