// Whether a cave line can be planned as a through-trip.
#include "ostrakel/caveroute/vizu_through_info.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/model/plan_input.hpp"

namespace ostrakel::VizuThrough {

std::optional<std::string> error(const PlanInput& input) {
    if (!input.vizu || input.vizu->kind() == VizuRouteKind::outAndBack) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    if (input.settings.mode == BreathingMode::ccr) {
        return VizuRouteKinds::text("ERR_CCR");
    }
    if (!cave.dpv) {
        if (cave.team && cave.team->size() >= 2) {
            return VizuRouteKinds::text("ERR_TEAM");
        }
        return std::nullopt;
    }
    return VizuRouteKinds::text("ERR_DPV");
}

} // namespace ostrakel::VizuThrough
