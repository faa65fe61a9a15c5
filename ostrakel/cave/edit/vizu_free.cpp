// Free drawing of the cave line on the plan view, its manual jumps and their upkeep.
#include "ostrakel/cave/edit/vizu_free.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_edit_internal.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace ostrakel {

namespace detail {

std::optional<std::vector<VizuPoint>> withDistances(std::vector<VizuPoint> points) {
    double running = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        VizuPoint& p = points[i];
        if (!p.x || !p.y) {
            return std::nullopt;
        }
        if (i > 0) {
            const VizuPoint& prev = points[i - 1];
            const double leg = std::hypot(*p.x - *prev.x, *p.y - *prev.y);
            // The test allows for the rounding of positions to 0.1 m; not a number fails too.
            if (!(leg >= VizuFree::minLeg - 1e-9)) {
                return std::nullopt;
            }
            running = roundTenthEven(running + leg);
        }
        p.distanceM = running;
    }
    return points;
}

} // namespace detail

namespace VizuFree {

namespace {

bool drawn(const VizuPoint& p) {
    return p.x.has_value() && p.y.has_value();
}

bool navHasPath(const VizuPlan& cave) {
    return cave.nav && !cave.nav->path.empty();
}

/// The input with `points` as its drawn line, distances recomputed and recompiled; the input
/// unchanged when a leg is too short.
PlanInput withLine(const PlanInput& input, std::vector<VizuPoint> points) {
    auto measured = detail::withDistances(std::move(points));
    if (!measured) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    cave.points = std::move(*measured);
    return VizuEdit::recompiled(input, cave);
}

/// A new point with the fields every drawn point starts with.
VizuPoint newPoint(std::string name, double x, double y, VizuPointKind kind) {
    return VizuPoint{.id = detail::freshVizuId(),
                     .name = std::move(name),
                     .distanceM = 0,
                     .depthM = 0,
                     .kind = kind,
                     .x = detail::roundTenthEven(x),
                     .y = detail::roundTenthEven(y)};
}

} // namespace

bool canStart(const VizuPlan& cave) {
    return !isDrawn(cave) && !navHasPath(cave);
}

PlanInput start(const PlanInput& input) {
    if (!input.vizu || !canStart(*input.vizu)) {
        return input;
    }
    VizuPlan cave = *input.vizu;
    for (auto& p : cave.points) {
        p.x = p.distanceM;
        p.y = 0.0;
    }
    return VizuEdit::recompiled(input, cave);
}

bool isDrawn(const VizuPlan& cave) {
    return std::all_of(cave.points.begin(), cave.points.end(), drawn);
}

std::optional<std::vector<VizuNavXY>> path(const VizuPlan& cave) {
    if (!isDrawn(cave)) {
        return std::nullopt;
    }
    std::vector<VizuNavXY> vertices;
    vertices.reserve(cave.points.size());
    for (const auto& p : cave.points) {
        vertices.push_back(VizuNavXY{p.distanceM, *p.x, *p.y, p.depthM});
    }
    return vertices;
}

PlanInput addAt(const PlanInput& input, double x, double y, double radiusM) {
    if (!input.vizu || !isDrawn(*input.vizu) || input.vizu->points.size() >= maxPoints ||
        !std::isfinite(x) || !std::isfinite(y)) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    std::vector<VizuPoint> points = cave.points;
    if (points.empty()) {
        return input;
    }

    if (VizuEdit::isEmptyRoute(cave)) {
        const VizuPoint& entry = points[0];
        if (std::hypot(x - *entry.x, y - *entry.y) < 1) {
            return input;
        }
        points[1].x = detail::roundTenthEven(x);
        points[1].y = detail::roundTenthEven(y);
        return withLine(input, std::move(points));
    }

    const std::size_t n = points.size();
    double best = radiusM;
    std::optional<std::size_t> leg;
    double legT = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto foot = detail::footOnSegment(*points[i - 1].x, *points[i - 1].y, *points[i].x,
                                                *points[i].y, x, y);
        if (foot.distance <= best) {
            best = foot.distance;
            leg = i;
            legT = foot.t;
        }
    }

    if (leg) {
        const VizuPoint& a = points[*leg - 1];
        const VizuPoint& b = points[*leg];
        VizuPoint p = newPoint(fmt::format("T{}", n - 1), *a.x + legT * (*b.x - *a.x),
                               *a.y + legT * (*b.y - *a.y), VizuPointKind::point);
        if (a.depthKnown && b.depthKnown) {
            p.depthM = detail::roundTenthEven(a.depthM + legT * (b.depthM - a.depthM));
        } else {
            p.depthKnown = false;
        }
        p.inFactor = b.inFactor;
        p.outFactor = b.outFactor;
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(*leg), std::move(p));
    } else {
        VizuPoint& last = points.back();
        VizuPoint p = newPoint(fmt::format("T{}", n), x, y, VizuPointKind::target);
        p.depthM = last.depthM;
        p.depthKnown = last.depthKnown;
        p.inFactor = last.inFactor;
        p.outFactor = last.outFactor;
        last.kind = VizuPointKind::point;
        points.push_back(std::move(p));
    }
    return withLine(input, std::move(points));
}

