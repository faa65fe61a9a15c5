// The offline tile cache: fresh tiles from disk, conditional refresh, shared downloads, the
// download limit, the pause after refusals, stale copies when offline, the byte cap, and an
// index file it did not write.
#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/network_error.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/http_serving.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrakel::tests::osm_tile_cache_test_cpp {
namespace {

using ostrakel::tests::eventually;

namespace fs = std::filesystem;
using tests::TempDir;

// Drives the offline tile cache with explicit times, so days pass without waiting. Replies come
// from one of three sources: a real HTTP server on the loopback address, a scripted queue, or a
// gate that holds requests open for the concurrency tests. Each source records what was asked,
// because the number and the headers of requests are often the only sign that a tile came from
// disk. Each cache works in its own temporary folder; opening a second cache over the same folder
// stands for a restart. The last tests cover damaged index files, the limits of the default
// fetcher and the folder helpers.
const Date t0{800'000'000};
constexpr double day = 86'400;
// An 8-byte PNG signature followed by 10 bytes of text, 18 bytes in all. It is not a decodable
// image, so the tests rely on the cache passing tile contents through without decoding them.
const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "tile-bytes";

Date at(double seconds) {
    return Date{t0.secondsSince2001 + seconds};
}

/// A loopback tile server whose answers a test sets per request.
class TileServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit TileServer(Handler handler) : handler_(std::move(handler)) {
        // The pattern matches every path, so a wrongly built address is still recorded and shows
        // up in the test's comparison.
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // Requests arrive on the server's threads while the test reads the list, hence the
                // lock. It ends before the handler runs, so a handler is not called with the mutex
                // held.
                const std::lock_guard hold(mutex_);
                requests_.push_back(request);
            }
            handler_(request, response);
        });
        // The port is bound before the serving thread starts. It is therefore known when `base` is
        // called, and parallel test runs do not fight over a fixed number.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = ostrakel::tests::serveBound(server_, port_);
    }
    ~TileServer() {
        // The server must stop before the join; otherwise the thread would go on serving and the
        // destructor would never return. Joining here also ends the thread before the members it
        // uses are destroyed.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so the caller can inspect it while further requests come
    // in.
    std::vector<httplib::Request> requests() const {
        const std::lock_guard hold(mutex_);
        return requests_;
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<httplib::Request> requests_;
};

// Uses the real HTTP client with isolation switched off, so requests do reach the loopback server.
OSMTileCache::Fetch network() {
    return OSMTileCache::defaultFetcher(std::make_shared<CurlHttpClient>(), false);
}

HttpReply answer(int status, std::string body = {}, std::vector<HttpHeader> headers = {}) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers = std::move(headers);
    return reply;
}

/// A fetch function that records requests and answers from a queue; an empty queue is the
/// computer being offline.
struct Script {
    std::mutex mutex;
    // Holds each request handed to the fetch function, including those that then fail as offline.
    std::vector<HttpRequest> sent;
    std::vector<HttpReply> replies;

    // The returned function keeps a pointer to this object, so the script has to outlive the
    // cache. Tests declare it before the cache, which makes it go last.
    OSMTileCache::Fetch fetch() {
        return [this](const HttpRequest& request) {
            const std::lock_guard hold(mutex);
            // Recording comes before the offline check, so a failed attempt still counts as sent.
            sent.push_back(request);
            if (replies.empty()) {
                throw NetworkError(NetworkError::Code::notConnectedToInternet, "offline");
            }
            HttpReply reply = replies.front();
            replies.erase(replies.begin());
            return reply;
        };
    }
};

// Both the kind and the status must match. An error of another type is not caught here and fails
// the calling test.
void expectUnavailable(const std::function<void()>& call, std::int64_t status) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const TileCacheError& error) {
        EXPECT_EQ(error, TileCacheError(TileCacheError::Kind::unavailable, status));
    }
}

