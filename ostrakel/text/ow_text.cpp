// The keyed text table of the open-water plan texts (bailout exits, no-stop gas lines, slate
// notes).
#include "ostrakel/text/ow_text.hpp"

namespace ostrakel::OwText {

const VizuKeyedTable& table() {
    static const VizuKeyedTable loaded = VizuKeyedTable::load("ow-fix-text");
    return loaded;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::OwText
