// Dive sites, wrecks and dive centres that OpenStreetMap knows around a point: the Overpass
// query, the reading of its reply, and joining the Wikidata sites in.
#pragma once

#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/public_sites.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PublicSites {

using Tags = std::map<std::string, std::string, std::less<>>;

struct Found {
    std::vector<DiveSite> sites{};     ///< in name order
    std::vector<DiveCenter> centers{}; ///< in the order of the reply
    std::int64_t fromOSM = 0;
    std::int64_t fromWikidata = 0;

    bool operator==(const Found&) const = default;
};

inline constexpr double defaultRadiusKm = 25;
/// An unnamed mooring or buoy this close to a real site only marks that site.
inline constexpr double buoyMergeKm = 0.1;
/// The farthest a named site may lie from an unnamed one to describe where it is.
inline constexpr double landmarkKm = 0.5;
/// Overpass replies are read up to this size.
inline constexpr std::size_t overpassMaxBytes = 16u * 1024u * 1024u;
/// The longest pause a rate-limited service may ask for before the next address is tried.
inline constexpr std::int64_t maxRetryAfterS = 3600;

/// The tag key suffix of the interface language: "ru", "en", "de", "es"; "zh-Hans" and
/// "zh-Hant" as OpenStreetMap writes them.
std::string osmLanguageKey(std::string_view language);
/// "name:<key>", "name", "name:en", "seamark:name" trimmed; else the first non-empty "name:*"
/// in key order; else empty.
std::string localName(const Tags& tags, std::string_view languageKey);
bool isCenter(const Tags& tags);
SiteType siteType(const Tags& tags, std::string_view description);
/// The description with its first character in capitals when it is 1 to 40 characters long;
/// else the catalogue heading of an unnamed wreck, of an unnamed site, or the kind's label.
std::string unnamedHead(SiteType type, std::string_view description);
/// The first depth tag that reads as more than 0 and at most 400 m.
std::optional<double> depth(const Tags& tags);
/// "street number, city, country", parts that are missing left out.
std::string address(const Tags& tags);

/// Throws `JsonReadError` for text that is not JSON and `PlaceParseError` when "elements" is
/// not a list of objects. Elements without a usable position, type or number are skipped.
/// `now` stamps the centres' dates.
Found parse(std::string_view bytes, std::string_view region, const std::optional<Place>& reference,
            std::string_view language, Date now = Date::now());

/// The Overpass program for the five kinds of dive element within the radius (1 to 100 km).
std::string query(double latitude, double longitude, double radiusKm);
/// Appends the Wikidata sites that stand at least 0.1 km from every site listed, then sorts
/// the sites by name.
Found merged(Found found, const std::vector<DiveSite>& wikidata);
/// The found sites that the user's list holds neither by id nor by the duplicate rule.
std::vector<DiveSite> newOnly(const std::vector<DiveSite>& found,
                              const std::vector<DiveSite>& existing);

/// Tries each Overpass address in turn until one answers 200 with a readable reply. A 429
/// waits its Retry-After (at most an hour; cancellable) before the next address. The failure
/// of the last attempt when none answers; never throws.
PlaceResult<Found> fetchOSM(const PlaceServices& services, double latitude, double longitude,
                            double radiusKm, std::string_view region,
                            const std::optional<Place>& reference, std::string_view language,
                            const PlaceHttp& http, const CancellationToken& cancel = {},
                            const Gate::Sleep& sleep = {});

/// The Wikidata half of the search: never fails, gives an empty list instead.
using WikidataSites = std::function<std::vector<DiveSite>(const CancellationToken&)>;
/// The OpenStreetMap half and, at the same time, the Wikidata half (`wikidata`, or when that is
/// empty the Wikidata query service); fails only when the OpenStreetMap half fails (the
/// Wikidata half is then stopped and dropped).
PlaceResult<Found> fetch(const PlaceServices& services, double latitude, double longitude,
                         double radiusKm, std::string_view region,
                         const std::optional<Place>& reference, std::string_view language,
                         const PlaceHttp& http, const WikidataSites& wikidata,
                         const CancellationToken& cancel = {}, const Gate::Sleep& sleep = {});

} // namespace ostrakel::PublicSites