TEST(OSMTileCache, DownloadsOnceThenServesFromDisk) {
    TempDir dir;
    TileServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
        response.set_header("ETag", "\"v1\"");
        response.set_header("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
    });
    const fs::path folder = SiteMaps::tilesFolder(dir.path());
    OSMTileCache cache(folder, OSMTiles::defaultCapBytes, "9.9", network(), server.base());
    EXPECT_EQ(cache.data({12, 2150, 1400}, t0), png);
    // Ten minutes later the tile is still fresh, so it comes from disk and the request count stays
    // at 1.
    EXPECT_EQ(cache.data({12, 2150, 1400}, at(600)), png);
    EXPECT_EQ(cache.requestsSent(), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.path, "/12/2150/1400.png");
    EXPECT_EQ(request.get_header_value("User-Agent"), "Trevanor/9.9 (+https://trevanor.org)");
    // A first download has no stored tag, so it must not be conditional.
    EXPECT_FALSE(request.has_header("If-None-Match"));

    const auto meta = cache.meta({12, 2150, 1400});
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->bytes, static_cast<std::int64_t>(png.size()));
    EXPECT_EQ(meta->etag, std::optional<std::string>("\"v1\""));
    EXPECT_EQ(meta->lastModified, std::optional<std::string>("Sun, 06 Nov 1994 08:49:37 GMT"));
    // The server sent no cache lifetime, and the tile is still held fresh for at least seven days.
    EXPECT_GE(meta->freshUntil.secondsSince2001, t0.secondsSince2001 + 7 * day);
    // Serving from disk moves the access time forward, which the eviction order depends on.
    EXPECT_EQ(meta->lastAccess, at(600));

    // Files and folders are the owner's only; the index appears on flush.
    const fs::path file = folder / "osm/12/2150/1400.png";
    EXPECT_EQ(AtomicFile::read(file, 1 << 20), std::optional(png));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "osm/12").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Up to this point the index exists only in memory; the tile file itself is already on disk.
    EXPECT_FALSE(fs::exists(folder / "tiles.json"));
    cache.flush();
    ASSERT_EQ(::stat((folder / "tiles.json").c_str(), &info), 0);
    // The index file is readable and writable by its owner only, while the folders also need the
    // execute bit to be entered.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto index = nlohmann::json::parse(*AtomicFile::read(folder / "tiles.json", 1 << 20));
    EXPECT_TRUE(index.contains("osm/12/2150/1400.png"));

    // A new cache over the folder serves the tile from its file.
    OSMTileCache again(folder, OSMTiles::defaultCapBytes, "9.9", network(), server.base());
    EXPECT_EQ(again.data({12, 2150, 1400}, at(day)), png);
    EXPECT_EQ(again.requestsSent(), 0);
    // The tag is not part of the image, so finding it again shows that the new cache has read the
    // index.
    EXPECT_EQ(again.meta({12, 2150, 1400})->etag, meta->etag);
}

TEST(OSMTileCache, StaleTileRevalidatesWith304) {
    TempDir dir;
    // Atomic because the handler runs on a server thread, not on the thread that declared it.
    std::atomic<int> round{0};
    TileServer server([&round](const httplib::Request&, httplib::Response& response) {
        if (round++ == 0) {
            response.set_content(png, "image/png");
            response.set_header("ETag", "\"v1\"");
            response.set_header("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
        } else {
            response.status = 304;
            response.set_header("ETag", "\"v2\"");
            response.set_header("Cache-Control", "max-age=2592000");
        }
    });
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", network(), server.base());
    ASSERT_EQ(cache.data({3, 1, 2}, t0), png);
    // Eight days is past the seven-day minimum, so the stored tile has to be checked with the
    // server again.
    const Date later = at(8 * day);
    EXPECT_EQ(cache.data({3, 1, 2}, later), png);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].get_header_value("If-None-Match"), "\"v1\"");
    EXPECT_EQ(server.requests()[1].get_header_value("If-Modified-Since"),
              "Sun, 06 Nov 1994 08:49:37 GMT");
    const auto meta = cache.meta({3, 1, 2});
    // The new lifetime counts from the check, not from the first download: 2,592,000 seconds is 30
    // days after `later`.
    EXPECT_DOUBLE_EQ(meta->freshUntil.secondsSince2001, later.secondsSince2001 + 2'592'000);
    EXPECT_EQ(meta->fetchedAt, later);
    EXPECT_EQ(meta->etag, std::optional<std::string>("\"v2\""));
    // The 304 carried no modification date, so the stored one is kept, whereas the tag it did
    // carry replaces the old one.
    EXPECT_EQ(meta->lastModified, std::optional<std::string>("Sun, 06 Nov 1994 08:49:37 GMT"));
}

