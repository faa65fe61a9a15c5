// The atlas data every screen shares, loaded once from the resources, and the atlas search
// texts.
#include "ostrakel/atlas/vizu_atlas_shared.hpp"

#include "ostrakel/atlas/vizu_atlas_loader.hpp"
#include "ostrakel/util/resource_bundle.hpp"

namespace ostrakel::VizuAtlas {

const VizuAtlasBundle& bundled() {
    static const VizuAtlasBundle bundle = loadBundle(ResourceBundle::shared());
    return bundle;
}

std::string searchText(std::string_view lang, std::string_view key) {
    static const VizuAtlasText table = VizuAtlasText::load("vizu-atlas-search-text");
    const auto& languages = table.table();
    for (const std::string_view each : {lang, std::string_view("en")}) {
        const auto texts = languages.find(each);
        if (texts == languages.end()) {
            continue;
        }
        if (const auto found = texts->second.find(key); found != texts->second.end()) {
            return found->second;
        }
    }
    return std::string(key);
}

} // namespace ostrakel::VizuAtlas
