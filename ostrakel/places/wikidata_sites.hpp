// Dive sites, wrecks and reefs that Wikidata knows around a point, completed with labels,
// descriptions and Wikipedia articles from its entity service.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/public_sites.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PublicSites {

/// Wikidata replies are read up to this size.
inline constexpr std::size_t wikidataMaxBytes = 4u * 1024u * 1024u;
/// The pause before the one retry of the query, unless the service names its own.
inline constexpr std::int64_t wikidataRetryMs = 1500;

/// The language as Wikidata names it: "zh-Hant" is "zh-hant"; other codes by their letters.
std::string wikidataLanguage(std::string_view language);
/// The SPARQL program for wrecks, dive sites and reefs within the radius (1 to 100 km).
std::string wikidataSitesQuery(const PlaceServices& services, double latitude, double longitude,
                               double radiusKm, std::string_view language);
/// Throws `JsonReadError` for text that is not JSON and `PlaceParseError` without SPARQL rows.
/// Items listed twice count once; items without a two-number point are skipped.
std::vector<DiveSite> parseWikidata(std::string_view bytes, std::string_view region);
/// "wikipedia:" reference of an article address: "de:Blue Hole"; nothing for no address.
std::optional<std::string> articleReference(std::string_view url);
/// The sites completed from the entities: a label for a placeholder name, a description for
/// notes without free text, and a Wikipedia reference when none is noted.
std::vector<DiveSite> applyEntities(const nlohmann::json& entities, std::vector<DiveSite> sites,
                                    std::string_view language);
/// Asks the entity service for the first 50 items; the sites unchanged on any failure.
std::vector<DiveSite> enrichFromWikidata(const PlaceServices& services, const PlaceHttp& http,
                                         std::vector<DiveSite> sites, std::string_view language,
                                         const CancellationToken& cancel = {});
/// The query, retried once after a failure (after 1.5 s, or the pause a 429 asks for, at most
/// an hour), then the completion. Never fails: an empty list instead.
std::vector<DiveSite> wikidata(const PlaceServices& services, const PlaceHttp& http,
                               double latitude, double longitude, double radiusKm,
                               std::string_view language, std::string_view region,
                               const CancellationToken& cancel = {}, const Gate::Sleep& sleep = {});

} // namespace ostrakel::PublicSites