// Two things are tested separately for each answer: whether the caller gets the stale copy or an
// error, and whether the cache stops asking for a while. The refusals 429, 503 and 403 start a
// pause; 404, an empty 200 and an unexpected 304 do not.
TEST(OSMTileCache, AnswersWithoutANewTile) {
    // Each case: a stale stored tile, or none, meets one answer.
    struct Case {
        const char* name;
        bool stored;
        HttpReply reply;
        std::int64_t status; // of the failure without a copy; 0: the copy is served
        bool pauses;
    };
    const Case cases[] = {
        {"429 with a copy", true, answer(429), 0, true},
        {"503 without a copy", false, answer(503), 503, true},
        {"403 without a copy", false, answer(403), 403, true},
        {"404 without a copy", false, answer(404), 404, false},
        {"404 with a copy", true, answer(404), 0, false},
        {"empty 200 with a copy", true, answer(200), 0, false},
        {"empty 200 without a copy", false, answer(200), 200, false},
        {"304 without a copy", false, answer(304), 304, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Script script;
        OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
        std::optional<TileMeta> before;
        if (c.stored) {
            // The stored copy is made by a normal download with the same script, so its record is
            // one the cache wrote itself.
            script.replies.push_back(answer(200, png));
            ASSERT_EQ(cache.data({5, 1, 1}, t0), png);
            before = cache.meta({5, 1, 1});
        }
        script.replies.push_back(c.reply);
        const Date stale = at(10 * day);
        if (c.status == 0) {
            EXPECT_EQ(cache.data({5, 1, 1}, stale), png);
            // A failed refresh may change nothing but the access time. The old freshness date in
            // particular must stay, or the stale copy would pass as fresh and not be checked
            // again.
            auto expected = *before;
            expected.lastAccess = stale;
            EXPECT_EQ(cache.meta({5, 1, 1}), std::optional(expected));
        } else {
            expectUnavailable([&] { cache.data({5, 1, 1}, stale); }, c.status);
        }
        // During a pause an unknown tile fails with 429 and sends nothing.
        const auto sent = script.sent.size();
        // One good reply is queued before the pause is tested. If the cache sent a request too
        // early, it would receive this tile and the expected error would be missing.
        script.replies.push_back(answer(200, png));
        if (c.pauses) {
            // The pause lasts 600 seconds: at 599 the request is held back, at 600 it goes out.
            // The error is 429 whichever refusal began the pause, so after a 503 the second tile
            // still reports 429.
            expectUnavailable([&] { cache.data({5, 2, 2}, at(10 * day + 599)); }, 429);
            EXPECT_EQ(script.sent.size(), sent);
            EXPECT_EQ(cache.data({5, 2, 2}, at(10 * day + 600)), png);
        } else {
            EXPECT_EQ(cache.data({5, 2, 2}, at(10 * day + 1)), png);
        }
        // Either branch must use exactly one further request, the one that brought the second
        // tile.
        EXPECT_EQ(script.sent.size(), sent + 1);
    }
}

TEST(OSMTileCache, PauseServesStaleCopiesWithoutRequests) {
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    // Only two replies are prepared. A third request would find the computer offline and the stale
    // copy would be served just the same, so the count of two at the end is what shows that
    // nothing was sent.
    script.replies = {answer(200, png), answer(429)};
    ASSERT_EQ(cache.data({6, 1, 1}, t0), png);
    ASSERT_EQ(cache.data({6, 1, 1}, at(8 * day)), png); // refused: the copy
    EXPECT_EQ(cache.data({6, 1, 1}, at(8 * day + 300)), png);
    // A tile without a copy cannot be served during the pause and fails at once.
    expectUnavailable([&] { cache.data({6, 9, 9}, at(8 * day + 300)); }, 429);
    EXPECT_EQ(script.sent.size(), 2u);
    EXPECT_EQ(cache.requestsSent(), 2);
}

TEST(OSMTileCache, OfflineServesStaleCopyAndDoesNotPause) {
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    script.replies = {answer(200, png)};
    ASSERT_EQ(cache.data({6, 1, 1}, t0), png);
    EXPECT_EQ(cache.data({6, 1, 1}, at(8 * day)), png); // offline: the stale copy
    // With no copy to fall back on, the network error reaches the caller unchanged and is not
    // turned into a cache error.
    EXPECT_THROW(cache.data({6, 2, 2}, at(8 * day)), NetworkError);
    script.replies = {answer(200, png)};
    // One second later a request goes out again, so being offline is not treated like a refusal by
    // the server.
    EXPECT_EQ(cache.data({6, 2, 2}, at(8 * day + 1)), png); // no pause followed
}

TEST(OSMTileCache, VanishedFileLeadsToAnUnconditionalRequest) {
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    script.replies = {answer(200, png, {{"ETag", "\"v1\""}}), answer(200, png)};
    ASSERT_EQ(cache.data({6, 1, 1}, t0), png);
    // The file is deleted behind the cache's back, while the index in memory still lists the tile
    // as fresh.
    fs::remove(cache.fileURL({6, 1, 1}));
    EXPECT_EQ(cache.data({6, 1, 1}, at(60)), png);
    ASSERT_EQ(script.sent.size(), 2u);
    // Sending the old tag would allow the answer 304, which carries no image. With the file gone
    // there would be nothing to serve, so the request has to ask for the full tile.
    EXPECT_FALSE(script.sent[1].header("If-None-Match"));
    EXPECT_FALSE(script.sent[1].header("If-Modified-Since"));
}

TEST(OSMTileCache, InvalidKeyFailsWithoutRequest) {
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    try {
        // Column and row 0 exist at every zoom, so it is the zoom of 20 that makes the key
        // invalid. The check must come before anything is sent.
        cache.data({20, 0, 0}, t0);
        ADD_FAILURE() << "no error";
    } catch (const TileCacheError& error) {
        EXPECT_EQ(error.kind(), TileCacheError::Kind::invalidTile);
    }
    EXPECT_TRUE(script.sent.empty());
}

/// A fetch function that holds every request until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // These counters are guarded by the mutex. `most` records the highest number of requests that
    // were in progress together, which the limit test reads at the end.
    int running = 0;
    int most = 0;
    int started = 0;
    int open = 0; // requests allowed to finish

    OSMTileCache::Fetch fetch() {
        return [this](const HttpRequest& request) {
            std::unique_lock hold(mutex);
            ++running;
            ++started;
            most = std::max(most, running);
            changed.notify_all();
            // Waiting releases the mutex, so other requests can enter and be counted meanwhile.
            // Each request that passes uses up one permit.
            changed.wait(hold, [this] { return open > 0; });
            --open;
            --running;
            changed.notify_all();
            // The address is added to the body so that different tiles have different contents.
            return answer(200, png + request.url);
        };
    }
    // The condition is evaluated with the mutex held, so it may read the counters directly but
    // must not lock the mutex itself. The time limit turns a request that never comes into a
    // failed test instead of a hang.
    bool waitFor(const std::function<bool()>& done) {
        std::unique_lock hold(mutex);
        return changed.wait_for(hold, ostrakel::tests::waitBound, done);
    }
    // Permits add up and may be given before a request arrives, so the order of the two does not
    // matter.
    void let(int count) {
        const std::lock_guard hold(mutex);
        open += count;
        changed.notify_all();
    }
};

