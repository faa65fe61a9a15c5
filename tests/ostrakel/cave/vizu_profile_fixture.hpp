// Small surveyed caves for the route planner and entry tests.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <string>
#include <vector>

namespace ostrakel::testing {

inline VizuStation station(std::string id, double depthM, bool entrance = false) {
    return VizuStation{.id = std::move(id), .depthM = depthM, .entrance = entrance};
}

inline VizuLeg leg(std::string from, std::string to, double lengthM, std::string line = "",
                   VizuLegKind kind = VizuLegKind::line) {
    return VizuLeg{.from = std::move(from),
                   .to = std::move(to),
                   .lengthM = lengthM,
                   .line = std::move(line),
                   .kind = kind};
}

/// An unnamed main line E → 1 → 2 → 3 → 4, 50 m a leg, 10 to 30 m deep, and a named side line
/// "B" from 2: 2 → B1 → B2, 40 m a leg.
inline VizuProfile branchedCave() {
    VizuProfile p;
    p.id = "CAVE";
    p.name = "Blue Spring";
    p.stations = {station("E", 5, true), station("1", 10),  station("2", 15), station("3", 20),
                  station("4", 30),      station("B1", 18), station("B2", 20)};
    p.legs = {leg("E", "1", 50), leg("1", "2", 50),       leg("2", "3", 50),
              leg("3", "4", 50), leg("2", "B1", 40, "B"), leg("B1", "B2", 200, "B")};
    return p;
}

} // namespace ostrakel::testing
