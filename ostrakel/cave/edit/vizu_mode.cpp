// Cave mode on and off, and the first lines of a new cave plan.
#include "ostrakel/cave/edit/vizu_mode.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_edit_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuEdit {

namespace {

// Switches a plan between ordinary levels and a cave line, working on copies of the input. Going
// in, `enable` hands a size to `simple`, which builds three points and leaves the rest to
// `recompiled`, while `empty` writes a placeholder line and level directly for `firstTarget` to
// complete. Going out, `disable` and `restore` drop the cave plan and write the levels themselves,
// after asking `VizuRoute` for the bottom cylinder while the cave plan is still at hand.
constexpr double fallbackDepthM = 30;

VizuPoint starterPoint(std::string name, double distanceM, double depthM, VizuPointKind kind,
                       bool depthKnown) {
    return VizuPoint{.id = detail::freshVizuId(),
                     .name = std::move(name),
                     .distanceM = distanceM,
                     .depthM = depthM,
                     .kind = kind,
                     .depthKnown = depthKnown};
}

// Index 0 is also the answer when no enabled bottom cylinder exists, even for an empty list, so
// the result alone does not prove that there is a cylinder.
std::int64_t firstBottomCylinder(const PlanInput& input) {
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const Cylinder& c = input.cylinders[i];
        if (c.enabled && c.role == GasRole::bottom) {
            return static_cast<std::int64_t>(i);
        }
    }
    return 0;
}

} // namespace

PlanInput enable(const PlanInput& input) {
    if (input.vizu) {
        return input;
    }
    double deepest = fallbackDepthM;
    if (!input.levels.empty()) {
        deepest = std::max_element(
                      input.levels.begin(), input.levels.end(),
                      [](const DiveLevel& a, const DiveLevel& b) { return a.depthM < b.depthM; })
                      ->depthM;
    }
    // Levels of 20 m and 40 m give an entry at 9 m and 40 m beyond it; a deepest level of 6 m puts
    // both at 6 m.
    return simple(input, std::min(deepest, 9.0), deepest, 300);
}

PlanInput disable(const PlanInput& input, const std::vector<DiveLevel>& openWater) {
    if (!input.vizu) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    // A depth of 0 m does not count as given, even when marked known. One point that passes also
    // proves the list is not empty, which `max_element` below needs before its result is read.
    const bool depthGiven = std::ranges::any_of(cave.points, [](const VizuPoint& point) {
        return point.depthKnown && std::isfinite(point.depthM) && point.depthM > 0;
    });
    if (!depthGiven && !openWater.empty()) {
        return restore(input, openWater);
    }
    // `cave` refers into `input`, not into `result`, so it stays valid after the reset below.
    const std::int64_t found = VizuRoute::bottomCylinder(input, cave);
    const std::int64_t back = found < 0 ? 0 : found;
    PlanInput result = input;
    result.vizu.reset();
    double deepest = fallbackDepthM;
    if (depthGiven) {
        deepest = std::max_element(
                      cave.points.begin(), cave.points.end(),
                      [](const VizuPoint& a, const VizuPoint& b) { return a.depthM < b.depthM; })
                      ->depthM;
    }
    double minutes = 0;
    // Legs of 12.4 and 20.3 minutes add up to 32.7 and end as 33.
    for (const auto& level : input.levels) {
        // The placeholder level's negative minutes mark a line not drawn, not a time.
        if (level.vizuLeg && *level.vizuLeg >= 0 && level.durationMin > 0) {
            minutes += level.durationMin;
        }
    }
    // Not a number counts as the shortest dive rather than reaching the stored plan.
    minutes = std::isfinite(minutes) ? std::ceil(std::max(minutes, 1.0)) : 1.0;
    result.levels = {DiveLevel(Uuid::random(), deepest, minutes, back)};
    return result;
}

PlanInput restore(const PlanInput& input, std::vector<DiveLevel> openWater) {
    if (!input.vizu) {
        return input;
    }
    const std::int64_t found = VizuRoute::bottomCylinder(input, *input.vizu);
    const std::int64_t back = found < 0 ? 0 : found;
    const auto cylinders = static_cast<std::int64_t>(input.cylinders.size());
    for (auto& level : openWater) {
        // Only the index is checked: with two cylinders, -1 or 2 moves to `back`, while 0 and 1
        // stay, whatever gas they now hold.
        if (level.cylinderIndex < 0 || level.cylinderIndex >= cylinders) {
            level.cylinderIndex = back;
        }
        level.vizuLeg.reset();
    }
    PlanInput result = input;
    result.vizu.reset();
    result.levels = std::move(openWater);
    return result;
}

PlanInput simple(const PlanInput& input, double entryDepthM, double maxDepthM,
                 double penetrationM) {
    // `std::max` returns a first argument that is not a number, so without this check the floor of
    // 10 m below would not hold.
    if (!std::isfinite(entryDepthM) || !std::isfinite(maxDepthM) || !std::isfinite(penetrationM)) {
        return input;
    }
    // At the floor T1 lands at 3 m, leaving legs of 3 m and 7 m; a penetration of 300 m puts it at
    // 100 m.
    const double p = std::max(penetrationM, 10.0);
    VizuPlan cave = input.vizu ? *input.vizu : VizuPlan{};
    cave.points = {
        starterPoint("", 0, entryDepthM, VizuPointKind::entry, true),
        starterPoint("T1", roundHalfAway(p / 3), maxDepthM, VizuPointKind::point, true),
        starterPoint("", p, maxDepthM, VizuPointKind::target, true),
    };
    // A stage can name its drop point by id, and the points just built have new ids, so the old
    // stages would have nothing to refer to.
    cave.stages.clear();
    return recompiled(input, cave);
}

PlanInput empty(const PlanInput& input) {
    if (input.vizu) {
        return input;
    }
    PlanInput result = input;
    VizuPlan cave;
    cave.points = {starterPoint("", 0, 0, VizuPointKind::entry, false),
                   starterPoint("", 0, 0, VizuPointKind::target, false)};
    result.vizu = std::move(cave);
    // A negative duration marks the level as a placeholder until the line is drawn.
    result.levels = {DiveLevel(Uuid::random(), 0, -1, firstBottomCylinder(input), std::nullopt,
                               std::int64_t{0})};
    return result;
}

std::optional<PlanInput> firstTarget(const PlanInput& input, double distanceM,
                                     std::optional<double> depthM, std::optional<double> x,
                                     std::optional<double> y) {
    // The limit is tested before rounding: 0.96 is refused although it would round to 1.0. Passing
    // `isEmptyRoute` is also what allows `points[1]` to be taken as the target below.
    if (!input.vizu || !isEmptyRoute(*input.vizu) || !std::isfinite(distanceM) || distanceM < 1) {
        return std::nullopt;
    }
    // A drawing position that is not finite could not be stored with the plan.
    if ((x && !std::isfinite(*x)) || (y && !std::isfinite(*y))) {
        return std::nullopt;
    }
    VizuPlan cave = *input.vizu;
    VizuPoint& target = cave.points[1];
    target.distanceM = detail::roundTenthAway(distanceM);
    detail::setGivenDepth(target, depthM);
    target.x = x;
    target.y = y;
    // With only one coordinate given, the entry's position is left as it was.
    if (x && y) {
        cave.points[0].x = 0.0;
        cave.points[0].y = 0.0;
    }
    return recompiled(input, cave);
}

} // namespace ostrakel::VizuEdit
