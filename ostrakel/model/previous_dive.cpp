// The dive before a repetitive dive: its end tissues, oxygen totals and the surface interval.
#include "ostrakel/model/previous_dive.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view recordName = "PreviousDive";

nlohmann::json tissuesJson(const TissueState& state) {
    return toJson(state);
}

} // namespace

nlohmann::json toJson(const PreviousDive& previous) {
    nlohmann::json json = nlohmann::json::object();
    json["tissues"] = detail::nestedJson(previous.tissues, recordName, "tissues", tissuesJson);
    detail::putNumber(json, "cns", previous.cns, recordName);
    detail::putNumber(json, "otu", previous.otu, recordName);
    detail::putNumber(json, "surfaceIntervalMin", previous.surfaceIntervalMin, recordName);
    return json;
}

PreviousDive previousDiveFromJson(const nlohmann::json& json) {
    detail::requireObject(json, recordName);
    auto tissues = detail::nestedValue(detail::requireMember(json, recordName, "tissues"),
                                       recordName, "tissues", tissueStateFromJson);
    const double cns = detail::requireNumber(json, recordName, "cns");
    const double otu = detail::requireNumber(json, recordName, "otu");
    const double surfaceIntervalMin = detail::requireNumber(json, recordName, "surfaceIntervalMin");
    return PreviousDive(std::move(tissues), cns, otu, surfaceIntervalMin);
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::PreviousDive>::operator()(
    const ostrakel::PreviousDive& previous) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<ostrakel::TissueState>{}(previous.tissues));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(previous.cns));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(previous.otu));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(previous.surfaceIntervalMin));
    return seed;
}
