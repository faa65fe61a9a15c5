// Storing the cache depth of a stage left at the entry, which recompiles the plan's levels.
#pragma once

#include <optional>
#include <string_view>

namespace ostrakel {

struct PlanInput;

namespace VizuEntryDropEdit {

/// The cache depth of the stage of `cylinderId`: absent removes it; a finite depth (rounded to
/// 0.1 m, halves away from zero) is stored with both breathing flags off for an eligible stage
/// and refused for any other; a depth that is not finite removes it. The range is not checked
/// here (see `VizuEntryDrop::stageError`).
PlanInput set(const PlanInput& input, std::string_view cylinderId, std::optional<double> depthM);

} // namespace VizuEntryDropEdit

} // namespace ostrakel
