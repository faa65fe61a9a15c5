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
    double maxDepthM = 0;   ///< deepest the gas may be breathed, by the limit of its role
    double shallowestM = 0; ///< shallowest known depth of the line
    bool deco = false;      ///< a deco gas: breathed on the ascent after the exit

    bool operator==(const UnbreathableStage&) const = default;
};

/// Stage `stage` of the cave plan when, on open circuit, it is carried the whole dive and its
/// gas's maximum depth lies above every known depth of the line, so it is never breathed in the
/// cave: a bottom gas by the plan's bottom ppO2 limit (never breathed at all), a deco gas by its
/// switch limit and the switch allowance (breathed only on the ascent after the exit). Nothing for
/// a stage with a drop point, a disabled cylinder, another role, a rebreather plan or a line of no
/// known depth.
std::optional<UnbreathableStage> unbreathableOnLine(const PlanInput& input, std::size_t stage);

} // namespace VizuRoute

} // namespace ostrakel
