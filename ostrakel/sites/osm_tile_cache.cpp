// OpenStreetMap tiles kept on disk.
#include "ostrakel/sites/osm_tile_cache.hpp"

#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/test_build_policy.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace ostrakel {

namespace fs = std::filesystem;

namespace {

// A walk over the tile folder stops after this many entries: a folder full of other things
// must not hold up the start.
constexpr std::size_t maxAdoptWalk = 500'000;

// The first header whose name matches without regard to case wins. `lowerName` must already be in
// lower case, because only the reply's side is folded.
std::optional<std::string> replyHeader(const HttpReply& reply, std::string_view lowerName) {
    for (const auto& header : reply.headers) {
        if (lowerCased(header.name) == lowerName) {
            return header.value;
        }
    }
    return std::nullopt;
}

// These statuses start the cache-wide pause in `load`. Others, such as 404, fail only the tile
// that was asked for and leave the rest downloading.
bool refuses(int status) {
    return status == 403 || status == 418 || status == 429 || status >= 500;
}

/// The index's names are joined to the folder: only a path in the exact form the cache
/// writes may name a file, so no record reaches outside "osm".
bool isTilePath(std::string_view path) {
    const auto key = OSMTiles::key(path);
    return key && OSMTiles::relativePath(*key) == path;
}

// Walks from `root` towards `folder` one component at a time: for root /a and folder /a/osm/7 it
// makes /a/osm, then /a/osm/7, each open to the owner only. `root` itself is not created, and a
// failed mkdir is not reported here.
void makeFoldersBelow(const fs::path& root, const fs::path& folder) {
    std::error_code error;
    const auto relative = folder.lexically_relative(root);
    fs::path at = root;
    for (const auto& part : relative) {
        at /= part;
        if (!fs::exists(at, error)) {
            ::mkdir(at.c_str(), 0700);
        }
    }
}

} // namespace

// Blocks until a slot is free. Each call must be paired with one `release`, also when the work in
// between throws.
void AsyncLimiter::acquire() {
    std::unique_lock hold(mutex_);
    if (running_ < limit_) {
        ++running_;
        return;
    }
    // Each waiter has its own flag, shared with the queue, so `release` can pick exactly which
    // thread goes next and a spurious wake-up changes nothing.
    auto turn = std::make_shared<bool>(false);
    waiters_.push_back(turn);
    wake_.wait(hold, [&] { return *turn; });
}

std::int64_t AsyncLimiter::waiting() const {
    const std::lock_guard hold(mutex_);
    return static_cast<std::int64_t>(waiters_.size());
}

// With a waiter present `running_` stays as it is, since the slot only changes hands. With a limit
// of 2 and both slots taken, a release leaves the count at 2, so a newcomer still queues behind
// the earlier waiters.
void AsyncLimiter::release() {
    const std::lock_guard hold(mutex_);
    if (!waiters_.empty()) {
        *waiters_.front() = true; // the slot passes straight to the first waiter
        waiters_.pop_front();
        // All waiters sleep on one condition variable, so waking a single one could hit a thread
        // whose flag is still false and leave the chosen one asleep.
        wake_.notify_all();
    } else if (running_ > 0) {
        --running_;
    }
}

// Builds the index in three steps: read the saved one, drop records whose file is gone, then adopt
// files that have no record. The last step also recovers the tiles when the saved index could not
// be used. No lock is taken, since no other thread can hold the object yet.
OSMTileCache::OSMTileCache(fs::path directory, std::int64_t capBytes, std::string appVersion,
                           Fetch fetch, std::string base)
    : directory_(std::move(directory)), capBytes_(capBytes), appVersion_(std::move(appVersion)),
      fetch_(std::move(fetch)), base_(std::move(base)) {
    try {
        if (const auto text = AtomicFile::read(directory_ / indexName, maxIndexBytes)) {
            const auto json = parseJson(*text, JsonLimits{8, maxIndexBytes});
            if (!json.is_object()) {
                throw JsonReadError("tile index: not an object");
            }
            // Filled on the side and moved in only when every member has parsed. A malformed value
            // spoils the index even under a name that is no tile path, because the value is parsed
            // before the name is checked.
            std::map<std::string, TileMeta, std::less<>> read;
            for (const auto& [path, value] : json.items()) {
                auto meta = tileMetaFromJson(value);
                if (isTilePath(path)) {
                    read.emplace(path, std::move(meta));
                }
            }
            index_ = std::move(read);
        }
    } catch (const std::exception&) {
        index_.clear(); // one bad member makes the whole file unusable
    }
    std::error_code error;
    for (auto it = index_.begin(); it != index_.end();) {
        // `symlink_status` does not follow links, so a link in place of a tile loses its record
        // just as a missing file does.
        if (!fs::is_regular_file(fs::symlink_status(directory_ / it->first, error))) {
            it = index_.erase(it);
        } else {
            ++it;
        }
    }
    adoptUnindexedFiles();
}

