// How the depths of points the diver has not given are assumed.
#include "ostrakel/caveplan/vizu_depth_assumption.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::ordered_json toJson(const VizuDepthAssumption& a) {
    detail::RecordWriter w("VizuDepthAssumption");
    w.rawEnum("mode", a.mode);
    w.number("depthM", a.depthM);
    return std::move(w).take();
}

VizuDepthAssumption fromJson(const nlohmann::json& json, std::type_identity<VizuDepthAssumption>) {
    const detail::RecordReader r(json, "VizuDepthAssumption");
    return VizuDepthAssumption{
        .mode = r.requiredRawEnum<VizuDepthMode>("mode"),
        .depthM = r.number("depthM"),
    };
}

} // namespace ostrakel
