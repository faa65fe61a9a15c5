// The proposed gas set of a plan: making it and keeping its proposal mark honest.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace ostrakel::GasProposal {

namespace {

/// Rebreather plans count a bottom cylinder as their diluent when matching identities.
GasRole identityGroup(GasRole role, bool ccr) {
    // Lets fresh hand the id of the diver's bottom cylinder to a proposed diluent on a rebreather
    // plan.
    return ccr && role == GasRole::bottom ? GasRole::diluent : role;
}

std::optional<std::int64_t> scaled(double value, double factor) {
    // Whole steps hide floating-point noise: 0.32 and 0.3200001 times 1000 both give 320. Two
    // values that roundedInt64 can't convert both give nothing and so compare equal.
    return roundedInt64(value * factor);
}

bool sameCylinderKey(const Cylinder& a, const Cylinder& b) {
    const auto ppO2 = [](const Cylinder& c) {
        return c.switchPpO2 ? scaled(*c.switchPpO2, 1000) : std::nullopt;
    };
    // Mix and ppO2 compare in thousandths, volume in hundredths of a litre, fill in tenths of a
    // bar: 12.001 L and 12.004 L match at 1200, 12.01 L does not. The has_value test keeps an
    // absent ppO2 apart from one that can't be rounded. Ids are left out, so a new id alone is no
    // new set.
    return a.role == b.role && scaled(a.gas.fO2, 1000) == scaled(b.gas.fO2, 1000) &&
           scaled(a.gas.fHe, 1000) == scaled(b.gas.fHe, 1000) &&
           scaled(a.volumeL, 100) == scaled(b.volumeL, 100) &&
           scaled(a.startPressureBar, 10) == scaled(b.startPressureBar, 10) &&
           a.enabled == b.enabled && a.switchPpO2.has_value() == b.switchPpO2.has_value() &&
           ppO2(a) == ppO2(b);
}

PlanInput withoutProposalMark(PlanInput plan) {
    plan.settings.gasSetProposed.reset();
    plan.settings.gasSetAccepted.reset();
    return plan;
}

} // namespace

// The advice is sought and applied on a blank copy without cylinders; afterwards ids, levels and
// marks are put in place. The levels come from copy, which has been through withMinimumSwitchTime,
// and the ids from input.
std::optional<PlanInput> fresh(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                               const std::optional<FixedMixes>& mixes,
                               const std::optional<Gas>& keptDiluent) {
    PlanInput copy = input.withMinimumSwitchTime();
    if (copy.levels.empty() || copy.isSCR()) {
        return std::nullopt;
    }
    double deepest = copy.levels.front().depthM;
    for (const auto& level : copy.levels) {
        deepest = std::max(deepest, level.depthM);
    }
    // A NaN depth in the first level stays in deepest, since comparisons with it are false. The
    // negated test turns such a plan away, where deepest <= 0 would let it through.
    if (!(deepest > 0)) {
        return std::nullopt;
    }

    // The diver's own main set sizes the proposed main gas before any set of the offer does.
    std::optional<Cylinder> kitMain;
    if (const auto at = copy.levels.front().cylinderIndex;
        !copy.isCCR() && at >= 0 && static_cast<std::size_t>(at) < copy.cylinders.size()) {
        const auto& own = copy.cylinders[static_cast<std::size_t>(at)];
        // A disabled, empty-sized or non-finite cylinder leaves kitMain unset, and the advisor
        // then gets no main set to size by.
        if (own.enabled && own.role == GasRole::bottom && own.volumeL > 0 &&
            std::isfinite(own.volumeL) && std::isfinite(own.startPressureBar)) {
            kitMain = own;
        }
    }
    if (copy.isCCR() && keptDiluent) {
        // Carries only the mix: zero litres and zero bar stand for no size.
        kitMain = Cylinder(Uuid::random(), *keptDiluent, GasRole::diluent, 0, 0, true);
    }
    PlanInput blank = copy;
    // The old level indices point into the list cleared here, so they go to 0 as well.
    blank.cylinders.clear();
    for (auto& level : blank.levels) {
        level.cylinderIndex = 0;
    }
    const auto result = BailoutAdvisor::adviseResult(blank, caps, mixes, kitMain);
    if (!result.advice) {
        return std::nullopt;
    }
    PlanInput plan = BailoutAdvisor::applyAll(*result.advice, blank);

    const bool ccr = copy.isCCR();
    std::map<GasRole, std::vector<const Cylinder*>> ownByRole;
    for (const auto& cylinder : input.cylinders) {
        // The pointers refer to input's own cylinders, which don't change here, so they stay valid
        // while plan's are edited.
        ownByRole[identityGroup(cylinder.role, ccr)].push_back(&cylinder);
    }
    std::map<GasRole, std::size_t> seen;
    for (auto& cylinder : plan.cylinders) {
        const GasRole group = identityGroup(cylinder.role, ccr);
        // k is the place within the group: with own deco ids A and B and three proposed deco
        // cylinders, the first two take A and B and the third keeps the id it came with.
        const std::size_t k = seen[group]++;
        const auto& own = ownByRole[group];
        if (k < own.size()) {
            cylinder.id = own[k]->id;
            cylinder.workingPressureBar.reset();
        }
    }

    const GasRole mainRole = ccr ? GasRole::diluent : GasRole::bottom;
    std::int64_t main = 0;
    // The first cylinder of the main role carries the levels; without one, main stays 0.
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        if (plan.cylinders[i].role == mainRole) {
            main = static_cast<std::int64_t>(i);
            break;
        }
    }
    // Puts the plan's own depths and times back over the levels that went through applyAll.
    plan.levels = copy.levels;
    for (auto& level : plan.levels) {
        level.cylinderIndex = main;
    }
    plan = markProposed(plan);
    if (ccr) {
        plan = GasSetReview::withOxygen(plan);
    }
    return plan;
}

