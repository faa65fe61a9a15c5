// Questions about a cave line that need no calculation: the placeholder line, the depth and
// place at a distance, the stage of a cylinder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

struct VizuPlan;
struct VizuStage;

namespace VizuLine {

/// The placeholder line of a plan started from nothing: no atlas route, exactly two points,
/// both at distance 0.
bool isEmptyRoute(const VizuPlan& cave);

/// The depth of the line at `distanceM`: interpolated between points, extrapolated from the
/// first leg before the entry, the last point's depth at or beyond it; 0 without points.
double depthAt(const VizuPlan& cave, double distanceM);

/// The first stage of the plan whose cylinder matches `cylinderId` regardless of letter case.
std::optional<VizuStage> stageOf(const VizuPlan& cave, std::string_view cylinderId);

/// The place text of a distance on the line (at a point, between two, beyond the last) and
/// the depth there.
std::pair<std::string, double> locate(const VizuPlan& cave, double distanceM);

} // namespace VizuLine

} // namespace ostrakel
