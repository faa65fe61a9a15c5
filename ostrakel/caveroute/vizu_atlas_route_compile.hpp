// Turning an atlas route into the cave points of its plan, and following a plan along them.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace ostrakel {

struct VizuPlan;

namespace VizuAtlasRoutes {

/// A point of the route's depth profile; the depth is absent where the route does not know it.
struct ProfilePoint {
    double distanceM = 0;
    std::optional<double> depthM{};

    bool operator==(const ProfilePoint&) const = default;
};

/// The drawn depth profile: its points and the pairs of point indices joined by a line.
struct Profile {
    std::vector<ProfilePoint> points;
    std::vector<std::pair<std::size_t, std::size_t>> segments;

    bool operator==(const Profile&) const = default;
};

/// The distance from the entry to the end of each section; absent from the first section of
/// unknown or refused length on.
std::vector<std::optional<double>> cumulative(const VizuAtlasRoute& route);

/// The entry and one point per section, the last of kind `target`, cut at the route's target;
/// absent while the route has a problem that blocks calculation.
std::optional<std::vector<VizuPoint>> compile(const VizuAtlasRoute& route);

/// The points ending at `target` metres: a point within 1e-6 m of it becomes the target, else
/// a new target point `cutTarget` is made inside the leg. No target, a target that is not
/// finite or not above 0, or one at or beyond the end leaves the points as they are. The entry
/// never becomes the target.
std::vector<VizuPoint> cut(std::vector<VizuPoint> points, std::optional<double> target);

/// The entry and the `placeholderTarget` point, both at distance 0, standing in the plan while
/// the route cannot be compiled or is in conflict.
std::vector<VizuPoint> placeholder(const VizuAtlasRoute& route);

/// The points with the plan points where stages are dropped put back inside the legs that hold
/// them; a drop point at or within 1e-9 m of a route point, beyond the line or no longer in
/// the plan is not put back.
std::vector<VizuPoint> withDropPoints(std::vector<VizuPoint> points, const VizuPlan& cave);

/// Both legs have the same speed, factors and scooter use.
bool legSame(const VizuPoint& a, const VizuPoint& b);

/// How many compiled points the plan's points follow: the plan may hold extra plain points
/// inside the route's legs and may end early at a target inside a leg. Absent when the plan
/// departs from the route. `assumed` is the depth the plan assumes where a depth is unknown.
std::optional<std::int64_t> walk(std::span<const VizuPoint> plan,
                                 std::span<const VizuPoint> compiled,
                                 std::optional<double> assumed);
/// The plan follows the compiled points to their end.
bool onRoute(std::span<const VizuPoint> plan, std::span<const VizuPoint> compiled,
             std::optional<double> assumed);
/// The route is known to end beyond its target.
bool isCut(const VizuAtlasRoute& route);

/// The entry and the end of each section of known distance; a refused depth stands as unknown;
/// a segment joins two neighbours whose depths are both known.
Profile profilePoints(const VizuAtlasRoute& route);

} // namespace VizuAtlasRoutes
} // namespace ostrakel