TEST(OSMTileCache, SameTileSharesOneRequest) {
    TempDir dir;
    Gate gate;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", gate.fetch());
    auto first = std::async(std::launch::async, [&] { return cache.data({4, 1, 1}, t0); });
    // The first download must be under way before the second call begins; otherwise it would be
    // open which of the two sends the request.
    ASSERT_TRUE(gate.waitFor([&] { return gate.started == 1; }));
    auto second = std::async(std::launch::async, [&] { return cache.data({4, 1, 1}, t0); });
    // The gate stays shut until the second call has joined the download. Opened earlier, the
    // second call could find the finished tile on disk, and the single request would prove nothing
    // about sharing.
    ASSERT_TRUE(eventually([&] { return cache.sharedDownloads() == 1; }));
    gate.let(1);
    const auto a = first.get();
    const auto b = second.get();
    EXPECT_EQ(a, b);
    EXPECT_EQ(gate.started, 1);
    EXPECT_EQ(cache.requestsSent(), 1);
}

TEST(OSMTileCache, AtMostTwoDownloadsAtOnce) {
    TempDir dir;
    Gate gate;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", gate.fetch());
    std::vector<std::future<std::string>> calls;
    for (std::int64_t x = 0; x < 3; ++x) {
        // The column is captured by value because the loop variable changes while the calls are
        // running.
        calls.push_back(std::async(std::launch::async, [&cache, x] {
            return cache.data({4, x, 0}, t0);
        }));
    }
    ASSERT_TRUE(gate.waitFor([&] { return gate.started == 2; }));
    // Seeing the third call in the queue makes the following check meaningful: it has arrived and
    // is held back, not merely late.
    ASSERT_TRUE(eventually([&] { return cache.downloadsWaiting() == 1; }));
    {
        const std::lock_guard hold(gate.mutex);
        EXPECT_EQ(gate.started, 2); // the third waits for a slot
    }
    // Finishing one download frees one slot, which is what lets the third begin.
    gate.let(1);
    ASSERT_TRUE(gate.waitFor([&] { return gate.started == 3; }));
    gate.let(2);
    for (auto& call : calls) {
        EXPECT_FALSE(call.get().empty());
    }
    EXPECT_EQ(gate.most, 2);
}