// The returned function holds the client, so it may outlive the caller's own pointer. It applies
// its checks to each request and not once at creation.
OSMTileCache::Fetch OSMTileCache::defaultFetcher(std::shared_ptr<HttpClient> client,
                                                 bool isolated) {
    return [client = std::move(client), isolated](const HttpRequest& request) {
        TestBuildPolicy::requireNetwork(isolated);
        const auto target = HttpUrl::parse(request.url);
        // An address carrying user information is refused for every host. A scheme other than
        // https passes only for a loopback host.
        if (!target || target->hasUserInfo ||
            (target->origin.scheme != "https" && !HttpUrl::isLoopbackHost(target->origin.host))) {
            throw NetworkError(NetworkError::Code::secureConnectionFailed,
                               "tile server: only https is spoken");
        }
        HttpRequest bounded = request;
        // Takes the smaller of the two limits, so a request may ask for less than a tile's maximum
        // but not for more.
        bounded.maxReplyBytes = std::min(bounded.maxReplyBytes, OSMTiles::maxTileBytes);
        return client->send(bounded);
    };
}

// Gives tile files without a record one made from the file's own size and modification time. When
// the folder cannot be opened nothing is adopted; when the walk is cut short, the records made so
// far stay.
void OSMTileCache::adoptUnindexedFiles() {
    std::error_code error;
    const fs::path root = directory_ / "osm";
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error) {
        return;
    }
    const double now = Date::now().secondsSince2001;
    std::size_t seen = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error || ++seen > maxAdoptWalk) {
            return;
        }
        // Entries directly in "osm" have depth 0, so a folder at depth 3 is still listed but not
        // entered.
        if (it.depth() > 2) {
            it.disable_recursion_pending();
        }
        // `is_regular_file` follows links, so the separate link check is what keeps a link to a
        // regular file out.
        if (!it->is_regular_file(error) || it->is_symlink(error)) {
            continue;
        }
        const std::string rel = "osm/" + it->path().lexically_relative(root).generic_string();
        if (!rel.ends_with(".png") || index_.contains(rel) || !isTilePath(rel)) {
            continue;
        }
        struct stat info {};
        double date = now;
        std::int64_t size = 0;
        if (::stat(it->path().c_str(), &info) == 0) {
            date = Date::fromSecondsSince1970(static_cast<double>(info.st_mtim.tv_sec) +
                                              static_cast<double>(info.st_mtim.tv_nsec) / 1e9)
                       .secondsSince2001;
            size = info.st_size;
        }
        // Freshness counts from the file's date, not from now, so an old file is due for a request
        // at once while a recent one is served as it is. No etag or modification header is known
        // for it. If `stat` failed, the date is now and the size 0.
        index_.emplace(rel, TileMeta{size, Date{date}, Date{date + OSMTiles::minimumFreshness},
                                     Date{date}, std::nullopt, std::nullopt});
        ++dirty_;
    }
}

fs::path OSMTileCache::fileURL(const TileKey& key) const {
    return directory_ / OSMTiles::relativePath(key);
}

// Returns a copy, which stays valid after the lock is released but does not follow later changes.
std::optional<TileMeta> OSMTileCache::meta(const TileKey& key) const {
    const std::lock_guard hold(lock_);
    const auto found = index_.find(OSMTiles::relativePath(key));
    return found == index_.end() ? std::nullopt : std::optional(found->second);
}

std::int64_t OSMTileCache::tileCount() const {
    const std::lock_guard hold(lock_);
    return static_cast<std::int64_t>(index_.size());
}

std::int64_t OSMTileCache::totalBytes() const {
    const std::lock_guard hold(lock_);
    std::int64_t total = 0;
    for (const auto& [path, meta] : index_) {
        // The sum saturates at the largest 64-bit value when adding the next size would overflow.
        if (__builtin_add_overflow(total, meta.bytes, &total)) {
            return std::numeric_limits<std::int64_t>::max();
        }
    }
    return total;
}

std::int64_t OSMTileCache::requestsSent() const {
    const std::lock_guard hold(lock_);
    return requestsSent_;
}

std::int64_t OSMTileCache::sharedDownloads() const {
    const std::lock_guard hold(lock_);
    return sharedDownloads_;
}

// The caller must hold `lock_`. A path no longer in the index is ignored, which happens when the
// tile was evicted after its file was read.
void OSMTileCache::touch(const std::string& path, Date now) {
    const auto found = index_.find(path);
    if (found != index_.end()) {
        found->second.lastAccess = now;
        ++dirty_;
    }
}

