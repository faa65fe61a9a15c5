// Edits of the cave line: points, target, links, and the recompilation every edit ends with.
#include "ostrakel/cave/edit/vizu_edit.hpp"

#include "ostrakel/cave/edit/vizu_edit_internal.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace detail {

double roundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return 2 * std::round(value / 2);
    }
    return std::round(value);
}

double roundTenthEven(double value) {
    return roundHalfEven(value * 10) / 10;
}

double roundTenthAway(double value) {
    return roundHalfAway(value * 10) / 10;
}

SegmentFoot footOnSegment(double ax, double ay, double bx, double by, double x, double y) {
    const double ux = bx - ax;
    const double uy = by - ay;
    const double length2 = ux * ux + uy * uy;
    double t = 0;
    if (length2 >= 1e-12) {
        t = std::clamp(((x - ax) * ux + (y - ay) * uy) / length2, 0.0, 1.0);
    }
    return SegmentFoot{t, std::hypot(x - (ax + t * ux), y - (ay + t * uy))};
}

void setGivenDepth(VizuPoint& point, std::optional<double> depthM) {
    if (depthM && std::isfinite(*depthM)) {
        point.depthM = std::max(roundTenthAway(*depthM), 0.0);
        point.depthKnown = true;
        point.depthAssumed = false;
    } else {
        point.depthM = 0;
        point.depthKnown = false;
    }
}

std::string freshVizuId() {
    return randomUuid(UuidCase::upper);
}

bool finitePoint(const VizuPoint& point) {
    const auto finiteOrAbsent = [](const std::optional<double>& v) {
        return !v || std::isfinite(*v);
    };
    return std::isfinite(point.distanceM) && std::isfinite(point.depthM) &&
           std::isfinite(point.inFactor) && std::isfinite(point.outFactor) &&
           finiteOrAbsent(point.speedMpm) && finiteOrAbsent(point.x) && finiteOrAbsent(point.y);
}

VizuPlan pointRemoved(VizuPlan cave, std::int64_t index) {
    const auto n = static_cast<std::int64_t>(cave.points.size());
    if (index <= 0 || index >= n || n < 3) {
        return cave;
    }
    const std::string removedId = cave.points[static_cast<std::size_t>(index)].id;
    cave.points.erase(cave.points.begin() + index);
    if (index == n - 1) {
        cave.points.back().kind = VizuPointKind::target;
    }
    for (auto& stage : cave.stages) {
        if (stage.dropPointId && sameIdText(*stage.dropPointId, removedId)) {
            stage.dropPointId.reset();
        }
    }
    return cave;
}

VizuPlan pointReplaced(VizuPlan cave, std::int64_t index, VizuPoint point) {
    const auto n = static_cast<std::int64_t>(cave.points.size());
    if (index < 0 || index >= n) {
        return cave;
    }
    if (index == 0) {
        point.distanceM = 0;
        point.kind = VizuPointKind::entry;
    }
    cave.points[static_cast<std::size_t>(index)] = std::move(point);
    std::stable_sort(
        cave.points.begin() + 1, cave.points.end(),
        [](const VizuPoint& a, const VizuPoint& b) { return a.distanceM < b.distanceM; });
    auto& points = cave.points;
    points.front().kind = VizuPointKind::entry;
    for (std::size_t i = 1; i < points.size(); ++i) {
        VizuPointKind& kind = points[i].kind;
        if (i + 1 == points.size()) {
            if (kind == VizuPointKind::entry || kind == VizuPointKind::point) {
                kind = VizuPointKind::target;
            }
        } else if (kind == VizuPointKind::entry || kind == VizuPointKind::target) {
            kind = VizuPointKind::point;
        }
    }
    return cave;
}

} // namespace detail

