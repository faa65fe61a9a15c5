// Steps shared by the cave line edits, the free drawing and the hit testing.
#pragma once

#include "ostrakel/cave/vizu_plan.hpp"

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
