// Tile keys, Web Mercator conversions, addresses, cache paths, user agent and tile requests.
#include "ostrakel/sites/osm_tiles.hpp"
#include "ostrakel/sites/tile_cache_policy.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace ostrakel::tests::osm_tiles_test_cpp {
namespace {

// A key is valid when its zoom is 0 to 19 and both x and y lie in 0 to 2^z - 1. Zoom 3 has 8
// columns, so x = 7 is the last and x = 8 is already outside; zoom 19 ends at 2^19 - 1 = 524287.
TEST(OSMTiles, KeyValidityAtTheGridEdges) {
    struct Case {
        const char* name;
        TileKey key;
        bool valid;
    };
    const Case cases[] = {
        {"zoom 20", {20, 0, 0}, false},
        {"world tile", {0, 0, 0}, true},
        {"x = 2^z", {3, 8, 0}, false},
        {"last tile of zoom 3", {3, 7, 7}, true},
        {"negative y", {3, 0, -1}, false},
        {"negative zoom", {-1, 0, 0}, false},
        {"zoom 19 last", {19, 524287, 524287}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.isValid(), c.valid) << c.name;
    }
    EXPECT_EQ((TileKey{12, 2150, 1400}).description(), "12/2150/1400");
}

// An invalid key gives no address, while relativePath formats whatever it is given, so a caller
// that builds paths has to check the key itself. The base address may end in a slash without the
// result getting a doubled one.
TEST(OSMTiles, UrlAndRelativePath) {
    EXPECT_EQ(OSMTiles::url({12, 2150, 1400}),
              std::optional<std::string>("https://tile.openstreetmap.org/12/2150/1400.png"));
    EXPECT_EQ(OSMTiles::url({1, 0, 1}, "http://127.0.0.1:8080/"),
              std::optional<std::string>("http://127.0.0.1:8080/1/0/1.png"));
    EXPECT_FALSE(OSMTiles::url({20, 0, 0}));
    EXPECT_EQ(OSMTiles::relativePath({20, 0, 0}), "osm/20/0/0.png");
}

// Parsing is lenient about slashes, since a leading or doubled one is skipped, and about a plus
// sign before a number. It is strict about the rest: exactly three numbers after "osm", a
// lower-case ".png", and a key that passes isValid. A number too large for the integer type gives
// no key instead of a wrapped value.
TEST(OSMTiles, KeyOfRelativePath) {
    struct Case {
        const char* path;
        std::optional<TileKey> key;
    };
    const Case cases[] = {
        {"osm/12/2150/1400.png", TileKey{12, 2150, 1400}},
        {"/osm/0/0/0.png", TileKey{0, 0, 0}},
        {"osm//1/+1/1.png", TileKey{1, 1, 1}},
        {"osm/20/0/0.png", std::nullopt},
        {"osm/3/8/0.png", std::nullopt},
        {"osm/1/0/1.PNG", std::nullopt},
        {"tiles/1/0/1.png", std::nullopt},
        {"osm/1/0/1/2.png", std::nullopt},
        {"osm/1/a/1.png", std::nullopt},
        {"osm/1/0/.png", std::nullopt},
        {"osm/1/0/1x.png", std::nullopt},
        {"osm/99999999999999999999/0/0.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OSMTiles::key(std::string_view(c.path)), c.key) << c.path;
    }
}

// The column is floor((longitude + 180) / 360 * 2^z): Vienna at zoom 12 gives 196.3738 / 360 *
// 4096 = 2234.3, so 2234. Longitude wraps before that, so -190 becomes 170 and lands in column 7
// of 8, while latitude is clamped to the first or last row. Zoom is clamped to 0 to 19, which
// turns 25 into 19 and puts longitude 0 at 2^18 = 262144.
TEST(OSMTiles, TileOfAPoint) {
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        std::int64_t zoom;
        TileKey key;
    };
    const Case cases[] = {
        {"origin at zoom 1", 0, 0, 1, {1, 1, 1}},
        {"negative zoom", 10, 10, -3, {0, 0, 0}},
        {"zoom above 19", 0, 0, 25, {19, 262144, 262144}},
        {"known tile, Vienna", 48.2082, 16.3738, 12, {12, 2234, 1420}},
        {"known tile, Sydney", -33.8688, 151.2093, 10, {10, 942, 614}},
        {"longitude 180 wraps to -180", 0, 180, 3, {3, 0, 4}},
        {"longitude -180", 0, -180, 3, {3, 0, 4}},
        {"longitude 540 behaves as 180", 0, 540, 3, {3, 0, 4}},
        {"longitude -190 wraps east", 0, -190, 3, {3, 7, 4}},
        {"latitude 90 is the top edge", 90, 0, 3, {3, 4, 0}},
        {"latitude -90 is the bottom row", -90, 0, 3, {3, 4, 7}},
        {"just inside the north edge", 85.0511, 0, 5, {5, 16, 0}},
        {"just inside the south edge", -85.0511, 0, 5, {5, 16, 31}},
        {"NaN taken as 0", std::numeric_limits<double>::quiet_NaN(), 0, 1, {1, 1, 1}},
        {"infinite longitude taken as 0", 0, std::numeric_limits<double>::infinity(), 1, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OSMTiles::key(c.latitude, c.longitude, c.zoom), c.key) << c.name;
    }
}

// The corner of a tile is its north-west one, so the world tile gives the northern limit of the
// square Mercator map, atan(sinh(pi)) or about 85.0511 degrees. In the wrapping check at the end,
// x = 1.25 at zoom 0 is 1.25 * 360 - 180 = 270 degrees, which comes back as -90.
TEST(OSMTiles, CornersAndTheInverseProjection) {
    const auto world = OSMTiles::corner({0, 0, 0});
    EXPECT_NEAR(world.latitude, 85.0511287798, 1e-9);
    EXPECT_DOUBLE_EQ(world.longitude, -180);
    const auto centre = OSMTiles::corner({1, 1, 1});
    EXPECT_NEAR(centre.latitude, 0, 1e-12);
    EXPECT_DOUBLE_EQ(centre.longitude, 0);
    // A point goes to world units and back unchanged; the tile of the result is the same.
    for (const auto& [lat, lon] : {std::pair{48.2082, 16.3738}, std::pair{-33.8688, 151.2093},
                                   std::pair{36.2, 29.63}, std::pair{-85.0, -179.9}}) {
        // Both calls must get the same zoom, because world units are counted in tiles of that
        // zoom.
        const auto back = OSMTiles::coordinate(OSMTiles::worldPoint(lat, lon, 14), 14);
        EXPECT_NEAR(back.latitude, lat, 1e-9);
        EXPECT_NEAR(back.longitude, lon, 1e-9);
    }
    // Past the antimeridian the inverse wraps into [-180, 180).
    EXPECT_NEAR(OSMTiles::coordinate({1.25, 0.5}, 0).longitude, -90, 1e-9);
}

// The version is trimmed of spaces and tabs before use, and one that is blank after trimming is
// replaced by 1.
TEST(OSMTiles, UserAgent) {
    EXPECT_EQ(OSMTiles::userAgent("  "), "Trevanor/1 (+https://trevanor.org)");
    EXPECT_EQ(OSMTiles::userAgent(" 2.3\t"), "Trevanor/2.3 (+https://trevanor.org)");
    EXPECT_FALSE(OSMTiles::appVersion().empty());
}

TEST(OSMTiles, RequestCarriesOnlyPresentConditions) {
    EXPECT_FALSE(OSMTiles::request({20, 0, 0}, nullptr, "1.2"));
    const auto plain = OSMTiles::request({1, 0, 1}, nullptr, "1.2");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->method, "GET");
    EXPECT_EQ(plain->url, "https://tile.openstreetmap.org/1/0/1.png");
    EXPECT_EQ(plain->timeout, std::chrono::seconds(20));
    EXPECT_EQ(plain->header("user-agent"), "Trevanor/1.2 (+https://trevanor.org)");
    EXPECT_EQ(plain->header("Accept"), "image/png");
    EXPECT_FALSE(plain->header("If-None-Match"));
    EXPECT_FALSE(plain->header("If-Modified-Since"));

