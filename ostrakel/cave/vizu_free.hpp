// Upkeep of a freely drawn cave line.
#pragma once

namespace ostrakel {

struct VizuPlan;

namespace VizuFree {

/// The plan with valid manual jumps: a jump with a missing end, or from a point to itself, is
/// dropped; one stored from a later point to an earlier one has its ends swapped (its `id` and
/// `lengthM` kept). A list left empty becomes absent; an absent list stays absent.
VizuPlan keepJumps(const VizuPlan& cave);

} // namespace VizuFree

} // namespace ostrakel
