// Distances between dive sites, repeated sites, and merging new sites into the diver's list.
#pragma once

#include "ostrakel/places/dive_site.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

namespace Geo {
/// Great-circle distance in km (haversine on a sphere of diameter 12742.0176 km).
double distanceKm(double latitudeA, double longitudeA, double latitudeB, double longitudeB);
/// "%.5f, %.5f".
std::string format(double latitude, double longitude);
/// Decimal degrees (optional sign, point or comma decimals, degree sign, hemisphere letters
/// N S E W) or degrees with minutes and seconds; the two values apart by a comma, semicolon or
/// space. Nothing for anything else or values beyond ±90 / ±180.
std::optional<std::pair<double, double>> parseCoordinates(std::string_view text);
} // namespace Geo

namespace PlaceCapture {
/// A typed position as a fix ("manual", "typed"); nothing when the text does not parse or
/// when its five-decimal form (`Geo::format`) is no point (0, 0).
std::optional<PlaceFix> typed(std::string_view text);
} // namespace PlaceCapture

namespace DiveSites {

struct Near {
    DiveSite site{};
    double km = 0;

    bool operator==(const Near&) const = default;
};

/// The site's position as "%.5f, %.5f".
std::string coordinateLabel(const DiveSite& site);
/// Within 0.05 km; beyond 0.2 km never; in between only with the same non-empty name, case
/// ignored.
bool isDuplicate(const DiveSite& candidate, const DiveSite& existing);
/// Finite position within ±90 / ±180, name and region of at most 120 characters, depth absent
/// or 0 to 400 m.
bool isValid(const DiveSite& site);
/// The sites within `radiusKm` of the point, nearest first (ties keep their order).
std::vector<Near> near(const std::vector<DiveSite>& sites, double latitude, double longitude,
                       double radiusKm);

struct Merged {
    std::vector<DiveSite> sites{};
    std::int64_t added = 0;
    std::int64_t skipped = 0;
};
/// The existing sites without repeated ids, then each valid new site that repeats none by id or
/// position; a new site without a name is named by its coordinates.
Merged merge(const std::vector<DiveSite>& existing, const std::vector<DiveSite>& add);

} // namespace DiveSites
} // namespace ostrakel
