// The settings of a semi-closed rebreather plan.
#include "ostrakel/deco/scr_settings.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

namespace {

bool within(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

} // namespace

bool ScrSettings::isValid() const {
    return within(ratio, 0.03, 0.5) && within(flowLpm, 1, 40) && within(vo2Lpm, 0.25, 4);
}

nlohmann::json toJson(const ScrSettings& settings) {
    detail::RecordWriter w("ScrSettings");
    w.rawEnum("type", settings.type);
    w.number("ratio", settings.ratio);
    w.number("flowLpm", settings.flowLpm);
    w.number("vo2Lpm", settings.vo2Lpm);
    return nlohmann::json(std::move(w).take());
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
