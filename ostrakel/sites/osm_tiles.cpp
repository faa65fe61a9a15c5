// Addresses of OpenStreetMap raster tiles.
#include "ostrakel/sites/osm_tiles.hpp"

#include "ostrakel/sites/tile_cache_policy.hpp"
#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace ostrakel {

namespace {

// Converts between geographic coordinates, tile keys, server addresses and cache paths, and builds
// the conditional GET for one tile. A position goes through `worldPoint`, which projects it into
// tile units, and `key` floors the result to a tile; `coordinate` and `corner` run the projection
// backwards. `relativePath` and the text form of `key` turn keys into cache paths and back. The
// functions share no mutable state and need no call order. `TileKey` can hold any numbers, so
// addresses and parsed paths depend on `isValid`, while the projection functions clamp the zoom
// before `gridSize` shifts by it.
std::int64_t gridSize(std::int64_t z) {
    return std::int64_t{1} << z;
}

std::int64_t clampZoom(std::int64_t zoom) {
    return std::clamp<std::int64_t>(zoom, 0, OSMTiles::maxZoom);
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// `fmod` leaves a value strictly between −360 and 360, so one correction is enough: 190 becomes
// −170 and −190 becomes 170. Exactly 180 becomes −180, which keeps the range half open.
double wrappedLongitude(double longitude) {
    double lambda = std::fmod(longitude, 360.0);
    if (lambda >= 180.0) {
        lambda -= 360.0;
    } else if (lambda < -180.0) {
        lambda += 360.0;
    }
    return lambda;
}

std::optional<std::int64_t> wholeInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // `from_chars` accepts a leading minus but no plus, hence the plus is removed by hand.
        // Without this check "+-5" would then read as −5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // `ptr` must reach the end, so "12a" is refused instead of read as 12; a number too large for
    // 64 bits is refused through `error`.
    if (text.empty() || error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::int64_t jsonInteger(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_number_integer()) {
        throw JsonReadError(std::string("tile key: \"") + name + "\" must be an integer");
    }
    // Values above the signed maximum are stored as unsigned and would change their value in the
    // conversion below. Negative numbers pass here; whether the key fits the grid is left to
    // `TileKey::isValid`.
    if (found->is_number_unsigned() &&
        found->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw JsonReadError(std::string("tile key: \"") + name + "\" is out of range");
    }
    return found->get<std::int64_t>();
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

bool TileKey::isValid() const {
    // The zoom is tested first because `gridSize` shifts by it, and a negative or huge shift is
    // undefined. At zoom 1 the grid is 2 by 2, so x and y may be 0 or 1.
    return z >= 0 && z <= OSMTiles::maxZoom && x >= 0 && x < gridSize(z) && y >= 0 &&
           y < gridSize(z);
}

std::string TileKey::description() const {
    return std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
}

std::size_t TileKeyHash::operator()(const TileKey& key) const noexcept {
    const std::hash<std::int64_t> h;
    std::size_t seed = h(key.z);
    for (const auto part : {key.x, key.y}) {
        // The running seed enters each step, so the order of the parts counts and swapping x and y
        // normally gives another hash.
        seed ^= h(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

nlohmann::json toJson(const TileKey& key) {
    return nlohmann::json{{"z", key.z}, {"x", key.x}, {"y", key.y}};
}

TileKey tileKeyFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw JsonReadError("tile key: not an object");
    }
    return TileKey{jsonInteger(json, "z"), jsonInteger(json, "x"), jsonInteger(json, "y")};
}

namespace OSMTiles {

std::string defaultBase() {
    // Appended piece by piece: GCC 12's optimised build warns falsely on the concatenation.
    std::string out = "https://";
    out += host;
    return out;
}

std::string appVersion() {
    const std::string_view version = BuildInfo::version;
    return version.empty() ? std::string("1.5") : std::string(version);
}

std::optional<std::string> url(const TileKey& key, std::string_view base) {
    if (!key.isValid()) {
        return std::nullopt;
    }
    std::string out = base.empty() ? defaultBase() : std::string(base);
    // Trailing slashes are dropped so that exactly one stands before the zoom. The default server
    // replaces only a base that was empty from the start.
    while (!out.empty() && out.back() == '/') {
        out.pop_back();
    }
    return out + "/" + key.description() + ".png";
}

// An invalid key still gets a path, but the text form of `key` will not turn that path back into a
// key.
std::string relativePath(const TileKey& key) {
    return "osm/" + key.description() + ".png";
}

// Several spellings can name one tile: "osm/3/4/5.png" and "/osm//+3/04/5.png" both give z 3, x 4,
// y 5. Compare keys, not paths, to tell whether two paths mean the same tile.
std::optional<TileKey> key(std::string_view relativePath) {
    std::vector<std::string_view> pieces;
    while (!relativePath.empty()) {
        const auto cut = relativePath.find('/');
        const auto piece = relativePath.substr(0, cut);
        if (!piece.empty()) {
            // A fifth non-empty piece ends the parse at once, so a long path cannot grow the list.
            if (pieces.size() == 4) {
                return std::nullopt;
            }
            pieces.push_back(piece);
        }
        if (cut == std::string_view::npos) {
            break;
        }
        relativePath.remove_prefix(cut + 1);
    }
    if (pieces.size() != 4 || pieces[0] != "osm" || !pieces[3].ends_with(".png")) {
        return std::nullopt;
    }
    const auto z = wholeInteger(pieces[1]);
    const auto x = wholeInteger(pieces[2]);
    const auto y = wholeInteger(pieces[3].substr(0, pieces[3].size() - 4));
    if (!z || !x || !y) {
        return std::nullopt;
    }
    const TileKey out{*z, *x, *y};
    return out.isValid() ? std::optional(out) : std::nullopt;
}

// At zoom 1 the point 0°, 0° gives x = 1 and y = 1, the middle of the 2 by 2 grid. Clamping the
// latitude keeps the cosine away from zero at the poles and puts y at about 0 in the north and
// 2^zoom in the south.
WorldPoint worldPoint(double latitude, double longitude, std::int64_t zoom) {
    const auto n = static_cast<double>(gridSize(clampZoom(zoom)));
    const double phi =
        std::clamp(finiteOrZero(latitude), -maxLatitude, maxLatitude) * std::numbers::pi / 180.0;
    const double x = (finiteOrZero(longitude) + 180.0) / 360.0 * n;
    const double y =
        (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0 * n;
    return {x, y};
}

TileKey key(double latitude, double longitude, std::int64_t zoom) {
    const std::int64_t z = clampZoom(zoom);
    const std::int64_t last = gridSize(z) - 1;
    // Non-finite values are replaced before the wrap, since `fmod` of an infinity is NaN.
    // Longitude 180 wraps to −180 and so falls in column 0.
    const auto point = worldPoint(latitude, wrappedLongitude(finiteOrZero(longitude)), z);
    return TileKey{z, clampedInt64(std::floor(point.x), 0, last, 0),
                   clampedInt64(std::floor(point.y), 0, last, 0)};
}

Coordinate coordinate(WorldPoint point, std::int64_t zoom) {
    const auto n = static_cast<double>(gridSize(clampZoom(zoom)));
    const double latitude =
        std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * finiteOrZero(point.y) / n))) * 180.0 /
        std::numbers::pi;
    return {latitude, wrappedLongitude(finiteOrZero(point.x) / n * 360.0 - 180.0)};
}

// The longitude is not wrapped, unlike in `coordinate`: x = 2^z gives +180, the eastern edge of
// the world, rather than −180.
Coordinate corner(const TileKey& key) {
    const auto n = static_cast<double>(gridSize(clampZoom(key.z)));
    const auto x = static_cast<double>(key.x);
    const auto y = static_cast<double>(key.y);
    return {std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y / n))) * 180.0 / std::numbers::pi,
            x / n * 360.0 - 180.0};
}

