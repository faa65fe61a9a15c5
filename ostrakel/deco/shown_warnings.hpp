// The warnings of a plan as a diver reads them: one limit a gas passes, said once.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <vector>

namespace ostrakel::ShownWarnings {

/// `warnings` in their order, without a row check's density over the limit that the bottom
/// check names for the same gas, depth and density in its own words. Stored results keep both.
std::vector<PlanWarning> once(const std::vector<PlanWarning>& warnings);

} // namespace ostrakel::ShownWarnings
