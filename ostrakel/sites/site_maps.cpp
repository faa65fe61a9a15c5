// The site maps folder of the data folder and the tile cache kept in it.
#include "ostrakel/sites/site_maps.hpp"

#include "ostrakel/util/numeric.hpp"

#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace ostrakel::SiteMaps {

std::filesystem::path tilesFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / folderName / tilesName;
}

std::unique_ptr<OSMTileCache> makeTileCache(const std::filesystem::path& dataFolder,
                                            OSMTileCache::Fetch fetch, std::string base) {
    return std::make_unique<OSMTileCache>(tilesFolder(dataFolder), OSMTiles::defaultCapBytes,
                                          OSMTiles::appVersion(), std::move(fetch),
                                          std::move(base));
}

void prepare(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (auto at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        ::mkdir(it->c_str(), 0700);
    }
}

std::string megabytes(std::int64_t bytes) {
    return fixedText(static_cast<double>(bytes) / 1'048'576.0, 1);
}

} // namespace ostrakel::SiteMaps
