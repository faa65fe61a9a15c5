// The through-trip in words: the point of no return and the two limits it lies between.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace Vizu {
struct VizuResult;
}

namespace VizuThrough {

/// The route kind, the point of no return (or why there is none) and the back and forward
/// limits; empty without a cave plan or through-trip information.
std::vector<std::string> lines(const PlanInput& input, const Vizu::VizuResult& result);
/// The slate's line on the point of no return; nothing without one.
std::optional<std::string> slateLine(const Vizu::VizuResult& result);
/// The short check line of a through-trip; nothing without a cave plan or through-trip
/// information.
std::optional<std::string> checkLine(const PlanInput& input, const Vizu::VizuResult& result);

} // namespace VizuThrough

namespace VizuRouteKinds {
/// The check line of any computed cave plan: the through-trip line when the result carries
/// through-trip information, else the team, scooter or current limit that turns the dive before
/// the gas limits, else the rock-bottom line.
std::optional<std::string> checkLine(const PlanInput& input, const Vizu::VizuResult& result);
} // namespace VizuRouteKinds

} // namespace ostrakel
