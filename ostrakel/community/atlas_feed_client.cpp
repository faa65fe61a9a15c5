// Brings the atlas feed cache up to date with the account server's feed, page by page.
#include "ostrakel/community/atlas_feed_client.hpp"

#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_transport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

namespace ostrakel {

namespace {

// Drives a sync as a loop of feed requests, each asking for the changes after the sequence number
// the cache has reached. A page goes to `applyBatch`, and the code of a refusal decides what
// follows: a gap repeats the request, a conflict loads a snapshot and goes on from there, and
// anything else ends the sync. Progress is kept in local variables of `sync`, so an early stop
// still returns the pages applied before it. The feature switch at the end is separate, and `sync`
// does not consult it.
constexpr int maxLimit = 500;
constexpr const char* snapshotPath = "/v1/atlas/snapshot";

} // namespace

// A bad status and a refused snapshot both come back as nothing; `sync` picks the error code that
// fits the place it called from.
std::optional<AtlasCache> AtlasFeedClient::snapshot(const AtlasCache& previous) const {
    const AtlasHttp reply = transport_.call("GET", snapshotPath, std::nullopt, false);
    if (reply.status != 200) {
        return std::nullopt;
    }
    try {
        return AtlasSync::loadSnapshot(reply.json(), previous);
    } catch (const AtlasSync::ApplyError&) {
        return std::nullopt;
    }
}

AtlasFeedClient::Outcome AtlasFeedClient::sync(const AtlasCache& given) const {
    AtlasCache current = given;
    int pages = 0;
    bool snapshotTaken = false;
    bool retrying = false;
    // Captures by reference, so the outcome shows the cache and counts at the moment of the call.
    const auto finish = [&](std::optional<std::string> error) {
        return Outcome{current, pages, snapshotTaken, std::move(error)};
    };

    if (given.needsResync) {
        auto fresh = snapshot(given);
        if (!fresh) {
            // Returns the given cache with its mark still set, so the next sync tries the snapshot
            // again.
            return Outcome{given, 0, false, "snapshot_failed"};
        }
        current = std::move(*fresh);
        snapshotTaken = true;
    }
    if (maxPages_ < 1) {
        return finish(std::nullopt);
    }
    const int limit = std::clamp(limit_, 1, maxLimit);
    // Each pass is one request: a page applied, a gap retried once, one snapshot at most; so
    // the loop ends after at most 2 × maxPages + 2 requests.
    for (;;) {
        const AtlasHttp reply = transport_.call(
            "GET", fmt::format("/v1/atlas/feed?since={}&limit={}", current.seq, limit),
            std::nullopt, false);
        if (reply.status == 200) {
            const AnyJSON::Object page = reply.json();
            try {
                // `current` is assigned only if `applyBatch` returns, so after a gap the retry
                // asks with the same `since`.
                current = AtlasSync::applyBatch(current, page);
            } catch (const AtlasSync::ApplyError& e) {
                if (e.code() == "gap") {
                    // The flag is cleared only once a page has been applied, so a snapshot taken
                    // in between does not earn another retry.
                    if (retrying) {
                        return finish("gap");
                    }
                    retrying = true;
                    continue;
                }
                if (e.code() == "conflict") {
                    if (snapshotTaken) {
                        return finish("conflict");
                    }
                    auto repaired = snapshot(e.cache());
                    if (!repaired) {
                        // The refusal's cache is `current` plus the `needsResync` mark: pages
                        // already applied are kept, and the next sync begins with a snapshot.
                        return Outcome{e.cache(), pages, false, "conflict"};
                    }
                    current = std::move(*repaired);
                    snapshotTaken = true;
                    continue;
                }
                return finish(e.code());
            }
            ++pages;
            const auto more = page.find("more");
            const bool hasMore =
                more != page.end() && more->second.asBool() != nullptr && *more->second.asBool();
            // Reaching the page limit is a normal end. With `maxPages_` at 2 and more waiting, the
            // sync stops after the second page without an error, and a later one resumes from the
            // cache's `seq`.
            if (hasMore && pages < maxPages_) {
                retrying = false;
                continue;
            }
            return finish(std::nullopt);
        }
        if (reply.status == 410) {
            if (snapshotTaken) {
                return finish("resync_required");
            }
            auto fresh = snapshot(current);
            if (!fresh) {
                return finish("snapshot_failed");
            }
            current = std::move(*fresh);
            snapshotTaken = true;
            continue;
        }
        return finish(reply.code());
    }
}

namespace AtlasCommunity {

namespace {

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

bool& flag() {
    static bool on = false;
    return on;
}

} // namespace

bool enabled() {
    // Guards the read against a concurrent `setEnabled`; the switch may still change once the
    // value has been returned.
    const std::scoped_lock guard(lock());
    return flag();
}

void setEnabled(bool on) {
    const std::scoped_lock guard(lock());
    flag() = on;
}

} // namespace AtlasCommunity

} // namespace ostrakel
