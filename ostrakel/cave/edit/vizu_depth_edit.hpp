// Storing the depth assumption of a cave plan, which recompiles its levels.
#pragma once

#include "ostrakel/caveplan/vizu_depth_assumption.hpp"

#include <optional>

namespace ostrakel {

struct PlanInput;

namespace VizuDepthEdit {

/// The input with a new assumption stored and recompiled: no mode removes it, `points` keeps no
/// depth, `max` and `avg` keep the depth rounded to 0.1 m when it is finite and within 0 to
/// 300 m, else no depth (nothing assumed until one is set). Unchanged without a cave plan or
/// when the plan would not change.
PlanInput set(const PlanInput& input, std::optional<VizuDepthMode> mode,
              std::optional<double> depthM);

} // namespace VizuDepthEdit

} // namespace ostrakel
