// What one compilation of a cave line looks up once: cylinders, drop and return points.
#pragma once

#include "ostrakel/caveroute/vizu_route.hpp"

#include <cstdint>
#include <vector>

namespace ostrakel::detail {

/// The lookups behind the cylinder and availability rules, made once per call so that the
/// per-level work neither searches identifiers nor allocates.
struct RouteLookup {
    const PlanInput& input;
    const VizuPlan& cave;
    std::int64_t points = 0;
    bool through = false;
    bool rebreather = false;
    std::int64_t back = -1;
    std::vector<std::int64_t> stageCylinder; ///< per stage; -1 without a cylinder
    std::vector<std::int64_t> stageDrop;     ///< per stage; -1 without a drop point
    /// Per stage, where a through-trip passes its drop point again; -1 when it does not.
    std::vector<std::int64_t> stageReturn;
    std::vector<std::int64_t> pointReturn; ///< per point, through-trips only

    RouteLookup(const PlanInput& input, const VizuPlan& cave);

    std::int64_t legCylinder(std::int64_t leg, const VizuRoute::StageSet& lost) const;
};

} // namespace ostrakel::detail
