// The tile provider of the map views: tiles come only through the tile cache, which decides
// between disk, revalidation and download.
#pragma once

#include "ostrakel/sites/osm_tile_cache.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrakel {

/// A tile as a map view asks for it.
struct TilePath {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t z = 0;
    double contentScaleFactor = 1;
};

class CachedOSMTileOverlay {
public:
    static constexpr std::int64_t minimumZ = 0;
    static constexpr std::int64_t maximumZ = 19;
    static constexpr std::int64_t tileSize = 256;
    static constexpr bool canReplaceMapContent = true;

    /// Called exactly once: the tile's bytes and no error, or no bytes and the cache's error.
    using Result = std::function<void(std::optional<std::string> bytes, std::exception_ptr error)>;

    explicit CachedOSMTileOverlay(std::shared_ptr<OSMTileCache> cache);

    const std::shared_ptr<OSMTileCache>& cache() const { return cache_; }

    /// The tile's address on the cache's server; the server's root for a path outside the grid.
    /// Only names the tile: nothing is fetched from it here.
    std::string url(const TilePath& path) const;

    /// Returns at once; a background thread asks the cache and calls `result` from there.
    void loadTile(const TilePath& path, Result result) const;

private:
    std::shared_ptr<OSMTileCache> cache_;
};

} // namespace ostrakel