std::optional<PlanInput> proposeFor(const PlanInput& input,
                                    const std::optional<GasCapabilities>& caps) {
    if (const auto mixes = AgencyStandards::fixedMixes(input)) {
        if (auto plan = fresh(input, caps, mixes)) {
            return plan;
        }
    }
    return fresh(input, caps, std::nullopt);
}

PlanInput draft(bool ccr, double depthM, double minutes, const PlanSettings& settings,
                const DiveEnvironment& env, const std::optional<GasCapabilities>& caps,
                bool openWaterUi) {
    // The caller's settings hold except for the mode and, on a rebreather, the two setpoints,
    // which come from the sample.
    const PlanInput sample = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    PlanSettings chosen = settings;
    chosen.mode = sample.settings.mode;
    if (ccr) {
        chosen.bottomSetpoint = sample.settings.bottomSetpoint;
        chosen.decoSetpoint = sample.settings.decoSetpoint;
    }
    PlanInput plan = sample;
    plan.name.clear();
    plan.env = env;
    plan.settings = chosen;
    // One cylinder stays so that index 0 of the level below is valid; on open circuit fresh may
    // also size the main gas by it.
    if (plan.cylinders.size() > 1) {
        plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
    }
    const double rate = depthM >= 0 ? chosen.descentRate : chosen.ascentRate;
    // Level durations include the travel: 40 m for 25 minutes at 20 m/min becomes 25 + 2 = 27. A
    // negative depth uses the ascent rate, and fabs keeps its travel time positive.
    plan.levels = {DiveLevel(Uuid::random(), depthM, minutes + std::fabs(depthM) / rate, 0)};
    plan = OwHanded181::newCcr(plan, openWaterUi);
    if (auto proposed = proposeFor(plan, caps)) {
        return *proposed;
    }
    // No set could be proposed: the plan carries the sample's cylinder, not a proposal.
    return withoutProposalMark(std::move(plan));
}

std::optional<PlanInput> autoProposal(const PlanInput& input,
                                      const std::optional<GasCapabilities>& caps) {
    if (!isProposed(input)) {
        return std::nullopt;
    }
    auto proposal = proposeFor(input, caps);
    if (!proposal || sameSet(*proposal, input)) {
        return std::nullopt;
    }
    return proposal;
}

PlanInput verified(const PlanInput& input, const std::optional<GasCapabilities>& caps) {
    if (!isProposed(input)) {
        return input;
    }
    const auto proposal = proposeFor(input, caps);
    // A plan for which no set can be proposed any more loses the mark too. The cylinders and
    // gasSetAccepted stay as they are.
    if (!proposal || !sameSet(*proposal, input)) {
        PlanInput plan = input;
        plan.settings.gasSetProposed.reset();
        return plan;
    }
    return input;
}

