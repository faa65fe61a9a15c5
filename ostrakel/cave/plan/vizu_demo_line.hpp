// The banner of a plan over a demo atlas route.
#pragma once

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace VizuLine {

/// The banner of a plan over a demo atlas route; nothing for any other plan.
std::optional<std::string> demoLine(const PlanInput& input);

} // namespace VizuLine

} // namespace ostrakel
