// The choice of an agency's fixed mixes from a given rule list, apart from the built-in tables.
#pragma once

#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/gas/gas_agency.hpp"

#include <optional>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace detail {

/// The bottom mix for the plan's maximum depth (the tightest band that covers it) and the deco
/// mixes switched to above it within the plan's deco ppO2, from the first `mixes` rule of
/// `effective`; nothing without such a rule, without levels or without a covering bottom mix.
std::optional<FixedMixes> fixedMixesFrom(const std::vector<AgencyRule>& effective,
                                         const PlanInput& input);

} // namespace detail

} // namespace ostrakel
