// The upkeep of a cave line's manual jumps when its points change.
#include "ostrakel/caveplan/vizu_jumps.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <utility>
#include <vector>

namespace ostrakel::VizuFree {

// Repairs the stored jumps of a line against its present points, looking up both ends by id and
// treating a negative index as not found. Both functions leave their argument untouched and return
// a plan. keepJumps discards what cannot be repaired, while carryJumps saves a jump whose far end
// is gone. A cut-off jump therefore survives only if carryJumps runs first, on the line already
// shortened.
VizuPlan keepJumps(const VizuPlan& cave) {
    if (!cave.manualJumps) {
        return cave;
    }
    std::vector<VizuJump> kept;
    if (!cave.points.empty()) {
        kept.reserve(cave.manualJumps->size());
        for (const auto& jump : *cave.manualJumps) {
            const auto from = cave.pointIndex(jump.fromPointId);
            const auto to = cave.pointIndex(jump.toPointId);
            // The ends are compared by index, since order along the line is what the swap below
            // needs.
            if (from < 0 || to < 0 || from == to) {
                continue;
            }
            VizuJump next = jump;
            // Only the ids trade places: a jump stored from index 3 to index 1 comes out as 1 to
            // 3.
            if (from > to) {
                std::swap(next.fromPointId, next.toPointId);
            }
            kept.push_back(std::move(next));
        }
    }
    // Equality here means nothing was dropped or swapped, so the plan goes back as it came.
    if (kept == *cave.manualJumps) {
        return cave;
    }
    VizuPlan result = cave;
    if (kept.empty()) {
        result.manualJumps.reset();
    } else {
        result.manualJumps = std::move(kept);
    }
    return result;
}

VizuPlan carryJumps(const VizuPlan& cave) {
    if (!cave.manualJumps || cave.points.empty()) {
        return cave;
    }
    VizuPlan result = cave;
    const auto last = cave.lastIndex();
    for (auto& jump : *result.manualJumps) {
        const auto from = cave.pointIndex(jump.fromPointId);
        // Lookups use the unchanged points of cave while the copy is edited. With points A, B, C
        // left, a jump from A to a removed point now ends at C. One from C is left alone, because
        // it would become a jump from C to itself.
        if (cave.pointIndex(jump.toPointId) < 0 && from >= 0 && from != last) {
            jump.toPointId = cave.points.back().id;
        }
    }
    return result;
}

} // namespace ostrakel::VizuFree
