// Nearest dive sites found through a latitude band.
#include "ostrakel/places/nearest_sites.hpp"

#include "ostrakel/places/dive_sites.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ostrakel {

namespace {

constexpr double earthRadiusKm = 12742.0176 / 2;

bool within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

NearestSites::NearestSites(const std::vector<DiveSite>& sites) : sites_(&sites) {
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (within(sites[i].latitude, -90, 90)) {
            byLatitude_.emplace_back(sites[i].latitude, i);
        } else {
            unbounded_.push_back(i);
        }
    }
    std::sort(byLatitude_.begin(), byLatitude_.end());
}

const DiveSite* NearestSites::nearest(double latitude, double longitude, double radiusKm) const {
    if (!within(latitude, -90, 90) || !within(longitude, -180, 180) || !(radiusKm >= 0)) {
        return nullptr;
    }
    const auto& sites = *sites_;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    double bestKm = 0;
    const auto measure = [&](std::size_t i) {
        const double km =
            Geo::distanceKm(latitude, longitude, sites[i].latitude, sites[i].longitude);
        // A distance that is not a number fails both tests.
        const bool none = best == std::numeric_limits<std::size_t>::max();
        if (km <= radiusKm && (none || km < bestKm || (km == bestKm && i < best))) {
            best = i;
            bestKm = km;
        }
    };
    // With both latitudes on the sphere the haversine distance is at least the radius times
    // the latitude difference, so sites further off in latitude cannot be within reach; the
    // band is widened a little against rounding.
    const double band = radiusKm / earthRadiusKm * 180 / std::numbers::pi * (1 + 1e-9) + 1e-9;
    auto it = std::lower_bound(byLatitude_.begin(), byLatitude_.end(),
                               std::pair{latitude - band, std::size_t{0}});
    for (; it != byLatitude_.end() && it->first <= latitude + band; ++it) {
        measure(it->second);
    }
    for (const auto i : unbounded_) {
        measure(i);
    }
    return best < sites.size() ? &sites[best] : nullptr;
}

} // namespace ostrakel
