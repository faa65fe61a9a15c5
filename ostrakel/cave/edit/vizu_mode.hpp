// Cave mode on and off, and the first lines of a new cave plan.
#pragma once

#include <optional>
#include <vector>

namespace ostrakel {

struct DiveLevel;
struct PlanInput;

namespace VizuEdit {

/// A simple line sized by the deepest level (30 m without levels): entry at that depth but at
/// most 9 m, 300 m of penetration. An input that already has a cave plan is returned.
PlanInput enable(const PlanInput& input);
/// The cave plan removed and its compiled legs folded into one ordinary level at the deepest
/// point (30 m without points), lasting the legs' minutes rounded up (at least 1), on the back
/// cylinder (0 when there is none). Not recompiled. A line that gives no depth (the placeholder
/// line, or no point's depth known) folds into nothing a diver planned: the plan takes
/// `openWater` instead (30 m for the legs' minutes when it is empty), each level on a cylinder
/// the plan no longer has put on the back cylinder.
PlanInput disable(const PlanInput& input, const std::vector<DiveLevel>& openWater = {});
/// The cave plan removed and the plan dived on `openWater` (levels kept from before cave mode),
/// each level on a cylinder the plan no longer has put on the back cylinder. Not recompiled.
PlanInput restore(const PlanInput& input, std::vector<DiveLevel> openWater);
/// Three points: the entry, "T1" at a third of the penetration (whole metres) and the target at
/// the penetration (at least 10 m), at the maximum depth beyond the entry. An existing plan
/// keeps every field but its points and stages, which go. Refused for a number that is not
/// finite.
PlanInput simple(const PlanInput& input, double entryDepthM, double maxDepthM, double penetrationM);
/// The placeholder line to draw on (entry and target at 0 m, depths unknown) with one
/// placeholder level; not recompiled. An input that already has a cave plan is returned.
PlanInput empty(const PlanInput& input);
/// The placeholder target placed at `distanceM` (0.1 m, halves away from zero) with the given
/// depth (else unknown) and drawing position (the entry then at the origin). Absent unless the
/// line is the placeholder line and the distance is finite and at least 1 m.
std::optional<PlanInput> firstTarget(const PlanInput& input, double distanceM,
                                     std::optional<double> depthM, std::optional<double> x,
                                     std::optional<double> y);

} // namespace VizuEdit

} // namespace ostrakel
