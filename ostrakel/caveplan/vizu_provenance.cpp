// How a cave profile or a navigation route was obtained where that is not a survey.
#include "ostrakel/caveplan/vizu_provenance.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::ordered_json toJson(const VizuProvenance& p) {
    detail::RecordWriter w("VizuProvenance");
    w.text("kind", p.kind);
    w.number("errM", p.errM);
    w.number("errRel", p.errRel);
    return std::move(w).take();
}

VizuProvenance fromJson(const nlohmann::json& json, std::type_identity<VizuProvenance>) {
    const detail::RecordReader r(json, "VizuProvenance");
    return VizuProvenance{
        .kind = r.optionalText("kind").value_or("photo"),
        .errM = r.optionalNumber("errM"),
        .errRel = r.optionalNumber("errRel"),
    };
}

} // namespace ostrakel
