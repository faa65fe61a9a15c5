// Traces a photo plan's line again over its backdrop after the backdrop moved.
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"

#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/util/uuid.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace ostrakel::VizuPhotoPlan {

namespace {

// Plan points go back through the inverse of the matrix to image pixels, a tracer follows the line
// between neighbours, and the bends it returns are mapped forward into the drawing as new points.
// Checks and tracing finish before the first output point is built, so a refusal carries only its
// reason, no partial plan. Points, pixel route and draft entries then grow in step, because the
// error of a new distance is computed from the route up to that point.
constexpr std::size_t minPoints = 2;
constexpr std::size_t maxPoints = 31;
constexpr std::size_t pointLimit = 32;

bool finite(double v) {
    return std::isfinite(v);
}

// The speed and factors come from `next`, the plan point that ends the leg the bend lies on. The
// random id matches no draft entry, so `draftOf` leaves the bend's depth empty.
VizuPoint bend(Px q, const VizuPoint& next, const VizuBackdrop::Mat& m) {
    VizuPoint b;
    b.id = randomUuid(UuidCase::upper);
    b.name = {};
    b.depthM = 0;
    b.kind = VizuPointKind::point;
    b.inFactor = next.inFactor;
    b.outFactor = next.outFactor;
    b.note = {};
    b.speedMpm = next.speedMpm;
    // A bend inherits the leg's scooter use; a restriction is never ridden.
    b.dpv = next.dpv ? next.dpv
                     : (next.kind == VizuPointKind::restriction ? std::optional<bool>(false)
                                                                : std::nullopt);
    b.x = round1(m.a * q.x + m.c * q.y + m.e);
    b.y = round1(m.b * q.x + m.d * q.y + m.f);
    b.sameAs = std::nullopt;
    b.depthKnown = true;
    return b;
}

// Both points must have a position: `retrace` checks the plan's own points first, and `bend`
// always sets one.
double step(const VizuPoint& from, const VizuPoint& to) {
    return std::hypot(*to.x - *from.x, *to.y - *from.y);
}

} // namespace

const Tracer& defaultTracer() {
    // A function-local static, so the returned reference stays valid for the rest of the program.
    static const Tracer tracer = [](const Gray& image, Px from, Px to) {
        return VizuPhotoTrace::trace(image, from, to);
    };
    return tracer;
}

