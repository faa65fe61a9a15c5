// The cave search by name across the public services, and the merging of their answers.
#pragma once

#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/place_suggestion.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/places/vizu_public.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuFind {

struct Found {
    std::vector<PlaceSuggestion> matches{};
    std::vector<PlaceSuggestion> nearby{};
    std::optional<PublicSites::Place> place{};
    std::vector<Failure> failures{};

    bool isEmpty() const { return matches.empty() && nearby.empty(); }
    /// Nothing found while a source failed.
    bool unanswered() const { return isEmpty() && !failures.empty(); }
};

/// Same service: same id. Different services: within 0.1 km and one's names match the other's
/// name, or one names the other's Wikidata item.
bool same(const PlaceSuggestion& a, const PlaceSuggestion& b);
/// Duplicates folded into their first occurrence; an OpenStreetMap entry stays the primary.
std::vector<PlaceSuggestion> merge(const std::vector<PlaceSuggestion>& list);

using Progress = std::function<void(const Found&)>;

/// Coordinates: the caves around them. Otherwise Wikidata names and the geocoder at once; when
/// no cave came back by name, the caves around the best settlement the geocoder knows. Failed
/// services are listed beside what was found. Given `suggestions` (the names already looked up
/// for this query) stand for the Wikidata name search. Never throws.
Found search(const PlaceServices& services, std::string_view query, std::string_view language,
             const PlaceHttp& http, double radiusKm, PublicSites::Gate& gate,
             const Progress& onProgress = {}, const CancellationToken& cancel = {},
             const std::optional<std::vector<PlaceSuggestion>>& suggestions = std::nullopt);

} // namespace ostrakel::VizuFind
