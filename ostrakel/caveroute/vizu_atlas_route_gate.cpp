// Whether a plan built from an atlas route may be calculated and stored as it
// is.
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/model/plan_input.hpp"

namespace ostrakel::VizuAtlasRoutes {

// Finds the first reason that keeps a plan on an atlas route from being calculated, and words it
// for the user. The key comes from a fixed order of checks, blocking problems before compiling,
// because a route with such a problem compiles to nothing and would otherwise be reported as
// stale. The text is built from that key, while the sealed test asks separately whether taking the
// route away would help.
std::optional<std::string_view> gateKey(const VizuPlan* plan, bool scr) {
    if (plan == nullptr || !plan->atlasRoute) {
        return std::nullopt;
    }
    if (scr) {
        return "GATE_SCR";
    }
    const VizuAtlasRoute& route = *plan->atlasRoute;
    if (!calcProblems(route).empty()) {
        return "GATE_INCOMPLETE";
    }
    if (route.conflictPoints) {
        return "GATE_CONFLICT";
    }
    const auto compiled = compile(route);
    if (!compiled || !onRoute(plan->points, *compiled, VizuDepths::assumed(*plan))) {
        return "GATE_STALE";
    }
    return std::nullopt;
}

std::optional<std::string> gate(const VizuPlan* plan, bool scr) {
    const auto key = gateKey(plan, scr);
    if (!key) {
        return std::nullopt;
    }
    if (*key == "GATE_INCOMPLETE") {
        // This key implies a plan, a route and at least one blocking problem, so the dereference
        // and front() hold.
        const VizuAtlasRoute& route = *plan->atlasRoute;
        const auto blocking = calcProblems(route);
        return text(*key, static_cast<std::int64_t>(blocking.size()),
                    describe(route, blocking.front()));
    }
    return text(*key);
}

std::optional<std::string> gateOf(const PlanInput& input) {
    return gate(input.vizu, input.isSCR());
}

bool isSealed(const PlanInput& input, const PlanValidation& validation) {
    if (!input.vizu) {
        return true;
    }
    if (!input.vizu->validationError()) {
        return false;
    }
    // The route is reset in a copy, leaving the caller's input with its own.
    PlanInput withoutRoute = input;
    if (withoutRoute.vizu->atlasRoute) {
        withoutRoute.vizu.mutate().atlasRoute.reset();
    }
    return validation(withoutRoute).has_value();
}

} // namespace ostrakel::VizuAtlasRoutes
