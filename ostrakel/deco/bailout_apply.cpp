// Writing the proposals of a bailout advice into a plan.
#include "ostrakel/deco/bailout_advisor.hpp"

#include <algorithm>

namespace ostrakel::BailoutAdvisor {

PlanInput apply(const BailoutAdvice::Proposal& proposal, const PlanInput& input) {
    PlanInput plan = input;
    if (proposal.role == GasRole::deco || proposal.role == GasRole::bailout) {
        plan.cylinders.push_back(proposal.cylinder());
        return plan;
    }
    auto& cylinders = plan.cylinders;
    auto target = cylinders.end();
    if (proposal.replaces) {
        target = std::find_if(cylinders.begin(), cylinders.end(),
                              [&](const auto& c) { return c.id == *proposal.replaces; });
    }
    if (target == cylinders.end() && proposal.role == GasRole::diluent) {
        target = std::find_if(cylinders.begin(), cylinders.end(), [](const auto& c) {
            return c.role == GasRole::bottom || c.role == GasRole::diluent;
        });
    }
    if (target != cylinders.end()) {
        // Identity, switch ppO2, working pressure, body and analysis stay with the cylinder.
        target->gas = proposal.gas;
        target->role = proposal.role;
        target->volumeL = proposal.volumeL;
        target->startPressureBar = proposal.startPressureBar;
        target->enabled = true;
        if (proposal.role == GasRole::diluent) {
            const auto index = static_cast<std::int64_t>(target - cylinders.begin());
            for (auto& level : plan.levels) {
                level.cylinderIndex = index;
            }
        }
        return plan;
    }
    cylinders.push_back(proposal.cylinder());
    const auto index = static_cast<std::int64_t>(cylinders.size()) - 1;
    for (auto& level : plan.levels) {
        level.cylinderIndex = index;
    }
    return plan;
}

PlanInput applyAll(const BailoutAdvice& advice, const PlanInput& input) {
    PlanInput plan = input;
    for (const auto& proposal : advice.missing) {
        plan = apply(proposal, plan);
    }
    return plan;
}

} // namespace ostrakel::BailoutAdvisor
