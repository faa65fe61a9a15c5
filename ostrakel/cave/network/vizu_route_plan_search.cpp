// The route between two stations of a network: fewest spools first, or shortest.
#include "ostrakel/cave/network/vizu_route_plan_search.hpp"

#include "ostrakel/cave/network/vizu_route_plan_network.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ostrakel::VizuRoutePlans {

bool Queue::less(const Entry& a, const Entry& b) const {
    if (spoolsFirst_ && a.spools != b.spools) {
        return a.spools < b.spools;
    }
    if (a.metres != b.metres) {
        return a.metres < b.metres;
    }
    return a.station < b.station;
}

void Queue::push(Entry entry) {
    heap_.push_back(entry);
    std::size_t i = heap_.size() - 1;
    while (i > 0) {
        const std::size_t parent = (i - 1) / 2;
        if (!less(heap_[i], heap_[parent])) {
            break;
        }
        std::swap(heap_[i], heap_[parent]);
        i = parent;
    }
}

std::optional<Queue::Entry> Queue::pop() {
    if (heap_.empty()) {
        return std::nullopt;
    }
    const Entry top = heap_.front();
    heap_.front() = heap_.back();
    heap_.pop_back();
    std::size_t i = 0;
    for (;;) {
        const std::size_t left = 2 * i + 1;
        if (left >= heap_.size()) {
            break;
        }
        std::size_t child = left;
        if (left + 1 < heap_.size() && less(heap_[left + 1], heap_[left])) {
            child = left + 1;
        }
        if (!less(heap_[child], heap_[i])) {
            break;
        }
        std::swap(heap_[child], heap_[i]);
        i = child;
    }
    return top;
}

std::optional<Found> search(const VizuProfile& net, std::string_view from, std::string_view to,
                            bool spoolCost) {
    if (!uniqueStations(net)) {
        return std::nullopt;
    }
    const StationIndex index = stationIndex(net);
    const auto start = index.find(from);
    const auto goal = index.find(to);
    if (start == index.end() || goal == index.end()) {
        return std::nullopt;
    }
    const std::size_t n = net.stations.size();
    std::vector<std::vector<std::size_t>> adjacent(n);
    for (std::size_t k = 0; k < net.legs.size(); ++k) {
        const auto a = index.find(net.legs[k].from);
        const auto b = index.find(net.legs[k].to);
        if (a != index.end() && b != index.end()) {
            adjacent[a->second].push_back(k);
            adjacent[b->second].push_back(k);
        }
    }

    constexpr std::int64_t noSpools = std::numeric_limits<std::int64_t>::max();
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::int64_t> spools(n, noSpools);
    std::vector<double> metres(n, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> arriving(n, none);
    std::vector<char> settled(n, 0);
    spools[start->second] = 0;
    metres[start->second] = 0;
    Queue queue(spoolCost);
    queue.push({0, 0, start->second});
    while (auto entry = queue.pop()) {
        const std::size_t u = entry->station;
        if (settled[u] != 0) {
            continue;
        }
        settled[u] = 1;
        const std::string& here = net.stations[u].id;
        for (const std::size_t k : adjacent[u]) {
            const VizuLeg& leg = net.legs[k];
            if (!routable(leg)) {
                continue;
            }
            const auto other = index.find(leg.from == here ? leg.to : leg.from);
            if (other == index.end() || settled[other->second] != 0) {
                continue;
            }
            const std::size_t v = other->second;
            const std::int64_t s = spools[u] + (leg.kind == VizuLegKind::line ? 0 : 1);
            const double m = metres[u] + VizuProfiles::swumM(leg);
            const bool same =
                std::abs(m - metres[v]) <= 1e-9 && arriving[v] != none && k < arriving[v];
            bool better = false;
            if (spoolCost) {
                better = s < spools[v] || (s == spools[v] && (metres[v] - 1e-9 > m || same));
            } else {
                better = metres[v] - 1e-9 > m || same;
            }
            if (better) {
                spools[v] = s;
                metres[v] = m;
                arriving[v] = k;
                queue.push({s, m, v});
            }
        }
    }
    if (std::isinf(metres[goal->second])) {
        return std::nullopt;
    }
    Found found;
    found.lengthM = metres[goal->second];
    std::size_t at = goal->second;
    // Each step settles one station backwards, so more steps than stations means a fault.
    while (at != start->second) {
        if (arriving[at] == none || found.steps.size() > n) {
            return std::nullopt;
        }
        const VizuLeg& leg = net.legs[arriving[at]];
        const bool forward = leg.to == net.stations[at].id;
        found.steps.push_back({leg, forward});
        const auto next = index.find(forward ? leg.from : leg.to);
        if (next == index.end()) {
            return std::nullopt;
        }
        at = next->second;
    }
    std::reverse(found.steps.begin(), found.steps.end());
    found.spools = std::count_if(found.steps.begin(), found.steps.end(),
                                 [](const auto& s) { return s.leg.kind != VizuLegKind::line; });
    return found;
}

} // namespace ostrakel::VizuRoutePlans
