// Map pictures composed from tiles, the service over the site maps folder, the cached tile
// provider, the network flag and the model the site map screens use.
#include "ostrakel/sites/cached_tile_overlay.hpp"
#include "ostrakel/sites/network_watch.hpp"
#include "ostrakel/sites/site_map_render.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/sites/site_maps_model.hpp"
#include "ostrakel/util/network_error.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>

// Fontconfig keeps its font caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace ostrakel {
namespace {

using ostrakel::tests::eventually;

namespace fs = std::filesystem;
using tests::TempDir;

/// A tile of one colour made from its key, so that a picture shows which tiles it used.
std::string colouredTile(const TileKey& key) {
    // Column and row each pick one of four levels, 40, 90, 140 or 190, so neighbouring tiles
    // differ while tiles four apart look alike. Column 6 gives 6 % 4 = 2 and a red of 140.
    ImageCodec::Picture tile{256, 256, {}};
    tile.rgb.resize(256 * 256 * 3);
    for (std::size_t i = 0; i < tile.rgb.size(); i += 3) {
        tile.rgb[i] = static_cast<std::uint8_t>(40 + (key.x % 4) * 50);
        tile.rgb[i + 1] = static_cast<std::uint8_t>(40 + (key.y % 4) * 50);
        tile.rgb[i + 2] = 200;
    }
    return ImageCodec::encodeJpeg(tile, 95);
}

// Rows are stored one after another with three bytes per pixel. Nothing checks the bounds, and the
// pointer goes into the picture's own buffer, so the picture has to outlive it.
const std::uint8_t* pixelAt(const ImageCodec::Picture& p, std::int64_t x, std::int64_t y) {
    return &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
}

TEST(SiteMapRender, ComposesTheSpanWithPinAndAttribution) {
    // The equator is about 40,075 km round, so a 256 px tile at zoom 15 shows about 4.78 m per
    // pixel. The span asks for 3000 / 640 = 4.69, hence 15. At latitude 60 the ground per pixel
    // halves and one level less fits. One metre over 640 px would need far more than level 19,
    // where the result is capped.
    EXPECT_EQ(SiteMapRender::zoom(0, 3000, 640), 15);
    EXPECT_EQ(SiteMapRender::zoom(60, 3000, 640), 14); // tiles cover less ground up north
    EXPECT_EQ(SiteMapRender::zoom(0, 1, 640), 19);
    EXPECT_EQ(SiteMapRender::zoom(0, 4e7, 640), 1);

    std::set<std::int64_t> columns;
    std::int64_t zoom = -1;
    const auto picture = SiteMapRender::compose(
        -8.34, 115.54, 3000, 640, 400,
        [&](const TileKey& key) {
            EXPECT_TRUE(key.isValid());
            columns.insert(key.x);
            // Each call overwrites the value, so the check below sees the zoom of the last tile
            // asked for.
            zoom = key.z;
            return colouredTile(key);
        },
        OSMTiles::attribution);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 400);
    EXPECT_EQ(zoom, 15);
    // 3,000 m over 640 px at zoom 15 near the equator is about 2.5 tiles wide.
    EXPECT_GE(columns.size(), 3u);
    // A stretch of 2.5 tiles that starts past the middle of a tile reaches into a fourth column
    // but never a fifth.
    EXPECT_LE(columns.size(), 4u);
    // The pin's red head sits just above the centre.
    const auto* pin = pixelAt(picture, 320, 200 - 14);
    // The centre lies in column 26900, whose test tile has a red of 40, so a red above 180 can
    // only come from the pin.
    EXPECT_GT(pin[0], 180);
    EXPECT_LT(pin[1], 90);
    // The attribution's pale box fills the bottom right corner.
    const auto* corner = pixelAt(picture, 638, 398);
    // Red and green are compared because blue is 200 in each test tile and would not tell the box
    // from the map.
    EXPECT_GT(corner[0], 150);
    EXPECT_GT(corner[1], 150);
    // The top left corner shows a tile, blue as every test tile is.
    EXPECT_GT(pixelAt(picture, 2, 2)[2], 150);
}

