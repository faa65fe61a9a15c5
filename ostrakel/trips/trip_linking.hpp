// Which logged dives and catalogue sites fit a trip: dives made during its days or near its
// sites, and the sites its linked dives were made at that it does not list yet.
#pragma once

#include "ostrakel/trips/trip.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct DiveLogEntry;
struct DiveSite;

/// Pure functions of their arguments; callable on any thread.
namespace TripLinking {

inline constexpr double nearSiteKm = 300;
inline constexpr double nearSiteUndatedKm = 50;
inline constexpr double sameSiteKm = 2;

struct LogDive {
    std::string id;        ///< lower case
    std::int64_t date = 0; ///< epoch milliseconds
    std::string site;
    std::optional<double> latitude{};
    std::optional<double> longitude{};

    LogDive() = default;
    LogDive(std::string id_, std::int64_t date_, std::string site_, std::optional<double> latitude_,
            std::optional<double> longitude_);
    explicit LogDive(const DiveLogEntry& entry);
    bool operator==(const LogDive&) const = default;
};

struct Site {
    std::string id; ///< lower case
    std::string name;
    double latitude = 0;
    double longitude = 0;

    Site() = default;
    Site(std::string id_, std::string name_, double latitude_, double longitude_);
    explicit Site(const DiveSite& site);
    bool operator==(const Site&) const = default;
};

/// Trimmed, lower case, inner white space runs as one space.
std::string norm(std::string_view text);
/// Great-circle kilometres on the mean-radius sphere.
double distanceKm(double lat1, double lon1, double lat2, double lon2);

/// Free dives (linked to no trip, not excluded here) inside the trip's days and, when the trip
/// lists sites, within 300 km of one; for a trip without readable days only dives within 50 km
/// of its sites. Ordered by time, then id.
std::vector<std::string> suggestDives(const Trip& trip, const std::vector<Trip>& allTrips,
                                      const std::vector<LogDive>& log,
                                      const std::vector<Site>& sites, std::string_view deviceZone);
std::vector<std::string> suggestDives(const Trip& trip, const std::vector<Trip>& allTrips,
                                      const std::vector<DiveLogEntry>& log,
                                      const std::vector<DiveSite>& sites,
                                      std::string_view deviceZone);

/// Sites the trip does not list at which one of its linked dives was made: within 2 km, or of
/// the same name. Each once, in the order first found.
std::vector<std::string> suggestSites(const Trip& trip, const std::vector<LogDive>& log,
                                      const std::vector<Site>& sites);
std::vector<std::string> suggestSites(const Trip& trip, const std::vector<DiveLogEntry>& log,
                                      const std::vector<DiveSite>& sites);

} // namespace TripLinking
} // namespace ostrakel
