// The link from an atlas route to the schematic route it was built from.
#include "ostrakel/caveplan/vizu_schematic_ref.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Writes and reads the reference by which an atlas route points to its schematic route, keeping
// the section ids in list order.
nlohmann::ordered_json toJson(const VizuSchematicRef& ref) {
    detail::RecordWriter w("VizuSchematicRef");
    w.text("id", ref.id);
    w.text("routeId", ref.routeId);
    w.textList("sectionIds", ref.sectionIds);
    return std::move(w).take();
}

VizuSchematicRef fromJson(const nlohmann::json& json, std::type_identity<VizuSchematicRef>) {
    const detail::RecordReader r(json, "VizuSchematicRef");
    VizuSchematicRef ref{.id = r.requiredText("id"), .routeId = r.requiredText("routeId")};
    // Without a list to read, sectionIds keeps the empty vector it was built with.
    if (const auto* ids = r.present("sectionIds")) {
        ref.sectionIds = detail::listOf<std::string>(r, "sectionIds", *ids, [&](const auto& e) {
            // One element that is no text fails the whole read instead of being skipped, so ["a",
            // 3] gives no reference at all rather than a shortened list.
            if (!e.is_string()) {
                detail::failDecoding("VizuSchematicRef", "sectionIds", "not a text");
            }
            return e.template get<std::string>();
        });
    }
    return ref;
}

} // namespace ostrakel
