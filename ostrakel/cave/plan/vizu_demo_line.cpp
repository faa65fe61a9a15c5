// The banner of a plan over a demo atlas route.
#include "ostrakel/cave/plan/vizu_demo_line.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cstdint>

namespace ostrakel::VizuLine {

std::optional<std::string> demoLine(const PlanInput& input) {
    if (!input.vizu || !input.vizu->atlasRoute) {
        return std::nullopt;
    }
    const std::int64_t count = VizuAtlasRoutes::demoCount(*input.vizu->atlasRoute);
    if (count <= 0) {
        return std::nullopt;
    }
    return VizuAtlasRoutes::text("DEMO_BANNER", count);
}

} // namespace ostrakel::VizuLine
