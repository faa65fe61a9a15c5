// Places along a planned route where the divers do something, and positions along it.
#pragma once

#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::VizuRoutePlans {

struct Landmark {
    std::string kind{};         ///< "lineStart", "jump", "gap" or "tee"
    double atM = 0;             ///< from the entrance along the route
    std::int64_t station = 0;   ///< position in the route's stations
    std::int64_t stepIndex = 0; ///< the step of a jump or a gap; −1 for the others

    bool operator==(const Landmark&) const = default;
};

/// The end of the primary reel, every jump and gap where it starts, and every junction of laid
/// line (or marked tee) between two steps; by distance, then station.
std::vector<Landmark> landmarks(const VizuProfile& net, const VizuRoutePlanner::Route& route);
/// The drawing position at `distanceM` along the route, to one decimal; past the end the last
/// station's position; nothing for both when any station lacks one.
std::pair<std::optional<double>, std::optional<double>>
coordinates(const VizuRoutePlanner::Route& route, double distanceM);
/// A station within 10 m of `distanceM` carries a line arrow.
bool arrowNear(const VizuRoutePlanner::Route& route, double distanceM);

} // namespace ostrakel::VizuRoutePlans
