// The one cursor of the plan and section views of a cave line, and adding a point at it.
#include "ostrakel/cave/edit/vizu_cursor.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_edit_internal.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrakel::VizuCursor {

namespace {

bool valid(const std::vector<VizuNavXY>& path) {
    if (path.size() < 2) {
        return false;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        const VizuNavXY& v = path[i];
        if (!std::isfinite(v.distanceM) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
            return false;
        }
        if (i > 0 && !(v.distanceM > path[i - 1].distanceM)) {
            return false;
        }
    }
    return true;
}

double keptDepth(double depthM) {
    return std::clamp(depthM, 0.0, maxDepthM);
}

bool navigated(const VizuPlan& cave) {
    return cave.nav && !cave.nav->path.empty();
}

} // namespace

std::vector<VizuNavXY> path(const VizuPlan& cave) {
    if (auto drawn = VizuFree::path(cave)) {
        return std::move(*drawn);
    }
    if (cave.nav && cave.nav->path.size() >= 2) {
        return cave.nav->path;
    }
    std::vector<VizuNavXY> straight;
    straight.reserve(cave.points.size());
    for (const auto& p : cave.points) {
        straight.push_back(VizuNavXY{p.distanceM, p.distanceM, 0, p.depthM});
    }
    return straight;
}

std::optional<Position> plan(const std::vector<VizuNavXY>& path, double x, double y, double depthM,
                             double radiusM) {
    if (!valid(path) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(depthM) ||
        !std::isfinite(radiusM) || radiusM < 0) {
        return std::nullopt;
    }
    const double depth = keptDepth(depthM);
    double best = radiusM;
    std::optional<Position> snapped;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const VizuNavXY& a = path[i - 1];
        const VizuNavXY& b = path[i];
        const auto foot = detail::footOnSegment(a.x, a.y, b.x, b.y, x, y);
        if (foot.distance <= best) {
            best = foot.distance;
            const double t = foot.t;
            snapped = Position{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y),
                               a.distanceM + t * (b.distanceM - a.distanceM), depth};
        }
    }
    if (snapped) {
        return snapped;
    }
    const VizuNavXY& last = path.back();
    const double beyond = last.distanceM + std::hypot(x - last.x, y - last.y);
    return Position{x, y, std::min(beyond, maxDistanceM), depth};
}

std::optional<Position> section(const std::vector<VizuNavXY>& path,
                                const std::optional<Position>& draft, double distanceM,
                                double depthM) {
    if (!valid(path) || !std::isfinite(distanceM) || !std::isfinite(depthM)) {
        return std::nullopt;
    }
    const double d = std::clamp(distanceM, 0.0, maxDistanceM);
    std::vector<VizuNavXY> extended = path;
    if (draft && draft->distanceM > path.back().distanceM + 1e-6) {
        extended.push_back(VizuNavXY{draft->distanceM, draft->x, draft->y, draft->depthM});
    }
    std::size_t e = extended.size() - 1;
    for (std::size_t i = 0; i < extended.size(); ++i) {
        if (extended[i].distanceM >= d) {
            e = i;
            break;
        }
    }
    const std::size_t k = std::max<std::size_t>(e, 1);
    const VizuNavXY& a = extended[k - 1];
    const VizuNavXY& b = extended[k];
    const double t = (d - a.distanceM) / (b.distanceM - a.distanceM);
    return Position{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), d, keptDepth(depthM)};
}

PlanInput add(const PlanInput& input, const Position& cursor) {
    if (!input.vizu) {
        return input;
    }
    if (!std::isfinite(cursor.x) || !std::isfinite(cursor.y) || !std::isfinite(cursor.distanceM) ||
        !std::isfinite(cursor.depthM) || cursor.depthM < 0 || cursor.depthM > maxDepthM) {
        return input;
    }
    const bool drawnOrNavigated = VizuFree::isDrawn(*input.vizu) || navigated(*input.vizu);
    const PlanInput working = drawnOrNavigated ? input : VizuFree::start(input);
    const PlanInput added = working.vizu && VizuFree::isDrawn(*working.vizu)
                                ? VizuFree::addAt(working, cursor.x, cursor.y, 0.01)
                                : VizuHit::addAtDistance(working, cursor.distanceM, cursor.depthM);
    if (!added.vizu || added.vizu->points.empty()) {
        return input;
    }
    const auto& before = input.vizu->points;
    const auto& after = added.vizu->points;
    std::optional<std::size_t> fresh;
    if (before.empty()) {
        fresh = 0;
    } else {
        std::set<std::string, std::less<>> known;
        for (const auto& p : before) {
            known.insert(p.id);
        }
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!known.contains(after[i].id)) {
                fresh = i;
                break;
            }
        }
    }
    if (!fresh) {
        return input;
    }
    VizuPoint point = after[*fresh];
    point.depthM = cursor.depthM;
    return VizuEdit::updatePoint(added, static_cast<std::int64_t>(*fresh), point);
}

} // namespace ostrakel::VizuCursor
