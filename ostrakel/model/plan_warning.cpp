// A warning of a computed plan and its severity.
#include "ostrakel/model/plan_warning.hpp"

#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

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

/// The catalogue's name of air, which a kept gas argument reads in the language of the moment.
constexpr int airNameText = 95;

/// The keyed table of that name, loaded once; nothing for a name not in `keyedTables`.
const VizuKeyedTable* keyedTable(std::string_view name) {
    if (name == keyedTables[0]) {
        static const VizuKeyedTable routeKinds = VizuKeyedTable::load(keyedTables[0]);
        return &routeKinds;
    }
    if (name == keyedTables[1]) {
        static const VizuKeyedTable extra = VizuKeyedTable::load(keyedTables[1]);
        return &extra;
    }
    return nullptr;
}

} // namespace

// Numbers a caller wrote in the language of the moment are kept with a point, so that they take
// the decimal mark of the language they are shown in later.
WarningArg WarningArg::of(const TextArg& arg) {
    switch (arg.kind()) {
    case TextArg::Kind::text: {
        std::string text = arg.text();
        if (isDecimalText(text)) {
            std::replace(text.begin(), text.end(), ',', '.');
        }
        return {.kind = Kind::text, .text = std::move(text)};
    }
    case TextArg::Kind::integer:
        return {.kind = Kind::integer, .integer = arg.integer()};
    case TextArg::Kind::float64:
    case TextArg::Kind::float32:
        return {.kind = Kind::number, .number = arg.number()};
    }
    return {.kind = Kind::text, .text = arg.plain()};
}

WarningArg WarningArg::figure(double metricValue, UnitQuantity q) {
    return {.kind = Kind::quantity, .number = metricValue, .quantity = q};
}

WarningArg WarningArg::measure(double metricValue, UnitQuantity q) {
    return {.kind = Kind::measure, .number = metricValue, .quantity = q};
}

WarningArg WarningArg::minutes(double value) {
    return {.kind = Kind::minutes, .number = value};
}

WarningArg WarningArg::gas(std::string_view name, int labelId) {
    return {.kind = Kind::gas, .text = std::string(name), .integer = labelId};
}

TextArg WarningArg::shown() const {
    switch (kind) {
    case Kind::text:
        return TextArg(isDecimalText(text) ? I18n::localizeDecimal(text) : text);
    case Kind::integer:
        return TextArg(integer);
    case Kind::number:
        return TextArg(number);
    case Kind::quantity:
        // The imperial rewriting converts a number by the unit word after its placeholder; a
        // metric figure is written here, grouped as every figure a diver reads.
        if (Units::system() == UnitSystem::imperial && std::isfinite(number)) {
            return TextArg(number);
        }
        return TextArg(Units::number(number, quantity, {}, UnitSystem::metric));
    case Kind::measure:
        return TextArg(Units::format(number, quantity));
    case Kind::minutes:
        return TextArg(PlanFormatter::clock(number));
    case Kind::gas: {
        std::string name = text == "Air" ? I18n::text(airNameText) : text;
        if (integer > 0 && integer <= std::numeric_limits<int>::max()) {
            return TextArg(I18n::text(static_cast<int>(integer), name));
        }
        return TextArg(std::move(name));
    }
    }
    return TextArg(text);
}

PlanWarning::PlanWarning(WarningSeverity severity_, int id, const std::vector<TextArg>& args)
    : severity(severity_), text(I18n::textArgs(id, args)), textId(id) {
    textArgs.reserve(args.size());
    for (const auto& arg : args) {
        textArgs.push_back(WarningArg::of(arg));
    }
}

PlanWarning::PlanWarning(WarningSeverity severity_, std::string_view table, std::string_view key,
                         std::vector<WarningArg> args)
    : severity(severity_), textArgs(std::move(args)) {
    std::vector<TextArg> shown;
    shown.reserve(textArgs.size());
    for (const auto& arg : textArgs) {
        shown.push_back(arg.shown());
    }
    if (const auto* found = keyedTable(table)) {
        text = found->render(key, shown);
        textTable = std::string(table);
        textKey = std::string(key);
    } else {
        text = std::string(key);
        textArgs.clear();
    }
}

std::string PlanWarning::rendered() const {
    const VizuKeyedTable* table = textId == 0 ? keyedTable(textTable) : nullptr;
    if (textId == 0 && (!table || textKey.empty())) {
        return text;
    }
    std::vector<TextArg> args;
    args.reserve(textArgs.size());
    for (const auto& arg : textArgs) {
        args.push_back(arg.shown());
    }
    return table ? table->render(textKey, args) : I18n::textArgs(textId, args);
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