TEST(OSMTileCache, CapEvictsLeastRecentlyUsed) {
    TempDir dir;
    Script script;
    // Four tiles of 100 bytes under a cap of 350: the fourth brings the total to 400, and the
    // oldest used ones go until at most 315 bytes remain.
    OSMTileCache cache(dir.path(), 350, "1", script.fetch());
    const std::string body(100, 'p');
    for (int i = 0; i < 4; ++i) {
        script.replies.push_back(answer(200, body));
    }
    ASSERT_EQ(cache.data({4, 0, 0}, at(1)), body);
    ASSERT_EQ(cache.data({4, 1, 0}, at(2)), body);
    ASSERT_EQ(cache.data({4, 2, 0}, at(3)), body);
    // This use at time 4 moves the first tile ahead of the second, last used at time 2. The second
    // is therefore the oldest when the cap is exceeded.
    ASSERT_EQ(cache.data({4, 0, 0}, at(4)), body); // fresh: used again, no request
    ASSERT_EQ(cache.data({4, 3, 0}, at(5)), body);
    // Removing one tile brings 400 bytes to 300, which is under 315, so eviction stops after a
    // single tile.
    EXPECT_EQ(cache.tileCount(), 3);
    EXPECT_EQ(cache.totalBytes(), 300);
    EXPECT_FALSE(cache.meta({4, 1, 0}));
    EXPECT_FALSE(fs::exists(cache.fileURL({4, 1, 0})));
    EXPECT_TRUE(fs::exists(cache.fileURL({4, 0, 0})));

    // Lowering the cap deletes nothing until the next download.
    cache.setCapBytes(150);
    EXPECT_EQ(cache.totalBytes(), 300);
    script.replies.push_back(answer(200, body));
    ASSERT_EQ(cache.data({4, 4, 0}, at(6)), body);
    EXPECT_EQ(cache.tileCount(), 1);
    EXPECT_TRUE(cache.meta({4, 4, 0}));
}

TEST(OSMTileCache, ClearEmptiesEverything) {
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    script.replies = {answer(200, png)};
    ASSERT_EQ(cache.data({4, 0, 0}, t0), png);
    // The index is written first, so that `clear` has a file to delete as well as the tile folder
    // and the totals in memory.
    cache.flush();
    ASSERT_TRUE(fs::exists(dir.path() / "tiles.json"));
    cache.clear();
    EXPECT_EQ(cache.tileCount(), 0);
    EXPECT_EQ(cache.totalBytes(), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "osm"));
    EXPECT_FALSE(fs::exists(dir.path() / "tiles.json"));
}

