// Through-trips: traverses and circuits, swum once from the entry to the exit.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"
#include "ostrakel/caveroute/vizu_through_info.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuThrough {

/// The distance along the line reached at run time `t` on the way in; the last point's
/// distance when no leg of the run holds `t`, 0 for an empty line.
double positionAt(const Vizu::Run& run, const VizuPlan& cave, double t);

/// A traverse or circuit planned once from the entry to the exit, with its back and forward
/// limits and point of no return in `through`. `source` must carry a cave plan; without one or
/// without points the result is a failure. `progress` is called only while the out-of-gas
/// analysis runs, with a done count never above 3n - 5.
Vizu::VizuResult plan(const PlanInput& source, const PlanInput& prepared, bool checks,
                      bool rockBottom, const Vizu::Progress& progress = {});

/// `hooks` with the through-trip planner attached.
Vizu::EngineHooks withPlanner(Vizu::EngineHooks hooks = {});

} // namespace VizuThrough

} // namespace ostrakel