std::string userAgent(std::string_view appVersion) {
    std::string_view version = trimmedBlanks(appVersion);
    if (version.empty()) {
        version = "1";
    }
    // Appended piece by piece from views: g++ 12's optimiser sees a false overflow in the
    // chained form.
    std::string out = "Trevanor/";
    out += version;
    out += " (+";
    out += siteURL;
    out += ')';
    return out;
}

std::optional<HttpRequest> request(const TileKey& key, const TileMeta* cached,
                                   std::string_view appVersion, std::string_view base) {
    const auto address = url(key, base);
    if (!address) {
        return std::nullopt;
    }
    HttpRequest out;
    out.method = "GET";
    out.url = *address;
    out.timeout = std::chrono::seconds(requestTimeoutS);
    out.totalTimeout = std::chrono::seconds(requestTimeoutS);
    out.maxReplyBytes = maxTileBytes;
    out.setHeader("User-Agent", userAgent(appVersion));
    out.setHeader("Accept", "image/png");
    // With these conditions the server may answer 304 without a body, so pass a record only while
    // its stored copy is still at hand.
    if (cached != nullptr) {
        if (cached->etag && !cached->etag->empty()) {
            out.setHeader("If-None-Match", *cached->etag);
        }
        if (cached->lastModified && !cached->lastModified->empty()) {
            out.setHeader("If-Modified-Since", *cached->lastModified);
        }
    }
    return out;
}

} // namespace OSMTiles

} // namespace ostrakel
