// Brings the atlas feed cache up to date with the account server's feed, page by page.
#pragma once

#include "ostrakel/community/atlas_feed_cache.hpp"

#include <optional>
#include <string>

namespace ostrakel {

class AtlasTransport;

/// Holds nothing between syncs: all progress lives in the cache passed in and returned.
class AtlasFeedClient {
public:
    struct Outcome {
        AtlasCache cache{}; ///< everything applied until the sync ended
        int pages = 0;      ///< feed pages applied (a retry and a snapshot are not pages)
        bool snapshot = false;
        /// Why the sync stopped early; nothing after a normal end.
        std::optional<std::string> error{};

        /// Pages were applied or a snapshot loaded, whatever `error` says.
        bool changed() const { return pages > 0 || snapshot; }
        bool operator==(const Outcome&) const = default;
    };

    /// `limit` is clamped to 1 to 500 when a request is built; below 1 `maxPages` requests no
    /// page.
    AtlasFeedClient(AtlasTransport& transport, int limit, int maxPages)
        : transport_(transport), limit_(limit), maxPages_(maxPages) {}

    int limit() const { return limit_; }
    int maxPages() const { return maxPages_; }

    /// Fetches and applies pages from `cache.seq`, falling back to one snapshot when the cache,
    /// the server (410) or a conflict asks for it; blocks for the length of its requests.
    /// Refusals of the data or the server end in `Outcome::error`; only what the transport
    /// throws is thrown, and then nothing applied by this call is returned.
    Outcome sync(const AtlasCache& cache) const;

private:
    /// The snapshot loaded over `previous`, or nothing when the server does not answer 200 or
    /// the snapshot is refused.
    std::optional<AtlasCache> snapshot(const AtlasCache& previous) const;

    AtlasTransport& transport_;
    int limit_;
    int maxPages_;
};

/// The process-wide switch of the community atlas feature; starts false.
namespace AtlasCommunity {
bool enabled();
void setEnabled(bool on);
} // namespace AtlasCommunity

} // namespace ostrakel
