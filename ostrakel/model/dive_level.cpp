// One bottom level of a plan: a depth held for a time on one cylinder.
#include "ostrakel/model/dive_level.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view diveLevelRecord = "DiveLevel";

} // namespace

nlohmann::json toJson(const DiveLevel& level) {
    nlohmann::json json = nlohmann::json::object();
    json["id"] = level.id.text();
    detail::putNumber(json, "depthM", level.depthM, diveLevelRecord);
    detail::putNumber(json, "durationMin", level.durationMin, diveLevelRecord);
    json["cylinderIndex"] = level.cylinderIndex;
    detail::putOptionalNumber(json, "travelRateMpm", level.travelRateMpm, diveLevelRecord);
    if (level.vizuLeg) {
        json["vizuLeg"] = *level.vizuLeg;
    }
    return json;
}

DiveLevel diveLevelFromJson(const nlohmann::json& json) {
    detail::requireObject(json, diveLevelRecord);
    const auto id = detail::nestedValue(detail::requireMember(json, diveLevelRecord, "id"),
                                        diveLevelRecord, "id", Uuid::fromJson);
    const double depthM = detail::requireNumber(json, diveLevelRecord, "depthM");
    const double durationMin = detail::requireNumber(json, diveLevelRecord, "durationMin");
    const auto cylinderIndex = detail::requireInteger(json, diveLevelRecord, "cylinderIndex");
    return DiveLevel(id, depthM, durationMin, cylinderIndex,
                     detail::optionalNumber(json, diveLevelRecord, "travelRateMpm"),
                     detail::optionalInteger(json, diveLevelRecord, "vizuLeg"));
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::DiveLevel>::operator()(const ostrakel::DiveLevel& level) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<ostrakel::Uuid>{}(level.id));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(level.depthM));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(level.durationMin));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(level.cylinderIndex));
    ostrakel::hashOptionalDouble(seed, level.travelRateMpm);
    ostrakel::hashOptional(seed, level.vizuLeg);
    return seed;
}
