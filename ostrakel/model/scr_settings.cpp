// The settings of a semi-closed rebreather plan.
#include "ostrakel/model/scr_settings.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

namespace {

bool withinBounds(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

} // namespace

bool ScrSettings::isValid() const {
    return withinBounds(ratio, 0.03, 0.5) && withinBounds(flowLpm, minFlowLpm, maxFlowLpm) &&
           withinBounds(vo2Lpm, minVo2Lpm, maxVo2Lpm);
}

nlohmann::json toJson(const ScrSettings& settings) {
    constexpr std::string_view record = "ScrSettings";
    nlohmann::json json = nlohmann::json::object();
    json["type"] = rawValue(settings.type);
    detail::putNumber(json, "ratio", settings.ratio, record);
    detail::putNumber(json, "flowLpm", settings.flowLpm, record);
    detail::putNumber(json, "vo2Lpm", settings.vo2Lpm, record);
    return json;
}

ScrSettings scrSettingsFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "ScrSettings");
    const ScrSettings defaults;
    return ScrSettings{
        .type = r.optionalRawEnum<ScrType>("type").value_or(defaults.type),
        .ratio = r.optionalNumber("ratio").value_or(defaults.ratio),
        .flowLpm = r.optionalNumber("flowLpm").value_or(defaults.flowLpm),
        .vo2Lpm = r.optionalNumber("vo2Lpm").value_or(defaults.vo2Lpm),
    };
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::ScrSettings>::operator()(const ostrakel::ScrSettings& settings) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(settings.type));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(settings.ratio));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(settings.flowLpm));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(settings.vo2Lpm));
    return seed;
}
