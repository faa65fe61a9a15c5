// What a held plan's outputs call the figures that are the plan as written's, not the dive
// turned where the check turns it.
#pragma once

#include <optional>
#include <string>

namespace ostrakel::Vizu {
struct VizuResult;
} // namespace ostrakel::Vizu

namespace ostrakel::VizuWrittenPlan {

/// The target the plan as written runs to, of a plan whose outputs tell the dive turned short
/// of it beside it (`VizuTimePresentation::heldTimesLine`); none for any other plan.
std::optional<std::string> target(const Vizu::VizuResult& result);

/// The heading of the gas left of such a plan, the plan as written's figures named as its; none
/// for any other plan, whose gas left keeps the plain heading.
std::optional<std::string> gasLeftHeading(const Vizu::VizuResult& result);

} // namespace ostrakel::VizuWrittenPlan
