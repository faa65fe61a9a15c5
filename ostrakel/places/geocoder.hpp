// The geocoder: the place and country at a position, and the places a text names.
#pragma once

#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/public_sites.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// What the geocoder knows of a position. Every text is trimmed and at most 120 characters.
struct ReversePlace {
    std::string name{};     ///< the feature's own name
    std::string locality{}; ///< city, town, village or hamlet
    std::string subArea{};  ///< county, else state district
    std::string country{};
    double latitude = 0;
    double longitude = 0;

    /// The locality, else the sub-area, else the name; empty when all are.
    std::string placeName() const;
    /// The locality (else the sub-area) and the country, those present, joined by ", ".
    std::string region() const;

    bool operator==(const ReversePlace&) const = default;
};

/// Turns positions into place names and texts into places. Implementations are shared between
/// threads and never throw: every failure comes back in the result.
class Geocoder {
public:
    using Point = std::pair<double, double>;

    virtual ~Geocoder() = default;
    /// Nothing inside a successful result when no place is known there.
    virtual PlaceResult<std::optional<ReversePlace>>
    reverse(double latitude, double longitude, std::string_view language,
            const CancellationToken& cancel = {}) = 0;
    /// The places the text names, those around `near` preferred.
    virtual PlaceResult<std::vector<PublicSites::Place>>
    search(std::string_view text, std::string_view language, std::optional<Point> near,
           const CancellationToken& cancel = {}) = 0;
};

namespace Nominatim {

/// `base` "/reverse?lat=" .. "&lon=" .. "&format=jsonv2&addressdetails=1&zoom=14&accept-language="
/// language; the position with five decimals (about a metre), which is also what is cached.
std::string reverseUrl(const PlaceServices& services, double latitude, double longitude,
                       std::string_view language);
/// As the forward geocoder's address; with a point, a box of 15 degrees around it is preferred
/// (not enforced).
std::string searchUrl(const PlaceServices& services, std::string_view text,
                      std::string_view language, std::optional<Geocoder::Point> near);
/// A reverse reply: nothing for the service's "no place here" object ({"error": ...}); throws
/// `PlaceParseError` for any other shape without a usable position, `JsonReadError` for text
/// that is not JSON.
std::optional<ReversePlace> parseReverse(std::string_view text);

} // namespace Nominatim

/// Reply bodies by request, kept in memory and, when given a file, between runs. Shared between
/// threads. Entries older than `maxAgeMs` are not answered; the oldest go past `maxEntries`.
class GeocoderCache {
public:
    static constexpr std::int64_t defaultAgeMs = 30LL * 24 * 3600 * 1000;
    static constexpr std::size_t defaultEntries = 256;
    static constexpr std::size_t maxBodyBytes = 64u * 1024u;
    static constexpr std::uintmax_t maxFileBytes = 4u * 1024u * 1024u;

    /// Reads `file` when it exists; a file that cannot be read or understood counts as empty
    /// and is replaced by the next answer.
    explicit GeocoderCache(std::optional<std::filesystem::path> file = std::nullopt,
                           std::int64_t maxAgeMs = defaultAgeMs,
                           std::size_t maxEntries = defaultEntries);

    std::optional<std::string> find(const std::string& key, std::int64_t now) const;
    /// Keeps the body (not one over `maxBodyBytes`) and rewrites the file atomically; a failed
    /// write keeps the old file and the memory entry.
    void put(const std::string& key, std::string body, std::int64_t now);

    struct Entry {
        std::string body;
        std::int64_t atMs = 0;
        bool operator==(const Entry&) const = default;
    };
    /// The file's form: {"version":1,"entries":[{"key","atMs","body"}...]}. Unreadable text
    /// gives nothing; malformed or oversized entries are dropped, at most `maxEntries` kept.
    static std::map<std::string, Entry> decode(std::string_view text, std::size_t maxEntries);
    static std::string encode(const std::map<std::string, Entry>& entries);

private:
    void trim();

    std::optional<std::filesystem::path> file_;
    std::int64_t maxAgeMs_;
    std::size_t maxEntries_;
    mutable std::mutex lock_;
    std::map<std::string, Entry> entries_;
};

/// OpenStreetMap's geocoder: every request through `gate` (one a second for the whole process),
/// with the User-Agent of the sender; answers from the cache first.
class NominatimGeocoder final : public Geocoder {
public:
    NominatimGeocoder(PlaceServices services, PlaceHttp http, PublicSites::Gate& gate,
                      std::shared_ptr<GeocoderCache> cache,
                      PublicSites::Gate::Clock now = PublicSites::nowMs);

    PlaceResult<std::optional<ReversePlace>> reverse(double latitude, double longitude,
                                                     std::string_view language,
                                                     const CancellationToken& cancel = {}) override;
    PlaceResult<std::vector<PublicSites::Place>>
    search(std::string_view text, std::string_view language, std::optional<Point> near,
           const CancellationToken& cancel = {}) override;

private:
    template <class T, class Parse>
    PlaceResult<T> ask(const std::string& url, Parse parse, const CancellationToken& cancel);

    PlaceServices services_;
    PlaceHttp http_;
    PublicSites::Gate& gate_;
    std::shared_ptr<GeocoderCache> cache_;
    PublicSites::Gate::Clock now_;
};

} // namespace ostrakel
