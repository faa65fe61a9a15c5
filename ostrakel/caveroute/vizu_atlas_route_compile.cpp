// Turning an atlas route into the cave points of its plan, and following a plan along them.
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_internal.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <cmath>
#include <string>
#include <unordered_set>

namespace ostrakel::VizuAtlasRoutes {

namespace {

using detail::carriedDpv;
using detail::lowerIdText;
using detail::sameIdText;
using detail::sameRouteNumber;
using detail::scooterUse;
using detail::trimmedBlanks;

// Tolerance of a cut or a kept point against its target, in metres.
constexpr double compileMarginM = 1e-6;
// Ordering along the line.
constexpr double orderMarginM = 1e-9;

/// The depth at `x` on the leg from `a` to `b`, when both ends know theirs.
std::optional<double> interpolated(const VizuPoint& a, const VizuPoint& b, double x) {
    // An unknown depth is stored as 0 m, so interpolating from it would invent a slope.
    if (!a.depthKnown || !b.depthKnown) {
        return std::nullopt;
    }
    // Between 10 m deep at 100 m and 20 m deep at 200 m, x = 150 gives 15 m. Two ends at the same
    // distance divide by zero, and the finite check turns that into an unknown depth.
    const double depth =
        (b.depthM - a.depthM) * ((x - a.distanceM) / (b.distanceM - a.distanceM)) + a.depthM;
    return std::isfinite(depth) ? std::optional<double>(depth) : std::nullopt;
}

/// A point made inside the leg that ends at `next`: it takes that leg's properties.
VizuPoint legPoint(std::string id, std::string name, std::string note, double distanceM,
                   VizuPointKind kind, const VizuPoint& before, const VizuPoint& next) {
    // A point holds the factors and speed of the leg leading to it, which is why they come from
    // `next` and not from `before`. When the depth can't be interpolated, 0 is stored with
    // `depthKnown` false.
    const std::optional<double> depth = interpolated(before, next, distanceM);
    return VizuPoint{
        .id = std::move(id),
        .name = std::move(name),
        .distanceM = distanceM,
        .depthM = depth.value_or(0.0),
        .kind = kind,
        .inFactor = next.inFactor,
        .outFactor = next.outFactor,
        .note = std::move(note),
        .speedMpm = next.speedMpm,
        .dpv = carriedDpv(next),
        .x = std::nullopt,
        .y = std::nullopt,
        .sameAs = std::nullopt,
        .depthKnown = depth.has_value(),
    };
}

/// A point at the start of the line, of known depth, with the leg defaults.
VizuPoint startPoint(std::string id, std::string name, double depthM, VizuPointKind kind) {
    return VizuPoint{
        .id = std::move(id),
        .name = std::move(name),
        .distanceM = 0,
        .depthM = depthM,
        .kind = kind,
        .inFactor = 1,
        .outFactor = 1,
        .note = {},
        .speedMpm = std::nullopt,
        .dpv = std::nullopt,
        .x = std::nullopt,
        .y = std::nullopt,
        .sameAs = std::nullopt,
        .depthKnown = true,
    };
}

// Unlike `compile`, which has its route checked first, the placeholder is made for incomplete
// routes too, so a depth out of bounds has to be replaced by 0 here.
double entryPlaceholderDepth(const VizuAtlasRoute& route) {
    const double d = route.entryDepthM.value_or(0.0);
    return std::isfinite(d) && d >= 0 && d <= maxDepthM ? d : 0.0;
}

/// Whether a plan point's depth agrees with the compiled depth (absent: not known).
bool depthAgrees(const VizuPoint& q, const std::optional<double>& compiled,
                 const std::optional<double>& assumed) {
    // A known route depth must be matched by a known, equal one. Where the route has none, the
    // plan may leave it unknown too or hold the assumed depth; any other known depth counts as a
    // departure from the route.
    if (compiled) {
        return q.depthKnown && sameRouteNumber(q.depthM, *compiled);
    }
    if (!q.depthKnown) {
        return true;
    }
    return assumed && sameRouteNumber(q.depthM, *assumed);
}

} // namespace

// Gives one entry per section, the distance at its far end, so the last entry is the route's
// length. Once the sum is lost it stays lost: lengths of 100, unknown and 50 give 100, absent,
// absent.
std::vector<std::optional<double>> cumulative(const VizuAtlasRoute& route) {
    std::vector<std::optional<double>> out;
    out.reserve(route.sections.size());
    std::optional<double> sum = 0.0;
    for (const auto& section : route.sections) {
        // A refused length measures nothing: the distances past it are as unknown as past a gap.
        if (sum && section.lengthM && lengthInBounds(*section.lengthM)) {
            *sum += *section.lengthM;
        } else {
            sum.reset();
        }
        out.push_back(sum);
    }
    return out;
}

// Blocking problems are ruled out first, then the section lengths are added up into distances from
// the entry: sections of 100 and 50 m give points at 0, 100 and 150 m. The result has one point
// more than the route has sections, before any cut.
std::optional<std::vector<VizuPoint>> compile(const VizuAtlasRoute& route) {
    if (!calcProblems(route).empty()) {
        return std::nullopt;
    }
    std::vector<VizuPoint> points;
    points.reserve(route.sections.size() + 1);
    points.push_back(startPoint(route.entryId, std::string(trimmedBlanks(route.entryLabel)),
                                route.entryDepthM.value_or(0.0), VizuPointKind::entry));
    double distance = 0;
    const std::size_t last = route.sections.size() - 1; // no blocking problem: sections exist
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        const VizuAtlasSection& s = route.sections[i];
        distance += s.lengthM.value_or(0.0);
        // The last section's end becomes the target whatever kind it was given. A missing depth is
        // stored as 0 and told apart by `depthKnown`.
        points.push_back(VizuPoint{
            .id = s.id,
            .name = std::string(trimmedBlanks(s.toLabel)),
            .distanceM = distance,
            .depthM = s.depthM.value_or(0.0),
            .kind = i == last ? VizuPointKind::target : s.kind,
            .inFactor = s.inFactor.value_or(1.0),
            .outFactor = s.outFactor.value_or(1.0),
            .note = noteOf(s),
            .speedMpm = s.speedMpm,
            .dpv = std::nullopt,
            .x = std::nullopt,
            .y = std::nullopt,
            .sameAs = std::nullopt,
            .depthKnown = s.depthM.has_value(),
        });
    }
    return cut(std::move(points), route.targetM);
}

