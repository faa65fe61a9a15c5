// Small edits and tests on a surveyed network shared by placing, route search and proposals.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrakel::VizuRoutePlans {

/// A drawing point projected onto one leg.
struct Projection {
    std::size_t leg = 0; ///< index in the network's legs
    double t = 0;        ///< 0 at the from-station, 1 at the to-station
    double x = 0;
    double y = 0;
    double d = 0; ///< from the projected-from point to the projected point

    bool operator==(const Projection&) const = default;
};

/// ⌊v × 10 + 0.5⌋ / 10: halves go up, −0.25 becomes −0.2.
double oneDecimal(double value);

/// Unless explored.
bool routable(const VizuLeg& leg);
bool uniqueStations(const VizuProfile& net);
/// `base`, else `base~2`, `base~3` … the first no station uses.
std::string freshId(const VizuProfile& net, std::string_view base);
/// The key of the unordered pair: the smaller id (by code points) first, joined by "|".
std::string legKey(std::string_view a, std::string_view b);
/// The line of the first unexplored, unproposed line leg at the station.
std::optional<std::string> lineOf(const VizuProfile& net, std::string_view stationId);
/// One representative per station in station order, over the unexplored legs of any kind;
/// stations of one piece share it. Station ids must be unique.
std::vector<std::size_t> components(const VizuProfile& net);

/// Station id to the position of its first station.
using StationIndex = std::unordered_map<std::string_view, std::size_t>;
/// Views into `net`, valid while it is neither changed nor moved.
StationIndex stationIndex(const VizuProfile& net);

/// The projection of (px, py) onto leg `leg`; nothing when an end station is missing or lacks a
/// drawing position.
std::optional<Projection> project(const VizuProfile& net, const StationIndex& index,
                                  std::size_t leg, double px, double py);
/// `a` is the nearer of two projections: smaller distance, then the lower leg index.
bool nearer(const Projection& a, const Projection& b);

/// The network with a station at the projection and the id of that station; within 1.5 m of a
/// leg end (drawing length, else surveyed length) that end is used and nothing changes.
std::pair<VizuProfile, std::string> splitAt(const VizuProfile& net, const Projection& p,
                                            std::string_view base);

} // namespace ostrakel::VizuRoutePlans