namespace VizuEdit {

namespace {

/// Each `sameAs` that names no earlier point of the line is removed.
VizuPlan sameAsKept(const VizuPlan& cave) {
    const bool any = std::any_of(cave.points.begin(), cave.points.end(),
                                 [](const VizuPoint& p) { return p.sameAs.has_value(); });
    if (!any) {
        return cave;
    }
    std::vector<VizuPoint> points = cave.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].sameAs) {
            const auto match = cave.pointIndex(*points[i].sameAs);
            if (match < 0 || static_cast<std::size_t>(match) >= i) {
                points[i].sameAs.reset();
            }
        }
    }
    if (points == cave.points) {
        return cave;
    }
    VizuPlan result = cave;
    result.points = std::move(points);
    return result;
}

/// An assumed depth is the line's depth between the depths given around it, after every edit:
/// a point moved along the line or a neighbour given a new depth would otherwise leave it at a
/// depth nobody gave for that place. Nothing to go by (a depth unknown on either side) keeps it.
VizuPlan assumedOnTheLine(VizuPlan cave) {
    auto& points = cave.points;
    const auto given = [](const VizuPoint& p) { return !p.depthKnown || !p.depthAssumed; };
    for (std::size_t i = 1; i < points.size(); ++i) {
        VizuPoint& point = points[i];
        if (given(point)) {
            continue;
        }
        std::size_t before = i - 1;
        while (before > 0 && !given(points[before])) {
            --before;
        }
        std::size_t after = i + 1;
        while (after < points.size() && !given(points[after])) {
            ++after;
        }
        const VizuPoint& from = points[before];
        const VizuPoint* to = after < points.size() ? &points[after] : nullptr;
        if (!from.depthKnown || (to && !to->depthKnown)) {
            continue;
        }
        double depth = from.depthM;
        if (to && to->distanceM > from.distanceM) {
            const double share =
                (point.distanceM - from.distanceM) / (to->distanceM - from.distanceM);
            depth = from.depthM + (to->depthM - from.depthM) * std::clamp(share, 0.0, 1.0);
        }
        // Kept exact, not to the tenth it is shown in: centimetres off the line would move
        // where the way out reaches a stop depth, and with it the times.
        if (std::isfinite(depth)) {
            point.depthM = std::max(depth, 0.0);
        }
    }
    return cave;
}

bool jumpsKeptWithRoute(const VizuPlan& cave) {
    if (!cave.atlasRoute) {
        return true;
    }
    return !cave.atlasRoute->conflictPoints &&
           VizuAtlasRoutes::calcProblems(*cave.atlasRoute).empty();
}

std::size_t at(std::int64_t index) {
    return static_cast<std::size_t>(index);
}

bool inLine(const VizuPlan& cave, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(cave.points.size());
}

/// The line cut at `distanceM` with the target hold kept; `newTarget` may then rename the end
/// before jumps beyond it are carried to it.
template <class F> VizuPlan cutLine(const VizuPlan& cave, double distanceM, F newTarget) {
    VizuPlan cut = VizuRoute::truncate(cave, distanceM);
    newTarget(cut);
    cut.targetHoldMin = cave.targetHoldMin;
    return VizuFree::carryJumps(cut);
}

} // namespace

PlanInput update(const PlanInput& input, const std::function<void(VizuPlan&)>& transform) {
    if (!input.vizu) {
        return input;
    }
    VizuPlan changed = *input.vizu;
    transform(changed);
    return recompiled(input, changed);
}

PlanInput recompiled(const PlanInput& input, const VizuPlan& plan) {
    VizuPlan ready = sameAsKept(VizuFree::complete(assumedOnTheLine(plan)));
    if (jumpsKeptWithRoute(ready)) {
        ready = VizuFree::keepJumps(ready);
    }
    PlanInput result = input;
    result.vizu = std::move(ready);
    return Vizu::withCompiledLevels(result);
}

