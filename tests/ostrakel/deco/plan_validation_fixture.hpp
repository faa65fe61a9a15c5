// Plans and answers shared by the plan input check's tests.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include <cstdint>
#include <limits>

namespace ostrakel::testing::validation {

/// Stands for the atlas route's gate text in `problemOf`.
inline constexpr int routeGate = 1;

/// What the check answers, as the catalogue identifier it names; 0 for a valid plan,
/// `routeGate` for the route's gate text, -1 for any other text.
inline int problemOf(const PlanInput& plan) {
    const auto error = validationError(plan);
    if (!error) {
        return 0;
    }
    if (const auto gate = VizuAtlasRoutes::gateOf(plan); gate && *error == *gate) {
        return routeGate;
    }
    const int ids[] = {341,   342,   343,   344,   345,  346,  347,   348,  349, 350, 351,
                       352,   353,   27880, 27881, 356,  357,  358,   359,  360, 361, 362,
                       27882, 27883, 28240, 29521, 367,  368,  29520, 370,  371, 372, 373,
                       374,   375,   376,   377,   378,  379,  380,   381,  835, 836, 841,
                       1223,  27884, 1292,  1319,  1320, 2658, 22452, 2931, 2932};
    for (int id : ids) {
        if (*error ==
            PlanWarning(WarningSeverity::danger, id, validationArgs(TextId{id}, plan)).text) {
            return id;
        }
    }
    return -1;
}

inline Cylinder cylinder(Gas gas, GasRole role, double volumeL = 11.1) {
    return Cylinder(Uuid::random(), gas, role, volumeL, 200, true);
}

inline DiveLevel level(double depthM, double durationMin, std::int64_t cylinderIndex) {
    return DiveLevel(Uuid::random(), depthM, durationMin, cylinderIndex);
}

/// A route whose first section has no length yet: plans on it may not be calculated.
inline VizuAtlasRoute incompleteRoute() {
    auto route = ostrakel::testing::sampleRoute();
    route.sections[0].lengthM.reset();
    return route;
}

/// An open-circuit plan: Tx21/35 bottom gas, EAN50 and oxygen, one level at 45 m.
inline PlanInput ocPlan() {
    auto plan = PlanInput::sampleTech();
    plan.settings.model = DecoModel::buhlmannGF(30, 70);
    return plan;
}

/// A rebreather plan that switches setpoints by depth: diluent Tx18/45 (cylinder 0) and three
/// bailout cylinders, two levels at 60 m on the diluent. Every rule can be broken from here.
inline PlanInput ccrPlan() {
    auto plan = PlanInput::sampleCCR();
    plan.settings.setpointByDepth = true;
    plan.levels.push_back(level(60, 10, 0));
    return plan;
}

} // namespace ostrakel::testing::validation