// Must be called without `lock_`: `flush` takes it itself, which is why the count is read in a
// scope of its own.
void OSMTileCache::flushIfDue() {
    bool due = false;
    {
        const std::lock_guard hold(lock_);
        due = dirty_ >= flushEvery;
    }
    if (due) {
        flush();
    }
}

std::string OSMTileCache::servedCopy(const std::string& path, const std::string& copy, Date now) {
    {
        const std::lock_guard hold(lock_);
        touch(path, now);
    }
    flushIfDue();
    return copy;
}

// Tries in order a fresh copy on disk, a download already running for the same tile, and a
// download of its own. Blocks the calling thread while a download runs. `lock_` is held only for
// short lookups, never during file or network work.
std::string OSMTileCache::data(const TileKey& key, Date now) {
    if (!key.isValid()) {
        throw TileCacheError(TileCacheError::Kind::invalidTile);
    }
    const std::string path = OSMTiles::relativePath(key);
    std::optional<TileMeta> record;
    {
        const std::lock_guard hold(lock_);
        if (const auto found = index_.find(path); found != index_.end()) {
            record = found->second;
        }
    }
    std::optional<std::string> copy;
    if (record) {
        try {
            copy = AtomicFile::read(directory_ / path, OSMTiles::maxTileBytes);
        } catch (const FileError&) {
            // An unreadable file counts as no copy, so the tile is downloaded again despite its
            // record.
            copy.reset();
        }
    }
    // Comes before the pause check, so fresh tiles keep being served while the server is being
    // left alone. At exactly `freshUntil` the copy is already stale.
    if (copy && now < record->freshUntil) {
        return servedCopy(path, *copy, now);
    }
    bool paused = false;
    std::shared_ptr<Flight> flight;
    std::optional<std::promise<std::string>> mine;
    {
        // The pause check, the lookup and the insertion share one lock, so two callers for the
        // same tile cannot both become its downloader.
        const std::lock_guard hold(lock_);
        paused = now < backoffUntil_;
        if (!paused) {
            if (const auto found = inFlight_.find(key); found != inFlight_.end()) {
                flight = found->second;
                ++sharedDownloads_;
            } else {
                mine.emplace();
                flight = std::make_shared<Flight>(Flight{mine->get_future().share()});
                inFlight_.emplace(key, flight);
            }
        }
    }
    if (paused) {
        // During the pause a stale copy is better than none. Without one the caller gets status
        // 429, although no request was sent for it.
        if (copy) {
            return servedCopy(path, *copy, now);
        }
        throw TileCacheError(TileCacheError::Kind::unavailable, 429);
    }
    if (mine) {
        // The caller that found no download in flight runs it; the others wait on its result.
        try {
            // The record goes along only when its file could be read. Otherwise the server might
            // answer 304 and there would be no bytes to serve.
            mine->set_value(load(key, path, copy ? record : std::nullopt, copy, now));
        } catch (...) {
            // Passes the failure to every caller waiting on this download, including this one,
            // which rethrows it from `get` below.
            mine->set_exception(std::current_exception());
        }
    }
    // Every participant calls this once the result is there, and the first to arrive removes the
    // entry. Until then a new caller can still join the finished download and gets its result at
    // once.
    const auto leave = [&] {
        const std::lock_guard hold(lock_);
        // Only this download's entry: a later one for the same tile may have taken its place.
        if (const auto found = inFlight_.find(key);
            found != inFlight_.end() && found->second == flight) {
            inFlight_.erase(found);
        }
    };
    try {
        std::string bytes = flight->result.get();
        leave();
        return bytes;
    } catch (...) {
        leave();
        throw;
    }
}

