// The upkeep of a cave line's manual jumps when its points change.
#pragma once

namespace ostrakel {

struct VizuPlan;

namespace VizuFree {

/// The plan with valid manual jumps: a jump with a missing end, or from a point to itself, is
/// dropped; one stored from a later point to an earlier one has its ends swapped (its `id` and
/// `lengthM` kept). A list left empty becomes absent; an absent list stays absent.
VizuPlan keepJumps(const VizuPlan& cave);
/// Jumps whose far end was cut off, from a point still on the line other than the last,
/// re-pointed to the last point.
VizuPlan carryJumps(const VizuPlan& cave);

} // namespace VizuFree

} // namespace ostrakel
