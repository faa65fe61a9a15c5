// Pointer input on the plan and section drawings of a cave line, turned into edits.
#include "ostrakel/cave/edit/vizu_hit.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_edit_internal.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuHit {

namespace {

constexpr double far = std::numeric_limits<double>::max();

/// A depth of the section view rounded to 0.1 m (halves to even), not below 0; absent when
/// the frame has no depth scale, so that the tap does not pass 0 off as a known depth.
std::optional<double> tapDepth(const Frame& frame, double y) {
    if (std::abs(frame.sy) < 1e-12) {
        return std::nullopt;
    }
    return std::max(detail::roundHalfEven(frame.invY(y) / 0.1) / 10, 0.0);
}

double tapDistance(const Frame& frame, double x) {
    return detail::roundHalfEven(frame.invX(x));
}

VizuPoint newPoint(std::string name, double distanceM, VizuPointKind kind, const VizuPoint& from) {
    return VizuPoint{.id = detail::freshVizuId(),
                     .name = std::move(name),
                     .distanceM = distanceM,
                     .depthM = 0,
                     .kind = kind,
                     .inFactor = from.inFactor,
                     .outFactor = from.outFactor,
                     .depthKnown = false};
}

/// The placeholder target at `distanceM` with the depth given, or unknown.
PlanInput placeTarget(const PlanInput& input, double distanceM, std::optional<double> depthM) {
    VizuPlan cave = *input.vizu;
    VizuPoint& target = cave.points[1];
    target.distanceM = detail::roundTenthAway(distanceM);
    target.x.reset();
    target.y.reset();
    detail::setGivenDepth(target, depthM);
    return VizuEdit::recompiled(input, cave);
}

/// A new target beyond the last point; the old one becomes a plain point.
VizuPlan appended(VizuPlan cave, double distanceM, std::optional<double> depthM) {
    const std::size_t n = cave.points.size();
    VizuPoint point =
        newPoint(fmt::format("T{}", n), distanceM, VizuPointKind::target, cave.points.back());
    if (depthM) {
        point.depthM = *depthM;
        point.depthKnown = true;
        point.depthAssumed = false;
    }
    cave.points.back().kind = VizuPointKind::point;
    cave.points.push_back(std::move(point));
    return cave;
}

bool inLine(const VizuPlan& cave, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(cave.points.size());
}

/// The distance between the neighbours of point `index` (above 0), or absent when they are
/// out of order.
std::optional<double> between(const VizuPlan& cave, std::int64_t index, double distanceM) {
    const auto i = static_cast<std::size_t>(index);
    const double prev = cave.points[i - 1].distanceM;
    const double next = i + 1 < cave.points.size() ? cave.points[i + 1].distanceM : far;
    if (next < prev) {
        return std::nullopt;
    }
    return std::clamp(distanceM, prev, next);
}

} // namespace

Hit pick(const Geo& geo, double x, double y, double radius) {
    const auto& pts = geo.points;
    if (pts.empty()) {
        return Hit{};
    }
    std::size_t nearest = 0;
    double nearestDistance = std::hypot(pts[0].x - x, pts[0].y - y);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double d = std::hypot(pts[i].x - x, pts[i].y - y);
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    if (nearestDistance <= radius) {
        return Hit{Kind::point, pts[nearest].index, 0};
    }
    Hit hit{};
    double best = radius;
    for (std::size_t j = 1; j < pts.size(); ++j) {
        const auto foot =
            detail::footOnSegment(pts[j - 1].x, pts[j - 1].y, pts[j].x, pts[j].y, x, y);
        if (foot.distance <= best) {
            best = foot.distance;
            hit = Hit{Kind::segment, static_cast<std::int64_t>(j), foot.t};
        }
    }
    return hit;
}

