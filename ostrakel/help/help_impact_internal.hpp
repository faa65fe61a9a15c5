// The parameters an impact can be tried for: how each is read from a plan and written to a copy.
#pragma once

#include "ostrakel/help/help_impact.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel::HelpImpact::detail {

/// `get` gives nothing when the parameter does not apply to the plan; `set` gives nothing when
/// the value cannot be applied. Neither changes its argument.
struct Access {
    std::function<std::optional<Value>(const PlanInput&, HelpText::Mode)> get;
    std::function<std::optional<PlanInput>(const PlanInput&, const Value&)> set;
};

/// Nothing for an identifier outside the table.
const Access* access(std::string_view id);

/// Cave plans: no impact on a rebreather, on open circuit, or ever.
bool openCircuitOnly(std::string_view id);
bool rebreatherOnly(std::string_view id);
bool neverForCave(std::string_view id);

/// The cylinders whose gas and fill the parameters change: none on a rebreather; the bottom
/// cylinder (both of a sidemount pair) of a cave plan; else the last level's cylinder.
std::vector<std::size_t> mains(const PlanInput& input);

/// The metrics of a plan with a cave plan, from the full cave calculation.
Metrics vizuMetrics(const PlanInput& input);

} // namespace ostrakel::HelpImpact::detail
