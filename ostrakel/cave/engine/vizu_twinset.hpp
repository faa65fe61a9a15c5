// Whether a cave plan's back gas is a twinset, read from its cylinder as much as from its rules.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"

#include <optional>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuTwinsets {

/// The twinset the plan's back gas is: the kind the rules name, else `unspecified` for an
/// open-circuit back cylinder that is a set of two or more (as its name counts it), else none.
/// A sidemount pair or a rebreather carries no twinset.
std::optional<VizuTwinset> of(const PlanInput& input, const VizuPlan& cave);

} // namespace VizuTwinsets

} // namespace ostrakel
