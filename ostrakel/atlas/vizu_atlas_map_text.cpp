// The text table of atlas map sheets.
#include "ostrakel/atlas/vizu_atlas_map_text.hpp"

namespace ostrakel::VizuAtlasMap::Text {

const VizuKeyedTable& table() {
    static const VizuKeyedTable t = VizuKeyedTable::load("atlas-map-sheets-text");
    return t;
}

} // namespace ostrakel::VizuAtlasMap::Text
