// The site maps folder of the data folder, with the tile cache and the map pictures kept in it.
#include "ostrakel/sites/site_maps.hpp"

#include "ostrakel/sites/site_map_render.hpp"
#include "ostrakel/util/numeric.hpp"

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace ostrakel {

// Lays out the site maps folder and joins the map tile cache, an optional imagery cache and the
// picture store into one service. Each of the three works in its own subfolder, and the imagery
// pointer is null when no imagery source is given, which is how the satellite style is switched
// off. Rendering picks the cache by style, composes the picture from its tiles and encodes it as
// JPEG; it does not store the result, which is left to the caller.
std::filesystem::path SiteMaps::tilesFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / folderName / tilesName;
}

std::unique_ptr<OSMTileCache> SiteMaps::makeTileCache(const std::filesystem::path& dataFolder,
                                                      OSMTileCache::Fetch fetch, std::string base) {
    return std::make_unique<OSMTileCache>(tilesFolder(dataFolder), OSMTiles::defaultCapBytes,
                                          OSMTiles::appVersion(), std::move(fetch),
                                          std::move(base));
}

// Climbs from the folder to the nearest existing parent, noting what is missing, then creates from
// the outside in, since mkdir makes one level only. With /data present, /data/sitemaps/snapshots
// notes snapshots, then sitemaps, and creates them in reverse.
void SiteMaps::prepare(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (auto at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        // The root is its own parent, so without this stop the climb would never end if the root
        // could not be examined. A relative path ends at the empty path instead.
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ::mkdir(it->c_str(), 0700);
    }
}

std::string SiteMaps::megabytes(std::int64_t bytes) {
    return fixedText(static_cast<double>(bytes) / 1'048'576.0, 1);
}

// The members are built in the order they are declared, so directory_ is ready when the others
// read it; the parameter has been moved from by then. The fetch function is copied, as both caches
// may need one, and each cache gets the full tileCap for itself.
SiteMaps::SiteMaps(std::filesystem::path directory, std::int64_t tileCap, OSMTileCache::Fetch fetch,
                   std::string base, std::string imageryBase)
    : directory_(std::move(directory)),
      tiles_(std::make_shared<OSMTileCache>(directory_ / tilesName, tileCap, OSMTiles::appVersion(),
                                            fetch, std::move(base))),
      imagery_(imageryBase.empty() ? nullptr
                                   : std::make_shared<OSMTileCache>(directory_ / imageryName,
                                                                    tileCap, OSMTiles::appVersion(),
                                                                    fetch, std::move(imageryBase))),
      snapshots_(std::make_unique<SiteMapSnapshotStore>(directory_ / snapshotsName)) {}

// The tile cache must not be null, since tiles and totalBytes use it unchecked; the imagery cache
// may be.
SiteMaps::SiteMaps(std::filesystem::path directory, std::shared_ptr<OSMTileCache> tiles,
                   std::shared_ptr<OSMTileCache> imagery)
    : directory_(std::move(directory)), tiles_(std::move(tiles)), imagery_(std::move(imagery)),
      snapshots_(std::make_unique<SiteMapSnapshotStore>(directory_ / snapshotsName)) {}

bool SiteMaps::offers(SiteMapStyle style) const {
    return style == SiteMapStyle::standard || imagery_ != nullptr;
}

std::int64_t SiteMaps::totalBytes() const {
    return tiles_->totalBytes() + (imagery_ ? imagery_->totalBytes() : 0) +
           snapshots_->totalBytes();
}

std::string SiteMaps::render(double latitude, double longitude, SiteMapStyle style,
                             double spanMeters, std::int64_t width, std::int64_t height,
                             Date now) const {
    OSMTileCache* source = style == SiteMapStyle::satellite ? imagery_.get() : tiles_.get();
    if (source == nullptr) {
        throw SiteMapError(SiteMapError::Kind::noImagery);
    }
    // Every tile is asked for with the same time, so one picture does not mix tiles judged at
    // different moments. The attribution text is passed for the standard style only.
    const auto picture = SiteMapRender::compose(
        latitude, longitude, spanMeters, width, height,
        [&](const TileKey& key) { return source->data(key, now); },
        style == SiteMapStyle::standard ? OSMTiles::attribution : std::string_view{});
    return SiteMapSnapshotStore::jpeg(picture, SiteMapRender::jpegQuality);
}

} // namespace ostrakel
