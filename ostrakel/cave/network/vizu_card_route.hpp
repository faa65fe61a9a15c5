// A community cave card as a surveyed line: its stations, the cave profile made of them, the
// default target and the route to a target.
#pragma once

#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuCards {

inline constexpr std::string_view entranceId = "e";

/// One station of a card's line.
struct LineStation {
    std::string id{};
    std::string name{};
    double distanceM = 0;
    double depthM = 0;
    std::optional<VizuCardPointKind> kind{}; ///< none for the entrance
    bool entrance = false;

    bool operator==(const LineStation&) const = default;
};

/// The entrance "e", then the points and the placed sumps by distance ("p1", "p2", ...); a sump
/// within a metre of a sump point is that point. A point or sump whose distance or depth is not
/// finite cannot be placed and is left out.
std::vector<LineStation> line(const VizuCard& card);
/// The key a card shares with the dive site made from the same place: the site's own id, else
/// the stable identifier of its OpenStreetMap or Wikidata key in lower case; nothing otherwise.
std::optional<std::string> siteId(const VizuCard& card);
/// The card's line as a profile of one unnamed line; nothing with no station past the entrance.
std::optional<VizuProfile> toProfile(const VizuCard& card);
/// The first turn point past the entrance, else the first line end, else the last station.
std::optional<std::string> defaultTarget(const VizuCard& card);
/// The route from the entrance to `targetId` (else the default target); nothing for the
/// entrance, an unknown station or a card without a line.
std::optional<VizuRoutePlanner::Route> toRoute(const VizuCard& card,
                                               const std::optional<std::string>& targetId);

} // namespace ostrakel::VizuCards
