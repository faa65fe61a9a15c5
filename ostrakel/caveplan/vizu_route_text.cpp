// The keyed table of the route plans over a surveyed cave ("vizu-route-plan-text").
#include "ostrakel/caveplan/vizu_route_text.hpp"

namespace ostrakel::VizuRouteText {

const VizuKeyedTable& table() {
    static const VizuKeyedTable t = VizuKeyedTable::load(tableName);
    return t;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::VizuRouteText
