// Edits of the cave line.
#pragma once

namespace ostrakel {

struct VizuPlan;

namespace VizuEdit {

/// The placeholder line of a plan started from nothing: no atlas route, exactly two points,
/// both at distance 0.
bool isEmptyRoute(const VizuPlan& cave);

} // namespace VizuEdit

} // namespace ostrakel
