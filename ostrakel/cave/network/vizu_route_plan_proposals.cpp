// Proposed jumps and gaps that join loose line ends to other pieces of a network.
#include "ostrakel/cave/network/vizu_route_plan_proposals.hpp"

#include "ostrakel/cave/network/vizu_route_plan_network.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrakel::VizuRoutePlans {

namespace {

bool surveyedLine(const VizuLeg& leg) {
    return routable(leg) && leg.kind == VizuLegKind::line && !leg.proposed;
}

} // namespace

VizuProfile withProposals(const VizuProfile& net, const Options& options) {
    if (!uniqueStations(net)) {
        throw InvalidNetwork(InvalidNetwork::Kind::duplicateStationIds);
    }
    std::unordered_map<std::string, int> degree;
    for (const auto& leg : net.legs) {
        if (surveyedLine(leg)) {
            ++degree[leg.from];
            ++degree[leg.to];
        }
    }
    std::vector<std::string> ends;
    for (const auto& s : net.stations) {
        const auto d = degree.find(s.id);
        if (!s.entrance && d != degree.end() && d->second == 1 && s.x && s.y) {
            ends.push_back(s.id);
        }
    }
    const std::set<std::string, std::less<>> rejected(options.rejected.begin(),
                                                      options.rejected.end());
    std::set<std::string, std::less<>> proposed;
    const double reach = options.maxJumpM + 1e-9;
    VizuProfile w = net;
    for (const auto& endId : ends) {
        const StationIndex index = stationIndex(w);
        const std::vector<std::size_t> piece = components(w);
        const auto at = index.find(endId);
        if (at == index.end()) {
            continue;
        }
        const VizuStation& end = w.stations[at->second];
        if (!end.x || !end.y) {
            continue;
        }
        const double ex = *end.x;
        const double ey = *end.y;
        const std::size_t own = piece[at->second];
        std::optional<Projection> best;
        for (std::size_t i = 0; i < w.legs.size(); ++i) {
            const VizuLeg& leg = w.legs[i];
            if (!surveyedLine(leg)) {
                continue;
            }
            const auto from = index.find(leg.from);
            if (from == index.end() || piece[from->second] == own) {
                continue;
            }
            auto p = project(w, index, i, ex, ey);
            if (p && p->d <= reach && (!best || nearer(*p, *best))) {
                best = p;
            }
        }
        if (!best) {
            continue;
        }
        const std::string splitLine = w.legs[best->leg].line;
        auto [made, landing] = splitAt(w, *best, "jump-" + endId);
        std::string key = legKey(endId, landing);
        if (proposed.contains(key) || rejected.contains(key)) {
            continue;
        }
        const VizuStation* t = made.station(landing);
        if (t == nullptr || !t->x || !t->y) {
            continue;
        }
        const double length = std::hypot(ex - *t->x, ey - *t->y);
        if (length > reach) {
            continue;
        }
        const auto ownLine = lineOf(made, endId);
        const VizuLegKind kind = ownLine && !ownLine->empty() && *ownLine == splitLine
                                     ? VizuLegKind::gap
                                     : VizuLegKind::jump;
        made.legs.push_back(VizuLeg{endId,
                                    landing,
                                    oneDecimal(length),
                                    splitLine,
                                    kind,
                                    std::nullopt,
                                    {},
                                    VizuLineStatus::laid,
                                    true});
        w = std::move(made);
        proposed.insert(std::move(key));
    }
    return w;
}

} // namespace ostrakel::VizuRoutePlans