// Shortens the line so that it ends at `target`. An absent, non-finite or non-positive target, or
// one at or beyond the end, leaves the line as it is.
std::vector<VizuPoint> cut(std::vector<VizuPoint> points, std::optional<double> target) {
    if (!target || !std::isfinite(*target) || *target <= 0 || points.size() < 2) {
        return points;
    }
    const double t = *target;
    if (t >= points.back().distanceM - compileMarginM) {
        return points;
    }
    // From index 1: a target within the margin of the entry must not turn the entry into the
    // target and leave a line of one point.
    std::size_t i = 1;
    // The search stops at the first point at or beyond the target, less the margin; the negated
    // test also steps over a distance that is not a number.
    while (i < points.size() && !(points[i].distanceM >= t - compileMarginM)) {
        ++i;
    }
    if (i == points.size()) {
        return points; // only a line out of order gets here
    }
    // With points at 0, 100 and 150 m, a target of 100 ends the line at the existing point, which
    // keeps its id and name and only changes kind. `carriedDpv` is asked while the point still has
    // its old kind.
    if (std::abs(points[i].distanceM - t) <= compileMarginM) {
        VizuPoint& p = points[i];
        p.dpv = carriedDpv(p);
        p.kind = VizuPointKind::target;
        points.resize(i + 1);
        return points;
    }
    // With the same points, a target of 120 falls inside the last leg, so a new point is made at
    // 120 with the properties of the leg to 150. It must be built before the resize, which removes
    // the point it reads from.
    VizuPoint made = legPoint(std::string(cutTarget), {}, {}, t, VizuPointKind::target,
                              points[i - 1], points[i]);
    points.resize(i);
    points.push_back(std::move(made));
    return points;
}

