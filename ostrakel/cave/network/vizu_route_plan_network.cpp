// Small edits and tests on a surveyed network shared by placing, route search and proposals.
#include "ostrakel/cave/network/vizu_route_plan_network.hpp"

#include "ostrakel/cave/network/vizu_route_plan_records.hpp"

#include <cmath>
#include <string>
#include <unordered_set>

namespace ostrakel::VizuRoutePlans {

double oneDecimal(double value) {
    return std::floor(value * 10 + 0.5) / 10;
}

bool routable(const VizuLeg& leg) {
    return leg.status != VizuLineStatus::explored;
}

bool uniqueStations(const VizuProfile& net) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(net.stations.size());
    for (const auto& s : net.stations) {
        if (!seen.insert(s.id).second) {
            return false;
        }
    }
    return true;
}

std::string freshId(const VizuProfile& net, std::string_view base) {
    std::unordered_set<std::string_view> used;
    used.reserve(net.stations.size());
    for (const auto& s : net.stations) {
        used.insert(s.id);
    }
    if (!used.contains(base)) {
        return std::string(base);
    }
    // At most one candidate per station can be taken, so this ends.
    for (std::size_t k = 2;; ++k) {
        std::string candidate = std::string(base) + "~" + std::to_string(k);
        if (!used.contains(candidate)) {
            return candidate;
        }
    }
}

std::string legKey(std::string_view a, std::string_view b) {
    if (b < a) {
        std::swap(a, b);
    }
    std::string key;
    key.reserve(a.size() + b.size() + 1);
    key += a;
    key += '|';
    key += b;
    return key;
}

std::optional<std::string> lineOf(const VizuProfile& net, std::string_view stationId) {
    for (const auto& leg : net.legs) {
        if (routable(leg) && leg.kind == VizuLegKind::line && !leg.proposed &&
            (leg.from == stationId || leg.to == stationId)) {
            return leg.line;
        }
    }
    return std::nullopt;
}

StationIndex stationIndex(const VizuProfile& net) {
    StationIndex index;
    index.reserve(net.stations.size());
    for (std::size_t i = 0; i < net.stations.size(); ++i) {
        index.try_emplace(net.stations[i].id, i);
    }
    return index;
}

std::vector<std::size_t> components(const VizuProfile& net) {
    const StationIndex index = stationIndex(net);
    std::vector<std::size_t> parent(net.stations.size());
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = i;
    }
    const auto find = [&](std::size_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    for (const auto& leg : net.legs) {
        if (!routable(leg)) {
            continue;
        }
        const auto a = index.find(leg.from);
        const auto b = index.find(leg.to);
        if (a == index.end() || b == index.end()) {
            continue;
        }
        const std::size_t ra = find(a->second);
        parent[ra] = find(b->second);
    }
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = find(i);
    }
    return parent;
}

std::optional<Projection> project(const VizuProfile& net, const StationIndex& index,
                                  std::size_t leg, double px, double py) {
    if (leg >= net.legs.size()) {
        return std::nullopt;
    }
    const auto a = index.find(net.legs[leg].from);
    const auto b = index.find(net.legs[leg].to);
    if (a == index.end() || b == index.end()) {
        return std::nullopt;
    }
    const VizuStation& A = net.stations[a->second];
    const VizuStation& B = net.stations[b->second];
    if (!A.x || !A.y || !B.x || !B.y) {
        return std::nullopt;
    }
    const double dx = *B.x - *A.x;
    const double dy = *B.y - *A.y;
    const double l2 = dx * dx + dy * dy;
    double t = 0;
    if (l2 >= 1e-12) {
        t = ((px - *A.x) * dx + (py - *A.y) * dy) / l2;
        if (!(t >= 0)) {
            t = 0;
        } else if (t > 1) {
            t = 1;
        }
    }
    const double qx = *A.x + dx * t;
    const double qy = *A.y + dy * t;
    return Projection{leg, t, qx, qy, std::hypot(px - qx, py - qy)};
}

bool nearer(const Projection& a, const Projection& b) {
    return a.d < b.d || (a.d == b.d && a.leg < b.leg);
}

std::pair<VizuProfile, std::string> splitAt(const VizuProfile& net, const Projection& p,
                                            std::string_view base) {
    const VizuLeg& leg = net.legs.at(p.leg);
    const VizuStation* A = net.station(leg.from);
    const VizuStation* B = net.station(leg.to);
    if (A == nullptr || B == nullptr) {
        return {net, leg.from};
    }
    const double length =
        A->x && A->y && B->x && B->y ? std::hypot(*A->x - *B->x, *A->y - *B->y) : leg.lengthM;
    if (p.t * length <= SNAP_M) {
        return {net, A->id};
    }
    if ((1 - p.t) * length <= SNAP_M) {
        return {net, B->id};
    }
    VizuProfile out = net;
    std::string id = freshId(net, base);
    const bool known = A->depthKnown && B->depthKnown;
    VizuStation made{.id = id,
                     .depthM = known ? oneDecimal(A->depthM + (B->depthM - A->depthM) * p.t) : 0,
                     .x = p.x,
                     .y = p.y,
                     .depthKnown = known};
    VizuLeg first{leg.from,   id,         oneDecimal(p.t * leg.lengthM),
                  leg.line,   leg.kind,   leg.side,
                  {},         leg.status, leg.proposed,
                  leg.surface};
    VizuLeg second{id,           leg.to,     oneDecimal((1 - p.t) * leg.lengthM),
                   leg.line,     leg.kind,   std::nullopt,
                   leg.features, leg.status, leg.proposed,
                   leg.surface};
    out.stations.push_back(std::move(made));
    out.legs[p.leg] = std::move(first);
    out.legs.insert(out.legs.begin() + static_cast<std::ptrdiff_t>(p.leg) + 1, std::move(second));
    return {std::move(out), std::move(id)};
}

} // namespace ostrakel::VizuRoutePlans
