// The stored record of a gas set the diver accepted after reviewing it.
#include "ostrakel/gas/gas_set_acceptance.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace ostrakel {

namespace {

constexpr std::string_view recordName = "GasSetAcceptance";

nlohmann::json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

std::string textOr(const nlohmann::json& json, std::string_view member, std::string fallback) {
    auto text = detail::optionalString(json, recordName, member);
    return text ? std::move(*text) : std::move(fallback);
}

std::int64_t acceptedAtValue(const nlohmann::json& json) {
    const auto* value = detail::findMember(json, "acceptedAt");
    if (!value) {
        return 0;
    }
    if (const auto whole = detail::exactInteger(*value)) {
        return *whole;
    }
    if (!value->is_number()) {
        return 0;
    }
    return clampedInt64(value->get<double>(), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::size_t hashAcceptance(const GasSetAcceptance& acceptance) noexcept {
    const std::hash<std::string> text;
    std::size_t seed = 0;
    hashCombine(seed, text(acceptance.origin));
    hashOptional(seed, acceptance.agency);
    hashOptional(seed, acceptance.program);
    hashOptional(seed, acceptance.outcome);
    hashCombine(seed, acceptance.violations.size());
    for (const auto& violation : acceptance.violations) {
        hashCombine(seed, text(violation));
    }
    hashCombine(seed, acceptance.conditions.size());
    for (const auto& [key, value] : acceptance.conditions) {
        hashCombine(seed, text(key));
        hashCombine(seed, text(value));
    }
    hashCombine(seed, text(acceptance.set));
    hashCombine(seed, std::hash<std::int64_t>{}(acceptance.acceptedAt));
    return seed;
}

} // namespace

nlohmann::json toJson(const GasSetAcceptance& acceptance) {
    nlohmann::json json = nlohmann::json::object();
    json["origin"] = acceptance.origin;
    json["agency"] = textOrNull(acceptance.agency);
    json["program"] = textOrNull(acceptance.program);
    json["outcome"] = textOrNull(acceptance.outcome);
    json["violations"] = acceptance.violations;
    json["conditions"] = acceptance.conditions;
    json["set"] = acceptance.set;
    json["acceptedAt"] = acceptance.acceptedAt;
    return json;
}

GasSetAcceptance gasSetAcceptanceFromJson(const nlohmann::json& json) {
    detail::requireObject(json, recordName);
    GasSetAcceptance acceptance(textOr(json, "origin", std::string(GasSetAcceptance::originUser)));
    acceptance.agency = detail::optionalString(json, recordName, "agency");
    acceptance.program = detail::optionalString(json, recordName, "program");
    acceptance.outcome = detail::optionalString(json, recordName, "outcome");
    if (const auto* violations = detail::findMember(json, "violations")) {
        acceptance.violations =
            detail::listValue(*violations, recordName, "violations", detail::listText);
    }
    if (const auto* conditions = detail::findMember(json, "conditions")) {
        if (!conditions->is_object()) {
            detail::failMember(recordName, "conditions", "not an object");
        }
        for (const auto& [key, value] : conditions->items()) {
            if (!value.is_string()) {
                detail::failMember(recordName, "conditions." + key, "not a text");
            }
            acceptance.conditions.emplace(key, value.get<std::string>());
        }
    }
    acceptance.set = textOr(json, "set", std::string());
    acceptance.acceptedAt = acceptedAtValue(json);
    return acceptance;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::GasSetAcceptance>::operator()(
    const ostrakel::GasSetAcceptance& acceptance) const noexcept {
    return ostrakel::hashAcceptance(acceptance);
}
