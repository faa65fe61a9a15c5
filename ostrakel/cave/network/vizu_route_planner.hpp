// Routes over a surveyed cave: the walk, its navigation record and plan line, and writing a
// route into a plan.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

/// Pure functions; a route that cannot be made is no route, never an error.
namespace VizuRoutePlanner {

/// Most plan points a route yields.
inline constexpr std::size_t maxPoints = 31;

struct Route {
    VizuProfile profile;
    std::vector<VizuProfiles::Step> steps; ///< the walk, in travel order
    std::vector<VizuStation> stations;     ///< one more than the steps
    std::vector<double> x;                 ///< metres along the walk at each station, unrounded
    std::vector<VizuPoint> points;         ///< 2 to 31 plan points
    std::vector<StageZone> zones;          ///< at most 20, sorted and disjoint
    std::vector<double> marks;             ///< sorted, at most 200
    VizuNav nav;

    bool operator==(const Route&) const = default;
};

/// The route from the entrance (the given one, else the one nearest the target) through the
/// via stations to the target, or along `path` when one is given (then checked step by step).
std::optional<Route> route(const VizuProfile& profile, std::string_view targetId,
                           const std::vector<std::string>& via,
                           const std::optional<std::string>& entranceId,
                           const std::optional<std::vector<VizuProfiles::Step>>& path);

/// The stations of the route found (no walk given) whose depth is not known, in walk order,
/// twice for a station passed twice; empty without a route.
std::vector<VizuStation> missingDepths(const VizuProfile& profile, std::string_view targetId,
                                       const std::vector<std::string>& via,
                                       const std::optional<std::string>& entranceId);

/// The id of the plan point made from a station's first visit: the stable identifier of
/// "vizu:" + profile id + ":" + station id, in lower case.
std::string pointId(std::string_view profileId, std::string_view stationId);

/// The input (given a cave plan when it has none) following the route: its points, zones,
/// marks and navigation; stages dropped at the old entry move to the new one, those dropped
/// at a point the route keeps stay, the others lose their drop point; the cave's site and,
/// for a placeholder name, its name; the levels compiled again.
/// A route without points (not one `route` makes) leaves the input unchanged.
PlanInput apply(const PlanInput& input, const Route& route);
/// The cave's name (trimmed, at most 120 characters) for a plan named blank or by a sample
/// plan's name; otherwise the current name.
std::string vizuName(const std::string& current, const std::string& candidate);
/// Why a survey route may not be planned into the input: its cave plan follows an atlas route.
std::optional<std::string> atlasBusy(const PlanInput& input);
/// The key of that text in `VizuAtlasRoutes::table`.
inline constexpr std::string_view atlasBusyKey = "ROUTE_ATLAS_BUSY";

/// The profile's entrances that may serve as exits: all in profile order without a start
/// station; with one, those the graph reaches from it other than itself, nearest first (ties in
/// profile order); empty for a start the profile lacks.
std::vector<VizuStation> exits(const VizuProfile& profile, const std::optional<std::string>& from);
/// The plan's route rerouted from its entrance through its via stations and old target to the
/// exit `exitId`, keeping the guideline flags; nothing without a navigation record of this
/// profile, with an atlas route, or when no route reaches the exit.
std::optional<PlanInput> rerouteExit(const PlanInput& input, const VizuProfile& profile,
                                     std::string_view exitId);
/// Where `distanceM` lies on the line (at a point, beyond the last, or between two) and the
/// depth of the line there.
std::pair<std::string, double> locate(const VizuPlan& cave, double distanceM);

} // namespace VizuRoutePlanner

} // namespace ostrakel
