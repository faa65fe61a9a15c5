// The keyed text table of the cave planning screens' feature batch.
#include "ostrakel/text/vizu_ui181_text.hpp"

namespace ostrakel::VizuUi181Text {

const VizuKeyedTable& table() {
    static const VizuKeyedTable loaded = VizuKeyedTable::load("vizu-ui-181-text");
    return loaded;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::VizuUi181Text