// Both points sit at distance 0, so the line has no length. `sealed` relies on this: it sees no
// point beyond the entry and does not take the placeholder for a line worth keeping.
std::vector<VizuPoint> placeholder(const VizuAtlasRoute& route) {
    const double d = entryPlaceholderDepth(route);
    std::vector<VizuPoint> out;
    out.reserve(2);
    out.push_back(startPoint(route.entryId,
                             firstGraphemes(trimmedBlanks(route.entryLabel), maxLabel), d,
                             VizuPointKind::entry));
    out.push_back(startPoint(std::string(placeholderTarget), {}, d, VizuPointKind::target));
    return out;
}

std::vector<VizuPoint> withDropPoints(std::vector<VizuPoint> points, const VizuPlan& cave) {
    if (cave.stages.empty()) {
        return points;
    }
    // Ids are compared in lower case, so a drop point that differs from a route point only in
    // letter case is not inserted twice.
    std::unordered_set<std::string> known;
    for (const auto& p : points) {
        known.insert(lowerIdText(p.id));
    }
    for (const VizuStage& stage : cave.stages) {
        if (!stage.dropPointId) {
            continue;
        }
        // Points inserted earlier in this run are in `known` too.
        if (known.contains(lowerIdText(*stage.dropPointId))) {
            continue;
        }
        // The drop point is looked up in the plan's old line; a reference that names no point
        // there has no distance to place it by.
        const std::ptrdiff_t at = cave.pointIndex(*stage.dropPointId);
        if (at < 0) {
            continue;
        }
        const VizuPoint& old = cave.points[static_cast<std::size_t>(at)];
        const double f = old.distanceM;
        std::size_t j = 0;
        // Finds the first point clearly beyond the old distance, which is the end of the leg the
        // drop point falls on.
        while (j < points.size() && !(points[j].distanceM > f + orderMarginM)) {
            ++j;
        }
        // Nothing is inserted past the end of the line, before its start, or on top of a
        // neighbour. In `applyTo` the stage's drop point is then cleared by `keepDropPoints`.
        if (j == points.size() || j == 0 || f <= points[j - 1].distanceM + orderMarginM ||
            points[j].distanceM - f <= orderMarginM) {
            continue;
        }
        // Id, name and note come from the old point, so the stage's reference still holds, while
        // depth and leg properties come from the new line. Inserting at `j` keeps the points
        // ordered by distance.
        VizuPoint made =
            legPoint(old.id, old.name, old.note, f, VizuPointKind::point, points[j - 1], points[j]);
        known.insert(lowerIdText(made.id));
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(j), std::move(made));
    }
    return points;
}

bool legSame(const VizuPoint& a, const VizuPoint& b) {
    // The speeds are compared only once both are known to be present or both absent, so `b` is not
    // read without a value.
    const bool speeds = a.speedMpm.has_value() == b.speedMpm.has_value() &&
                        (!a.speedMpm || sameRouteNumber(*a.speedMpm, *b.speedMpm));
    return speeds && sameRouteNumber(a.inFactor, b.inFactor) &&
           sameRouteNumber(a.outFactor, b.outFactor) && scooterUse(a) == scooterUse(b);
}

