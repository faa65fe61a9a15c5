// A cave profile as a length-weighted graph: shortest paths, entrance routes and summaries.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrakel {

namespace VizuProfiles {

/// Size limits of a profile fit to be stored or planned over: the import (about 0.15 s), the
/// shortest paths (under 10 ms), the route search (about 35 ms) and a redraw of the profile
/// (under 1 ms) stay within what a diver waits for at this size, as the large-survey benchmarks
/// measure it. Legs may outnumber stations by a fifth, for loops.
inline constexpr std::size_t maxStations = 50'000;
inline constexpr std::size_t maxLegs = 60'000;
inline constexpr double degToRad = 0.017453292519943295;
inline constexpr double radToDeg = 57.29577951308232;

/// The metres a leg adds to a distance in the cave: its length, 0 for a surface leg (walked,
/// not swum) and for a negative or NaN length.
double swumM(const VizuLeg& leg);

/// One leg walked in a direction.
struct Step {
    VizuLeg leg;
    bool forward = true; ///< walked from `leg.from` to `leg.to`

    const std::string& from() const { return forward ? leg.from : leg.to; }
    const std::string& to() const { return forward ? leg.to : leg.from; }

    bool operator==(const Step&) const = default;
};

/// Per station position: metres from the start (infinite when unreached) and the position of
/// the leg it is reached by (-1 for the start and for unreached stations).
struct Distances {
    std::vector<double> dist;
    std::vector<std::int64_t> via;
};

/// Every station's shortest way from one start, searched once. A search stopped at its goal
/// settles the goal's way exactly as the whole search does, so a tree gives the ways
/// `Graph::path` finds from its start.
struct Tree {
    std::string start;
    Distances found;
};

/// The undirected graph of a profile. Only the first station of an id is a node; a leg is an
/// edge when both its ends name nodes, whatever its kind; it weighs `swumM`.
/// Immutable: after an edit a new graph is built.
class Graph {
public:
    explicit Graph(VizuProfile profile);

    const VizuProfile& profile() const { return profile_; }
    /// Station id to the position of its first station.
    const std::unordered_map<std::string, std::size_t>& index() const { return index_; }
    /// Per station position, the positions of the legs touching it (a loop leg twice).
    const std::vector<std::vector<std::size_t>>& adjacent() const { return adjacent_; }

    /// Legs touching the station; 0 for an unknown id.
    std::size_t degree(std::string_view stationId) const;
    /// Dijkstra from `start`. Among routes equal within 1e-9 m the one whose last leg comes
    /// first in the leg list wins. An unknown start leaves every distance infinite.
    Distances shortest(std::string_view start) const;
    /// `shortest`, stopped once the station at position `goal` is reached: its distance and
    /// leg, and those of the stations on its way back to `start`, are final; others may not be.
    Distances shortestTo(std::string_view start, std::size_t goal) const;
    /// The legs from `a` to `b`: empty when `a` equals `b`, nothing when `b` is unreachable.
    std::optional<std::vector<Step>> path(std::string_view a, std::string_view b) const;
    /// The whole search from `start`, kept to answer many ways from it.
    Tree tree(std::string_view start) const;
    /// `path(tree.start, b)` read off the tree; nothing for a tree of another graph's size.
    std::optional<std::vector<Step>> path(const Tree& tree, std::string_view b) const;

private:
    std::optional<std::size_t> position(std::string_view stationId) const;
    /// The way to `goal` walked back through `found` to the station `start`.
    std::optional<std::vector<Step>> walkBack(const Distances& found, std::string_view start,
                                              std::size_t goal) const;

    VizuProfile profile_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::vector<std::size_t>> adjacent_;
    /// Node positions of each leg's ends; unset for a leg that is not an edge.
    std::vector<std::pair<std::size_t, std::size_t>> ends_;
    /// `swumM` of each leg, beside each other for the searches.
    std::vector<double> weights_;
};

/// Trees kept by `Routes`, the latest starts': a tree holds two numbers per station.
inline constexpr std::size_t keptTrees = 4;

/// A profile's graph with the whole search from each start it routes from kept: each route
/// after the first from an entrance walks a kept tree back instead of searching the cave
/// again. The same steps as `path` over the graph.
class Routes {
public:
    explicit Routes(VizuProfile profile) : graph_(std::move(profile)) {}

    const Graph& graph() const { return graph_; }
    std::optional<std::vector<Step>> path(std::string_view targetId,
                                          const std::vector<std::string>& via,
                                          const std::optional<std::string>& entranceId);

private:
    /// Valid until the next call.
    const Tree& tree(std::string_view start);

    Graph graph_;
    std::deque<Tree> trees_;
};

/// From the entrance (the given one, else the one nearest the first waypoint) through the via
/// stations, in order and without the target, to the target; nothing when any stretch is
/// unreachable.
std::optional<std::vector<Step>> path(const VizuProfile& profile, std::string_view targetId,
                                      const std::vector<std::string>& via,
                                      const std::optional<std::string>& entranceId);
/// The same over a graph built once, for a caller that asks many routes of one profile.
std::optional<std::vector<Step>> path(const Graph& graph, std::string_view targetId,
                                      const std::vector<std::string>& via,
                                      const std::optional<std::string>& entranceId);
/// The flagged entrances in station order; without any, the first station alone.
std::vector<VizuStation> entrances(const VizuProfile& profile);
/// Metres from the nearest entrance along the cave; a stored `distanceM` always wins. Stations
/// with neither are left out.
std::unordered_map<std::string, double> distances(const VizuProfile& profile);
/// Stations where three or more legs of any kind meet.
std::vector<VizuStation> junctions(const VizuProfile& profile);
/// Stations with exactly one leg that are not entrances.
std::vector<VizuStation> ends(const VizuProfile& profile);
/// Surveyed length: the sum of the line legs (jumps, gaps and surface legs left out).
double length(const VizuProfile& profile);
/// Greatest known station depth; 0 when none is known.
double maxDepth(const VizuProfile& profile);
/// Distinct line names of the legs in order of first appearance, the empty name included.
std::vector<std::string> lines(const VizuProfile& profile);
/// At least two stations carry both `x` and `y`.
bool hasPlanView(const VizuProfile& profile);

/// The side a route turns to from one plan direction (x east, y north) to the next: beyond 15°
/// counter-clockwise is left, clockwise right; nothing in between or for a vector under 1e-6.
std::optional<VizuSide> turn(double dx1, double dy1, double dx2, double dy2);

struct Offset {
    double x = 0; ///< east
    double y = 0; ///< north
    double z = 0; ///< up
};
/// A survey shot: length along the line of sight, azimuth clockwise from north, inclination.
Offset shot(double length, double azimuthDeg, double inclinationDeg);
/// A tape and depth-gauge shot; a depth change longer than the tape leaves no horizontal part.
Offset divingShot(double length, double azimuthDeg, double depthChange);
/// To 0.1, halves toward positive infinity.
double r1(double value);

} // namespace VizuProfiles

namespace VizuProfileEdit {
/// The line of the first leg arriving at the station, else of the first leaving it, else "".
std::string lineOf(const VizuProfile& profile, std::string_view stationId);
} // namespace VizuProfileEdit

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuProfiles::Step> {
    std::size_t operator()(const ostrakel::VizuProfiles::Step& step) const noexcept;
};
