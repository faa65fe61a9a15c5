// The log by place: the dives logged at a site, how many each site has, and the places with
// logged dives that are no site yet.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::MyDives {

/// A logged position this near a site belongs to it; positions this near a cluster's centre
/// join the cluster.
inline constexpr double radiusKm = 0.3;

/// A place with logged dives that is not a known site.
struct Cluster {
    Uuid id{};           ///< stable while its earliest entry stays the same
    double latitude = 0; ///< the centre, to 5 decimals
    double longitude = 0;
    std::vector<Uuid> entryIDs{}; ///< newest first
    std::string name{};           ///< the most common site text of its entries, or empty
    std::optional<double> maxDepthM{};

    std::size_t count() const { return entryIDs.size(); }

    friend bool operator==(const Cluster&, const Cluster&) = default;
};

/// Both coordinates, finite, within ±90 / ±180 and not both exactly 0.
std::optional<std::pair<double, double>> position(const DiveLogEntry& entry);

/// Trimmed of space separators and tabs, lower-cased; empty matches nothing.
std::string nameKey(std::string_view name);

/// Logged within 0.3 km of the site, or else under the site's name (case and blanks at the
/// ends ignored).
bool belongs(const DiveLogEntry& entry, const DiveSite& site);

/// The entries that belong to the site, newest first (log order on equal dates).
std::vector<DiveLogEntry> entries(const DiveSite& site, std::span<const DiveLogEntry> log);

/// The number of distinct entries that belong to each site; sites without any are left out.
std::map<Uuid, std::size_t> counts(const std::vector<DiveSite>& sites,
                                   std::span<const DiveLogEntry> log);

/// The logged positions that are no site (not under a site's name, no site within 0.3 km),
/// grouped oldest first into clusters of 0.3 km around their running mean; most dives first,
/// then by name.
std::vector<Cluster> clusters(std::span<const DiveLogEntry> log,
                              const std::vector<DiveSite>& sites);

/// A new site of the log at the cluster, named after it or else after its position.
DiveSite site(const Cluster& cluster, std::string_view region);

} // namespace ostrakel::MyDives

template <> struct std::hash<ostrakel::MyDives::Cluster> {
    std::size_t operator()(const ostrakel::MyDives::Cluster& cluster) const noexcept;
};
