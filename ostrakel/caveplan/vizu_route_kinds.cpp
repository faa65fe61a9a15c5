// The route-kind text table of the cave subsystems and the extra cave text table.
#include "ostrakel/caveplan/vizu_route_kinds.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

namespace ostrakel {

// Serves cave wording from three keyed tables, each held in a function-local static: the first
// call loads it, C++ runs that load once even under threads, and later calls return the same
// object. The key lists are references into those tables, not copies. A route kind reaches its
// wording by a switch that picks a key, which is then looked up in the route-kind table.
const VizuKeyedTable& VizuRouteKinds::table() {
    static const VizuKeyedTable t = VizuKeyedTable::load(tableName);
    return t;
}

const std::vector<std::string>& VizuRouteKinds::keys() {
    return table().keys;
}

const VizuKeyedTable& VizuExtraText::table() {
    static const VizuKeyedTable t = VizuKeyedTable::load(tableName);
    return t;
}

const std::vector<std::string>& VizuExtraText::keys() {
    return table().keys;
}

std::string VizuRouteKinds::name(VizuRouteKind kind) {
    switch (kind) {
    case VizuRouteKind::outAndBack:
        return text("KIND_OUT_BACK");
    case VizuRouteKind::traverse:
        return text("KIND_TRAVERSE");
    case VizuRouteKind::circuit:
        return text("KIND_CIRCUIT");
    }
    // Reached only by a value outside the three enumerators, such as one cast from a number; it
    // then reads as out and back.
    return text("KIND_OUT_BACK");
}

std::string VizuRouteKinds::hint(VizuRouteKind kind) {
    switch (kind) {
    case VizuRouteKind::outAndBack:
        return text("HINT_OUT_BACK");
    case VizuRouteKind::traverse:
        return text("HINT_TRAVERSE");
    case VizuRouteKind::circuit:
        return text("HINT_CIRCUIT");
    }
    return text("HINT_OUT_BACK");
}

std::vector<VizuRouteKind> VizuRouteKinds::choices(const VizuPlan& plan) {
    if (plan.atlasRoute) {
        return {VizuRouteKind::outAndBack};
    }
    return {VizuRouteKind::outAndBack, VizuRouteKind::traverse, VizuRouteKind::circuit};
}

const VizuKeyedTable& VizuInventoryText::table() {
    // The resource name is a literal because this namespace, unlike the other two, declares no
    // tableName.
    static const VizuKeyedTable t = VizuKeyedTable::load("vizu-inventory-text");
    return t;
}

const std::vector<std::string>& VizuInventoryText::keys() {
    return table().keys;
}

} // namespace ostrakel
