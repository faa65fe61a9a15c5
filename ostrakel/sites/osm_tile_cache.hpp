// OpenStreetMap tiles kept on disk: fresh tiles without a request, conditional refresh, one
// shared download per tile, at most two at a time, a pause after refusals, a byte cap.
#pragma once

#include "ostrakel/sites/osm_tiles.hpp"
#include "ostrakel/sites/tile_cache_policy.hpp"
#include "ostrakel/util/http_client.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ostrakel {

/// A counting gate: at most `limit` holders; callers block in `acquire` and are let in first
/// come, first served.
class AsyncLimiter {
public:
    explicit AsyncLimiter(std::int64_t limit) : limit_(limit) {}
    void acquire();
    void release();
    /// Callers blocked in `acquire` now.
    std::int64_t waiting() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::int64_t limit_;
    std::int64_t running_ = 0;
    std::deque<std::shared_ptr<bool>> waiters_;
};

/// Thread-safe: one lock guards the index, the downloads in flight and the pause; it is never
/// held while waiting for the network, a slot or a file. Layout under the folder D:
/// "osm/z/x/y.png" (folders 0700) and the index "tiles.json" (0600), written atomically.
class OSMTileCache {
public:
    /// Sends one tile request and returns the whole reply; throws when no reply came.
    using Fetch = std::function<HttpReply(const HttpRequest&)>;

    static constexpr std::string_view indexName = "tiles.json";
    /// Changes after which a served tile writes the index.
    static constexpr std::int64_t flushEvery = 25;
    /// An index file larger than this is not read.
    static constexpr std::uintmax_t maxIndexBytes = 32u * 1024u * 1024u;

    /// Loads the index (a missing or unusable one reads as empty), drops records whose file is
    /// gone or whose name is not a tile path, and adopts tile files the index does not know.
    /// Writes nothing. `base` is the tile server ("https://" + `OSMTiles::host` when empty).
    OSMTileCache(std::filesystem::path directory, std::int64_t capBytes, std::string appVersion,
                 Fetch fetch, std::string base = {});
    OSMTileCache(const OSMTileCache&) = delete;
    OSMTileCache& operator=(const OSMTileCache&) = delete;

    /// Requests through `client` with the reply capped at `OSMTiles::maxTileBytes`. Only
    /// https addresses, or http to this machine, are sent; an isolated build fails every
    /// request as offline.
    static Fetch defaultFetcher(std::shared_ptr<HttpClient> client, bool isolated);

    const std::filesystem::path& directory() const { return directory_; }
    /// The tile server, "https://" + `OSMTiles::host` unless another was named.
    std::string base() const { return base_.empty() ? OSMTiles::defaultBase() : base_; }
    std::filesystem::path fileURL(const TileKey& key) const;
    std::optional<TileMeta> meta(const TileKey& key) const;
    std::int64_t tileCount() const;
    std::int64_t totalBytes() const;

    /// The tile's PNG bytes: a fresh stored copy without a request, else the server's answer,
    /// else any stored copy. Throws `TileCacheError` (invalid key; no copy and a refusal, or
    /// 429 while downloads pause) or, without a copy and without an answer, what `fetch`
    /// threw. Callers asking for the same tile at once share one request.
    std::string data(const TileKey& key, Date now);

    /// Writes the index when it has unwritten changes.
    void flush();
    /// Forgets every tile and deletes "osm" and the index file.
    void clear();

    std::int64_t capBytes() const { return capBytes_.load(); }
    void setCapBytes(std::int64_t bytes) { capBytes_.store(bytes); }
    std::int64_t requestsSent() const;
    /// Calls that waited for another call's download of their tile instead of sending one.
    std::int64_t sharedDownloads() const;
    /// Calls waiting for a free download slot now.
    std::int64_t downloadsWaiting() const { return slots_.waiting(); }

private:
    struct Flight {
        std::shared_future<std::string> result;
    };

    std::string load(const TileKey& key, const std::string& path,
                     const std::optional<TileMeta>& record, const std::optional<std::string>& copy,
                     Date now);
    std::string store(const std::string& path, const HttpReply& reply, Date now);
    /// With the lock held.
    void touch(const std::string& path, Date now);
    void flushIfDue();
    std::string servedCopy(const std::string& path, const std::string& copy, Date now);
    void evictIfNeeded();
    void adoptUnindexedFiles();

    const std::filesystem::path directory_;
    std::atomic<std::int64_t> capBytes_;
    const std::string appVersion_;
    const Fetch fetch_;
    const std::string base_;
    AsyncLimiter slots_{OSMTiles::maxConcurrentDownloads};

    mutable std::mutex lock_;
    std::map<std::string, TileMeta, std::less<>> index_;
    std::unordered_map<TileKey, std::shared_ptr<Flight>, TileKeyHash> inFlight_;
    std::int64_t dirty_ = 0;
    Date backoffUntil_{-std::numeric_limits<double>::infinity()};
    bool prepared_ = false;
    std::int64_t requestsSent_ = 0;
    std::int64_t sharedDownloads_ = 0;
};

} // namespace ostrakel
