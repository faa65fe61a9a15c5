// When a cached tile is fresh, what to do when one is asked for, and which tiles make room.
#pragma once

#include "ostrakel/util/date.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/http_client.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The index record of one cached tile file.
struct TileMeta {
    std::int64_t bytes = 0;
    Date fetchedAt{};
    /// Served without asking the server until then.
    Date freshUntil{};
    /// Orders eviction: the last time the tile was served, downloaded or confirmed.
    Date lastAccess{};
    std::optional<std::string> etag{};
    /// The server's "Last-Modified" text as received.
    std::optional<std::string> lastModified{};

    friend bool operator==(const TileMeta&, const TileMeta&) = default;
};

/// Dates as seconds since 2001 with fraction; "etag" and "lastModified" left out when absent.
/// Throws `Error` for a date that is not finite, so a broken record never reaches the file.
nlohmann::json toJson(const TileMeta& meta);
/// The four first members required ("bytes" a whole number of at least 0, the dates numbers);
/// the texts optional (null reads as absent). Throws `JsonReadError` otherwise.
TileMeta tileMetaFromJson(const nlohmann::json& json);

/// Why the tile cache has no tile to give.
class TileCacheError : public Error {
public:
    enum class Kind {
        /// No copy is stored and none could be had: the server's status, or 429 while paused.
        unavailable,
        invalidTile,
        notCached,
    };

    explicit TileCacheError(Kind kind, std::int64_t status = 0);
    Kind kind() const noexcept { return kind_; }
    std::int64_t status() const noexcept { return status_; }

    friend bool operator==(const TileCacheError& a, const TileCacheError& b) {
        return a.kind_ == b.kind_ && a.status_ == b.status_;
    }

private:
    Kind kind_;
    std::int64_t status_;
};

namespace TileCachePolicy {

enum class Decision { useCached, revalidate, download };

/// The later of now + 7 days and the server's limit: the last countable "max-age" of
/// "Cache-Control" less "Age", else "Expires". Header names compare without case; the first
/// of two equal names counts.
Date freshUntil(const std::vector<HttpHeader>& headers, Date now);

/// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), blanks and tabs around it allowed;
/// nothing for any other text, the obsolete forms included.
std::optional<Date> parseHTTPDate(std::string_view text);

/// `download` without a record or a file, else `useCached` while now < `freshUntil`, else
/// `revalidate`.
Decision decide(const TileMeta* meta, bool fileExists, Date now);

/// The paths to delete, oldest access first (ties by path), until the total is at most
/// `capBytes` × `targetFraction`; empty while the total is within the cap. Sums saturate.
std::vector<std::string> evictionPlan(const std::map<std::string, TileMeta, std::less<>>& index,
                                      std::int64_t capBytes, double targetFraction);

} // namespace TileCachePolicy

} // namespace ostrakel
