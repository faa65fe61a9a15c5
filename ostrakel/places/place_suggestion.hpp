// Places offered to the user: which outside or own place it is, and how it becomes a site.
#pragma once

#include "ostrakel/places/dive_site.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlaceRef {
    static constexpr std::string_view osm = "osm";
    static constexpr std::string_view wikidata = "wikidata";
    static constexpr std::string_view own = "own";

    std::string provider;
    std::string id;

    /// "osm:node:1", "wikidata:Q1", "own:<uuid>".
    std::string key() const;
    /// The id a site made from this place gets: stable for outside places.
    std::string siteId() const;
    /// Reads "osm:<kind>:<digits>" and "wikidata:Q<digits>" only.
    static std::optional<PlaceRef> fromKey(std::string_view key);
    /// The outside place a site was made from (its notes' key line), else the own site.
    static PlaceRef of(const DiveSite& site);

    bool operator==(const PlaceRef&) const = default;
    auto operator<=>(const PlaceRef&) const = default;
};

struct PlaceSuggestion {
    PlaceRef ref;
    std::string name;
    double latitude = 0;
    double longitude = 0;
    std::string region{};
    std::string country{};
    std::vector<std::string> aliases{};
    std::optional<std::string> matched{};
    SiteType type = SiteType::vizu;
    std::optional<DiveSite> site{};
    std::optional<double> distanceKm{};
    std::optional<std::string> wikidataId{};
    std::optional<double> maxDepthM{};
    std::vector<std::string> notes{};

    bool own() const { return ref.provider == PlaceRef::own; }
    std::vector<std::string> names() const;
    /// Region and country, trimmed, joined by ", " (a repeated or empty part left out).
    std::string whereText() const;
    /// The own site as it is, else a new site named, placed and noted after the place.
    DiveSite toSite() const;
    static PlaceSuggestion ofSite(const DiveSite& site, std::string_view query);
    /// The refs of places that read the same (name key and where text) as another one.
    static std::set<PlaceRef> homonyms(const std::vector<PlaceSuggestion>& list);

    bool operator==(const PlaceSuggestion&) const = default;
};

} // namespace ostrakel
