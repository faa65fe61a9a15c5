// A rebreather cave plan's proposed bailout graded by the line check it will be judged by.
#pragma once

#include "ostrakel/deco/bailout_advice.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cstdint>
#include <optional>

namespace ostrakel::BailoutAdvisor {

/// What the advice sized its cylinders with.
struct GradeBasis {
    const ProposalCylinders& set;
    double reserveBar;
    double margin; ///< the check's: the need is the gas breathed times this
    std::int64_t maxCylinders;
};

/// Grades `advice` with the line's bailout check on the plan that applying it to `input` builds
/// (a rebreather plan with a cave line): while the check's worst case finds a gas of the advice
/// short, that gas gains cylinders of its proposed size, within `maxCylinders` bailout cylinders
/// in all, and its table line takes the check's need. Nothing once the check passes; else why
/// no set of those cylinders passes, the advice keeping what was added. Throws only
/// `CancellationError` when the thread's token is cancelled.
std::optional<GasSetImpossible> gradeOnLine(BailoutAdvice& advice, const PlanInput& input,
                                            const GradeBasis& basis);

} // namespace ostrakel::BailoutAdvisor
