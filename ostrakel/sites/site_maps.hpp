// The site maps folder of the data folder and the tile cache kept in it.
#pragma once

#include "ostrakel/sites/osm_tile_cache.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ostrakel::SiteMaps {

inline constexpr std::string_view folderName = "sitemaps";
inline constexpr std::string_view tilesName = "tiles";
/// The user default that makes the site maps show OpenStreetMap tiles (off when absent).
inline constexpr std::string_view osmPreferenceKey = "sitesMapOSM";

/// "sitemaps/tiles" in the data folder.
std::filesystem::path tilesFolder(const std::filesystem::path& dataFolder);

/// The tile cache over `tilesFolder`, with the default cap and the program's version.
std::unique_ptr<OSMTileCache> makeTileCache(const std::filesystem::path& dataFolder,
                                            OSMTileCache::Fetch fetch, std::string base = {});

/// Creates the folder and its missing parents with mode 0700; never fails (the write that
/// follows reports its own failure).
void prepare(const std::filesystem::path& folder);

/// Bytes as megabytes with one decimal and a point: 1,572,864 gives "1.5".
std::string megabytes(std::int64_t bytes);

} // namespace ostrakel::SiteMaps
