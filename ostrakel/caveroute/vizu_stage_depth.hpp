// A stage whose gas cannot be breathed anywhere on the line it is carried along.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ostrakel {

struct PlanInput;

namespace VizuRoute {

struct UnbreathableStage {
    std::int64_t cylinderIndex = -1;
    double maxDepthM = 0;   ///< deepest the gas may be breathed, by the plan's bottom ppO2 limit
    double shallowestM = 0; ///< shallowest known depth of the line

    bool operator==(const UnbreathableStage&) const = default;
};

/// Stage `stage` of the cave plan when, on open circuit, it is carried the whole dive as a
/// bottom gas whose maximum depth lies above every known depth of the line: it is never
/// breathed. A deco gas is left out (it is breathed on the ascent after the exit), as are a
/// stage with a drop point, a disabled cylinder, a rebreather plan and a line of no known depth.
std::optional<UnbreathableStage> unbreathableOnLine(const PlanInput& input, std::size_t stage);

} // namespace VizuRoute

} // namespace ostrakel
