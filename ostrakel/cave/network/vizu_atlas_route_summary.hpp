// The calculated summary of an atlas route plan: turn limits, times and the target verdict.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveroute/vizu_times.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuAtlasRoutes {

/// One turn limit of a calculated plan.
struct Limit {
    std::string key;      ///< "TURN_RULE", "TURN_RB", ...
    double distanceM = 0; ///< from the entry, where the limit makes the diver turn
    bool reachesTarget = false;
    std::int64_t section = -1; ///< the section holding `distanceM`; -1 beyond the known route

    bool operator==(const Limit&) const = default;
};

/// The summary of a route plan. Remaining-gas rows are not carried here.
struct Summary {
    VizuAtlasRoute route;
    std::optional<std::string> error{}; ///< why nothing was calculated
    bool complete = false;
    std::vector<Problem> problems{};
    std::optional<double> totalLengthM{};
    std::optional<double> maxDepthM{};
    bool ccr = false;
    std::optional<Vizu::Times> times{};
    std::vector<Limit> limits{};
    std::optional<Limit> limiting{}; ///< the limit that decides the turn
    std::optional<double> targetM{};
    std::int64_t valuesFromSource = 0;
    std::int64_t valuesFromUser = 0;
    std::int64_t valuesUnknown = 0;
    bool danger = false;
    bool checked = true;
    std::int64_t valuesDemo = 0;

    bool computed() const { return !error && times.has_value(); }
    bool demo() const { return valuesDemo > 0; }
    bool limitsReach() const;
    bool targetReachable() const { return limitsReach() && checked && !danger && valuesDemo <= 0; }
    /// "TARGET_DEMO", "TARGET_NO", "TARGET_PENDING", "TARGET_WARN" or "TARGET_OK"; nothing
    /// before a calculation.
    std::optional<std::string> verdictKey() const;

    bool operator==(const Summary&) const = default;
};

/// A length or depth with where it came from: the depth in the current unit system without
/// decimals and its origin, or the unknown-value text.
std::string valueText(std::optional<double> valueM, VizuValueOrigin origin);

} // namespace ostrakel::VizuAtlasRoutes
