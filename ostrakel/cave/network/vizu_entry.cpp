// Starting a cave plan from a surveyed cave: the targets offered, the default one, and opening
// the route to a target into the plan.
#include "ostrakel/cave/network/vizu_entry.hpp"

#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuEntry {

namespace {

/// The stations a route can be made to: reached over the profile's legs from an entrance
/// without being one. The same answer as planning a route to each station, found in one walk
/// over the graph instead of one per station.
class Reach {
public:
    explicit Reach(const VizuProfile& profile) : graph_(profile) {
        const auto& index = graph_.index();
        std::vector<std::size_t> open;
        seen_.assign(profile.stations.size(), false);
        for (const auto& entrance : VizuProfiles::entrances(profile)) {
            entrances_.insert(entrance.id);
            if (const auto at = index.find(entrance.id); at != index.end() && !seen_[at->second]) {
                seen_[at->second] = true;
                open.push_back(at->second);
            }
        }
        const auto& legs = profile.legs;
        while (!open.empty()) {
            const std::size_t node = open.back();
            open.pop_back();
            for (std::size_t legIndex : graph_.adjacent()[node]) {
                const VizuLeg& leg = legs[legIndex];
                for (const std::string* end : {&leg.from, &leg.to}) {
                    const auto at = index.find(*end);
                    if (at != index.end() && !seen_[at->second]) {
                        seen_[at->second] = true;
                        open.push_back(at->second);
                    }
                }
            }
        }
    }

    bool routable(const std::string& id) const {
        const auto& index = graph_.index();
        const auto at = index.find(id);
        return at != index.end() && seen_[at->second] && !entrances_.contains(id);
    }

private:
    VizuProfiles::Graph graph_;
    std::vector<bool> seen_;
    std::unordered_set<std::string> entrances_;
};

/// Non-entrance stations with a distance, farthest first; equal distances in survey order.
std::vector<const VizuStation*> candidateOrder(const VizuProfile& profile) {
    const auto distances = VizuProfiles::distances(profile);
    std::vector<std::pair<double, const VizuStation*>> ranked;
    for (const auto& s : profile.stations) {
        if (s.entrance) {
            continue;
        }
        if (const auto d = distances.find(s.id); d != distances.end()) {
            ranked.emplace_back(d->second, &s);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const VizuStation*> order;
    order.reserve(ranked.size());
    for (const auto& r : ranked) {
        order.push_back(r.second);
    }
    return order;
}

/// The line of the first leg arriving at each station, else of the first leaving it.
std::unordered_map<std::string, std::string> linesOf(const VizuProfile& profile) {
    std::unordered_map<std::string, std::string> arriving;
    std::unordered_map<std::string, std::string> leaving;
    for (const auto& leg : profile.legs) {
        arriving.emplace(leg.to, leg.line);
        leaving.emplace(leg.from, leg.line);
    }
    for (auto& [id, line] : leaving) {
        arriving.emplace(id, line);
    }
    return arriving;
}

std::optional<std::string> firstDefault(const VizuProfile& profile,
                                        const std::vector<const VizuStation*>& order,
                                        const Reach& reach, const CancellationToken& token) {
    const auto lines = linesOf(profile);
    const auto unnamedLine = [&lines](const VizuStation* s) {
        const auto line = lines.find(s->id);
        return line == lines.end() || detail::trimBlanks(line->second).empty();
    };
    for (bool preferredOnly : {true, false}) {
        for (const VizuStation* s : order) {
            if (token.isCancelled()) {
                return std::nullopt;
            }
            if ((!preferredOnly || unnamedLine(s)) && reach.routable(s->id)) {
                return s->id;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> defaultTarget(const VizuProfile& profile,
                                         const CancellationToken& token) {
    const auto order = candidateOrder(profile);
    if (order.empty()) {
        return std::nullopt;
    }
    return firstDefault(profile, order, Reach(profile), token);
}

std::vector<std::string> targets(const VizuProfile& profile, const CancellationToken& token) {
    const auto order = candidateOrder(profile);
    if (order.empty()) {
        return {};
    }
    const Reach reach(profile);
    std::vector<std::string> ids;
    std::unordered_set<std::string> listed;
    const auto offer = [&](const std::string& id) {
        if (ids.size() < maxTargets && reach.routable(id) && listed.insert(id).second) {
            ids.push_back(id);
        }
    };
    if (const auto first = firstDefault(profile, order, reach, token)) {
        offer(*first);
    }
    std::unordered_set<std::string> starts;
    for (const auto& leg : profile.legs) {
        starts.insert(leg.from);
    }
    // Repeats are dropped before the routes are checked; taking the first six routable ids
    // of the ordered list gives the same six.
    for (const VizuStation* s : order) {
        if (ids.size() >= maxTargets) {
            break;
        }
        if (token.isCancelled()) {
            return {};
        }
        if (!starts.contains(s->id) || !s->features.empty()) {
            offer(s->id);
        }
    }
    for (const VizuStation* s : order) {
        if (ids.size() >= maxTargets) {
            break;
        }
        if (token.isCancelled()) {
            return {};
        }
        offer(s->id);
    }
    return token.isCancelled() ? std::vector<std::string>{} : ids;
}

bool hasPlan(const std::optional<VizuProfile>& profile) {
    return profile && defaultTarget(*profile).has_value();
}

std::optional<PlanInput> open(const PlanInput& input, const VizuProfile& profile,
                              const std::optional<std::string>& targetId) {
    if (VizuRoutePlanner::atlasBusy(input)) {
        return std::nullopt;
    }
    const std::optional<std::string> target = targetId ? targetId : defaultTarget(profile);
    if (!target) {
        return std::nullopt;
    }
    const auto route = VizuRoutePlanner::route(profile, *target, {}, std::nullopt, std::nullopt);
    if (!route) {
        return std::nullopt;
    }
    const bool depthsKnown = std::all_of(route->stations.begin(), route->stations.end(),
                                         [](const VizuStation& s) { return s.depthKnown; });
    if (!depthsKnown) {
        return std::nullopt;
    }
    return VizuRoutePlanner::apply(input, *route);
}

std::optional<PlanInput> open(const PlanInput& input, const VizuCard& card) {
    if (VizuRoutePlanner::atlasBusy(input)) {
        return std::nullopt;
    }
    const auto route = VizuCards::toRoute(card, std::nullopt);
    if (!route) {
        return std::nullopt;
    }
    return VizuRoutePlanner::apply(input, *route);
}

State state(bool hasProfile, const VizuAtlasLookup& atlas) {
    if (hasProfile) {
        return State::profile;
    }
    switch (atlas.kind) {
    case VizuAtlasLookup::Kind::unknown:
    case VizuAtlasLookup::Kind::loading:
        return State::loading;
    case VizuAtlasLookup::Kind::missing:
        return State::none;
    case VizuAtlasLookup::Kind::found:
        return atlas.card && VizuCards::defaultTarget(*atlas.card) ? State::atlas : State::none;
    }
    return State::none;
}

} // namespace ostrakel::VizuEntry
