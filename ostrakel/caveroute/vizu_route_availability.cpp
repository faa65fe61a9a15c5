// Which cylinders the diver carries on each level, and the checks on stages cached outside.
#include "ostrakel/caveroute/vizu_route.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route_internal.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuRoute {

// Decides which cylinders the diver has along level by level, and checks that stages cached
// outside the line fit the plan. `availability` starts with everything carried, then overwrites
// the stage cells from drop and return points, asking `availableThrough` on through-trips and
// `available` otherwise. The two cache checks answer nothing when no stage is cached outside; else
// they give the text of the first problem met. `externalCacheReturnError` compares the stored
// levels with a fresh compilation of the line.
bool available(std::int64_t drop, std::int64_t leg, bool lost) {
    if (drop < 0) {
        return !lost;
    }
    if (leg == 0) {
        return true;
    }
    if (leg > 0) {
        // A stage dropped at point 3 is carried on legs 1 to 3, since leg 3 still ends at its drop
        // point, and is gone from leg 4 on.
        return drop >= leg;
    }
    // With a drop at 3, leg -4 asks 3 >= 4 and fails, while leg -3 succeeds: the stage is picked
    // up on reaching its point.
    return !lost && drop >= -leg;
}

bool availableThrough(std::int64_t drop, std::int64_t returnAt, std::int64_t leg, bool lost) {
    if (drop < 0) {
        return !lost;
    }
    if (drop >= leg) {
        return true;
    }
    // With a drop at 2 and `returnAt` 6, legs 0 to 2 carry the stage, 3 to 6 do not, and 7 onward
    // do, because leg 6 ends where it is taken back.
    return !lost && returnAt >= 0 && returnAt < leg;
}

Availability availability(const PlanInput& input, const VizuPlan& cave, const StageSet& lost) {
    const detail::RouteLookup lookup(input, cave);
    const auto& stages = cave.stages;
    Availability matrix(input.levels.size(), input.cylinders.size());
    for (std::size_t row = 0; row < input.levels.size(); ++row) {
        for (std::size_t j = 0; j < stages.size(); ++j) {
            // Comes before the leg test below, so that outside caches are also cleared on levels
            // that belong to no cave leg.
            if (lookup.stageCylinder[j] >= 0 && stages[j].externalCacheDepthM) {
                matrix.set(row, static_cast<std::size_t>(lookup.stageCylinder[j]), false);
            }
        }
        const auto& leg = input.levels[row].vizuLeg;
        if (!leg) {
            continue;
        }
        // In plan order: of two stages on one cylinder the later decides.
        for (std::size_t j = 0; j < stages.size(); ++j) {
            const std::int64_t cylinder = lookup.stageCylinder[j];
            if (cylinder < 0 || stages[j].externalCacheDepthM) {
                continue;
            }
            const bool isLost = lost.contains(static_cast<std::int64_t>(j));
            const std::int64_t drop = lookup.stageDrop[j];
            const bool carried = lookup.through
                                     ? availableThrough(drop, lookup.stageReturn[j], *leg, isLost)
                                     : available(drop, *leg, isLost);
            matrix.set(row, static_cast<std::size_t>(cylinder), carried);
        }
    }
    return matrix;
}

namespace {

bool hasOutsideCache(const VizuPlan& cave) {
    return std::any_of(cave.stages.begin(), cave.stages.end(),
                       [](const VizuStage& s) { return s.externalCacheDepthM.has_value(); });
}

} // namespace

std::optional<std::string> externalCacheError(const PlanInput& input) {
    if (!input.vizu || !hasOutsideCache(*input.vizu)) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    if (auto error = cave.validationError()) {
        return error;
    }
    for (const auto& stage : cave.stages) {
        if (!stage.externalCacheDepthM) {
            continue;
        }
        const auto cylinder = VizuEntryDrop::cylinder(input, stage);
        if (!cylinder || cylinder->role != GasRole::deco) {
            return I18n::text(VizuText::errStage);
        }
    }
    return VizuEntryDrop::error(input);
}

std::optional<std::string> externalCacheReturnError(const PlanInput& input) {
    if (!input.vizu || !hasOutsideCache(*input.vizu)) {
        return std::nullopt;
    }
    const VizuPlan& stored = *input.vizu;
    const VizuPlan cave = VizuDepths::appliedVizu(stored);
    const auto failed = [] { return std::optional<std::string>(I18n::text(VizuText::errStage)); };
    // The planner relies on the cache only where the dive ends at the exit it was planned for.
    if (cave.points.empty() || input.levels.empty()) {
        return failed();
    }
    const auto& levels = input.levels;
    if (!std::all_of(levels.begin(), levels.end(),
                     [](const DiveLevel& l) { return l.vizuLeg.has_value(); })) {
        return failed();
    }
    const auto n = static_cast<std::int64_t>(cave.points.size());
    // The last leg out and back is key -1, from point 1 to the entry; a line swum once ends with
    // leg n-1, so 4 for five points.
    const std::int64_t finalLeg = cave.kind() == VizuRouteKind::outAndBack ? -1 : n - 1;
    if (*levels.back().vizuLeg != finalLeg ||
        !(std::abs(levels.back().depthM - VizuEntryDrop::exitDepth(stored)) <= 1e-6)) {
        return failed();
    }
    const Compiled compiled = compile(input, cave);
    std::size_t next = 0;
    // Travel levels are matched in order by leg and depth. Levels without a travel rate are
    // skipped on both sides, so holds may differ, and durations are not compared.
    for (const auto& level : levels) {
        if (!level.travelRateMpm) {
            continue;
        }
        while (next < compiled.levels.size() && !compiled.levels[next].travelRateMpm) {
            ++next;
        }
        if (next == compiled.levels.size()) {
            return failed();
        }
        const DiveLevel& expected = compiled.levels[next++];
        if (level.vizuLeg != expected.vizuLeg ||
            !(std::abs(level.depthM - expected.depthM) <= 1e-6)) {
            return failed();
        }
    }
    // Compiled holds may be left over, but a travel level left over means the stored levels stop
    // before the line does.
    while (next < compiled.levels.size()) {
        if (compiled.levels[next++].travelRateMpm) {
            return failed();
        }
    }
    return std::nullopt;
}

GasRole addedStageRole(const PlanInput& input, const Gas& gas) {
    if (input.isCCR()) {
        return GasRole::bottom;
    }
    if (gas.fO2 >= 0.995 && gas.fHe < 1e-9) {
        return GasRole::deco;
    }
    if (input.vizu) {
        std::optional<double> deepest;
        for (const auto& point : input.vizu->points) {
            if (point.depthKnown) {
                deepest = deepest ? std::max(*deepest, point.depthM) : point.depthM;
            }
        }
        if (deepest) {
            if (gas.fO2 > 0) {
                // With a limit of 1.4 bar and a gas of half oxygen, the ambient pressure may reach
                // 1.4 / 0.5 = 2.8 bar; a known point below the depth of that pressure makes the
                // gas deco.
                const double maxDepth =
                    input.env.depthAtPressure(input.settings.bottomPpO2Max / gas.fO2);
                if (*deepest > maxDepth + 1e-9) {
                    return GasRole::deco;
                }
            } else if (*deepest > 1e-9) {
                // A gas without oxygen gives nothing to divide by, so a known point below the
                // surface is enough.
                return GasRole::deco;
            }
        }
    }
    return GasRole::bottom;
}

} // namespace ostrakel::VizuRoute