PlanInput verifiedForLimits(const PlanInput& input, const std::optional<CertCapabilities>& caps,
                            const std::vector<std::optional<CertCapabilities>>& alternatives) {
    PlanInput checked = verified(input, caps);
    if (isProposed(checked)) {
        return checked;
    }
    // An unmarked input passes through verified unchanged, so the loop finds no match for it and
    // checked is returned.
    for (const auto& alternative : alternatives) {
        if (alternative == caps) {
            continue;
        }
        if (isProposed(verified(input, alternative))) {
            // Since verified has already failed under caps, an empty result here means that no set
            // can be proposed at all; the input then goes back with its mark.
            if (auto proposal = autoProposal(input, caps)) {
                return *proposal;
            }
            return input;
        }
    }
    return checked;
}

PlanInput switchConfig(const PlanInput& input, EquipmentConfiguration target,
                       const std::optional<GasCapabilities>& caps) {
    if (input.equipmentConfiguration() == target) {
        return input;
    }
    // Looked up in input, before the switch, so the answer doesn't depend on what
    // switchingEquipment does to the snapshots.
    if (input.equipmentSnapshots && input.equipmentSnapshots->contains(toString(target))) {
        return input.switchingEquipment(target);
    }
    PlanInput plan = input.switchingEquipment(target);
    if (target == EquipmentConfiguration::ccr) {
        // A plan already on a rebreather keeps its own setpoints.
        if (!input.isCCR()) {
            const auto sample = PlanInput::sampleCCR();
            plan.settings.bottomSetpoint = sample.settings.bottomSetpoint;
            plan.settings.decoSetpoint = sample.settings.decoSetpoint;
        }
        plan.settings.scr.reset();
    }
    if (plan.cylinders.size() > 1) {
        plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
    }
    for (auto& level : plan.levels) {
        level.cylinderIndex = 0;
    }
    if (auto proposed = proposeFor(plan, caps)) {
        return *proposed;
    }
    // No set could be proposed: the kept cylinder is the configuration's, not a proposal.
    return withoutProposalMark(std::move(plan));
}

bool sameSet(const PlanInput& a, const PlanInput& b) {
    if (a.cylinders.size() != b.cylinders.size() || a.levels.size() != b.levels.size()) {
        return false;
    }
    if (a.isCCR() && b.isCCR() &&
        (scaled(a.settings.ccrO2CylinderL, 100) != scaled(b.settings.ccrO2CylinderL, 100) ||
         scaled(a.settings.ccrO2CylinderBar, 10) != scaled(b.settings.ccrO2CylinderBar, 10))) {
        return false;
    }
    // Compared place by place, so the same cylinders in another order count as another set, in
    // line with the level indices, which depend on that order.
    for (std::size_t i = 0; i < a.cylinders.size(); ++i) {
        if (!sameCylinderKey(a.cylinders[i], b.cylinders[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.levels.size(); ++i) {
        if (a.levels[i].cylinderIndex != b.levels[i].cylinderIndex) {
            return false;
        }
    }
    return true;
}

bool cylindersEdited(const PlanInput& a, const PlanInput& b) {
    // Uses the cylinders' own equality, not the rounded key of sameSet.
    if (a.cylinders != b.cylinders) {
        return true;
    }
    if (a.levels.size() != b.levels.size()) {
        // Choices can't be paired between different level counts, so adding or removing a level
        // alone is no cylinder edit.
        return false;
    }
    for (std::size_t i = 0; i < a.levels.size(); ++i) {
        if (a.levels[i].cylinderIndex != b.levels[i].cylinderIndex) {
            return true;
        }
    }
    return false;
}

bool isProposed(const PlanInput& input) {
    // An absent mark and a stored false both fail this comparison.
    return input.settings.gasSetProposed == true && !input.vizu;
}

PlanInput markProposed(const PlanInput& input) {
    PlanInput plan = input;
    plan.settings.gasSetProposed = true;
    // Acceptance belonged to the earlier set and must not pass to the new one.
    plan.settings.gasSetAccepted.reset();
    return plan;
}

PlanInput markEdited(const PlanInput& input) {
    // Tests presence, not value, so a stored false is cleared too. Unlike withoutProposalMark,
    // this leaves gasSetAccepted alone.
    if (!input.settings.gasSetProposed) {
        return input;
    }
    PlanInput plan = input;
    plan.settings.gasSetProposed.reset();
    return plan;
}

} // namespace ostrakel::GasProposal
