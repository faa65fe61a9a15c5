// Cave plan points and their photo draft from a route traced on a map image.
#include "ostrakel/cave/photo/vizu_photo_build.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <cmath>

namespace ostrakel::VizuPhotoPlan {

namespace {

// Turns a route traced in pixels into plan points in metres, with a parallel draft that records
// where each number came from. A point count, scale, position or segment that fails its check
// refuses the whole route, so a caller gets a complete result or nothing. One loop fills both
// lists in route order and carries the previous position and the running distance from step to
// step.
constexpr std::size_t maxNameChars = 40;
// Just below the documented 1 m, so a segment of exactly 1 m still passes when floating point
// leaves it a hair short.
constexpr double minSegmentM = 0.999999999;

bool usableDepth(const std::optional<Value>& depth) {
    return depth && depth->v && std::isfinite(*depth->v) && *depth->v >= 0 &&
           *depth->v <= maxDepthM;
}

} // namespace

std::optional<Built> build(std::span<const RoutePoint> route, const Scale& scale, Capture capture,
                           std::optional<double> rulerM) {
    const std::size_t n = route.size();
    if (n < 2 || n > maxRoutePoints) {
        return std::nullopt;
    }
    if (!std::isfinite(scale.mPerPx) || !(scale.mPerPx > 0)) {
        return std::nullopt;
    }
    for (const auto& p : route) {
        if (!std::isfinite(p.at.x) || !std::isfinite(p.at.y)) {
            return std::nullopt;
        }
    }
    Built built;
    built.points.reserve(n);
    built.draft.points.reserve(n);
    const Px origin = route.front().at;
    double running = 0;
    double prevX = 0;
    double prevY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const RoutePoint& p = route[i];
        const auto [xm, ym] = toMetres(p.at, origin, scale);
        if (i > 0) {
            const double s = std::hypot(xm - prevX, ym - prevY);
            if (!(s >= minSegmentM)) {
                return std::nullopt;
            }
            // The sum is rounded at each step, so it can drift from the true total: two segments
            // of 1.04 m give 1.0 and then 2.0, where rounding 2.08 once would give 2.1.
            running = round1(running + s);
        }
        prevX = xm;
        prevY = ym;
        const bool usable = usableDepth(p.depth);
        VizuPoint point;
        point.name = firstGraphemes(p.name, maxNameChars);
        point.distanceM = running;
        point.depthM = usable ? *p.depth->v : 0;
        point.kind = i == 0       ? VizuPointKind::entry
                     : i == n - 1 ? VizuPointKind::target
                                  : VizuPointKind::point;
        point.x = round1(xm);
        // Image rows grow down the picture, plan y grows north: the traced plan would otherwise
        // be drawn mirrored top to bottom. Adding 0 keeps the entry at +0.
        point.y = round1(-ym) + 0.0;
        point.depthKnown = true;
        PointDraft entry;
        // This identifier is what ties the draft entry to its plan point, so it must be copied
        // before the point is moved away below.
        entry.pointId = point.id;
        if (usable) {
            entry.depth = *p.depth;
        }
        if (i > 0) {
            entry.distance = Value{.v = running,
                                   .errM = round1(lengthErrAt(route, i, scale)),
                                   .origin = Origin::photo,
                                   .confirmed = false};
        }
        built.points.push_back(std::move(point));
        built.draft.points.push_back(std::move(entry));
    }
    built.draft.capture = capture;
    built.draft.rulerM = rulerM;
    built.draft.mPerPx = scale.mPerPx;
    built.draft.errRel = scale.errRel;
    built.draft.version = 1;
    built.draft.source = std::nullopt;
    return built;
}

} // namespace ostrakel::VizuPhotoPlan
