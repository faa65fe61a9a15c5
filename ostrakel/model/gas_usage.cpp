// The gas a plan uses from one cylinder.
#include "ostrakel/model/gas_usage.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view gasUsageRecord = "GasUsage";

std::size_t hashUsage(const GasUsage& usage) noexcept {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::int64_t>{}(usage.cylinderIndex));
    hashCombine(seed, std::hash<std::string>{}(usage.gasName));
    hashCombine(seed, hashDouble(usage.litres));
    hashCombine(seed, hashDouble(usage.barUsed));
    hashCombine(seed, hashDouble(usage.barRemaining));
    hashCombine(seed, usage.sufficient ? 1u : 0u);
    return seed;
}

} // namespace

nlohmann::json toJson(const GasUsage& usage) {
    nlohmann::json json = nlohmann::json::object();
    json["cylinderIndex"] = usage.cylinderIndex;
    json["gasName"] = usage.gasName;
    detail::putNumber(json, "litres", usage.litres, gasUsageRecord);
    detail::putNumber(json, "barUsed", usage.barUsed, gasUsageRecord);
    detail::putNumber(json, "barRemaining", usage.barRemaining, gasUsageRecord);
    json["sufficient"] = usage.sufficient;
    return json;
}

GasUsage gasUsageFromJson(const nlohmann::json& json) {
    detail::requireObject(json, gasUsageRecord);
    const auto cylinderIndex = detail::requireInteger(json, gasUsageRecord, "cylinderIndex");
    std::string gasName = detail::requireString(json, gasUsageRecord, "gasName");
    const double litres = detail::requireNumber(json, gasUsageRecord, "litres");
    const double barUsed = detail::requireNumber(json, gasUsageRecord, "barUsed");
    const double barRemaining = detail::requireNumber(json, gasUsageRecord, "barRemaining");
    const bool sufficient = detail::requireBool(json, gasUsageRecord, "sufficient");
    return GasUsage(cylinderIndex, std::move(gasName), litres, barUsed, barRemaining, sufficient);
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::GasUsage>::operator()(const ostrakel::GasUsage& usage) const noexcept {
    return ostrakel::hashUsage(usage);
}