// Follows the plan and the compiled line side by side. `j` is the next compiled point to be met,
// so the result counts the compiled points matched, entry included. For a route with points at 0,
// 100 and 150 m, a plan ending in a target at 120 gives 2 and a complete one gives 3.
std::optional<std::int64_t> walk(std::span<const VizuPoint> plan,
                                 std::span<const VizuPoint> compiled,
                                 std::optional<double> assumed) {
    if (plan.size() < 2 || compiled.size() < 2) {
        return std::nullopt;
    }
    const VizuPoint& first = plan.front();
    if (!sameIdText(first.id, compiled.front().id) || !sameRouteNumber(first.distanceM, 0) ||
        !sameRouteNumber(first.depthM, compiled.front().depthM) ||
        first.kind != VizuPointKind::entry) {
        return std::nullopt;
    }
    std::size_t j = 1;
    double prev = 0;
    const std::size_t lastIndex = plan.size() - 1;
    for (std::size_t i = 1; i < plan.size(); ++i) {
        const VizuPoint& q = plan[i];
        const bool last = i == lastIndex;
        // A plan point left over after the route's last point, or one lying behind its
        // predecessor, ends the match.
        if (j >= compiled.size() || q.distanceM < prev - orderMarginM) {
            return std::nullopt;
        }
        prev = q.distanceM;
        const VizuPoint& r = compiled[j];
        // A shortened plan ends in a target where the route has a point of another kind or none at
        // all; only the plan's last point may differ in this way.
        const bool endsEarly = last && q.kind == VizuPointKind::target;
        if (sameIdText(q.id, r.id)) {
            const std::optional<double> depth =
                r.depthKnown ? std::optional<double>(r.depthM) : std::nullopt;
            if (!sameRouteNumber(q.distanceM, r.distanceM) || !legSame(q, r) ||
                !depthAgrees(q, depth, assumed) || !(q.kind == r.kind || endsEarly)) {
                return std::nullopt;
            }
            ++j;
        } else {
            const VizuPoint& before = compiled[j - 1];
            // A point the route lacks, such as a kept drop point, must lie strictly inside the
            // current leg and share its depth and properties. `j` stays put, since the leg's end
            // is still to be met.
            if (!(before.distanceM + orderMarginM < q.distanceM &&
                  q.distanceM < r.distanceM - orderMarginM) ||
                !depthAgrees(q, interpolated(before, r, q.distanceM), assumed) || !legSame(q, r) ||
                !(q.kind == VizuPointKind::point || endsEarly)) {
                return std::nullopt;
            }
        }
    }
    return static_cast<std::int64_t>(j);
}

bool onRoute(std::span<const VizuPoint> plan, std::span<const VizuPoint> compiled,
             std::optional<double> assumed) {
    const auto matched = walk(plan, compiled, assumed);
    // A plan cut short also passes `walk`, but only a complete one has matched every compiled
    // point.
    return matched && static_cast<std::size_t>(*matched) == compiled.size();
}

bool isCut(const VizuAtlasRoute& route) {
    const auto sums = cumulative(route);
    return !sums.empty() && sums.back() && route.targetM &&
           *sums.back() - compileMarginM > *route.targetM;
}

Profile profilePoints(const VizuAtlasRoute& route) {
    // A refused depth (above the surface or past the bound) is drawn as the unknown it is.
    const auto accepted = [](const std::optional<double>& depthM) {
        return depthM && depthInBounds(*depthM) ? depthM : std::nullopt;
    };
    Profile out;
    const auto sums = cumulative(route);
    out.points.reserve(sums.size() + 1);
    out.points.push_back({0.0, accepted(route.entryDepthM)});
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // Because an unknown sum stays unknown, the points left out are all at the end, and
        // neighbours in the profile remain neighbours on the route.
        if (sums[i]) {
            out.points.push_back({*sums[i], accepted(route.sections[i].depthM)});
        }
    }
    for (std::size_t k = 1; k < out.points.size(); ++k) {
        // A segment needs a depth at both ends: depths of 5, unknown, 12 and 15 m give only the
        // segment from point 2 to point 3.
        if (out.points[k].depthM && out.points[k - 1].depthM) {
            out.segments.emplace_back(k - 1, k);
        }
    }
    return out;
}

} // namespace ostrakel::VizuAtlasRoutes
