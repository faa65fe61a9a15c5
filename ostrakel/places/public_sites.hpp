// Public map services: stable identifiers of outside objects, the request gate, geocoding.
#pragma once

#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/place_suggestion.hpp"
#include "ostrakel/util/uuid.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PublicSites {

/// The identifier of a source key ("osm:node:123", "wikidata:Q42", ...): the first 16 bytes of
/// the SHA-256 of the key's bytes as they are, marked as a version-5 RFC 4122 UUID.
Uuid stableID(std::string_view key);

/// The comparison form of a name: case, diacritics and width folded, lower-cased, Russian
/// letters written in Latin ("Голубая дыра" gives "golubayadyra"), everything but letters and
/// numbers dropped.
std::string normalizedName(std::string_view text);

inline constexpr std::string_view attribution = "© OpenStreetMap contributors (ODbL)";

/// Waits `ms` milliseconds, or less when `cancel` is cancelled first.
void sleepFor(std::int64_t ms, const CancellationToken& cancel);

/// Spaces admitted requests to one service at least `minIntervalMs` apart, in arrival order.
/// Shared between threads.
class Gate {
public:
    using Clock = std::function<std::int64_t()>;
    /// Waits the given milliseconds; ends early (without error) when `cancel` is cancelled.
    using Sleep = std::function<void(std::int64_t ms, const CancellationToken& cancel)>;

    explicit Gate(std::int64_t minIntervalMs, Clock clock = {}, Sleep sleep = {});
    /// Returns when the caller may send.
    void pass(const CancellationToken& cancel = {});

private:
    std::int64_t minIntervalMs_;
    Clock clock_;
    Sleep sleep_;
    std::optional<std::int64_t> last_;
    std::mutex lock_;
};

/// The geocoder's gate: one request per 1100 ms across the process.
Gate& nominatimGate();
/// Milliseconds since 1970 by the wall clock.
std::int64_t nowMs();

struct Place {
    enum class Kind { settlement = 0, feature = 1, poi = 2 };
    std::string name;
    double latitude = 0;
    double longitude = 0;
    Kind kind = Kind::feature;
    std::optional<PlaceRef> ref{};
    std::string region{};
    std::string country{};
    bool isVizu = false;
};

/// `base` "/search?q=" query "&format=jsonv2&addressdetails=1&limit=5&accept-language=" lang,
/// both form-encoded.
std::string geocodeUrl(const PlaceServices& services, std::string_view query,
                       std::string_view language);
/// Throws when the text is not a JSON array; elements without a usable position are dropped.
std::vector<Place> parseGeocodeStrict(std::string_view text, std::string_view query);
/// As strict, but any failure gives an empty list.
std::vector<Place> parseGeocode(std::string_view bytes, std::string_view query);
/// Answers from a ten-minute cache (32 entries, shared) or asks through the gate; never
/// throws. Failures are not cached.
PlaceResult<std::vector<Place>> geocodeResult(const PlaceServices& services, std::string_view query,
                                              std::string_view language, const PlaceHttp& http,
                                              Gate& gate, std::int64_t now,
                                              const CancellationToken& cancel = {});
void clearGeocodeCache();
/// The nearest place of the best kind within `localKm`, else the first place of that kind.
std::optional<Place> pickPlace(const std::vector<Place>& places, double latitude, double longitude,
                               double localKm);
/// "350 m", "2.5 km", "12 km" from the catalogue; in imperial units "500 ft", "1.6 mi".
std::string distanceLabel(double km);

} // namespace ostrakel::PublicSites
