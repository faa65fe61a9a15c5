// Carrying a gas set the diver accepts into plans: one row's missing cylinders, a whole set
// into the plan being edited, or a proposal as a new plan.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/grapheme.hpp"

namespace ostrakel::GasProposal {

// Builds new plans from proposed cylinders and leaves its inputs unchanged. A row adds its
// proposals one after another, each onto the plan the last one gave. A whole set instead replaces
// the current plan's cylinders, or becomes a plan of its own; both of these clear the proposed
// mark, so autoProposal no longer offers to replace the set.
PlanInput Row::applied(const PlanInput& input) const {
    PlanInput plan = input;
    for (const auto& p : proposals) {
        plan = BailoutAdvisor::apply(p, plan);
    }
    return plan;
}

std::optional<PlanInput> toCurrentPlan(const PlanInput& proposal, const PlanInput& current) {
    if (current.vizu || proposal.cylinders.empty()) {
        return std::nullopt;
    }
    const auto& from = proposal.settings;
    const bool ccr = proposal.isCCR();
    // Switching comes first, so the cylinders and settings copied below overwrite what the switch
    // brings in.
    PlanInput plan =
        current.switchingEquipment(ccr ? EquipmentConfiguration::ccr : from.ocConfiguration);

    std::int64_t main = -1;
    if (!proposal.levels.empty()) {
        const auto index = proposal.levels.front().cylinderIndex;
        if (index >= 0 && static_cast<std::size_t>(index) < proposal.cylinders.size()) {
            main = index;
        }
    }
    // Reached when the first level names no valid cylinder; index 0 is the last resort.
    if (main < 0) {
        const GasRole role = ccr ? GasRole::diluent : GasRole::bottom;
        main = 0;
        for (std::size_t i = 0; i < proposal.cylinders.size(); ++i) {
            if (proposal.cylinders[i].role == role) {
                main = static_cast<std::int64_t>(i);
                break;
            }
        }
    }
    plan.cylinders = proposal.cylinders;
    for (auto& level : plan.levels) {
        level.cylinderIndex = main;
    }

    auto& to = plan.settings;
    to.mode = from.mode;
    to.ocConfiguration = from.ocConfiguration;
    to.ccrO2CylinderL = from.ccrO2CylinderL;
    to.ccrO2CylinderBar = from.ccrO2CylinderBar;
    to.gasSetGasMode = from.gasSetGasMode;
    to.gasSetDiluentMode = from.gasSetDiluentMode;
    to.gasSetAgency = from.gasSetAgency;
    to.gasSetProgram = from.gasSetProgram;
    to.gasSetAccepted = from.gasSetAccepted;
    if (ccr) {
        to.scr.reset();
        // Asks current, because plan already has the proposal's mode. A rebreather plan keeps its
        // own setpoints.
        if (!current.isCCR()) {
            to.bottomSetpoint = from.bottomSetpoint;
            to.decoSetpoint = from.decoSetpoint;
        }
    }
    to.gasSetProposed.reset();
    // A set choice also stops EquipmentPrompt::needed from asking about the equipment.
    if (!plan.equipmentChoice) {
        plan.equipmentChoice = std::string(PlanInput::equipmentOwn);
    }
    return plan;
}

PlanInput toPlanner(const PlanInput& proposal, std::string_view name) {
    PlanInput plan = proposal;
    plan.id = Uuid::random();
    // Cutting by graphemes keeps an accented letter or emoji whole.
    plan.name = firstGraphemes(name, 80);
    plan.savedAt = Date::now();
    plan.settings.gasSetProposed.reset();
    plan.androidRecord.reset();
    return plan;
}

} // namespace ostrakel::GasProposal
