// The fill a cylinder entry's shortage is counted against, with the set it stands for.
#include "ostrakel/deco/set_fill.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"

namespace ostrakel {

GasWords::Fill fillOf(const Cylinder& cylinder) {
    const auto [count, each] = GasProposal::setParts(cylinder);
    if (count < 2) {
        // One cylinder keeps its size too: a count of cylinders to add names which.
        return {cylinder.startPressureBar, 1, cylinder.volumeL, cylinder.sizePressureBar()};
    }
    return {cylinder.startPressureBar, count, each.volumeL, each.sizePressureBar()};
}

GasWords::Fill fillOf(const PlanInput& plan, std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= plan.cylinders.size()) {
        return {0.0};
    }
    return fillOf(plan.cylinders[static_cast<std::size_t>(index)]);
}

GasWords::Fill capFill(const PlanInput& plan) {
    const Cylinder* cap = nullptr;
    for (const auto& cylinder : plan.cylinders) {
        if (cylinder.enabled && (!cap || cylinder.startPressureBar > cap->startPressureBar)) {
            cap = &cylinder;
        }
    }
    return cap && cap->startPressureBar > 0 ? fillOf(*cap) : GasWords::Fill{0.0};
}

} // namespace ostrakel
