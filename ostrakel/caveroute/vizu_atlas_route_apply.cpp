// Applying an atlas route to a plan and keeping the plan's line in step with
// its route.
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_internal.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_jumps.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuAtlasRoutes {

namespace {

using detail::sameIdText;

// Tolerance in metres within which a distance counts as the route's end and not as a cut before
// it.
constexpr double targetMarginM = 1e-6;

bool namesPoint(const std::vector<VizuPoint>& points, std::string_view id) {
    return std::any_of(points.begin(), points.end(),
                       [&](const VizuPoint& p) { return sameIdText(p.id, id); });
}

/// Clears the drop points of stages that name no point of the line.
void keepDropPoints(std::vector<VizuStage>& stages, const std::vector<VizuPoint>& points) {
    for (VizuStage& stage : stages) {
        if (stage.dropPointId && !namesPoint(points, *stage.dropPointId)) {
            stage.dropPointId.reset();
        }
    }
}

// An entry depth that is absent, not finite, negative or beyond `maxDepthM` becomes 0, so the
// placeholder level gets a depth within bounds.
double placeholderDepth(const VizuAtlasRoute& route) {
    const double d = route.entryDepthM.value_or(0.0);
    return std::isfinite(d) && d >= 0 && d <= maxDepthM ? d : 0.0;
}

} // namespace

PlanInput applyTo(PlanInput input, const VizuAtlasRoute& route) {
    if (!input.vizu) {
        VizuPlan fresh;
        fresh.points = placeholder(route);
        input.vizu = std::move(fresh);
    }
    std::optional<std::vector<VizuPoint>> compiled;
    // Conflict points rule out the compiled line even when the route itself is complete; the plan
    // then shows the placeholder until `restore` or `detach` settles them.
    if (!route.conflictPoints) {
        compiled = compile(route);
    }
    if (compiled) {
        VizuPlan& cave = input.vizu.mutate();
        // The new line is built aside because `withDropPoints` still looks up the old points in
        // `cave`. Drop points are cleared only afterwards, so a point it carried over keeps its
        // stage's reference.
        std::vector<VizuPoint> points = withDropPoints(std::move(*compiled), cave);
        keepDropPoints(cave.stages, points);
        cave.points = std::move(points);
        cave.atlasRoute = route;
        cave.nav.reset();
        cave = VizuFree::keepJumps(cave);
        return Vizu::compiledLevels(std::move(input));
    }
    {
        VizuPlan& cave = input.vizu.mutate();
        cave.points = placeholder(route);
        cave.atlasRoute = route;
        cave.nav.reset();
    }
    const std::int64_t lastCylinder =
        std::max<std::int64_t>(static_cast<std::int64_t>(input.cylinders.size()) - 1, 0);
    // Both bounds matter: with 3 cylinders an index of 5 becomes 2, a negative one becomes 0, and
    // an empty list also gives 0.
    const std::int64_t bottom =
        std::max<std::int64_t>(VizuRoute::bottomCylinder(input, *input.vizu), 0);
    input.levels = {DiveLevel(VizuRoute::levelId(0, 0), placeholderDepth(route), placeholderMinutes,
                              std::min(lastCylinder, bottom), std::nullopt, 0)};
    return input;
}

std::optional<PlanInput> sealed(const PlanInput& input) {
    if (!input.vizu || !input.vizu->atlasRoute) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const VizuAtlasRoute& route = *cave.atlasRoute;
    const auto compiled = compile(route);
    const std::optional<double> assumed = VizuDepths::assumed(cave);

    // A shortened line is handled before the gate is asked: on an uncut 300 m route, a plan that
    // ends at 200 m and still follows it records a target of 200. `walk` is used because `onRoute`
    // would demand the whole route.
    if (compiled && !route.targetM && cave.points.size() >= 2) {
        const double x = cave.points.back().distanceM;
        if (x > 0 && x < compiled->back().distanceM - targetMarginM &&
            walk(cave.points, *compiled, assumed)) {
            VizuAtlasRoute cut = route;
            cut.targetM = x;
            return applyTo(input, cut);
        }
    }
    if (!gateKey(cave, false)) {
        return std::nullopt;
    }
    VizuAtlasRoute changed = route;
    if (!changed.conflictPoints) {
        // A line with nothing beyond distance 0, such as the placeholder, holds nothing to keep as
        // conflict points.
        const bool beyondEntry = std::any_of(cave.points.begin(), cave.points.end(),
                                             [](const VizuPoint& p) { return p.distanceM > 0; });
        if (beyondEntry && !(compiled && onRoute(cave.points, *compiled, assumed))) {
            changed.conflictPoints = cave.points;
        }
    }
    PlanInput result = applyTo(input, changed);
    // Comparing the whole input is what makes a second run on the result report no change.
    if (result == input) {
        return std::nullopt;
    }
    return result;
}

PlanInput forStorage(const PlanInput& input) {
    auto result = sealed(input);
    return result ? std::move(*result) : input;
}

PlanInput cutAt(const PlanInput& input, double distanceM, const std::optional<std::string>& today) {
    if (!input.vizu || !input.vizu->atlasRoute || input.vizu->atlasRoute->sections.empty() ||
        !std::isfinite(distanceM) || distanceM <= 0) {
        return input;
    }
    const VizuAtlasRoute& route = *input.vizu->atlasRoute;
    const auto sums = cumulative(route);
    // The last sum is absent as soon as one section's length is unknown or refused, and then there
    // is no end to measure the cut against.
    if (!sums.back()) {
        return input;
    }
    const double total = *sums.back();
    // 123.7 becomes 123, but 0.6 stays 0.6: rounded down it would be 0, which `cut` ignores as a
    // target.
    const double e = distanceM >= 1 ? std::floor(distanceM) : distanceM;
    VizuAtlasRoute changed = route;
    changed.targetM = e >= total - targetMarginM ? std::nullopt : std::optional<double>(e);
    if (today) {
        changed.updatedAt = today;
    }
    return applyTo(input, changed);
}

PlanInput restore(const PlanInput& input, const std::optional<std::string>& today) {
    if (!input.vizu || !input.vizu->atlasRoute || !input.vizu->atlasRoute->conflictPoints) {
        return input;
    }
    VizuAtlasRoute changed = *input.vizu->atlasRoute;
    // Without conflict points `applyTo` compiles the route again; if the route is still
    // incomplete, the plan gets the placeholder line.
    changed.conflictPoints.reset();
    if (today) {
        changed.updatedAt = today;
    }
    return applyTo(input, changed);
}

PlanInput detach(const PlanInput& input) {
    if (!input.vizu || !input.vizu->atlasRoute || !canDetach(input)) {
        return input;
    }
    PlanInput result = input;
    VizuPlan& cave = result.vizu.mutate();
    // The conflict points live inside the route, so they are moved out before the route is reset.
    if (cave.atlasRoute->conflictPoints) {
        cave.points = std::move(*cave.atlasRoute->conflictPoints);
    }
    keepDropPoints(cave.stages, cave.points);
    cave.atlasRoute.reset();
    cave = VizuFree::keepJumps(cave);
    if (auto again = sealed(result)) {
        return std::move(*again);
    }
    return Vizu::compiledLevels(std::move(result));
}

bool canDetach(const PlanInput& input) {
    if (!input.vizu || !input.vizu->atlasRoute) {
        return false;
    }
    const VizuAtlasRoute& route = *input.vizu->atlasRoute;
    if (demoCount(route) > 0) {
        return false;
    }
    // Problems of the route count only when its own line would be kept; with conflict points,
    // those become the line instead.
    if (!route.conflictPoints && !problems(route).empty()) {
        return false;
    }
    // The check runs on a copy given the line `detach` would keep, so the input is left untouched.
    VizuPlan plain = *input.vizu;
    if (route.conflictPoints) {
        plain.points = *route.conflictPoints;
    }
    plain.atlasRoute.reset();
    return !plain.validationError();
}

} // namespace ostrakel::VizuAtlasRoutes