PlanInput addPoint(const PlanInput& input) {
    if (!input.vizu || input.vizu->points.size() < 2) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    const std::size_t n = cave.points.size();
    const VizuPoint& last = cave.points[n - 1];
    const VizuPoint& before = cave.points[n - 2];
    const double distanceM = roundHalfAway((before.distanceM + last.distanceM) * 0.5);
    // A point of unknown depth would stop the calculation and be drawn at the surface: it
    // takes the depth between its neighbours, marked as assumed, until the diver enters one.
    const bool known = before.depthKnown && last.depthKnown;
    const double span = last.distanceM - before.distanceM;
    const double share = span > 0 ? (distanceM - before.distanceM) / span : 0.5;
    VizuPoint point{
        .id = detail::freshVizuId(),
        .name = fmt::format("T{}", n - 1),
        .distanceM = distanceM,
        .depthM = known ? before.depthM + (last.depthM - before.depthM) * share : 0,
        .kind = VizuPointKind::point,
        .inFactor = last.inFactor,
        .outFactor = last.outFactor,
        .depthKnown = known,
        .depthAssumed = known,
    };
    cave.points.insert(cave.points.end() - 1, std::move(point));
    return recompiled(input, cave);
}

PlanInput removePoint(const PlanInput& input, std::int64_t index) {
    if (!input.vizu) {
        return input;
    }
    return recompiled(input, detail::pointRemoved(*input.vizu, index));
}

PlanInput updatePoint(const PlanInput& input, std::int64_t index, const VizuPoint& point) {
    if (!input.vizu) {
        return input;
    }
    // A number that is not finite could not be written back to the plan's file.
    if (!detail::finitePoint(point)) {
        return recompiled(input, *input.vizu);
    }
    return recompiled(input, detail::pointReplaced(*input.vizu, index, point));
}

PlanInput shiftDepth(const PlanInput& input, std::int64_t index, double deltaM) {
    if (!input.vizu || !inLine(*input.vizu, index) || !std::isfinite(deltaM)) {
        return input;
    }
    VizuPoint point = input.vizu->points[at(index)];
    const double depth = std::floor((point.depthM + deltaM) * 10 + 0.5) / 10;
    if (!std::isfinite(depth)) {
        return input;
    }
    point.depthM = std::max(depth, 0.0);
    point.depthKnown = true;
    point.depthAssumed = false;
    return recompiled(input, detail::pointReplaced(*input.vizu, index, std::move(point)));
}

PlanInput setSameAs(const PlanInput& input, std::int64_t index,
                    const std::optional<std::string>& id) {
    if (!input.vizu) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    if (inLine(cave, index)) {
        if (!id) {
            cave.points[at(index)].sameAs.reset();
        } else {
            const auto match = cave.pointIndex(*id);
            if (match >= 0 && match < index) {
                cave.points[at(index)].sameAs = cave.points[at(match)].id;
            }
        }
    }
    return recompiled(input, cave);
}

PlanInput makeTarget(const PlanInput& input, double distanceM) {
    if (!input.vizu) {
        return input;
    }
    if (input.vizu->atlasRoute) {
        return VizuAtlasRoutes::cutAt(input, distanceM);
    }
    // A cut before the entry would put the target behind it.
    const double cutM = std::floor(distanceM);
    if (!std::isfinite(cutM) || cutM < 0 || input.vizu->points.empty()) {
        return input;
    }
    const VizuPlan cut = cutLine(*input.vizu, cutM, [](VizuPlan& plan) {
        if (plan.points.back().id != VizuRoute::cutId) {
            return;
        }
        plan.points.back().id = randomUuid(UuidCase::lower);
        for (auto& stage : plan.stages) {
            if (stage.dropPointId == VizuRoute::cutId) {
                stage.dropPointId.reset();
            }
        }
    });
    return recompiled(input, cut);
}

PlanInput makeTargetAt(const PlanInput& input, std::int64_t index) {
    if (!input.vizu) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const bool inner = index >= 1 && index < static_cast<std::int64_t>(cave.points.size()) - 1;
    if (cave.atlasRoute) {
        return inner ? VizuAtlasRoutes::cutAt(input, cave.points[at(index)].distanceM) : input;
    }
    if (!inner) {
        return recompiled(input, cave);
    }
    const VizuPlan cut = cutLine(cave, cave.points[at(index)].distanceM, [](VizuPlan& plan) {
        if (plan.points.back().kind == VizuPointKind::point) {
            plan.points.back().kind = VizuPointKind::target;
        }
    });
    return recompiled(input, cut);
}

} // namespace VizuEdit

} // namespace ostrakel
