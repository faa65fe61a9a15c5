// The site maps folder of the data folder, with the tile cache and the map pictures kept in it.
#pragma once

#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/sites/site_map_snapshots.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ostrakel {

/// The service of the site map screens. Its fields never change; the tile caches and the
/// picture store guard their own state, so it may be used from any thread.
class SiteMaps {
public:
    static constexpr std::string_view folderName = "sitemaps";
    static constexpr std::string_view tilesName = "tiles";
    static constexpr std::string_view snapshotsName = "snapshots";
    /// Tiles of the satellite style, kept apart from the map tiles.
    static constexpr std::string_view imageryName = "imagery";
    /// The user default that makes the site maps show OpenStreetMap tiles (off when absent).
    static constexpr std::string_view osmPreferenceKey = "sitesMapOSM";

    /// "sitemaps/tiles" in the data folder.
    static std::filesystem::path tilesFolder(const std::filesystem::path& dataFolder);

    /// The tile cache over `tilesFolder`, with the default cap and the program's version.
    static std::unique_ptr<OSMTileCache> makeTileCache(const std::filesystem::path& dataFolder,
                                                       OSMTileCache::Fetch fetch,
                                                       std::string base = {});

    /// Creates the folder and its missing parents with mode 0700; never fails (the write that
    /// follows reports its own failure).
    static void prepare(const std::filesystem::path& folder);

    /// Bytes as megabytes with one decimal and a point: 1,572,864 gives "1.5".
    static std::string megabytes(std::int64_t bytes);

    /// The service over `directory` ("sitemaps" in the data folder): tiles from `base` (the
    /// OpenStreetMap server when empty) capped at `tileCap` bytes; satellite pictures only when
    /// `imageryBase` names an imagery tile server. Reads the indexes, writes nothing.
    SiteMaps(std::filesystem::path directory, std::int64_t tileCap, OSMTileCache::Fetch fetch,
             std::string base = {}, std::string imageryBase = {});
    /// The same over an existing tile cache (the one the map widgets already share).
    SiteMaps(std::filesystem::path directory, std::shared_ptr<OSMTileCache> tiles,
             std::shared_ptr<OSMTileCache> imagery = {});

    const std::filesystem::path& directory() const { return directory_; }
    OSMTileCache& tiles() const { return *tiles_; }
    const std::shared_ptr<OSMTileCache>& sharedTiles() const { return tiles_; }
    /// None when no imagery source is configured.
    OSMTileCache* imagery() const { return imagery_.get(); }
    SiteMapSnapshotStore& snapshots() const { return *snapshots_; }

    bool offers(SiteMapStyle style) const;
    /// Tile bytes (map and imagery) plus picture bytes.
    std::int64_t totalBytes() const;

    /// A JPEG picture of the point in the style, `spanMeters` east-west at `width` × `height`
    /// pixels, composed from the tile caches at time `now`, with the pin and the attribution.
    /// Throws `SiteMapError`, the tile cache's errors, or `ImageError`.
    std::string render(double latitude, double longitude, SiteMapStyle style, double spanMeters,
                       std::int64_t width, std::int64_t height, Date now) const;

private:
    const std::filesystem::path directory_;
    const std::shared_ptr<OSMTileCache> tiles_;
    const std::shared_ptr<OSMTileCache> imagery_;
    const std::unique_ptr<SiteMapSnapshotStore> snapshots_;
};

} // namespace ostrakel
