// The keyed text table of the cave form's cards and the dialogs of the same feature batch.
#include "ostrakel/text/vizu_fix181_text.hpp"

namespace ostrakel::VizuFix181Text {

const VizuKeyedTable& table() {
    static const VizuKeyedTable loaded = VizuKeyedTable::load("vizu-fix-181-text");
    return loaded;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::VizuFix181Text
