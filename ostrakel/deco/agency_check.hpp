// Holding a plan and its bailout advice against an agency's gas standards, and the agency's
// own proposal of a gas set.
#pragma once

#include "ostrakel/deco/bailout_advice.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <optional>
#include <vector>

namespace ostrakel::AgencyStandards {

/// The findings, unconfirmed and confirmed aspects and outcome of the plan against the given
/// rules, else the agency's (and programme's) rules. An advice result without advice gives the
/// outcome `impossible`. Plans the dive (once) only for reserve rules; never fails.
StandardCheck check(const PlanInput& input, const AdviceResult& advice, GasAgency agency,
                    const std::optional<AgencyProgram>& program,
                    const std::optional<std::vector<AgencyRule>>& rules = std::nullopt);

/// The plan with the gas set built from the agency's fixed mixes, marked proposed; nothing
/// when the agency and programme prescribe no mixes for the plan or no set can be proposed.
std::optional<PlanInput> proposal(const PlanInput& input, GasAgency agency,
                                  const std::optional<AgencyProgram>& program,
                                  const std::optional<GasCapabilities>& caps);

} // namespace ostrakel::AgencyStandards
