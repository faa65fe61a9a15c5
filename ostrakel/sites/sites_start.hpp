// The diver's ongoing and coming trips as places to look at on the dive site map.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/trips/trip.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::SitesStart {

/// Either the position of one of the trip's sites, or (none chosen) its destination to search.
struct TripTarget {
    std::string tripId{};
    std::string title{};
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    std::optional<std::string> query{};

    bool operator==(const TripTarget&) const = default;
};

/// At most `max` targets of the trips that are not over, in trip order. A trip takes its first
/// listed site that exists with a usable position (ids compared ignoring case), else its
/// destination; a trip with neither gives none.
std::vector<TripTarget> tripTargets(const std::vector<Trip>& trips,
                                    const std::vector<DiveSite>& sites, std::int64_t nowMs,
                                    std::string_view deviceZone, int max);

} // namespace ostrakel::SitesStart
