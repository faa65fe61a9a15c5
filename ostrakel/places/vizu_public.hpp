// Caves that the public map services know around a point: the two queries and their readers.
#pragma once

#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/place_suggestion.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::VizuFind {
/// One service that did not answer usefully: "nominatim", "overpass" or "wikidata".
struct Failure {
    std::string source;
    PlaceError error = PlaceError::offline;
    std::optional<int> status{};

    bool operator==(const Failure&) const = default;
};
} // namespace ostrakel::VizuFind

namespace ostrakel::VizuSites {

/// The names of an element: "name" first, then the other name keys in code-unit order, each
/// split at ";" and trimmed.
std::vector<std::string> osmNames(const std::map<std::string, std::string>& tags);
/// Overpass QL for cave entrances, sinkholes, cenotes and cave-named dive places within the
/// radius (1 to 100 km).
std::string query(double latitude, double longitude, double radiusKm);
std::string wikidataQuery(double latitude, double longitude, double radiusKm,
                          std::string_view language);
/// Throws when the text is not a JSON object with an "elements" array.
std::vector<PlaceSuggestion> parseSuggestions(std::string_view text, std::string_view language);
/// Throws when the text holds no SPARQL result rows.
std::vector<PlaceSuggestion> parseWikidataSuggestions(std::string_view text);

struct Fetched {
    std::vector<std::pair<PlaceSuggestion, double>> caves;
    std::vector<VizuFind::Failure> failures;
};

/// Asks Wikidata and, one after another until one answers, the Overpass addresses; the caves
/// of both, merged and nearest first, with the services that failed. Never throws.
Fetched fetchResult(const PlaceServices& services, double latitude, double longitude,
                    double radiusKm, std::string_view language, const PlaceHttp& http,
                    const CancellationToken& cancel = {});
/// Duplicates dropped, nearest first, then by name.
std::vector<std::pair<PlaceSuggestion, double>>
mergeSuggestions(const std::vector<PlaceSuggestion>& osm,
                 const std::vector<PlaceSuggestion>& wikidata, double latitude, double longitude);

} // namespace ostrakel::VizuSites
