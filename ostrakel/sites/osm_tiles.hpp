// Addresses of OpenStreetMap raster tiles: keys, Web Mercator conversions, URLs, cache paths
// and the request that fetches one tile.
#pragma once

#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/http_client.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

struct TileMeta;

/// One tile of the Web Mercator grid: at zoom z the world is 2^z by 2^z tiles, x counted
/// eastward from −180°, y southward from 85.05112878°. Built without validation.
struct TileKey {
    std::int64_t z = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;

    /// 0 ≤ z ≤ 19 and 0 ≤ x, y < 2^z.
    bool isValid() const;
    /// "z/x/y".
    std::string description() const;

    friend bool operator==(const TileKey&, const TileKey&) = default;
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& key) const noexcept;
};

/// {"z", "x", "y"}; reading requires all three as integers, else `JsonReadError`.
nlohmann::json toJson(const TileKey& key);
TileKey tileKeyFromJson(const nlohmann::json& json);

namespace OSMTiles {

inline constexpr std::string_view host = "tile.openstreetmap.org";
inline constexpr std::int64_t maxZoom = 19;
inline constexpr std::int64_t maxConcurrentDownloads = 2;
/// Seconds a fetched tile counts as fresh at least.
inline constexpr double minimumFreshness = 604'800;
/// Seconds every download pauses after the server refused or failed.
inline constexpr double backoff = 600;
inline constexpr std::string_view attribution = "© OpenStreetMap contributors";
inline constexpr std::string_view copyrightURL = "https://www.openstreetmap.org/copyright";
inline constexpr std::string_view siteURL = "https://trevanor.org";
inline constexpr std::int64_t defaultCapBytes = 157'286'400;
/// The latitude where the square Web Mercator world ends, north and south.
inline constexpr double maxLatitude = 85.05112878;
/// A tile reply or file larger than this is not a tile.
inline constexpr std::size_t maxTileBytes = 2u * 1024u * 1024u;
/// Seconds one tile request may take.
inline constexpr int requestTimeoutS = 20;

/// "https://" + `host`: where tiles are fetched unless a caller names another server.
std::string defaultBase();

/// The program's short version text ("1.5" when the build names none).
std::string appVersion();

/// `base` + "/z/x/y.png"; nothing for an invalid key.
std::optional<std::string> url(const TileKey& key, std::string_view base = "");

/// "osm/z/x/y.png", whatever the key.
std::string relativePath(const TileKey& key);

/// The valid key a path of the form "osm/z/x/y.png" names (empty pieces dropped, signs
/// accepted); nothing for anything else.
std::optional<TileKey> key(std::string_view relativePath);

/// The tile holding the point, zoom clamped to 0…19, latitude clamped to ±85.05112878°,
/// longitude wrapped into [−180, 180). A non-finite coordinate is taken as 0.
TileKey key(double latitude, double longitude, std::int64_t zoom);

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

/// The north-west corner of the tile.
Coordinate corner(const TileKey& key);

/// A point of the world in tile units at a zoom: x east, y south, both 0…2^zoom, unclamped
/// in longitude so that a map can draw across the antimeridian.
struct WorldPoint {
    double x = 0;
    double y = 0;
};

/// Web Mercator forward: latitude clamped as in `key`, longitude taken as given.
WorldPoint worldPoint(double latitude, double longitude, std::int64_t zoom);
/// Web Mercator inverse; the longitude wrapped into [−180, 180).
Coordinate coordinate(WorldPoint point, std::int64_t zoom);

/// "Trevanor/<version> (+<siteURL>)", the version trimmed of blanks and tabs ("1" when empty).
std::string userAgent(std::string_view appVersion);

/// The GET of one tile: 20 s time-out, the user agent, "Accept: image/png", and with a
/// cached record its non-empty entity tag and modification date as conditions. Nothing for
/// an invalid key.
std::optional<HttpRequest> request(const TileKey& key, const TileMeta* cached,
                                   std::string_view appVersion, std::string_view base = "");

} // namespace OSMTiles

/// The catalogue texts reserved for the map screens: 1126 to 1147.
namespace MapText {
inline constexpr int base = 1126;
inline constexpr int count = 22;
} // namespace MapText

} // namespace ostrakel
