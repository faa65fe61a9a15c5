// Applying an atlas route to a plan and keeping the plan's line in step with its route.
#pragma once

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;
struct VizuAtlasRoute;

namespace VizuAtlasRoutes {

/// The input with `route` as its cave plan's route (a default cave plan when it has none).
/// A complete route without conflict points becomes the plan's line, with the points where
/// stages are dropped kept and the levels compiled from it; otherwise the line is the
/// placeholder points and the levels one placeholder level of `placeholderMinutes`. Stage drop
/// points that name no point of the new line are cleared; navigation is reset.
PlanInput applyTo(PlanInput input, const VizuAtlasRoute& route);

/// The input put back in step with its route after an edit; absent when nothing changes
/// (no cave plan, no route, or the gate is open). A plan cut short of an uncut route records
/// the cut in its route; a plan whose line departs from the route, or whose route can no
/// longer be compiled while the plan holds points beyond the entry, keeps its points as the
/// route's conflict points. Applied to its own result it gives absent.
std::optional<PlanInput> sealed(const PlanInput& input);
/// The form a plan input is stored in: `sealed`, or the input itself.
PlanInput forStorage(const PlanInput& input);

/// The dive cut at `distanceM` (rounded down to a whole metre from 1 m on) or, at or beyond
/// the route's end, the cut removed; `today` becomes the route's `updatedAt` when given. The
/// input is unchanged without a route with sections of known total length, or for a distance
/// that is not finite or not above 0.
PlanInput cutAt(const PlanInput& input, double distanceM,
                const std::optional<std::string>& today = std::nullopt);
/// The route's line in place of the conflict points, which are dropped; unchanged without
/// conflict points.
PlanInput restore(const PlanInput& input, const std::optional<std::string>& today = std::nullopt);
/// A plain cave plan: the route removed, its conflict points (or else the current line) kept
/// as the line. Unchanged unless `canDetach`.
PlanInput detach(const PlanInput& input);

/// The route can be dropped leaving a valid plain cave plan: no demonstration values, and the
/// cave plan without the route (its line being the conflict points when there are some, else
/// a line of a route without problems) passes the cave plan's validation.
bool canDetach(const PlanInput& input);

} // namespace VizuAtlasRoutes
} // namespace ostrakel
