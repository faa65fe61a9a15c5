// Fuzz target: the tile cache reading an index file it did not write. Nothing throws; every
// record it keeps names a tile file inside its folder; what it writes back reads the same.
#include "fuzz_folder.hpp"

#include "ostrakel/sites/osm_tile_cache.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/network_error.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

const fs::path& tileIndexFolder() {
    return fuzz_folder::processFolder("trevanor-tile-index-fuzz-");
}

const char* const tiles[] = {"osm/0/0/0.png", "osm/3/1/2.png", "osm/12/2150/1400.png"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    const fs::path root = tileIndexFolder() / "tiles";
    fs::remove_all(tileIndexFolder(), error);
    for (const char* tile : tiles) {
        fs::create_directories((root / tile).parent_path(), error);
        std::ofstream(root / tile, std::ios::binary) << "png";
    }
    std::ofstream(tileIndexFolder() / "outside.png", std::ios::binary) << "keep";
    try {
        AtomicFile::write(root / "tiles.json",
                          std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const FileError&) {
        return 0;
    }
    try {
        const auto offline = [](const HttpRequest&) -> HttpReply {
            throw NetworkError(NetworkError::Code::notConnectedToInternet, "offline");
        };
        OSMTileCache cache(root, 10, "1", offline);
        const auto count = cache.tileCount();
        if (count < 3) {
            std::abort(); // the tile files on disk are always known, from the index or adopted
        }
        for (const char* tile : tiles) {
            const auto key = OSMTiles::key(std::string_view(tile));
            try {
                if (cache.data(*key, Date{0}) != "png") {
                    std::abort();
                }
            } catch (const NetworkError&) {
                // stale and offline with its file gone: allowed only when the file is gone
                if (fs::exists(root / tile)) {
                    std::abort();
                }
            }
        }
        cache.setCapBytes(0);
        cache.flush();
        const OSMTileCache again(root, 10, "1", offline);
        if (again.tileCount() != count) {
            std::abort();
        }
        if (!fs::exists(tileIndexFolder() / "outside.png")) {
            std::abort(); // nothing outside the cache's folder is ever deleted
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
