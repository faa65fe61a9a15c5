// Which of the diver's own sites are caves, caves near a point, and a cave typed in by hand.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/dive_sites.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel::VizuSites {

/// A cave or cavern by its type; else, unless the diver picked the type, by a cave word in its
/// name (any case). A name too long for the pattern's step limit does not count.
bool isVizu(const DiveSite& site);

/// The sites that are caves within `radiusKm` of the point, nearest first.
std::vector<DiveSites::Near> near(const std::vector<DiveSite>& sites, double latitude,
                                  double longitude, double radiusKm);

/// A new cave site of the user; nothing for a non-finite position, one beyond ±90 / ±180, or
/// exactly 0, 0. The name is trimmed and cut to 120 characters (the coordinates when empty),
/// the region cut to 120.
std::optional<DiveSite> manual(std::string_view name, double latitude, double longitude,
                               std::string_view region);

/// A near result: the diver's own site or a public one.
struct NearResult {
    DiveSite site{};
    double km = 0;
    bool mine = false;

    bool operator==(const NearResult&) const = default;
};

/// The own results, then the public ones that repeat none of them by id or position, each
/// group in its given order.
std::vector<NearResult> combine(const std::vector<DiveSites::Near>& own,
                                const std::vector<DiveSites::Near>& found);

} // namespace ostrakel::VizuSites
