// The diver's answers on the environment card of a cave plan.
#include "ostrakel/caveplan/vizu_env_answer.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Converts the environment card's answers to and from one JSON object; a false flag can be left
// out because reading fills the same default back in.
nlohmann::ordered_json toJson(const VizuEnvAnswer& a) {
    detail::RecordWriter w("VizuEnvAnswer");
    w.rawEnum("water", a.water);
    if (a.altitude) {
        w.flag("altitude", true);
    }
    if (a.params) {
        w.flag("params", true);
    }
    return std::move(w).take();
}

VizuEnvAnswer fromJson(const nlohmann::json& json, std::type_identity<VizuEnvAnswer>) {
    const detail::RecordReader r(json, "VizuEnvAnswer");
    // The false default covers only a missing or null flag; one of another type throws before
    // value_or is reached.
    return VizuEnvAnswer{
        .water = r.optionalRawEnum<VizuWater>("water"),
        .altitude = r.optionalFlag("altitude").value_or(false),
        .params = r.optionalFlag("params").value_or(false),
    };
}

} // namespace ostrakel
