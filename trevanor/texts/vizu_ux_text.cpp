// The cave screens' keyed texts ("vizu-ux-text").
#include "trevanor/texts/vizu_ux_text.hpp"

namespace trevanor::VizuUxText {

const ostrakel::VizuKeyedTable& table() {
    static const ostrakel::VizuKeyedTable loaded = ostrakel::VizuKeyedTable::load("vizu-ux-text");
    return loaded;
}

} // namespace trevanor::VizuUxText
