// The inert-gas load of the sixteen tissue compartments and the bubble model's state.
#include "ostrakel/deco/tissue_state.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view recordName = "TissueState";

void putList(nlohmann::json& json, const char* member, const std::vector<double>& values) {
    json[member] = detail::numberListJson(values, recordName, member);
}

void hashList(std::size_t& seed, const std::vector<double>& values) {
    hashCombine(seed, values.size());
    for (double value : values) {
        hashCombine(seed, hashDouble(value));
    }
}

} // namespace

nlohmann::json toJson(const TissueState& state) {
    nlohmann::json json = nlohmann::json::object();
    putList(json, "pN2", state.pN2);
    putList(json, "pHe", state.pHe);
    putList(json, "maxCrushN2", state.maxCrushN2);
    putList(json, "maxCrushHe", state.maxCrushHe);
    putList(json, "onsetTension", state.onsetTension);
    detail::putNumber(json, "maxAmbient", state.maxAmbient, recordName);
    putList(json, "regenRadiusN2", state.regenRadiusN2);
    putList(json, "regenRadiusHe", state.regenRadiusHe);
    putList(json, "initialGradN2", state.initialGradN2);
    putList(json, "initialGradHe", state.initialGradHe);
    putList(json, "allowedGradN2", state.allowedGradN2);
    putList(json, "allowedGradHe", state.allowedGradHe);
    detail::putNumber(json, "firstCeilingPressure", state.firstCeilingPressure, recordName);
    detail::putNumber(json, "maxBottomCeilingPressure", state.maxBottomCeilingPressure, recordName);
    detail::putNumber(json, "clockMin", state.clockMin, recordName);
    return json;
}

TissueState tissueStateFromJson(const nlohmann::json& json) {
    detail::requireObject(json, recordName);
    const auto list = [&json](std::string_view member) {
        return detail::requireNumberList(json, recordName, member);
    };
    TissueState state;
    state.pN2 = list("pN2");
    state.pHe = list("pHe");
    state.maxCrushN2 = list("maxCrushN2");
    state.maxCrushHe = list("maxCrushHe");
    state.onsetTension = list("onsetTension");
    state.maxAmbient = detail::requireNumber(json, recordName, "maxAmbient");
    state.regenRadiusN2 = list("regenRadiusN2");
    state.regenRadiusHe = list("regenRadiusHe");
    state.initialGradN2 = list("initialGradN2");
    state.initialGradHe = list("initialGradHe");
    state.allowedGradN2 = list("allowedGradN2");
    state.allowedGradHe = list("allowedGradHe");
    state.firstCeilingPressure = detail::requireNumber(json, recordName, "firstCeilingPressure");
    state.maxBottomCeilingPressure =
        detail::requireNumber(json, recordName, "maxBottomCeilingPressure");
    state.clockMin = detail::requireNumber(json, recordName, "clockMin");
    return state;
}

namespace {

std::size_t hashTissueState(const TissueState& state) noexcept {
    std::size_t seed = 0;
    hashList(seed, state.pN2);
    hashList(seed, state.pHe);
    hashList(seed, state.maxCrushN2);
    hashList(seed, state.maxCrushHe);
    hashList(seed, state.onsetTension);
    hashCombine(seed, hashDouble(state.maxAmbient));
    hashList(seed, state.regenRadiusN2);
    hashList(seed, state.regenRadiusHe);
    hashList(seed, state.initialGradN2);
    hashList(seed, state.initialGradHe);
    hashList(seed, state.allowedGradN2);
    hashList(seed, state.allowedGradHe);
    hashCombine(seed, hashDouble(state.firstCeilingPressure));
    hashCombine(seed, hashDouble(state.maxBottomCeilingPressure));
    hashCombine(seed, hashDouble(state.clockMin));
    return seed;
}

} // namespace

} // namespace ostrakel

std::size_t
std::hash<ostrakel::TissueState>::operator()(const ostrakel::TissueState& state) const noexcept {
    return ostrakel::hashTissueState(state);
}
