// The tile provider of the map views.
#include "ostrakel/sites/cached_tile_overlay.hpp"

#include <thread>

namespace ostrakel {

CachedOSMTileOverlay::CachedOSMTileOverlay(std::shared_ptr<OSMTileCache> cache)
    : cache_(std::move(cache)) {}

std::string CachedOSMTileOverlay::url(const TilePath& path) const {
    const TileKey key{path.z, path.x, path.y};
    if (auto address = OSMTiles::url(key, cache_ ? cache_->base() : std::string_view{})) {
        return *address;
    }
    return (cache_ ? cache_->base() : OSMTiles::defaultBase()) + "/";
}

void CachedOSMTileOverlay::loadTile(const TilePath& path, Result result) const {
    // The thread holds the cache, so a map view closed meanwhile does not pull it away.
    std::thread([cache = cache_, key = TileKey{path.z, path.x, path.y},
                 result = std::move(result)]() mutable {
        std::optional<std::string> bytes;
        std::exception_ptr error;
        try {
            if (!cache) {
                throw TileCacheError(TileCacheError::Kind::notCached);
            }
            bytes = cache->data(key, Date::now());
        } catch (...) {
            error = std::current_exception();
        }
        if (result) {
            result(std::move(bytes), error);
        }
    }).detach();
}

} // namespace ostrakel
