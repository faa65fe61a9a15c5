// The through-trip in words: the point of no return and the two limits it lies between.
#pragma once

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

} // namespace VizuThrough

} // namespace ostrakel
