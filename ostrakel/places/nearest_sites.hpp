// The nearest dive site of many positions against one list of sites.
#pragma once

#include "ostrakel/places/dive_site.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace ostrakel {

/// Gives the answer of measuring every site, as `DiveLogEntry::nearestSite` does, but measures
/// only the sites whose latitude alone does not already put them beyond the radius. The list
/// must outlive the index and stay unchanged.
class NearestSites {
public:
    explicit NearestSites(const std::vector<DiveSite>& sites);

    /// The nearest site within `radiusKm` of the position (the earlier in the list on a tie);
    /// none for a position that is not finite and within ±90 / ±180.
    const DiveSite* nearest(double latitude, double longitude, double radiusKm) const;

private:
    const std::vector<DiveSite>* sites_;
    std::vector<std::pair<double, std::size_t>> byLatitude_; ///< sites within ±90, by latitude
    std::vector<std::size_t> unbounded_; ///< sites off the sphere's latitudes: always measured
};

} // namespace ostrakel
