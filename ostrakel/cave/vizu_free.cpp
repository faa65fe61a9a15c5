// Upkeep of a freely drawn cave line.
#include "ostrakel/cave/vizu_free.hpp"

#include "ostrakel/cave/vizu_plan.hpp"

#include <utility>

namespace ostrakel::VizuFree {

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
            if (from < 0 || to < 0 || from == to) {
                continue;
            }
            VizuJump next = jump;
            if (from > to) {
                std::swap(next.fromPointId, next.toPointId);
            }
            kept.push_back(std::move(next));
        }
    }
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

} // namespace ostrakel::VizuFree