TEST(OSMTileCache, IndexIsWrittenEveryTwentyFiveChanges) {
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    script.replies = {answer(200, png)};
    ASSERT_EQ(cache.data({4, 0, 0}, t0), png); // change 1
    // Writing the index sets the count of changes back to zero, so the count below starts afresh.
    cache.flush();
    // With the file removed by hand, its return is a sure sign of a new write.
    fs::remove(dir.path() / "tiles.json");
    cache.flush(); // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(dir.path() / "tiles.json"));
    // Serving a fresh tile alters its access time and so counts as a change. After 24 of them
    // nothing is written yet; the 25th brings the file back.
    for (int i = 1; i <= 24; ++i) {
        cache.data({4, 0, 0}, at(i));
    }
    EXPECT_FALSE(fs::exists(dir.path() / "tiles.json"));
    cache.data({4, 0, 0}, at(25));
    EXPECT_TRUE(fs::exists(dir.path() / "tiles.json"));
}

TEST(OSMTileCache, IndexWithAnUnencodableTagIsStillWritten) {
    // A tag that is not UTF-8 must not stop every later index write.
    TempDir dir;
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, and the JSON library by default throws when
    // asked to print such text. The reloaded record must still have a tag, but the test does not
    // require the same bytes.
    script.replies = {answer(200, png, {{"ETag", "\"\xff\xfe\""}})};
    ASSERT_EQ(cache.data({4, 0, 0}, t0), png);
    cache.flush();
    ASSERT_TRUE(fs::exists(dir.path() / "tiles.json"));
    const OSMTileCache again(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    EXPECT_EQ(again.tileCount(), 1);
    EXPECT_TRUE(again.meta({4, 0, 0})->etag);
}

// Puts a file in place without going through the cache, as if it had been left there earlier.
// Missing folders are created first because opening the stream would not create them.
void writeTile(const fs::path& folder, const std::string& rel, const std::string& bytes) {
    fs::create_directories((folder / rel).parent_path());
    std::ofstream(folder / rel, std::ios::binary) << bytes;
}

TEST(OSMTileCache, UnusableIndexAdoptsTheTilesOnDisk) {
    TempDir dir;
    writeTile(dir.path(), "osm/3/1/2.png", png);
    // Zoom 3 has columns 0 to 7, so 9 names no tile. `+1` could be read as a number, but adopting
    // it would give one tile two possible paths.
    writeTile(dir.path(), "osm/3/9/2.png", png);  // not a valid key
    writeTile(dir.path(), "osm/3/1/x.png", png);  // not a tile name
    writeTile(dir.path(), "osm/3/+1/3.png", png); // not the form the cache writes
    writeTile(dir.path(), "osm/3/1/4.txt", png);
    // The four texts fail in different ways: no JSON at all, a list as the root, a record with a
    // value of the wrong type, and deep nesting that never closes. After each the folder scan must
    // find the same single tile.
    for (const std::string& index :
         std::vector<std::string>{"{not json", "[]", R"({"osm/3/1/2.png":{"bytes":"many"}})",
                                  "{\"osm/3/1/2.png\":" + std::string(200, '[') + "}"}) {
        SCOPED_TRACE(index);
        dir.write("tiles.json", index);
        Script script;
        OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
        EXPECT_EQ(cache.tileCount(), 1);
        const auto meta = cache.meta({3, 1, 2});
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->bytes, static_cast<std::int64_t>(png.size()));
        // Adopted tiles get the usual seven days, counted from the date taken over as their fetch
        // date.
        EXPECT_DOUBLE_EQ(meta->freshUntil.secondsSince2001 - meta->fetchedAt.secondsSince2001,
                         7 * day);
        // Adopted tiles count as fresh from their modification date: served without a request.
        EXPECT_EQ(cache.data({3, 1, 2}, Date::now()), png);
        EXPECT_TRUE(script.sent.empty());
    }
}

