// A rebreather setpoint change the diver makes by hand during the ascent.
#include "ostrakel/model/manual_setpoint.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::json toJson(const ManualSetpoint& setpoint) {
    nlohmann::json json = nlohmann::json::object();
    detail::putNumber(json, "setpoint", setpoint.setpoint, "ManualSetpoint");
    detail::putNumber(json, "depthM", setpoint.depthM, "ManualSetpoint");
    return json;
}

ManualSetpoint manualSetpointFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "ManualSetpoint");
    const ManualSetpoint defaults;
    return ManualSetpoint{
        .setpoint = r.optionalNumber("setpoint").value_or(defaults.setpoint),
        .depthM = r.optionalNumber("depthM").value_or(defaults.depthM),
    };
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::ManualSetpoint>::operator()(
    const ostrakel::ManualSetpoint& setpoint) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, ostrakel::hashDouble(setpoint.setpoint));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(setpoint.depthM));
    return seed;
}
