// Which cylinders of a plan the form shows as diluent and as bailout or deco.
#include "trevanor/planner/plan_cylinders.hpp"

#include "ostrakel/model/plan_input.hpp"

namespace trevanor::PlanCylinders {

// Finds a plan's cylinders by role and writes an edited one back into a copy of the plan. The
// indices refer to the order of `plan.cylinders` and hold only while that list keeps its order and
// length. `puttingCylinder` therefore matches by id, so an edit still reaches its cylinder after
// the list was reordered.
std::optional<std::size_t> diluentIndex(const ostrakel::PlanInput& plan) {
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        const auto role = plan.cylinders[i].role;
        if (role == ostrakel::GasRole::bottom || role == ostrakel::GasRole::diluent) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> bailoutIndices(const ostrakel::PlanInput& plan) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        const auto role = plan.cylinders[i].role;
        if (role == ostrakel::GasRole::bailout || role == ostrakel::GasRole::deco) {
            found.push_back(i);
        }
    }
    return found;
}

std::optional<std::pair<ostrakel::Cylinder, std::size_t>>
owFirstEditableCylinder(const ostrakel::PlanInput& plan) {
    if (plan.cylinders.empty()) {
        return std::nullopt;
    }
    // The mode decides which roles count: for a list of bottom, then deco, open circuit gives
    // index 0 and a rebreather index 1.
    const bool ccr = plan.settings.mode == ostrakel::BreathingMode::ccr;
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        const auto role = plan.cylinders[i].role;
        const bool editable =
            ccr ? role == ostrakel::GasRole::deco || role == ostrakel::GasRole::bailout
                : role == ostrakel::GasRole::bottom;
        if (editable) {
            return std::pair{plan.cylinders[i], i};
        }
    }
    // No role matched; the check at the top ensures that there is a first cylinder to fall back
    // on.
    return std::pair{plan.cylinders.front(), std::size_t{0}};
}

ostrakel::PlanInput puttingCylinder(const ostrakel::PlanInput& plan,
                                    const ostrakel::Cylinder& edited) {
    ostrakel::PlanInput next = plan;
    for (auto& cylinder : next.cylinders) {
        if (cylinder.id == edited.id) {
            cylinder = edited;
            return next;
        }
    }
    next.cylinders.push_back(edited);
    return next;
}

} // namespace trevanor::PlanCylinders