PlanInput move(const PlanInput& input, std::int64_t index, double x, double y) {
    if (!input.vizu || !isDrawn(*input.vizu) || !std::isfinite(x) || !std::isfinite(y) ||
        index < 0 || index >= static_cast<std::int64_t>(input.vizu->points.size())) {
        return input;
    }
    std::vector<VizuPoint> points = input.vizu->points;
    VizuPoint& p = points[static_cast<std::size_t>(index)];
    p.x = detail::roundTenthEven(x);
    p.y = detail::roundTenthEven(y);
    return withLine(input, std::move(points));
}

PlanInput remove(const PlanInput& input, std::int64_t index) {
    const PlanInput removed = VizuEdit::removePoint(input, index);
    if (!removed.vizu || !isDrawn(*removed.vizu) || removed.vizu == input.vizu) {
        return removed;
    }
    auto measured = detail::withDistances(removed.vizu->points);
    if (!measured) {
        return removed;
    }
    VizuPlan cave = *removed.vizu;
    cave.points = std::move(*measured);
    return VizuEdit::recompiled(removed, cave);
}

PlanInput addJump(const PlanInput& input, std::int64_t a, std::int64_t b,
                  std::optional<double> lengthM) {
    if (!input.vizu || a == b || (lengthM && !std::isfinite(*lengthM))) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const std::int64_t from = std::min(a, b);
    const std::int64_t to = std::max(a, b);
    const std::size_t count = cave.manualJumps ? cave.manualJumps->size() : 0;
    if (from < 0 || to >= static_cast<std::int64_t>(cave.points.size()) || count >= maxJumps) {
        return input;
    }
    const std::string& fromId = cave.points[static_cast<std::size_t>(from)].id;
    const std::string& toId = cave.points[static_cast<std::size_t>(to)].id;
    std::vector<VizuJump> jumps = cave.manualJumps.value_or(std::vector<VizuJump>{});
    for (const auto& jump : jumps) {
        if (detail::sameIdText(jump.fromPointId, fromId) &&
            detail::sameIdText(jump.toPointId, toId)) {
            return input;
        }
    }
    jumps.push_back(VizuJump{
        .id = detail::freshVizuId(), .fromPointId = fromId, .toPointId = toId, .lengthM = lengthM});
    VizuPlan changed = cave;
    changed.manualJumps = std::move(jumps);
    return VizuEdit::recompiled(input, changed);
}

PlanInput removeJump(const PlanInput& input, std::string_view id) {
    if (!input.vizu || !input.vizu->manualJumps) {
        return input;
    }
    std::vector<VizuJump> jumps = *input.vizu->manualJumps;
    const auto removed = std::erase_if(
        jumps, [id](const VizuJump& jump) { return detail::sameIdText(jump.id, id); });
    if (removed == 0) {
        return input;
    }
    VizuPlan changed = *input.vizu;
    if (jumps.empty()) {
        changed.manualJumps.reset();
    } else {
        changed.manualJumps = std::move(jumps);
    }
    return VizuEdit::recompiled(input, changed);
}

std::optional<double> spanM(const VizuPlan& cave, const VizuJump& jump) {
    const auto from = cave.pointIndex(jump.fromPointId);
    const auto to = cave.pointIndex(jump.toPointId);
    if (from < 0 || to < 0) {
        return std::nullopt;
    }
    return std::abs(cave.points[static_cast<std::size_t>(from)].distanceM -
                    cave.points[static_cast<std::size_t>(to)].distanceM);
}

VizuPlan complete(const VizuPlan& cave) {
    std::vector<std::size_t> anchors;
    for (std::size_t i = 0; i < cave.points.size(); ++i) {
        if (drawn(cave.points[i])) {
            anchors.push_back(i);
        }
    }
    if (anchors.empty() || anchors.size() == cave.points.size()) {
        return cave;
    }
    VizuPlan result = cave;
    std::size_t next = 0; // position in `anchors` of the first anchor after the current point
    for (std::size_t k = 0; k < cave.points.size(); ++k) {
        while (next < anchors.size() && anchors[next] <= k) {
            ++next;
        }
        const VizuPoint& point = cave.points[k];
        if (drawn(point)) {
            continue;
        }
        const double d = point.distanceM;
        const VizuPoint* previous = next > 0 ? &cave.points[anchors[next - 1]] : nullptr;
        const VizuPoint* following = next < anchors.size() ? &cave.points[anchors[next]] : nullptr;
        double x = 0;
        double y = 0;
        if (previous && following) {
            const double span = following->distanceM - previous->distanceM;
            const double f =
                previous->distanceM < following->distanceM ? (d - previous->distanceM) / span : 0;
            x = *previous->x + f * (*following->x - *previous->x);
            y = *previous->y + f * (*following->y - *previous->y);
        } else if (following) {
            x = *following->x - (following->distanceM - d);
            y = *following->y;
        } else {
            const double v = d - previous->distanceM;
            const VizuPoint* before = next > 1 ? &cave.points[anchors[next - 2]] : nullptr;
            const double dx = before ? *previous->x - *before->x : 0;
            const double dy = before ? *previous->y - *before->y : 0;
            const double length = std::hypot(dx, dy);
            if (before && length > 1e-9) {
                x = *previous->x + v * dx / length;
                y = *previous->y + v * dy / length;
            } else {
                x = *previous->x + v;
                y = *previous->y;
            }
        }
        result.points[k].x = detail::roundTenthEven(x);
        result.points[k].y = detail::roundTenthEven(y);
    }
    return result;
}

} // namespace VizuFree

} // namespace ostrakel
