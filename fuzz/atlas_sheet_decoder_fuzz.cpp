// Fuzz target: a GIF or WebP map sheet decoded through the image readers and opened as pages.
// The declared size is checked before any pixel is decoded, so a huge claim never allocates; a
// decoded page is at most 2048 pixels a side with one RGB triple per pixel.
#include "trevanor/atlas/vizu_atlas_sheet_decoder.hpp"

#include "ostrakel/atlas/vizu_atlas_map_fetch.hpp"
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    static const bool installed = [] {
        trevanor::installSheetDecoder();
        return true;
    }();
    (void)installed;
    const std::string_view view(reinterpret_cast<const char*>(data), size);
    try {
        if (const auto picture = trevanor::decodeSheetPicture(view)) {
            if (picture->width < 1 || picture->height < 1 ||
                picture->width > VizuAtlasMap::renderSide ||
                picture->height > VizuAtlasMap::renderSide ||
                picture->rgb.size() != static_cast<std::size_t>(picture->width) *
                                           static_cast<std::size_t>(picture->height) * 3) {
                std::abort();
            }
        }
        std::string bytes(view);
        const auto kind = VizuAtlasMap::sniff(bytes);
        if (!kind) {
            return 0;
        }
        if (const auto pages = VizuAtlasMapPages::open(std::move(bytes), *kind);
            pages && !pages->isPdf()) {
            if (const auto image = pages->render(0);
                image && (image->width > VizuAtlasMap::renderSide ||
                          image->height > VizuAtlasMap::renderSide)) {
                std::abort();
            }
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
