// Finding sites in the diver's list by name in any usual spelling, by distance and by marks.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::DiveSites {

/// The comparison form of a name with "sch", "sh", "ch" and "zh" written "s", "s", "c", "z", so
/// that a transliterated name and its usual Latin spellings meet ("chernaya", "cernaya").
std::string spellingVariant(std::string_view text);

/// The sites, in their order, that are favourites when `favoritesOnly` and in `onlyIDs` when
/// given, and that match: every one for a blank query; those within `radiusKm` of `around`;
/// and for a query that is no coordinate text, those whose name, region or notes contain it
/// (case ignored) or whose name's or region's spelling variant contains the query's (at least
/// 2 characters).
std::vector<DiveSite> search(const std::vector<DiveSite>& sites, std::string_view query,
                             const std::optional<std::pair<double, double>>& around,
                             double radiusKm, bool favoritesOnly,
                             const std::optional<std::set<Uuid>>& onlyIDs);

} // namespace ostrakel::DiveSites
