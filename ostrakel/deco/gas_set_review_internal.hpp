// Steps of the gas-set review that depend only on what the advisor and the agency check gave.
#pragma once

#include "ostrakel/deco/gas_set_review.hpp"

#include <optional>
#include <string>

namespace ostrakel::detail {

/// "agency" when the plan carries the agency's set, else the system's own origin (the fallback
/// one when an agency is selected) when it carries the own proposal, else "user".
std::string reviewOrigin(const PlanInput& input, const std::optional<PlanInput>& own,
                         const std::optional<PlanInput>& agencySet, bool agencySelected);
/// The alternative, the fallback flag and the differences of a review whose `standard` and
/// `origin` are set: only a violated or unconfirmed standard offers the own proposal.
void compareWithStandard(GasSetReview& review, const PlanInput& input,
                         const std::optional<PlanInput>& own);

} // namespace ostrakel::detail
