// Free drawing of the cave line on the plan view, its manual jumps and their upkeep.
#pragma once

#include "ostrakel/caveplan/vizu_jumps.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuJump;
struct VizuPlan;

/// A drawn line has `x` and `y` on every point; its distances follow from the positions
/// (rounded to 0.1 m after every leg) and are never typed in. Every edit ends in
/// `VizuEdit::recompiled`; an edit that cannot be applied returns its input unchanged.
namespace VizuFree {

/// Shortest leg of a drawn line, metres; a leg below 0.999999999 m is refused.
inline constexpr double minLeg = 1;
/// Most points a line reaches by drawing, and most manual jumps of a plan.
inline constexpr std::size_t maxPoints = 31;
inline constexpr std::size_t maxJumps = 20;

/// Some point is undrawn and the plan has no navigation route with a path.
bool canStart(const VizuPlan& cave);
/// Lays every point out straight along the x axis at (its distance, 0) when `canStart`.
PlanInput start(const PlanInput& input);
/// Every point has `x` and `y`; true without points.
bool isDrawn(const VizuPlan& cave);
/// One vertex per point (distance, x, y, depth); empty without points, absent when a point is
/// undrawn.
std::optional<std::vector<VizuNavXY>> path(const VizuPlan& cave);

/// A point at a tapped plan position (metres): on the placeholder line the first tap places
/// the target; otherwise a tap within `radiusM` of a leg inserts a point on the leg (the later
/// leg on a tie), any other tap appends a new target. Refused on an undrawn line, a line of 31
/// points, a position that is not finite or a leg left under 1 m.
PlanInput addAt(const PlanInput& input, double x, double y, double radiusM);
/// The drawn point at `index` moved to (x, y) rounded to 0.1 m; refused when a leg would be
/// under 1 m.
PlanInput move(const PlanInput& input, std::int64_t index, double x, double y);
/// Removes a point like `VizuEdit::removePoint`, then recomputes the distances of a drawn line.
PlanInput remove(const PlanInput& input, std::int64_t index);
/// A jump from the earlier to the later of two points. Refused for one point twice, an index
/// outside the line, a twentieth-plus-one jump, a jump already there (ids compared regardless
/// of case) or a length that is not finite.
PlanInput addJump(const PlanInput& input, std::int64_t a, std::int64_t b,
                  std::optional<double> lengthM);
/// Drops every jump with that id (regardless of case); an emptied list becomes absent.
PlanInput removeJump(const PlanInput& input, std::string_view id);
/// The distance along the line the jump bypasses: the difference of its ends' distances,
/// whatever its own length; absent when an end is missing.
std::optional<double> spanM(const VizuPlan& cave, const VizuJump& jump);

/// Positions for the undrawn points of a partly drawn line, from the drawn points around them
/// (interpolated between two, continued in line beyond the last); a line wholly drawn or
/// wholly undrawn is returned unchanged.
VizuPlan complete(const VizuPlan& cave);

} // namespace VizuFree

} // namespace ostrakel