// Sends one request and turns the reply into bytes or an exception. Whenever a stale copy exists,
// a failed fetch or an unusable status falls back to it, so errors reach the caller only for tiles
// without a copy.
std::string OSMTileCache::load(const TileKey& key, const std::string& path,
                               const std::optional<TileMeta>& record,
                               const std::optional<std::string>& copy, Date now) {
    const auto request = OSMTiles::request(key, record ? &*record : nullptr, appVersion_, base_);
    if (!request) {
        throw TileCacheError(TileCacheError::Kind::invalidTile);
    }
    // Taken before the request is counted and without holding `lock_`, so threads waiting for a
    // slot do not block callers served from disk.
    slots_.acquire();
    {
        const std::lock_guard hold(lock_);
        ++requestsSent_;
    }
    HttpReply reply;
    try {
        reply = fetch_(*request);
        slots_.release();
    } catch (...) {
        // The slot is given back before the fallback, so serving the old copy does not hold up the
        // next download. A fetch that throws does not start the pause.
        slots_.release();
        if (copy) {
            return servedCopy(path, *copy, now);
        }
        throw;
    }
    const int status = reply.status;
    if (status == 304) {
        if (!copy) {
            throw TileCacheError(TileCacheError::Kind::unavailable, 304);
        }
        {
            const std::lock_guard hold(lock_);
            // The bytes are unchanged, so only the dates and perhaps the etag are renewed and the
            // file is not rewritten. If the record was evicted during the request, nothing is
            // recorded but the copy is still returned.
            if (const auto found = index_.find(path); found != index_.end()) {
                auto& meta = found->second;
                meta.freshUntil = TileCachePolicy::freshUntil(reply.headers, now);
                meta.fetchedAt = now;
                meta.lastAccess = now;
                if (auto etag = replyHeader(reply, "etag")) {
                    meta.etag = std::move(etag);
                }
                ++dirty_;
            }
        }
        flushIfDue();
        return *copy;
    }
    // A 200 with an empty body is not stored. It falls through to the old copy or, without one, to
    // an error carrying status 200.
    if (status == 200 && !reply.body.empty()) {
        return store(path, reply, now);
    }
    if (refuses(status)) {
        const std::lock_guard hold(lock_);
        // The pause covers every tile, not just this one; `data` compares its `now` with this time
        // before starting a download.
        backoffUntil_ = Date{now.secondsSince2001 + OSMTiles::backoff};
    }
    if (copy) {
        return servedCopy(path, *copy, now);
    }
    throw TileCacheError(TileCacheError::Kind::unavailable, status);
}

// Writes the file first and the record after it, then makes room. The reply's bytes are returned
// even when the write fails, so the map still gets its tile.
std::string OSMTileCache::store(const std::string& path, const HttpReply& reply, Date now) {
    bool prepared = false;
    {
        const std::lock_guard hold(lock_);
        prepared = prepared_;
    }
    if (!prepared) {
        SiteMaps::prepare(directory_);
        const std::lock_guard hold(lock_);
        prepared_ = true;
    }
    const fs::path file = directory_ / path;
    makeFoldersBelow(directory_, file.parent_path());
    try {
        AtomicFile::write(file, reply.body);
    } catch (const FileError&) {
        // The record is made all the same: the next request finds no file and downloads again.
    }
    TileMeta meta{static_cast<std::int64_t>(reply.body.size()),
                  now,
                  TileCachePolicy::freshUntil(reply.headers, now),
                  now,
                  replyHeader(reply, "etag"),
                  replyHeader(reply, "last-modified")};
    {
        const std::lock_guard hold(lock_);
        index_.insert_or_assign(path, std::move(meta));
        ++dirty_;
    }
    // Runs after the record is in, so the new tile's size counts towards the cap.
    evictIfNeeded();
    flushIfDue();
    return reply.body;
}

void OSMTileCache::evictIfNeeded() {
    std::vector<std::string> plan;
    {
        const std::lock_guard hold(lock_);
        plan = TileCachePolicy::evictionPlan(index_, capBytes_.load(), 0.9);
        // Records go under the lock and files afterwards without it. A reader that copied a record
        // just before finds no file and downloads instead.
        for (const auto& path : plan) {
            index_.erase(path);
        }
        if (!plan.empty()) {
            ++dirty_;
        }
    }
    std::error_code error;
    for (const auto& path : plan) {
        fs::remove(directory_ / path, error);
    }
}

void OSMTileCache::flush() {
    std::map<std::string, TileMeta, std::less<>> copy;
    {
        const std::lock_guard hold(lock_);
        if (dirty_ < 1) {
            return;
        }
        // Reset together with the snapshot, so changes made while the file is being written count
        // towards the next flush.
        dirty_ = 0;
        copy = index_;
    }
    SiteMaps::prepare(directory_);
    std::string text;
    try {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [path, meta] : copy) {
            json[path] = toJson(meta);
        }
        // With `replace`, a stored header value that is not valid UTF-8 gets a substitute
        // character instead of making `dump` throw and losing the whole write.
        text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return; // the changes stay unwritten until the next one
    }
    try {
        AtomicFile::write(directory_ / indexName, text);
        ::chmod((directory_ / indexName).c_str(), 0600);
    } catch (const FileError&) {
    }
}

// Forgets the records and then deletes the tile folder and the saved index. The pause and the
// request counters are kept, and deletion errors are ignored.
void OSMTileCache::clear() {
    {
        const std::lock_guard hold(lock_);
        index_.clear();
        dirty_ = 0;
    }
    std::error_code error;
    fs::remove_all(directory_ / "osm", error);
    fs::remove(directory_ / indexName, error);
}

} // namespace ostrakel
