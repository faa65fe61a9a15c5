// A cylinder of a logged dive: gas, size, use and pressures.
#include "ostrakel/gas/logged_cylinder.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

CylinderUse useOf(const Cylinder& cylinder, bool rebreather) {
    switch (cylinder.role) {
    case GasRole::bottom:
        return CylinderUse::bottom;
    case GasRole::diluent:
        return CylinderUse::diluent;
    case GasRole::bailout:
        return CylinderUse::bailout;
    case GasRole::deco:
        return rebreather && cylinder.gas.fO2 >= 0.99 ? CylinderUse::oxygen : CylinderUse::deco;
    }
    return CylinderUse::bottom;
}

} // namespace

std::vector<LoggedCylinder> LoggedCylinder::fromPlan(const PlanInput& plan) {
    const bool rebreather = plan.settings.mode == BreathingMode::ccr;
    std::vector<LoggedCylinder> logged;
    for (const auto& c : plan.cylinders) {
        if (!c.enabled) {
            continue;
        }
        const bool twin = c.body && Cylinders::twin(*c.body) != nullptr;
        logged.push_back(LoggedCylinder{.gas = c.gas.name(),
                                        .volumeL = twin ? c.volumeL * 0.5 : c.volumeL,
                                        .twin = twin,
                                        .use = useOf(c, rebreather),
                                        .startBar = c.startPressureBar,
                                        .body = c.body});
    }
    const bool hasOxygen = std::any_of(logged.begin(), logged.end(), [](const LoggedCylinder& l) {
        return l.use == CylinderUse::oxygen;
    });
    if (rebreather && !hasOxygen) {
        logged.insert(logged.begin(), LoggedCylinder{.gas = Gas::oxygen.name(),
                                                     .volumeL = 3.0,
                                                     .use = CylinderUse::oxygen,
                                                     .startBar = 200.0});
    }
    return logged;
}

} // namespace ostrakel
