// The route-kind text table of the cave subsystems and the extra cave text table.
#include "ostrakel/cave/vizu_route_kinds.hpp"

namespace ostrakel {

const VizuKeyedTable& VizuRouteKinds::table() {
    static const VizuKeyedTable t = VizuKeyedTable::load("vizu-route-kind-text");
    return t;
}

const std::vector<std::string>& VizuRouteKinds::keys() {
    return table().keys;
}

const VizuKeyedTable& VizuExtraText::table() {
    static const VizuKeyedTable t = VizuKeyedTable::load("vizu-extra-text");
    return t;
}

const std::vector<std::string>& VizuExtraText::keys() {
    return table().keys;
}

} // namespace ostrakel
