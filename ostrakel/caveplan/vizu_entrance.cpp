// Where a cave plan starts: the entrance label, its position, atlas record and place.
#include "ostrakel/caveplan/vizu_entrance.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::ordered_json toJson(const VizuEntrance& e) {
    detail::RecordWriter w("VizuEntrance");
    w.text("label", e.label);
    w.record("fix", e.fix);
    w.text("atlasRecordId", e.atlasRecordId);
    w.text("placeId", e.placeId);
    return std::move(w).take();
}

VizuEntrance fromJson(const nlohmann::json& json, std::type_identity<VizuEntrance>) {
    const detail::RecordReader r(json, "VizuEntrance");
    return VizuEntrance{
        .label = r.text("label").value_or(""),
        .fix = detail::tolerantRecord<PlaceFix>(r, "fix"),
        .atlasRecordId = r.text("atlasRecordId"),
        .placeId = r.text("placeId"),
    };
}

} // namespace ostrakel
