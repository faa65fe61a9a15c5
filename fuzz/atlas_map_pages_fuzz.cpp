// Fuzz target: a map sheet file opened as pages, as the file repository hands it over. Never
// throws; an opened file has 1 to 200 pages and its sizes are finite.
#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto kind = VizuAtlasMap::sniff(bytes);
        if (!kind) {
            return 0;
        }
        const auto pages = VizuAtlasMapPages::open(std::move(bytes), *kind);
        if (!pages) {
            return 0;
        }
        if (pages->count() < 1 || pages->count() > VizuAtlasMap::maxPages) {
            std::abort();
        }
        if (const auto sizes = pages->displaySize(pages->count())) {
            if (!std::isfinite(sizes->first) || !std::isfinite(sizes->second)) {
                std::abort();
            }
        }
        if (!pages->isPdf()) {
            const auto image = pages->render(0);
            if (!image || image->width > VizuAtlasMap::renderSide ||
                image->height > VizuAtlasMap::renderSide) {
                std::abort();
            }
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
