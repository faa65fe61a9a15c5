// A warning of a computed plan and its severity.
#include "ostrakel/model/plan_warning.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrakel {

namespace {

constexpr std::string_view planWarningRecord = "PlanWarning";

/// A number with one or two decimals after a comma or a point and nothing else ("1,62",
/// "-0.5"); three digits after a comma are a thousands group, not decimals.
bool isDecimalText(std::string_view text) {
    const auto mark = text.find_first_of(".,");
    if (mark == std::string_view::npos || text.size() - mark - 1 < 1 || text.size() - mark > 3) {
        return false;
    }
    const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    if (mark <= start) {
        return false;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        if (i != mark && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return true;
}

/// Numbers a caller wrote in the language of the moment are kept with a point, so that they
/// take the decimal mark of the language they are shown in later.
WarningArg keptArg(const TextArg& arg) {
    switch (arg.kind()) {
    case TextArg::Kind::text: {
        std::string text = arg.text();
        if (isDecimalText(text)) {
            std::replace(text.begin(), text.end(), ',', '.');
        }
        return {.kind = WarningArg::Kind::text, .text = std::move(text)};
    }
    case TextArg::Kind::integer:
        return {.kind = WarningArg::Kind::integer, .integer = arg.integer()};
    case TextArg::Kind::float64:
    case TextArg::Kind::float32:
        return {.kind = WarningArg::Kind::number, .number = arg.number()};
    }
    return {.kind = WarningArg::Kind::text, .text = arg.plain()};
}

TextArg shownArg(const WarningArg& arg) {
    switch (arg.kind) {
    case WarningArg::Kind::text:
        return TextArg(isDecimalText(arg.text) ? I18n::localizeDecimal(arg.text) : arg.text);
    case WarningArg::Kind::integer:
        return TextArg(arg.integer);
    case WarningArg::Kind::number:
        return TextArg(arg.number);
    }
    return TextArg(arg.text);
}

} // namespace

PlanWarning::PlanWarning(WarningSeverity severity_, int id, const std::vector<TextArg>& args)
    : severity(severity_), text(I18n::textArgs(id, args)), textId(id) {
    textArgs.reserve(args.size());
    for (const auto& arg : args) {
        textArgs.push_back(keptArg(arg));
    }
}

std::string PlanWarning::rendered() const {
    if (textId == 0) {
        return text;
    }
    std::vector<TextArg> args;
    args.reserve(textArgs.size());
    for (const auto& arg : textArgs) {
        args.push_back(shownArg(arg));
    }
    return I18n::textArgs(textId, args);
}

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
