// A cave profile as a length-weighted graph: shortest paths, entrance routes and summaries.
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_set>
#include <utility>

namespace ostrakel {

namespace VizuProfiles {

namespace {

// Turns a profile's stations and legs into an undirected weighted graph, answers shortest-way
// questions on it, and derives summaries such as junctions, length and depth from the profile. The
// constructor maps ids to positions and stores the ends and weight of the legs, so the Dijkstra
// search works on positions alone; its result is then walked back from goal to start to give the
// steps. The two cached ways of routing share one template and differ in where the first stretch
// comes from: a fresh search, or one of a few kept trees. Station and leg positions tie all these
// vectors together.
constexpr double tie = 1e-9;
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

} // namespace

// Dijkstra relies on weights that are not negative, so a negative length becomes 0; a NaN fails
// the comparison and ends up as 0 too.
double swumM(const VizuLeg& leg) {
    return !leg.surface && leg.lengthM >= 0 ? leg.lengthM : 0.0;
}

Graph::Graph(VizuProfile profile) : profile_(std::move(profile)) {
    const auto& stations = profile_.stations;
    index_.reserve(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        // `try_emplace` keeps the first station of a repeated id. A later one still has its slot
        // in the per-station vectors, but no leg leads to it, so searches leave it unreached.
        index_.try_emplace(stations[i].id, i);
    }
    adjacent_.resize(stations.size());
    // Legs are addressed by their position in the profile, so a leg with an unknown end needs its
    // slot as well. It keeps {none, none}, which is not read, because no adjacency list holds that
    // leg.
    ends_.assign(profile_.legs.size(), {none, none});
    weights_.resize(profile_.legs.size());
    for (std::size_t p = 0; p < profile_.legs.size(); ++p) {
        const auto& leg = profile_.legs[p];
        weights_[p] = swumM(leg);
        const auto from = index_.find(leg.from);
        const auto to = index_.find(leg.to);
        if (from == index_.end() || to == index_.end()) {
            continue;
        }
        adjacent_[from->second].push_back(p);
        adjacent_[to->second].push_back(p);
        ends_[p] = {from->second, to->second};
    }
}

std::optional<std::size_t> Graph::position(std::string_view stationId) const {
    // Heterogeneous lookup needs a transparent hash; ids are short, so a copy is cheap.
    const auto found = index_.find(std::string(stationId));
    if (found == index_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::size_t Graph::degree(std::string_view stationId) const {
    const auto at = position(stationId);
    return at ? adjacent_[*at].size() : 0;
}

// No station has the position `none`, so the goal test doesn't match and the search runs until
// every reachable station is settled.
Distances Graph::shortest(std::string_view start) const {
    return shortestTo(start, none);
}

// An improved distance pushes a new heap entry instead of changing the old one. An unknown start
// returns early with all distances infinite and all legs -1. `goal` is compared but not used as an
// index, which is why `none` may be passed.
Distances Graph::shortestTo(std::string_view start, std::size_t goal) const {
    const std::size_t n = profile_.stations.size();
    Distances result{std::vector<double>(n, std::numeric_limits<double>::infinity()),
                     std::vector<std::int64_t>(n, -1)};
    const auto origin = position(start);
    if (!origin) {
        return result;
    }
    auto& dist = result.dist;
    auto& via = result.via;
    std::vector<char> settled(n, 0);
    // Pairs order by distance, then by station position; equal pairs are identical, so any
    // binary heap pops them in the same order.
    using Entry = std::pair<double, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    dist[*origin] = 0;
    heap.emplace(0.0, *origin);
    while (!heap.empty()) {
        const auto [d, s] = heap.top();
        heap.pop();
        // A station found at 12 m and later at 9 m has two entries in the heap. The 9 m entry
        // settles it; the 12 m one surfaces afterwards and is dropped here.
        if (settled[s]) {
            continue;
        }
        settled[s] = 1;
        // A settled station's distance and leg are final, and so are those of every station
        // on its way back to the start.
        if (s == goal) {
            break;
        }
        for (const std::size_t p : adjacent_[s]) {
            const auto [from, to] = ends_[p];
            // Legs can be walked both ways, so the neighbour is whichever end isn't `s`. A leg
            // back to its own station gives `s` again, which is already settled and gains nothing.
            const std::size_t o = from == s ? to : from;
            const double nd = d + weights_[p];
            const auto legPos = static_cast<std::int64_t>(p);
            // Equal routes summed in another order can differ in their last bits, hence the
            // tolerance: if D is reached at 15 m by leg 3 and then at 15 m by leg 2, leg 2 takes
            // over. The `settled` test matters for legs of 0 m. Say leg 1 reaches A and leg 0, 0 m
            // long, leads on to B; when B is settled, leg 0 would otherwise replace leg 1 at A,
            // and the way back would circle between A and B.
            if (nd < dist[o] - tie ||
                (std::fabs(nd - dist[o]) <= tie && legPos < via[o] && !settled[o])) {
                dist[o] = nd;
                via[o] = legPos;
                heap.emplace(nd, o);
            }
        }
    }
    return result;
}

// The ids are compared first, so even an unknown id has an empty way to itself. `b` must be
// resolved before the search because its position stops it; an unknown `a` shows up in `walkBack`
// as an infinite distance.
std::optional<std::vector<Step>> Graph::path(std::string_view a, std::string_view b) const {
    if (a == b) {
        return std::vector<Step>{};
    }
    const auto goal = position(b);
    if (!goal) {
        return std::nullopt;
    }
    return walkBack(shortestTo(a, *goal), a, *goal);
}

Tree Graph::tree(std::string_view start) const {
    return Tree{std::string(start), shortest(start)};
}

std::optional<std::vector<Step>> Graph::path(const Tree& tree, std::string_view b) const {
    if (tree.start == b) {
        return std::vector<Step>{};
    }
    const auto goal = position(b);
    // `walkBack` indexes both vectors by this graph's station positions without checking, so their
    // sizes must match first. The caller keeps a tree together with the graph that built it.
    if (!goal || tree.found.dist.size() != profile_.stations.size() ||
        tree.found.via.size() != profile_.stations.size()) {
        return std::nullopt;
    }
    return walkBack(tree.found, tree.start, *goal);
}

std::optional<std::vector<Step>> Graph::walkBack(const Distances& found, std::string_view start,
                                                 std::size_t goal) const {
    if (!std::isfinite(found.dist[goal])) {
        return std::nullopt;
    }
    std::vector<Step> steps;
    std::size_t current = goal;
    // A reached station leads back to the start within one step per station.
    for (std::size_t guard = 0; guard <= profile_.stations.size(); ++guard) {
        const auto& here = profile_.stations[current].id;
        if (here == start) {
            std::reverse(steps.begin(), steps.end());
            return steps;
        }
        const auto p = found.via[current];
        if (p < 0) {
            return std::nullopt;
        }
        const auto& leg = profile_.legs[static_cast<std::size_t>(p)];
        // The leg in `via` is the one that arrives at `here`. Walking back from C over C→B and
        // A→B: at C the leg's `to` is B, so it was walked in reverse and B is next; at B the leg's
        // `to` matches, so it was walked forward and A is next.
        const bool forward = leg.to == here;
        steps.push_back(Step{leg, forward});
        const auto next = position(forward ? leg.from : leg.to);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    return std::nullopt;
}

std::optional<std::vector<Step>> path(const VizuProfile& profile, std::string_view targetId,
                                      const std::vector<std::string>& via,
                                      const std::optional<std::string>& entranceId) {
    return path(Graph(profile), targetId, via, entranceId);
}

namespace {

/// The route of `path`, its first stretch (from the entrance) and the doors' distances to the
/// first waypoint asked of `firstStretch` and `doorDistance`.
template <class FirstStretch, class DoorDistance>
std::optional<std::vector<Step>> route(const Graph& graph, std::string_view targetId,
                                       const std::vector<std::string>& via,
                                       const std::optional<std::string>& entranceId,
                                       FirstStretch firstStretch, DoorDistance doorDistance) {
    const VizuProfile& profile = graph.profile();
    std::vector<std::string_view> waypoints;
    for (const auto& v : via) {
        // The target is appended as the last waypoint below; left among the via stations it would
        // be visited on the way and then again at the end.
        if (v != targetId) {
            waypoints.push_back(v);
        }
    }
    waypoints.push_back(targetId);
    std::string start;
    if (entranceId) {
        start = *entranceId;
    } else {
        // `at` throws for an unknown id, so the first waypoint is checked before it is looked up.
        if (graph.index().empty() || !graph.index().contains(std::string(waypoints.front()))) {
            return std::nullopt;
        }
        const auto doors = entrances(profile);
        if (doors.empty()) {
            return std::nullopt;
        }
        const std::size_t first = graph.index().at(std::string(waypoints.front()));
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const double d = doorDistance(doors[i].id, first, doors.size());
            // The first entrance is taken even at an infinite distance, so `start` is set in any
            // case; if no entrance reaches the waypoint, the first stretch fails below. The strict
            // comparison keeps the earlier entrance when two are equally near.
            if (i == 0 || d < best) {
                start = doors[i].id;
                best = d;
            }
        }
    }
    std::vector<Step> steps;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const auto waypoint = waypoints[i];
        // Later stretches start at waypoints rather than entrances, so they are searched directly
        // and don't push entrance trees out of the cache.
        auto stretch =
            i == 0 ? firstStretch(start, waypoint) : graph.path(waypoints[i - 1], waypoint);
        if (!stretch) {
            return std::nullopt;
        }
        steps.insert(steps.end(), std::make_move_iterator(stretch->begin()),
                     std::make_move_iterator(stretch->end()));
    }
    return steps;
}

} // namespace

std::optional<std::vector<Step>> path(const Graph& graph, std::string_view targetId,
                                      const std::vector<std::string>& via,
                                      const std::optional<std::string>& entranceId) {
    return route(
        graph, targetId, via, entranceId,
        [&graph](std::string_view start, std::string_view goal) { return graph.path(start, goal); },
        [&graph](const std::string& door, std::size_t goal, std::size_t) {
            // The search stops at `goal`, so this is the entry that is sure to be final.
            return graph.shortestTo(door, goal).dist[goal];
        });
}

std::optional<std::vector<Step>> Routes::path(std::string_view targetId,
                                              const std::vector<std::string>& via,
                                              const std::optional<std::string>& entranceId) {
    return route(
        graph_, targetId, via, entranceId,
        [this](std::string_view start, std::string_view goal) {
            return graph_.path(tree(start), goal);
        },
        [this](const std::string& door, std::size_t goal, std::size_t doors) {
            // Many entrances would keep a tree each for one route: those are searched as before.
            return doors <= keptTrees ? tree(door).found.dist[goal]
                                      : graph_.shortestTo(door, goal).dist[goal];
        });
}

// A hit doesn't move a tree, so the one built earliest goes first: with A, B, C and D kept, asking
// for E drops A even if A was just used. Appending to a deque leaves references to its other
// elements valid, but `pop_front` destroys the tree it removes.
const Tree& Routes::tree(std::string_view start) {
    for (const auto& kept : trees_) {
        if (kept.start == start) {
            return kept;
        }
    }
    if (trees_.size() >= keptTrees) {
        trees_.pop_front();
    }
    return trees_.emplace_back(graph_.tree(start));
}

std::vector<VizuStation> entrances(const VizuProfile& profile) {
    std::vector<VizuStation> result;
    for (const auto& s : profile.stations) {
        if (s.entrance) {
            result.push_back(s);
        }
    }
    if (result.empty() && !profile.stations.empty()) {
        result.push_back(profile.stations.front());
    }
    return result;
}

std::unordered_map<std::string, double> distances(const VizuProfile& profile) {
    const Graph graph(profile);
    std::vector<double> best(profile.stations.size(), std::numeric_limits<double>::infinity());
    for (const auto& door : entrances(profile)) {
        // One whole search per entrance, merged by taking the minimum at each position; an
        // unreached station is infinite and so can't lower it.
        const auto found = graph.shortest(door.id);
        for (std::size_t i = 0; i < best.size(); ++i) {
            best[i] = std::min(best[i], found.dist[i]);
        }
    }
    std::unordered_map<std::string, double> result;
    for (std::size_t i = 0; i < profile.stations.size(); ++i) {
        const auto& s = profile.stations[i];
        // Stations that share an id share one entry. A later one with a stored distance overwrites
        // it; a later one without is unreached in the graph and leaves it alone.
        if (s.distanceM) {
            result[s.id] = *s.distanceM;
        } else if (std::isfinite(best[i])) {
            result[s.id] = best[i];
        }
    }
    return result;
}

std::vector<VizuStation> junctions(const VizuProfile& profile) {
    const Graph graph(profile);
    std::vector<VizuStation> result;
    for (const auto& s : profile.stations) {
        if (graph.degree(s.id) >= 3) {
            result.push_back(s);
        }
    }
    return result;
}

std::vector<VizuStation> ends(const VizuProfile& profile) {
    const Graph graph(profile);
    std::vector<VizuStation> result;
    for (const auto& s : profile.stations) {
        // A leg from a station to itself counts as 2 and an isolated station has 0, so neither
        // passes as an end.
        if (graph.degree(s.id) == 1 && !s.entrance) {
            result.push_back(s);
        }
    }
    return result;
}

double length(const VizuProfile& profile) {
    double total = 0;
    for (const auto& leg : profile.legs) {
        if (leg.kind == VizuLegKind::line && !leg.surface) {
            total += leg.lengthM;
        }
    }
    return total;
}

double maxDepth(const VizuProfile& profile) {
    // Starting from an empty value rather than 0 keeps negative depths: known depths of -2 and -1
    // give -1.
    std::optional<double> deepest;
    for (const auto& s : profile.stations) {
        if (s.depthKnown && (!deepest || s.depthM > *deepest)) {
            deepest = s.depthM;
        }
    }
    return deepest.value_or(0.0);
}

std::vector<std::string> lines(const VizuProfile& profile) {
    std::vector<std::string> result;
    // The views point into the profile's strings, which stay put; views into `result` would dangle
    // when it grows.
    std::unordered_set<std::string_view> seen;
    for (const auto& leg : profile.legs) {
        if (seen.insert(leg.line).second) {
            result.push_back(leg.line);
        }
    }
    return result;
}

bool hasPlanView(const VizuProfile& profile) {
    std::size_t placed = 0;
    for (const auto& s : profile.stations) {
        if (s.x && s.y && ++placed >= 2) {
            return true;
        }
    }
    return false;
}

std::optional<VizuSide> turn(double dx1, double dy1, double dx2, double dy2) {
    constexpr double limit = 0.2617993877991494; // 15°
    if (std::hypot(dx1, dy1) < 1e-6 || std::hypot(dx2, dy2) < 1e-6) {
        return std::nullopt;
    }
    // The cross product gives the sign and the dot product the quadrant. North (0, 1) then east
    // (1, 0) gives atan2(-1, 0), or -90°, a right turn.
    const double a = std::atan2(dx1 * dy2 - dy1 * dx2, dx1 * dx2 + dy1 * dy2);
    if (a > limit) {
        return VizuSide::left;
    }
    if (a < -limit) {
        return VizuSide::right;
    }
    return std::nullopt;
}

// Sine goes with x and cosine with y because azimuth runs clockwise from north. 10 m at azimuth
// 90° and inclination -30° gives about 8.66 m east and 5 m down.
Offset shot(double length, double azimuthDeg, double inclinationDeg) {
    const double az = azimuthDeg * degToRad;
    const double inc = inclinationDeg * degToRad;
    return {length * std::cos(inc) * std::sin(az), length * std::cos(inc) * std::cos(az),
            length * std::sin(inc)};
}

Offset divingShot(double length, double azimuthDeg, double depthChange) {
    // The tape is the hypotenuse: 5 m of tape with 3 m of descent leaves 4 m horizontally, and z
    // becomes -3. The clamp keeps `sqrt` from returning NaN when the depth change exceeds the
    // tape.
    const double h = std::sqrt(std::max(length * length - depthChange * depthChange, 0.0));
    const double az = azimuthDeg * degToRad;
    return {h * std::sin(az), h * std::cos(az), -depthChange};
}

double r1(double value) {
    // 0.25 gives 0.3, while -0.25 gives -0.2.
    return std::floor(10 * value + 0.5) / 10;
}

} // namespace VizuProfiles

namespace VizuProfileEdit {

// All arriving legs are tried before any leaving one. With A→B on line "x" followed by C→A on line
// "y", station A belongs to "y" although the "x" leg is listed first.
std::string lineOf(const VizuProfile& profile, std::string_view stationId) {
    for (const auto& leg : profile.legs) {
        if (leg.to == stationId) {
            return leg.line;
        }
    }
    for (const auto& leg : profile.legs) {
        if (leg.from == stationId) {
            return leg.line;
        }
    }
    return {};
}

} // namespace VizuProfileEdit

} // namespace ostrakel

std::size_t std::hash<ostrakel::VizuProfiles::Step>::operator()(
    const ostrakel::VizuProfiles::Step& step) const noexcept {
    // Covers the same two members that `operator==` compares, so equal steps hash alike as long as
    // equal legs do.
    std::size_t seed = std::hash<ostrakel::VizuLeg>{}(step.leg);
    ostrakel::hashCombine(seed, step.forward ? 1u : 0u);
    return seed;
}
