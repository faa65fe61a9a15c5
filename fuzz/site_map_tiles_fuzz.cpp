// Fuzz target: a map picture composed from tile files it did not write. The input is split
// into the bytes of the tiles; every outcome is a picture of the asked size or an image error.
#include "ostrakel/sites/site_map_render.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Fontconfig keeps its font caches for the life of the process and never frees them. The shared
// replay executable carries the same suppression once for all its targets.
#ifndef TREVANOR_FUZZ_SHARED_REPLAY
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

using namespace ostrakel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte picks the place, so that pictures span one to four tiles and the edges.
    const double latitude = -89.0 + (data[0] % 179);
    const double longitude = data[1] % 2 == 0 ? 179.99 : -60.0 + (data[1] % 120);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = rest.find("--TILE--"); at != std::string_view::npos;
         at = rest.find("--TILE--", start)) {
        parts.push_back(rest.substr(start, at - start));
        start = at + 8;
    }
    parts.push_back(rest.substr(start));
    std::size_t next = 0;
    try {
        const auto picture = SiteMapRender::compose(
            latitude, longitude, 3000, 64, 40,
            [&](const TileKey& key) {
                if (!key.isValid()) {
                    std::abort();
                }
                return std::string(parts[next++ % parts.size()]);
            },
            "© OpenStreetMap contributors");
        if (picture.width != 64 || picture.height != 40 || picture.rgb.size() != 64u * 40u * 3u) {
            std::abort();
        }
    } catch (const ImageError&) {
    } catch (...) {
        std::abort();
    }
    return 0;
}