TEST(SiteMapRender, WrapsAtTheAntimeridianAndRefusesBadInput) {
    // Zoom 15 has 32,768 columns. Longitude 179.999 falls at 359.999 / 360 * 32,768 = 32,767.9,
    // close to the end of the last column, so the right half of the picture has to continue at
    // column 0.
    std::set<std::int64_t> columns;
    SiteMapRender::compose(
        0, 179.999, 3000, 640, 400,
        [&](const TileKey& key) {
            EXPECT_TRUE(key.isValid()) << key.description();
            columns.insert(key.x);
            return colouredTile(key);
        },
        "");
    EXPECT_TRUE(columns.contains(0));             // east of the line: the first column
    EXPECT_TRUE(columns.contains((1 << 15) - 1)); // west of it: the last

    const auto tiles = [](const TileKey& key) { return colouredTile(key); };
    // The fields follow the order of compose's first five arguments.
    struct Case {
        double lat, lon, span;
        std::int64_t w, h;
    };
    // Each row spoils one value and keeps the others valid, so a row that does not throw points at
    // the check that let it through: latitude, longitude twice, span twice, width, then height.
    for (const Case c :
         {Case{91, 0, 3000, 640, 400}, Case{0, std::nan(""), 3000, 640, 400},
          Case{0, 181, 3000, 640, 400}, Case{0, 0, 0, 640, 400}, Case{0, 0, INFINITY, 640, 400},
          Case{0, 0, 3000, 0, 400}, Case{0, 0, 3000, 640, 100'000}}) {
        EXPECT_THROW(SiteMapRender::compose(c.lat, c.lon, c.span, c.w, c.h, tiles, ""),
                     SiteMapError);
    }
    // Near a pole the picture runs off the grid and shows plain ground there.
    const auto polar = SiteMapRender::compose(90, 0, 3000, 64, 40, tiles, "");
    // Latitude 90 is still accepted, while 91 is refused above, and the picture keeps the size
    // asked for.
    EXPECT_EQ(polar.width, 64);

    // One missing tile: no picture, and the tile source's own error.
    int calls = 0;
    EXPECT_THROW(SiteMapRender::compose(
                     0, 0, 3000, 640, 400,
                     [&](const TileKey& key) {
                         // The first tile is delivered and the second fails, so the error arrives
                         // when part of the picture could already have been drawn.
                         if (++calls == 2) {
                             throw TileCacheError(TileCacheError::Kind::notCached);
                         }
                         return colouredTile(key);
                     },
                     ""),
                 TileCacheError);
    // Bytes that arrive but cannot be decoded end in ImageError, not in SiteMapError, which is
    // kept for bad arguments and missing imagery in these tests.
    EXPECT_THROW(
        SiteMapRender::compose(
            0, 0, 3000, 64, 40, [](const TileKey&) { return std::string("not a tile"); }, ""),
        ImageError);
}

// Answers tile requests in the process with the coloured tile for the address. The function from
// fetch holds a pointer to this object, so the server must outlive every cache built on it. The
// counter and the switch are atomic because tiles may be loaded on another thread.
struct FakeServer {
    std::atomic<int> requests{0};
    std::atomic<bool> offline{false};
    OSMTileCache::Fetch fetch() {
        return [this](const HttpRequest& request) -> HttpReply {
            // Counted before the offline check, so a request that fails is counted as well.
            ++requests;
            if (offline) {
                throw NetworkError(NetworkError::Code::notConnectedToInternet, "offline");
            }
            const auto tail = request.url.substr(request.url.find("/", 8));
            // A path that names no tile gives an empty key, and with it a 404 and an empty body.
            const auto key = OSMTiles::key("osm" + tail);
            HttpReply reply;
            reply.status = key ? 200 : 404;
            reply.body = key ? colouredTile(*key) : "";
            return reply;
        };
    }
};

TEST(SiteMaps, RendersFromTheCacheAlsoOffline) {
    // Declared first and so destroyed last: the folder and the server are still there while the
    // maps are torn down.
    TempDir dir;
    FakeServer server;
    const SiteMaps maps(dir.path() / "sitemaps", OSMTiles::defaultCapBytes, server.fetch(),
                        "https://tiles.test");
    EXPECT_FALSE(fs::exists(dir.path() / "sitemaps")); // construction writes nothing
    EXPECT_TRUE(maps.offers(SiteMapStyle::standard));
    EXPECT_FALSE(maps.offers(SiteMapStyle::satellite));
    // The time is passed in on each call, so tiles can be aged without waiting.
    const Date now{800'000'000};
    const std::string first = maps.render(47.6, 9.4, SiteMapStyle::standard, 3000, 640, 400, now);
    EXPECT_EQ(ImageCodec::readHeader(first).format, ImageCodec::Format::jpeg);
    // Kept as the mark for the offline part. It must be above zero, or the later comparison would
    // hold even if nothing had ever been fetched.
    const int sent = server.requests.load();
    EXPECT_GT(sent, 0);
    EXPECT_GT(maps.totalBytes(), 0);

    // From here until the switch is turned back, each request throws. The replies carry no caching
    // headers, which gives a tile one week of freshness: 60 seconds later it is still fresh, 60
    // days later it is stale.
    server.offline = true;
    const std::string again = maps.render(47.6, 9.4, SiteMapStyle::standard, 3000, 640, 400,
                                          Date{now.secondsSince2001 + 60});
    EXPECT_EQ(server.requests.load(), sent); // fresh tiles come from disk without a request
    EXPECT_EQ(again, first);
    // Stale and offline: still the stored tiles.
    EXPECT_NO_THROW(maps.render(47.6, 9.4, SiteMapStyle::standard, 3000, 640, 400,
                                Date{now.secondsSince2001 + 60 * 86'400.0}));
    // Never stored and offline: no picture.
    EXPECT_THROW(maps.render(-33, 151, SiteMapStyle::standard, 3000, 640, 400, now), NetworkError);
    // EXPECT_THROW cannot look at the kind, so the error is caught by hand and ADD_FAILURE covers
    // the case of no throw. The server is still offline here, yet the error has to name the
    // missing imagery and not the network.
    try {
        maps.render(47.6, 9.4, SiteMapStyle::satellite, 3000, 640, 400, now);
        ADD_FAILURE();
    } catch (const SiteMapError& error) {
        EXPECT_EQ(error.kind(), SiteMapError::Kind::noImagery);
    }

    const SiteMaps withImagery(
        dir.path() / "other", OSMTiles::defaultCapBytes,
        [&] {
            // The switch is read on each request, not when the function is made, so this brings
            // the earlier maps back online too.
            server.offline = false;
            return server.fetch();
        }(),
        "https://tiles.test", "https://imagery.test");
    EXPECT_TRUE(withImagery.offers(SiteMapStyle::satellite));
    EXPECT_NO_THROW(withImagery.render(1, 1, SiteMapStyle::satellite, 3000, 64, 40, now));
    // Satellite tiles get a folder of their own below the root.
    EXPECT_TRUE(fs::exists(dir.path() / "other" / "imagery"));
}

TEST(CachedOSMTileOverlay, AddressesAndLoads) {
    TempDir dir;
    FakeServer server;
    auto cache =
        std::make_shared<OSMTileCache>(dir.path(), OSMTiles::defaultCapBytes, "1", server.fetch());
    const CachedOSMTileOverlay overlay(cache);
    // The path {3, 2, 4, 2} becomes the key {4, 3, 2}: its third number, the zoom, moves to the
    // front, and its fourth is not part of the key.
    EXPECT_EQ(overlay.url({3, 2, 4, 2}), *OSMTiles::url(TileKey{4, 3, 2}));
    // An address is returned even for a tile that does not exist, here the bare server root. Zoom
    // 20 is too deep, and the next path asks for column 2 at zoom 1, which has only columns 0 and
    // 1.
    EXPECT_EQ(overlay.url({0, 0, 20, 1}), "https://tile.openstreetmap.org/");
    EXPECT_EQ(overlay.url({2, 0, 1, 1}), "https://tile.openstreetmap.org/");

    // Turns the callback into a plain return value. The callback refers to locals of this lambda,
    // so it must not return before the loading thread has finished.
    const auto load = [&](TilePath path) {
        std::promise<std::pair<std::optional<std::string>, std::exception_ptr>> done;
        std::atomic<int> calls{0};
        // The loading thread holds the cache while it runs: once it has let go, every answer
        // it was going to give has been given.
        const auto idle = cache.use_count();
        overlay.loadTile(path, [&](std::optional<std::string> bytes, std::exception_ptr error) {
            // Counted before the promise is set: a second set_value would throw, and the extra
            // answer would then go uncounted.
            ++calls;
            done.set_value({std::move(bytes), error});
        });
        auto result = done.get_future().get();
        // The future is ready after the first answer. Checking the count without this wait could
        // miss a second one that comes late.
        EXPECT_TRUE(eventually([&] { return cache.use_count() == idle; }));
        EXPECT_EQ(calls.load(), 1);
        return result;
    };
    const auto [bytes, error] = load({1, 1, 2, 1});
    EXPECT_EQ(bytes, colouredTile(TileKey{2, 1, 1}));
    EXPECT_FALSE(error);

    const auto [none, failure] = load({0, 0, 20, 1});
    EXPECT_FALSE(none);
    // Has to stop the test on failure, since rethrowing a null exception pointer is undefined.
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const TileCacheError& e) {
        EXPECT_EQ(e.kind(), TileCacheError::Kind::invalidTile);
    }
}

TEST(NetworkWatch, OnlineUntilToldAndNotifiesOnlyChanges) {
    NetworkWatch watch;
    EXPECT_TRUE(watch.online());
    std::vector<bool> heard;
    const auto token = watch.observe([&](bool online) { heard.push_back(online); });
    // The watch starts online, so this update changes nothing and nobody is told.
    watch.pathUpdate(true);
    EXPECT_TRUE(heard.empty());
    watch.pathUpdate(false);
    // The repeated value must not add a second entry to the list.
    watch.pathUpdate(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(watch.online());
    // Forgetting the token ends the notifications only; the state itself goes on following the
    // updates.
    watch.forget(token);
    watch.pathUpdate(true);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(watch.online());
}

// A small grey picture that is a real JPEG, so that a thumbnail can be decoded from it.
std::string pictureBytes() {
    ImageCodec::Picture picture{64, 40, {}};
    picture.rgb.assign(64 * 40 * 3, 120);
    return ImageCodec::encodeJpeg(picture, 82);
}

// The order of the members matters: the maps need the folder and the server, and the model needs
// the maps, so each is built after what it uses and destroyed before it. The render function
// captures this, so the fixture has to stay where it was built.
struct ModelFixture {
    TempDir dir;
    FakeServer server;
    std::atomic<int> renders{0};
    // Left empty, each render returns the grey picture. Set it before a capture starts, as nothing
    // guards it against a render on another thread.
    std::function<std::string(const DiveSite&, SiteMapStyle)> renderHook;
    std::shared_ptr<SiteMaps> maps = std::make_shared<SiteMaps>(
        dir.path() / "sitemaps", OSMTiles::defaultCapBytes, server.fetch(), "https://tiles.test");
    SiteMapsModel model{maps, [this](const DiveSite& site, SiteMapStyle style) {
                            // Counted before the hook runs, so renders that throw or block are
                            // included.
                            ++renders;
                            return renderHook ? renderHook(site, style) : pictureBytes();
                        }};
};

// Only the position is set. Tests with two sites rely on each new DiveSite having its own id,
// while a copy keeps the id of its source.
DiveSite modelSite(double latitude, double longitude) {
    DiveSite site;
    site.latitude = latitude;
    site.longitude = longitude;
    return site;
}

TEST(SiteMapsModel, AutomaticCaptureDecidesAfresh) {
    ModelFixture f;
    const DiveSite site = modelSite(28.5, 34.5);
    f.model.autoCapture(site, true);
    EXPECT_EQ(f.renders.load(), 0); // not while OpenStreetMap maps are off
    f.model.setAutomaticAllowed(true);

    DiveSite north = site;
    north.latitude = 91;
    DiveSite lost = site;
    lost.longitude = std::nan("");
    // Three separate reasons to do nothing: the flag is false, the latitude is out of range, the
    // longitude is not a number. None of them may render or raise the version.
    f.model.autoCapture(site, false);
    f.model.autoCapture(north, true);
    f.model.autoCapture(lost, true);
    EXPECT_EQ(f.renders.load(), 0);
    EXPECT_EQ(f.model.version(), 0);

    // An old picture 30 m away and ten days old is kept, with or without a satellite one.
    const double thirty = 30.0 / 111'195.0;
    // Only the latitude is moved, because a degree of it covers about 111,195 m at any longitude.
    // 30 m is then about 0.00027 degrees.
    DiveSite near = site;
    near.latitude += thirty;
    // Saved directly in the store and not through the model, so neither the render count nor the
    // version moves.
    f.maps->snapshots().save(pictureBytes(), near, SiteMapStyle::standard, 3000,
                             Date{Date::now().secondsSince2001 - 10 * 86'400.0});
    f.model.autoCapture(site, true);
    EXPECT_EQ(f.renders.load(), 0);

    // 60 m from the picture: a new standard picture replaces it.
    DiveSite far = site;
    // The stored picture lies 30 m north of the site and this position 30 m south of it, which
    // makes the 60 m.
    far.latitude -= thirty;
    f.model.autoCapture(far, true);
    EXPECT_EQ(f.renders.load(), 1);
    EXPECT_EQ(f.model.version(), 1);
    // Still one record: the new picture took the place of the old one instead of joining it.
    ASSERT_EQ(f.maps->snapshots().all().size(), 1u);
    EXPECT_EQ(f.model.snapshot(site.id, SiteMapStyle::standard)->latitude, far.latitude);
    EXPECT_FALSE(f.model.snapshot(site.id, SiteMapStyle::satellite));

    // A failure is swallowed and not remembered: the next call tries again.
    f.renderHook = [](const DiveSite&, SiteMapStyle) -> std::string {
        throw NetworkError(NetworkError::Code::notConnectedToInternet, "offline");
    };
    const DiveSite other = modelSite(1, 1);
    f.model.autoCapture(other, true);
    f.model.autoCapture(other, true);
    // One render from before plus the two failed attempts. The version also went from 1 to 3, so a
    // failed attempt raises it as well.
    EXPECT_EQ(f.renders.load(), 3);
    EXPECT_EQ(f.model.version(), 3);
}

TEST(SiteMapsModel, OneCaptureOfASiteAtATime) {
    ModelFixture f;
    const DiveSite site = modelSite(10, 10);
    std::promise<void> entered;
    std::promise<void> release;
    auto gate = release.get_future().share();
    f.renderHook = [&](const DiveSite&, SiteMapStyle) {
        // Tells the test that the render is under way. A second render would throw here, because a
        // promise can be set only once.
        entered.set_value();
        gate.wait();
        return pictureBytes();
    };
    // A plain integer is enough: the capturing thread writes it and the test reads it only after
    // the join.
    std::int64_t changes = 0;
    f.model.setOnChange([&] { ++changes; });
    std::thread first([&] { f.model.capture(site, {SiteMapStyle::standard}); });
    entered.get_future().wait();
    // From here to the join the checks must not leave the test early, because destroying a thread
    // that can still be joined ends the process.
    EXPECT_EQ(f.model.busy(), std::set{site.id});
    f.model.capture(site, {SiteMapStyle::standard}); // returns at once, no error
    f.model.setAutomaticAllowed(true);
    f.model.autoCapture(modelSite(20, 20), true); // never beside another capture
    EXPECT_EQ(f.model.version(), 0);
    // Must come before the join, or both threads would wait for each other.
    release.set_value();
    first.join();
    EXPECT_TRUE(f.model.busy().empty());
    EXPECT_EQ(f.model.version(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.renders.load(), 1);
    EXPECT_TRUE(f.model.hasSnapshot(site.id));
}

TEST(SiteMapsModel, FailedStyleKeepsEarlierPictures) {
    ModelFixture f;
    const DiveSite site = modelSite(10, 10);
    f.renderHook = [](const DiveSite&, SiteMapStyle style) {
        if (style == SiteMapStyle::satellite) {
            throw SiteMapError(SiteMapError::Kind::noImagery);
        }
        return pictureBytes();
    };
    // Unlike autoCapture, capture passes the error on to its caller. The standard picture made in
    // the same call stays stored.
    EXPECT_THROW(f.model.capture(site, {SiteMapStyle::standard, SiteMapStyle::satellite}),
                 SiteMapError);
    EXPECT_TRUE(f.model.snapshot(site.id, SiteMapStyle::standard));
    EXPECT_FALSE(f.model.snapshot(site.id, SiteMapStyle::satellite));
    EXPECT_TRUE(f.model.busy().empty());
    // A call that fails partway raises the version once, and the site is no longer busy. A call
    // with no styles at all also counts as one change.
    EXPECT_EQ(f.model.version(), 1);
    f.model.capture(site, {});
    EXPECT_EQ(f.model.version(), 2);
    EXPECT_EQ(f.model.snapshotBytes(), f.maps->snapshots().totalBytes());
    EXPECT_EQ(f.model.totalBytes(), f.model.tileBytes() + f.model.snapshotBytes());
}

TEST(SiteMapsModel, ThumbnailsAreCachedUntilPicturesGo) {
    ModelFixture f;
    const DiveSite site = modelSite(10, 10);
    f.model.capture(site, {SiteMapStyle::standard});
    const auto record = *f.model.snapshot(site.id, SiteMapStyle::standard);
    const auto thumb = f.model.thumbnail(record, 32);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width, 32);
    // The file is deleted behind the model's back, so only the cache can still supply the
    // thumbnail.
    fs::remove(f.maps->snapshots().url(record)); // a second ask must not read the file
    EXPECT_EQ(f.model.thumbnail(record, 32), thumb);
    EXPECT_FALSE(f.model.thumbnail(record, 16)); // another size is another key

    // The record is a copy and can still be asked for, but the cached thumbnail must go together
    // with the picture.
    f.model.remove(site.id);
    EXPECT_FALSE(f.model.thumbnail(record, 32)); // emptied: read again, and gone
    EXPECT_FALSE(f.model.hasSnapshot(site.id));

    auto key = SiteMapsModel::thumbnailKey(record, 32);
    // The time taken comes from the clock here, so only the file name part can be compared.
    EXPECT_EQ(key.substr(0, record.fileName.size() + 1), record.fileName + "|");
    auto whole = record;
    // The time is written in seconds since 1970 with its fraction, and a whole second still shows
    // ".0". Pictures with the same name but different times therefore get different keys.
    whole.takenAt = Date::fromSecondsSince1970(1'700'000'000);
    EXPECT_EQ(SiteMapsModel::thumbnailKey(whole, 64), whole.fileName + "|1700000000.0|64");
    whole.takenAt = Date::fromSecondsSince1970(1'700'000'000.5);
    EXPECT_EQ(SiteMapsModel::thumbnailKey(whole, 64), whole.fileName + "|1700000000.5|64");
}

TEST(SiteMapsModel, RemovalsRaiseTheVersion) {
    ModelFixture f;
    const DiveSite a = modelSite(10, 10);
    const DiveSite b = modelSite(11, 11);
    f.model.capture(a, {SiteMapStyle::standard});
    f.model.capture(b, {SiteMapStyle::standard});
    EXPECT_EQ(f.model.version(), 2);
    // An empty list of sites to keep removes nothing, but the call still raises the version.
    f.model.prune({});
    EXPECT_EQ(f.model.version(), 3);
    EXPECT_TRUE(f.model.hasSnapshot(a.id));
    f.model.prune({a.id});
    EXPECT_FALSE(f.model.hasSnapshot(b.id));
    // The captures use the render hook and load no tiles, so one is fetched here to give
    // clearTiles something to remove.
    f.maps->tiles().data(TileKey{1, 0, 0}, Date::now());
    EXPECT_GT(f.model.tileBytes(), 0);
    f.model.flush();
    f.model.clearTiles();
    EXPECT_EQ(f.model.tileBytes(), 0);
    f.model.clearSnapshots();
    EXPECT_FALSE(f.model.hasSnapshot(a.id));
    // From 3 to 7 over the second prune, flush, clearTiles and clearSnapshots.
    EXPECT_EQ(f.model.version(), 7);
}

} // namespace
} // namespace ostrakel
