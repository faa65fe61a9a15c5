// Small drawn networks for the route plan tests: stations on a plane, legs between them.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace ostrakel::testing {

struct NetStation {
    std::string id;
    double x = 0;
    double y = 0;
    double depthM = 10;
};

inline VizuLeg netLeg(std::string from, std::string to, double lengthM, std::string line = "A",
                      VizuLegKind kind = VizuLegKind::line,
                      VizuLineStatus status = VizuLineStatus::laid) {
    return VizuLeg{std::move(from), std::move(to), lengthM, std::move(line), kind, std::nullopt, {},
                   status,          false};
}

/// A network with the given stations (depth known) and legs; fixed id and times.
inline VizuProfile netOf(std::initializer_list<NetStation> stations,
                         std::initializer_list<VizuLeg> legs) {
    VizuProfile p;
    p.id = "net-1";
    p.name = "Test cave";
    p.createdAt = 0;
    p.updatedAt = 0;
    for (const auto& s : stations) {
        p.stations.push_back(VizuStation{.id = s.id, .depthM = s.depthM, .x = s.x, .y = s.y});
    }
    p.legs.assign(legs.begin(), legs.end());
    return p;
}

} // namespace ostrakel::testing