TEST(OSMTileCache, IndexNamesOutsideTheTileFolderAreDropped) {
    TempDir dir;
    const fs::path folder = dir.path() / "tiles";
    writeTile(folder, "osm/3/1/2.png", png);
    // A file beside the cache that a tampered index names: it must never be read or deleted.
    dir.write("secret.png", "keep me");
    // The record claims 1,000,000 bytes under a cap of 100 and the oldest possible use. An
    // accepted entry would thus be first in line for deletion at the next download.
    const std::string record =
        R"({"bytes":1000000,"fetchedAt":1,"freshUntil":9e12,"lastAccess":0})";
    // Of the three names one climbs out of the folder, one is absolute and one has the form the
    // cache itself writes. Only the last may be kept.
    dir.write("tiles/tiles.json", "{\"../secret.png\":" + record + ",\"/osm/3/1/2.png\":" + record +
                                      ",\"osm/3/1/2.png\":" + record + "}");
    Script script;
    OSMTileCache cache(folder, 100, "1", script.fetch());
    EXPECT_EQ(cache.tileCount(), 1);
    script.replies = {answer(200, png)};
    // The new tile triggers eviction, which is the moment when a wrongly kept name would lead to a
    // deletion outside the folder.
    ASSERT_EQ(cache.data({3, 0, 0}, t0), png); // a download over the cap evicts
    EXPECT_EQ(*AtomicFile::read(dir.path() / "secret.png", 100), "keep me");
    EXPECT_FALSE(fs::exists(folder / "osm/3/1/2.png")); // the known, oldest tile went
}

TEST(OSMTileCache, IndexRecordWithoutFileIsDropped) {
    TempDir dir;
    // No tile is placed on disk, so the record describes something that cannot be served and must
    // not count towards the totals.
    dir.write("tiles.json",
              R"({"osm/3/1/2.png":{"bytes":5,"fetchedAt":1,"freshUntil":2,"lastAccess":3}})");
    Script script;
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", script.fetch());
    EXPECT_EQ(cache.tileCount(), 0);
}

TEST(OSMTileCache, DefaultFetcherSpeaksOnlyHttpsOrLoopback) {
    // In isolation each request fails as if the computer were offline, so callers need no separate
    // handling.
    const auto isolated = OSMTileCache::defaultFetcher(std::make_shared<CurlHttpClient>(), true);
    HttpRequest request = *OSMTiles::request({1, 0, 0}, nullptr, "1");
    try {
        isolated(request);
        ADD_FAILURE() << "no error";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.code(), NetworkError::Code::notConnectedToInternet);
    }
    const auto open = OSMTileCache::defaultFetcher(std::make_shared<CurlHttpClient>(), false);
    // The same request is reused with a plain HTTP address on a foreign host, which the fetcher
    // must refuse even when isolation is off.
    request.url = "http://tiles.example.org/1/0/0.png";
    EXPECT_THROW(open(request), NetworkError);

    // An oversized reply from the server is refused, not stored.
    TempDir dir;
    TileServer server([](const httplib::Request&, httplib::Response& response) {
        // One byte over the limit is enough for refusal.
        response.set_content(std::string(OSMTiles::maxTileBytes + 1, 'x'), "image/png");
    });
    // The loopback address is the exception that lets plain HTTP through, so the failure below
    // comes from the size and not from the scheme.
    OSMTileCache cache(dir.path(), OSMTiles::defaultCapBytes, "1", open, server.base());
    EXPECT_THROW(cache.data({1, 0, 0}, t0), NetworkError);
    EXPECT_EQ(cache.tileCount(), 0);
}

TEST(SiteMaps, FoldersAndMegabytes) {
    TempDir dir;
    const auto folder = SiteMaps::tilesFolder(dir.path());
    EXPECT_EQ(folder, dir.path() / "sitemaps" / "tiles");
    SiteMaps::prepare(folder);
    SiteMaps::prepare(folder); // again: nothing happens
    struct stat info {};
    // The intermediate folder must be private too, not only the innermost one that was asked for.
    ASSERT_EQ(::stat((dir.path() / "sitemaps").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A megabyte is 1,048,576 bytes here, so 1,572,864 gives 1.5. The last two values test the
    // rounding: 104,857 bytes is just under 0.1 and is rounded up, while 52,428 is just under 0.05
    // and becomes 0.0.
    EXPECT_EQ(SiteMaps::megabytes(0), "0.0");
    EXPECT_EQ(SiteMaps::megabytes(1'572'864), "1.5");
    EXPECT_EQ(SiteMaps::megabytes(157'286'400), "150.0");
    EXPECT_EQ(SiteMaps::megabytes(104'857), "0.1");
    EXPECT_EQ(SiteMaps::megabytes(52'428), "0.0");
}

} // namespace
} // namespace ostrakel::tests::osm_tile_cache_test_cpp
