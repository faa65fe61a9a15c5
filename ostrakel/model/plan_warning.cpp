// A warning of a computed plan and its severity.
#include "ostrakel/model/plan_warning.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view planWarningRecord = "PlanWarning";

} // namespace

std::string_view toString(WarningSeverity severity) {
    switch (severity) {
    case WarningSeverity::info:
        return "info";
    case WarningSeverity::warning:
        return "warning";
    case WarningSeverity::danger:
        return "danger";
    }
    return "info";
}

std::optional<WarningSeverity> warningSeverityFromString(std::string_view text) {
    for (WarningSeverity severity : allWarningSeverities) {
        if (toString(severity) == text) {
            return severity;
        }
    }
    return std::nullopt;
}

nlohmann::json toJson(const PlanWarning& warning) {
    nlohmann::json json = nlohmann::json::object();
    json["severity"] = toString(warning.severity);
    json["text"] = warning.text;
    return json;
}

PlanWarning planWarningFromJson(const nlohmann::json& json) {
    detail::requireObject(json, planWarningRecord);
    const auto& severityText = detail::requireString(json, planWarningRecord, "severity");
    const auto severity = warningSeverityFromString(severityText);
    if (!severity) {
        detail::failMember(planWarningRecord, "severity",
                           "unknown severity \"" + excerpt(severityText) + "\"");
    }
    return PlanWarning(*severity, detail::requireString(json, planWarningRecord, "text"));
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanWarning>::operator()(const ostrakel::PlanWarning& warning) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(warning.severity));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(warning.text));
    return seed;
}
