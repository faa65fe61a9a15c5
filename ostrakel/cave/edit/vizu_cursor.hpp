// The one cursor of the plan and section views of a cave line, and adding a point at it.
#pragma once

#include "ostrakel/caveplan/vizu_nav.hpp"

#include <optional>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

/// A path is valid with at least two vertices whose distance, x and y are finite and whose
/// distances strictly increase; every function answers no position for an invalid path. A
/// cursor's distance lies within 0 to 100000 m, its depth within 0 to 300 m.
namespace VizuCursor {

inline constexpr double maxDistanceM = 100000;
inline constexpr double maxDepthM = 300;

struct Position {
    double x = 0;
    double y = 0;
    double distanceM = 0;
    double depthM = 0;

    bool operator==(const Position&) const = default;
};

/// The line as vertices: the drawn line, else the navigation path of two or more vertices,
/// else the points laid out straight along x at their distances.
std::vector<VizuNavXY> path(const VizuPlan& cave);

/// The cursor for a pointer at (x, y) on the plan view: snapped to the nearest part of the line
/// within `radiusM` (the later segment on a tie), else free at the pointer with its distance
/// counted on from the line's end. Keeps `depthM` (clamped). Nothing for a value that is not
/// finite or a negative radius.
std::optional<Position> plan(const std::vector<VizuNavXY>& path, double x, double y, double depthM,
                             double radiusM);
/// The cursor for a pointer at (distance, depth) on the section view, its plan position on the
/// segment at that distance (continued beyond either end); a `draft` cursor beyond the line's
/// end extends the path so that it stays reachable.
std::optional<Position> section(const std::vector<VizuNavXY>& path,
                                const std::optional<Position>& draft, double distanceM,
                                double depthM);
/// A new point of the line at the cursor, given the cursor's depth; the input passed in when no
/// point was added or the cursor is not finite or deeper than 300 m.
PlanInput add(const PlanInput& input, const Position& cursor);

} // namespace VizuCursor

} // namespace ostrakel
