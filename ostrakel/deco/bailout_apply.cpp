// Writing the proposals of a bailout advice into a plan.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "ostrakel/deco/plan_validation.hpp"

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
    // The advice is the whole set of stage gases: a carried stage of a mix it does not size (one
    // it found unsuitable) leaves, so the plan ends with the proposed set and nothing beside it.
    if (!advice.items.empty()) {
        for (auto i = static_cast<std::int64_t>(plan.cylinders.size()) - 1; i >= 0; --i) {
            const auto& c = plan.cylinders[static_cast<std::size_t>(i)];
            const bool stage = c.role == GasRole::bailout || c.role == GasRole::deco;
            const bool sized =
                std::any_of(advice.items.begin(), advice.items.end(),
                            [&](const auto& item) { return sameMix(item.gas, c.gas); });
            if (stage && c.enabled && !sized) {
                if (auto without = removingCylinder(plan, i)) {
                    plan = std::move(*without);
                }
            }
        }
    }
    for (const auto& proposal : advice.missing) {
        plan = apply(proposal, plan);
    }
    return plan;
}

} // namespace ostrakel::BailoutAdvisor