    // An empty tag counts as no tag, so only the date condition is sent.
    TileMeta emptyTag;
    emptyTag.etag = "";
    emptyTag.lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
    const auto dated = OSMTiles::request({1, 0, 1}, &emptyTag, "1.2");
    EXPECT_FALSE(dated->header("If-None-Match"));
    EXPECT_EQ(dated->header("If-Modified-Since"), "Sun, 06 Nov 1994 08:49:37 GMT");

    // The two conditions are independent: a tag without a date sends If-None-Match alone.
    TileMeta tagged;
    tagged.etag = "\"abc\"";
    const auto conditional = OSMTiles::request({1, 0, 1}, &tagged, "1.2");
    EXPECT_EQ(conditional->header("If-None-Match"), "\"abc\"");
    EXPECT_FALSE(conditional->header("If-Modified-Since"));
}

// Reading needs an object with all three members as whole numbers. A numeric string, a fraction or
// an array in z, x, y order throws instead of being converted.
TEST(OSMTiles, KeyJson) {
    EXPECT_EQ(toJson(TileKey{3, 1, 2}), nlohmann::json::parse(R"({"z":3,"x":1,"y":2})"));
    EXPECT_EQ(tileKeyFromJson(nlohmann::json::parse(R"({"z":3,"x":1,"y":2})")), (TileKey{3, 1, 2}));
    for (const char* bad : {R"({"z":3,"x":1})", R"({"z":3,"x":1,"y":"2"})", R"([3,1,2])",
                            R"({"z":3,"x":1.5,"y":2})"}) {
        EXPECT_THROW(tileKeyFromJson(nlohmann::json::parse(bad)), JsonReadError) << bad;
    }
}

} // namespace
} // namespace ostrakel::tests::osm_tiles_test_cpp
