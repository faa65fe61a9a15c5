// The diver's own counts for the line kit, stored in the cave plan.
#include "ostrakel/caveplan/vizu_inventory_edit.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Writes the diver's counts to a JSON object and reads them back under the same keys, so a count
// that was never set comes back absent rather than as 0.
nlohmann::ordered_json toJson(const VizuInventoryEdit& e) {
    detail::RecordWriter w("VizuInventoryEdit");
    w.integer("divers", e.divers);
    w.integer("jumpReels", e.jumpReels);
    w.integer("gapSpools", e.gapSpools);
    w.integer("arrows", e.arrows);
    w.integer("cookies", e.cookies);
    return std::move(w).take();
}

VizuInventoryEdit fromJson(const nlohmann::json& json, std::type_identity<VizuInventoryEdit>) {
    const detail::RecordReader r(json, "VizuInventoryEdit");
    // A stored 0 is a present count and replaces the derived one, whereas a missing key leaves the
    // derived count in force.
    return VizuInventoryEdit{
        .divers = r.integer("divers"),
        .jumpReels = r.integer("jumpReels"),
        .gapSpools = r.integer("gapSpools"),
        .arrows = r.integer("arrows"),
        .cookies = r.integer("cookies"),
    };
}

} // namespace ostrakel
