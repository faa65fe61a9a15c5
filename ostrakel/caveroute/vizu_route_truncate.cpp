// Cutting a cave line short so that the dive turns at a chosen distance.
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrakel::VizuRoute {

// Makes changed copies of a cave line and leaves the input as it was: `truncate` ends the line at
// a distance, `split` puts an extra point on it, and `sharedStages` picks the cylinders of stages
// not cached outside. Both edits find the leg around the distance and interpolate linearly along
// it, so they rely on distances that rise from point to point.
VizuPlan truncate(const VizuPlan& cave, double distanceM) {
    const std::size_t n = cave.points.size();
    // A distance that is not a number reaches no point; the line stays whole.
    if (n == 0 || !(distanceM < cave.points.back().distanceM - 1e-9)) {
        return cave;
    }
    std::size_t i = 0;
    while (i < n && !(cave.points[i].distanceM >= distanceM - 1e-9)) {
        ++i;
    }
    const std::size_t l = std::max<std::size_t>(i, 1);

    VizuPlan result = cave;
    std::vector<VizuPoint>& points = result.points;
    if (std::abs(cave.points[l].distanceM - distanceM) < 1e-9) {
        points.resize(l + 1);
    } else {
        // `a` and `b` refer to the input and not to the copy, so they stay valid while `points` is
        // resized. With points at 0, 100 and 200 m and a cut at 150, `l` is 2 and `f` is 0.5; the
        // first two points stay and the cut follows them.
        const VizuPoint& a = cave.points[l - 1];
        const VizuPoint& b = cave.points[l];
        const double f =
            b.distanceM > a.distanceM ? (distanceM - a.distanceM) / (b.distanceM - a.distanceM) : 1;
        VizuPoint cut{.id = std::string(cutId),
                      .distanceM = distanceM,
                      .depthM = a.depthM + (b.depthM - a.depthM) * f,
                      .kind = VizuPointKind::target,
                      .inFactor = b.inFactor,
                      .outFactor = b.outFactor,
                      .speedMpm = b.speedMpm};
        // The cut has the kind target, so the restriction kind of `b` would be lost; an explicit
        // false is stored in its place.
        if (b.dpv) {
            cut.dpv = b.dpv;
        } else if (b.kind == VizuPointKind::restriction) {
            cut.dpv = false;
        }
        if (a.x && a.y && b.x && b.y) {
            cut.x = *a.x + (*b.x - *a.x) * f;
            cut.y = *a.y + (*b.y - *a.y) * f;
        }
        points.resize(l);
        points.push_back(std::move(cut));
    }

    std::set<std::string, std::less<>> kept;
    for (const auto& p : points) {
        kept.insert(detail::lowerIdText(p.id));
    }
    for (auto& stage : result.stages) {
        if (stage.dropPointId && !kept.contains(detail::lowerIdText(*stage.dropPointId))) {
            stage.dropPointId = points.back().id;
        }
    }
    result.targetHoldMin = 0;
    result.atlasRoute.reset();
    return result;
}

std::pair<VizuPlan, std::int64_t> split(const VizuPlan& cave, double distanceM) {
    const std::size_t n = cave.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(cave.points[i].distanceM - distanceM) <= 1e-9) {
            return {cave, static_cast<std::int64_t>(i)};
        }
    }
    std::size_t g = 0;
    // A distance that is not a number passes all the points and ends, like one beyond the last,
    // with the last index.
    while (g < n && !(cave.points[g].distanceM > distanceM)) {
        ++g;
    }
    if (g == n || g == 0) {
        return {cave, static_cast<std::int64_t>(n) - 1};
    }
    const VizuPoint& a = cave.points[g - 1];
    const VizuPoint& b = cave.points[g];
    // The divisor is above zero: `a` lies at or before the distance and `b` strictly beyond it.
    // For 130 m between 100 and 200, `f` is 0.3.
    const double f = (distanceM - a.distanceM) / (b.distanceM - a.distanceM);
    VizuPoint point{.id = std::string(splitId),
                    .distanceM = distanceM,
                    .depthM = a.depthM + (b.depthM - a.depthM) * f,
                    .kind = VizuPointKind::point,
                    .inFactor = b.inFactor,
                    .outFactor = b.outFactor,
                    .speedMpm = b.speedMpm,
                    .depthKnown = true};
    if (a.x && a.y && b.x && b.y) {
        point.x = *a.x + (*b.x - *a.x) * f;
        point.y = *a.y + (*b.y - *a.y) * f;
    }
    VizuPlan result = cave;
    // Later points move up by one index, so leg keys taken from the unsplit line no longer fit.
    // Stages name their drop point by identifier and need no change.
    result.points.insert(result.points.begin() + static_cast<std::ptrdiff_t>(g), std::move(point));
    result.atlasRoute.reset();
    return {std::move(result), static_cast<std::int64_t>(g)};
}

std::set<std::int64_t> sharedStages(const VizuPlan& cave,
                                    const std::vector<std::int64_t>& cylinders) {
    std::set<std::int64_t> shared;
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        if (i >= cave.stages.size() || !cave.stages[i].externalCacheDepthM) {
            shared.insert(cylinders[i]);
        }
    }
    return shared;
}

} // namespace ostrakel::VizuRoute
