// Edits of the cave line: points, target, links, and the recompilation every edit ends with.
#pragma once

#include "ostrakel/caveplan/vizu_line.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;
struct VizuPoint;
struct VizuStage;

/// Every edit takes a plan input and returns a new one; an input without a cave plan comes
/// back unchanged, and an edit that does not apply reports nothing. Indexes are positions in
/// the plan's points.
namespace VizuEdit {

/// The general edit: `transform` changes a copy of the cave plan, which is then recompiled.
/// Without a cave plan the input is returned and `transform` is not called.
PlanInput update(const PlanInput& input, const std::function<void(VizuPlan&)>& transform);

/// `plan` stored as the input's cave plan, with undrawn points of a partly drawn line placed,
/// `sameAs` links to no earlier point removed, manual jumps kept valid (unless an atlas route
/// still disagrees with the line or has problems), the atlas route applied again when it
/// calls for it, and the levels compiled from the line. Accepts any plan.
PlanInput recompiled(const PlanInput& input, const VizuPlan& plan);

using VizuLine::depthAt;
using VizuLine::isEmptyRoute;

/// A point halfway between the last two (whole metres, halves away from zero), named "T" and
/// its number, of unknown depth, inserted before the target.
PlanInput addPoint(const PlanInput& input);

/// Removes the point at `index`; the entry, an index outside the line and a line of two
/// points are refused. A removed last point makes the one before it the target; stages
/// dropped there lose their drop point. Recompiled in every case.
PlanInput removePoint(const PlanInput& input, std::int64_t index);

/// Stores `point` at `index`, keeps the points after the entry in order of distance (stable)
/// and the kinds in order. Refused (recompiled unchanged) for an index outside the line or a
/// point holding a number that is not finite.
PlanInput updatePoint(const PlanInput& input, std::int64_t index, const VizuPoint& point);

/// The point's depth changed by `deltaM`, rounded to 0.1 m (halves up), at least 0, and marked
/// known. Unchanged (not recompiled) for an index outside the line or a change that is not
/// finite.
PlanInput shiftDepth(const PlanInput& input, std::int64_t index, double deltaM);

/// Links the point at `index` to an earlier point at the same place (stored in that point's
/// own letter case); an absent id removes the link, a later point or no match changes nothing.
PlanInput setSameAs(const PlanInput& input, std::int64_t index,
                    const std::optional<std::string>& id);

/// The line ends at `distanceM`: with an atlas route, the route is cut there (whole metres from
/// 1 m on; the whole route at its end); otherwise the line is cut at the distance rounded down
/// to whole metres, a new target getting a fresh id and stages beyond it losing their drop
/// point, with the target hold kept and jumps beyond it carried to the target. A distance that
/// is not finite, or below 0, leaves the input unchanged.
PlanInput makeTarget(const PlanInput& input, double distanceM);

/// The point at `index` (neither the entry nor the last point) becomes the target, the points
/// beyond it dropped.
PlanInput makeTargetAt(const PlanInput& input, std::int64_t index);

using VizuLine::stageOf;

} // namespace VizuEdit

} // namespace ostrakel