std::vector<std::int64_t> inRect(const Geo& geo, double x1, double y1, double x2, double y2) {
    const double left = std::min(x1, x2);
    const double right = std::max(x1, x2);
    const double top = std::min(y1, y2);
    const double bottom = std::max(y1, y2);
    std::vector<std::int64_t> found;
    for (const auto& p : geo.points) {
        if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) {
            found.push_back(p.index);
        }
    }
    return found;
}

std::optional<double> distanceOnPath(const std::vector<VizuNavXY>& path, double x, double y) {
    if (path.size() < 2 || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    double best = far;
    std::optional<double> found;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const VizuNavXY& a = path[i - 1];
        const VizuNavXY& b = path[i];
        const double ux = b.x - a.x;
        const double uy = b.y - a.y;
        const double length2 = ux * ux + uy * uy;
        double t = length2 < 1e-12 ? 0 : ((x - a.x) * ux + (y - a.y) * uy) / length2;
        if (!(t > 0)) {
            t = 0;
        }
        t = std::min(t, 1.0);
        const double d = std::hypot(x - (a.x + t * ux), y - (a.y + t * uy));
        if (d < best) {
            best = d;
            found = a.distanceM + t * (b.distanceM - a.distanceM);
        }
    }
    return found;
}

PlanInput tapSection(const PlanInput& input, const Geo& geo, double x, double y, double radius) {
    if (!input.vizu) {
        return input;
    }
    const Hit hit = pick(geo, x, y, radius);
    if (hit.kind == Kind::point) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const double d = tapDistance(geo.frame, x);
    const std::optional<double> z = tapDepth(geo.frame, y);
    if (VizuEdit::isEmptyRoute(cave)) {
        if (std::isfinite(d) && d >= 1) {
            return placeTarget(input, d, z);
        }
        return input;
    }
    if (!std::isfinite(d) || cave.points.empty() || (z && !std::isfinite(*z))) {
        return input;
    }
    if (d > cave.points.back().distanceM) {
        return VizuEdit::recompiled(input, appended(cave, d, z));
    }
    const std::int64_t j = hit.index;
    if (hit.kind != Kind::segment || !(d > 0) || j < 1 || !inLine(cave, j)) {
        return input;
    }
    const auto at = static_cast<std::size_t>(j);
    const double lo = cave.points[at - 1].distanceM + 1;
    const double hi = cave.points[at].distanceM - 1;
    if (lo > hi) {
        return input;
    }
    VizuPlan changed = cave;
    VizuPoint point = newPoint(fmt::format("T{}", cave.points.size() - 1), std::clamp(d, lo, hi),
                               VizuPointKind::point, cave.points[at]);
    if (z) {
        point.depthM = *z;
        point.depthKnown = true;
        point.depthAssumed = false;
    }
    changed.points.insert(changed.points.begin() + j, std::move(point));
    return VizuEdit::recompiled(input, changed);
}

PlanInput addAtDistance(const PlanInput& input, double distanceM, std::optional<double> depthM) {
    if (!input.vizu || (depthM && !std::isfinite(*depthM))) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const double d = detail::roundHalfEven(distanceM);
    if (VizuEdit::isEmptyRoute(cave)) {
        if (std::isfinite(d) && d >= 1) {
            return placeTarget(input, d, depthM);
        }
        return input;
    }
    if (!std::isfinite(d) || !(d > 0) || cave.points.empty()) {
        return input;
    }
    for (const auto& p : cave.points) {
        if (std::abs(p.distanceM - d) < 1) {
            return input;
        }
    }
    const auto roundedDepth = [](double depth) {
        return std::max(detail::roundHalfEven(depth / 0.1) / 10, 0.0);
    };
    if (d > cave.points.back().distanceM) {
        const VizuPoint& last = cave.points.back();
        std::optional<double> depth;
        if (depthM || last.depthKnown) {
            depth = roundedDepth(depthM.value_or(last.depthM));
        }
        return VizuEdit::recompiled(input, appended(cave, d, depth));
    }
    std::size_t i = 1;
    while (i < cave.points.size() && !(cave.points[i].distanceM > d)) {
        ++i;
    }
    if (i >= cave.points.size()) {
        return input;
    }
    VizuPoint point = newPoint(fmt::format("T{}", cave.points.size() - 1), d, VizuPointKind::point,
                               cave.points[i]);
    if (depthM || (cave.points[i - 1].depthKnown && cave.points[i].depthKnown)) {
        point.depthM = roundedDepth(depthM.value_or(VizuEdit::depthAt(cave, d)));
        point.depthKnown = true;
        point.depthAssumed = false;
    }
    VizuPlan changed = cave;
    changed.points.insert(changed.points.begin() + static_cast<std::ptrdiff_t>(i),
                          std::move(point));
    return VizuEdit::recompiled(input, changed);
}