Retrace retrace(const VizuPlan& plan, const VizuBackdrop::Mat& m, const Gray& image,
                const Tracer& trace) {
    if (!plan.photoPlan) {
        return Retrace::refused(RetraceProblem::NO_POINTS);
    }
    const std::size_t n = plan.points.size();
    if (n < minPoints || n > maxPoints) {
        return Retrace::refused(RetraceProblem::NO_POINTS);
    }
    if (!finite(m.a) || !finite(m.b) || !finite(m.c) || !finite(m.d) || !finite(m.e) ||
        !finite(m.f)) {
        return Retrace::refused(RetraceProblem::BAD_CALIBRATION);
    }
    // Finite factors can still overflow here, hence the finite test beside the one for near zero.
    const double det = m.a * m.d - m.b * m.c;
    if (!finite(det) || std::abs(det) < 1e-12) {
        return Retrace::refused(RetraceProblem::SINGULAR);
    }
    for (const auto& p : plan.points) {
        if (!p.x || !p.y || !finite(*p.x) || !finite(*p.y)) {
            return Retrace::refused(RetraceProblem::UNDRAWN_POINT);
        }
    }
    std::vector<Px> pixels;
    pixels.reserve(n);
    for (const auto& p : plan.points) {
        const double dx = *p.x - m.e;
        const double dy = *p.y - m.f;
        // The inverse of the mapping in `bend`. With a = d = 0.1, b = c = 0, e = 5 and f = 0, the
        // drawing point (35, 4) gives pixel (300, 40).
        const Px px{(m.d * dx - m.c * dy) / det, (m.a * dy - m.b * dx) / det};
        if (!finite(px.x) || !finite(px.y)) {
            return Retrace::refused(RetraceProblem::BAD_CALIBRATION);
        }
        pixels.push_back(px);
    }
    std::vector<std::vector<Px>> paths;
    paths.reserve(n - 1);
    std::size_t total = 1;
    for (std::size_t i = 1; i < n; ++i) {
        auto path = trace(image, pixels[i - 1], pixels[i]);
        if (!path || path->size() < 2 || std::any_of(path->begin(), path->end(), [](const Px& q) {
                return !finite(q.x) || !finite(q.y);
            })) {
            return Retrace::refused(RetraceProblem::NO_LINE);
        }
        // A path's first pixel is the point already counted, so paths of 4 and 2 pixels over three
        // plan points make 1 + 3 + 1 = 5 points. The size test above also keeps this subtraction
        // from wrapping.
        total += path->size() - 1;
        paths.push_back(std::move(*path));
    }
    if (total >= pointLimit) {
        return Retrace::refused(RetraceProblem::TOO_MANY_POINTS);
    }

    // The qualifier is needed, as the variable hides the function of the same name within its own
    // initialiser. `known` points into this draft, which must outlive it.
    const std::optional<Draft> effective = VizuPhotoPlan::effective(plan);
    std::map<std::string, const PointDraft*> known;
    if (effective) {
        for (const auto& entry : effective->points) {
            known[entry.pointId] = &entry; // the later of two entries wins
        }
    }
    const Draft& stored = *plan.photoPlan;
    const Scale scale{stored.mPerPx.value_or(0), stored.errRel.value_or(0), stored.capture};

    std::vector<VizuPoint> points;
    points.reserve(total);
    std::vector<Px> route;
    route.reserve(total);
    std::vector<PointDraft> drafts;
    drafts.reserve(total);

    // Reads `route` by reference, so the point's pixel must be appended before the call.
    const auto draftOf = [&](const VizuPoint& point, double distance, bool first) {
        PointDraft out{.pointId = point.id};
        const auto found = known.find(point.id);
        const PointDraft* entry = found == known.end() ? nullptr : found->second;
        if (entry) {
            out.depth = entry->depth;
        } else if (std::abs(point.depthM) > 0.05) {
            // Reached only without a draft entry; an entry with an empty depth keeps it empty.
            out.depth = Value{.v = point.depthM, .origin = Origin::user, .confirmed = true};
        }
        // A stored 12.3 m survives a new 12.3 m whole, but a new 12.4 m replaces it.
        if (entry && entry->distance.v && std::abs(*entry->distance.v - distance) <= 0.05) {
            out.distance = entry->distance;
        } else if (!first) {
            out.distance = Value{.v = distance, .errM = round1(lengthErrM(route, scale, 0))};
        }
        return out;
    };

    double acc = 0;
    VizuPoint head = plan.points[0];
    head.distanceM = 0;
    points.push_back(head);
    route.push_back(pixels[0]);
    drafts.push_back(draftOf(points.back(), 0, true));
    for (std::size_t i = 1; i < n; ++i) {
        const VizuPoint& end = plan.points[i];
        const auto& path = paths[i - 1];
        // Skips both ends of the path, which stand for plan points; a two-pixel path adds no bend.
        for (std::size_t k = 1; k + 1 < path.size(); ++k) {
            VizuPoint b = bend(path[k], end, m);
            // Rounding at every step carries forward: two steps of 1.26 m give 1.3, then 2.6, not
            // 2.5.
            acc = round1(acc + step(points.back(), b));
            b.distanceM = acc;
            route.push_back(path[k]);
            points.push_back(std::move(b));
            drafts.push_back(draftOf(points.back(), acc, false));
        }
        VizuPoint p = end;
        acc = round1(acc + step(points.back(), p));
        p.distanceM = acc;
        // The plan point's own pixel, not the tracer's last one, keeps the route on the stored
        // position.
        route.push_back(pixels[i]);
        points.push_back(std::move(p));
        drafts.push_back(draftOf(points.back(), acc, false));
    }

    Draft draft{
        .capture = stored.capture,
        .rulerM = stored.rulerM,
        .mPerPx = stored.mPerPx,
        .errRel = stored.errRel,
        .points = std::move(drafts),
        .version = stored.version,
        .source = stored.source,
    };
    Retraced done;
    done.plan = plan;
    done.plan.points = std::move(points);
    // Copied here before the next line moves it away.
    done.plan.photoPlan = draft;
    done.draft = std::move(draft);
    done.added = static_cast<int>(total - n);
    return Retrace::done(std::move(done));
}

} // namespace ostrakel::VizuPhotoPlan
