// Steps shared by the cave line edits, the free drawing and the hit testing.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::detail {

/// Halves to the even neighbour, independent of the floating-point environment.
double roundHalfEven(double value);
/// To 0.1 m with halves to even (drawn positions, section taps).
double roundTenthEven(double value);
/// To 0.1 m with halves away from zero.
double roundTenthAway(double value);

/// The nearest spot to (x, y) on the segment from a to b: where along it (0 at a, 1 at b; 0 for a
/// segment shorter than 1e-6) and how far it is from (x, y).
struct SegmentFoot {
    double t = 0;
    double distance = 0;
};
SegmentFoot footOnSegment(double ax, double ay, double bx, double by, double x, double y);

/// A depth given for a placed target: rounded to 0.1 m (halves away from zero), not below 0,
/// and known; without a finite depth, 0 and unknown.
void setGivenDepth(VizuPoint& point, std::optional<double> depthM);

/// A fresh point or jump identifier: a random UUID in upper case.
std::string freshVizuId();

/// Every number of the point is finite (optional ones when present).
bool finitePoint(const VizuPoint& point);

/// The points with distances recomputed from their positions, rounded to 0.1 m after every
/// leg; absent when a point is undrawn or a leg is shorter than the drawn line allows.
std::optional<std::vector<VizuPoint>> withDistances(std::vector<VizuPoint> points);

/// The removal step of `VizuEdit::removePoint`, without recompilation.
VizuPlan pointRemoved(VizuPlan cave, std::int64_t index);
/// The replacement step of `VizuEdit::updatePoint`, without recompilation.
VizuPlan pointReplaced(VizuPlan cave, std::int64_t index, VizuPoint point);

} // namespace ostrakel::detail