PlanInput dragSection(const PlanInput& input, const Geo& geo, std::int64_t index, double x,
                      double y, bool moveDistance) {
    if (!input.vizu || !inLine(*input.vizu, index)) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    VizuPoint point = cave.points[static_cast<std::size_t>(index)];
    if (const auto z = tapDepth(geo.frame, y)) {
        if (!std::isfinite(*z)) {
            return input;
        }
        // A depth dragged to is given: it no longer follows the line.
        point.depthM = *z;
        point.depthAssumed = false;
    }
    if (moveDistance && index > 0 && !VizuFree::isDrawn(cave)) {
        const double d = tapDistance(geo.frame, x);
        if (!std::isfinite(d)) {
            return input;
        }
        const auto distance = between(cave, index, d);
        if (!distance) {
            return input;
        }
        point.distanceM = *distance;
    }
    return VizuEdit::recompiled(input, detail::pointReplaced(cave, index, std::move(point)));
}

PlanInput dragPlan(const PlanInput& input, const Geo& geo, std::int64_t index, double x, double y) {
    if (!input.vizu) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const double px = geo.frame.invX(x);
    const double py = geo.frame.invY(y);
    if (VizuFree::isDrawn(cave)) {
        return VizuFree::move(input, index, px, py);
    }
    if (!cave.nav || !inLine(cave, index)) {
        return input;
    }
    const auto d = distanceOnPath(cave.nav->path, px, py);
    if (!d) {
        return input;
    }
    VizuPoint point = cave.points[static_cast<std::size_t>(index)];
    if (index == 0) {
        point.distanceM = 0;
    } else {
        const auto distance = between(cave, index, detail::roundHalfEven(*d));
        if (!distance) {
            return input;
        }
        point.distanceM = *distance;
    }
    point.depthM = VizuEdit::depthAt(cave, *d);
    return VizuEdit::recompiled(input, detail::pointReplaced(cave, index, std::move(point)));
}

} // namespace ostrakel::VizuHit

std::size_t std::hash<ostrakel::VizuHit::Frame>::operator()(
    const ostrakel::VizuHit::Frame& frame) const noexcept {
    std::size_t seed = 0;
    for (const double v : {frame.sx, frame.ox, frame.sy, frame.oy}) {
        ostrakel::hashCombine(seed, ostrakel::hashDouble(v));
    }
    return seed;
}

std::size_t
std::hash<ostrakel::VizuHit::Pt>::operator()(const ostrakel::VizuHit::Pt& pt) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(pt.index));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(pt.x));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(pt.y));
    return seed;
}

std::size_t
std::hash<ostrakel::VizuHit::Geo>::operator()(const ostrakel::VizuHit::Geo& geo) const noexcept {
    std::size_t seed = std::hash<ostrakel::VizuHit::Frame>{}(geo.frame);
    for (const auto& pt : geo.points) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::VizuHit::Pt>{}(pt));
    }
    return seed;
}

std::size_t
std::hash<ostrakel::VizuHit::Hit>::operator()(const ostrakel::VizuHit::Hit& hit) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string_view>{}(ostrakel::rawValue(hit.kind)));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(hit.index));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(hit.f));
    return seed;
}
