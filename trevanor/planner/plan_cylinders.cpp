// Which cylinders of a plan the form shows as diluent and as bailout or deco.
#include "trevanor/planner/plan_cylinders.hpp"

#include "ostrakel/model/plan_input.hpp"

namespace trevanor::PlanCylinders {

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

} // namespace trevanor::PlanCylinders
