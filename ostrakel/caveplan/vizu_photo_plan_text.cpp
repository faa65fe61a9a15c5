// The text table of plans made from a photo of a cave map.
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"

namespace ostrakel::VizuPhotoPlan::Text {

const VizuKeyedTable& table() {
    static const VizuKeyedTable t = VizuKeyedTable::load("vizu-photo-plan-text");
    return t;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::VizuPhotoPlan::Text
