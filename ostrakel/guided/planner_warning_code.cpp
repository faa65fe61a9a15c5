// Planner warning codes of a guided summary, kept by catalogue id and shown in any language.
#include "ostrakel/guided/planner_warning_code.hpp"

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/units.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel::PlannerWarningCode {

namespace {

using Json = nlohmann::json;

/// More arguments than any catalogue text takes mark a damaged code, as does a longer key than
/// any table has.
constexpr std::size_t maxArguments = 16;
constexpr std::size_t maxKeyLength = 64;

std::string_view quantityName(UnitQuantity q);

Json argJson(const WarningArg& arg) {
    switch (arg.kind) {
    case WarningArg::Kind::text:
        return arg.text;
    case WarningArg::Kind::integer:
        return arg.integer;
    case WarningArg::Kind::number:
        return arg.number;
    case WarningArg::Kind::quantity:
        return Json{{"figure", arg.number}, {"unit", quantityName(arg.quantity)}};
    case WarningArg::Kind::measure:
        return Json{{"measure", arg.number}, {"unit", quantityName(arg.quantity)}};
    case WarningArg::Kind::minutes:
        return Json{{"minutes", arg.number}};
    case WarningArg::Kind::gas:
        return Json{{"gas", arg.text}, {"label", arg.integer}};
    }
    return arg.text;
}

/// The quantity's name in a kept code; only the figures warnings keep have one.
std::string_view quantityName(UnitQuantity q) {
    switch (q) {
    case UnitQuantity::depth:
        return "depth";
    case UnitQuantity::pressure:
        return "pressure";
    case UnitQuantity::gasVolume:
        return "gasVolume";
    case UnitQuantity::gasRate:
        return "gasRate";
    case UnitQuantity::speed:
        return "speed";
    case UnitQuantity::pressureRate:
        return "pressureRate";
    case UnitQuantity::temperature:
        return "temperature";
    }
    return "pressure";
}

std::optional<UnitQuantity> quantityNamed(std::string_view name) {
    for (const UnitQuantity q :
         {UnitQuantity::depth, UnitQuantity::pressure, UnitQuantity::gasVolume,
          UnitQuantity::gasRate, UnitQuantity::speed, UnitQuantity::pressureRate,
          UnitQuantity::temperature}) {
        if (quantityName(q) == name) {
            return q;
        }
    }
    return std::nullopt;
}

/// A figure or a gas kept as an object; nothing for any other object.
std::optional<WarningArg> objectArg(const Json& arg) {
    const auto unit = arg.find("unit");
    for (const bool withUnit : {false, true}) {
        const auto figure = arg.find(withUnit ? "measure" : "figure");
        if (figure != arg.end() && unit != arg.end() && figure->is_number() && unit->is_string()) {
            const auto q = quantityNamed(unit->get<std::string>());
            const double value = figure->get<double>();
            if (!q || !std::isfinite(value)) {
                return std::nullopt;
            }
            return withUnit ? WarningArg::measure(value, *q) : WarningArg::figure(value, *q);
        }
    }
    if (const auto minutes = arg.find("minutes");
        minutes != arg.end() && minutes->is_number() && arg.size() == 1) {
        const double value = minutes->get<double>();
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        return WarningArg::minutes(value);
    }
    const auto gas = arg.find("gas");
    const auto label = arg.find("label");
    if (gas != arg.end() && label != arg.end() && gas->is_string() && label->is_number_integer()) {
        const auto id = label->get<std::int64_t>();
        if (id < 0 || id > 1'000'000) {
            return std::nullopt;
        }
        return WarningArg::gas(gas->get<std::string>(), static_cast<int>(id));
    }
    return std::nullopt;
}

/// The warning the argument keeps, or nothing for a plain text or a damaged argument.
std::optional<PlanWarning> decoded(std::string_view argument) {
    if (!argument.starts_with('{')) {
        return std::nullopt;
    }
    const Json json = Json::parse(argument, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto id = json.find("id");
    const auto table = json.find("table");
    const auto key = json.find("key");
    const auto kept = json.find("text");
    const auto args = json.find("args");
    if (kept == json.end() || !kept->is_string() || args == json.end() || !args->is_array() ||
        args->size() > maxArguments) {
        return std::nullopt;
    }
    PlanWarning warning(WarningSeverity::warning, kept->get<std::string>());
    if (id != json.end()) {
        if (!id->is_number_integer()) {
            return std::nullopt;
        }
        const auto number = id->get<std::int64_t>();
        if (number <= 0 || number > 1'000'000) {
            return std::nullopt;
        }
        warning.textId = static_cast<int>(number);
    } else if (table != json.end() && key != json.end() && table->is_string() && key->is_string() &&
               key->get_ref<const std::string&>().size() <= maxKeyLength &&
               std::find(keyedTables.begin(), keyedTables.end(),
                         table->get_ref<const std::string&>()) != keyedTables.end()) {
        warning.textTable = table->get<std::string>();
        warning.textKey = key->get<std::string>();
    } else {
        return std::nullopt;
    }
    for (const auto& arg : *args) {
        if (arg.is_string()) {
            warning.textArgs.push_back(
                {.kind = WarningArg::Kind::text, .text = arg.get<std::string>()});
        } else if (arg.is_number_integer()) {
            warning.textArgs.push_back(
                {.kind = WarningArg::Kind::integer, .integer = arg.get<long long>()});
        } else if (arg.is_number_float() && std::isfinite(arg.get<double>())) {
            warning.textArgs.push_back(
                {.kind = WarningArg::Kind::number, .number = arg.get<double>()});
        } else if (const auto object = arg.is_object() ? objectArg(arg) : std::nullopt) {
            warning.textArgs.push_back(*object);
        } else {
            return std::nullopt;
        }
    }
    return warning;
}

} // namespace

std::string argument(const PlanWarning& warning) {
    if (warning.textId == 0 && warning.textKey.empty()) {
        return warning.text;
    }
    Json args = Json::array();
    for (const auto& arg : warning.textArgs) {
        if ((arg.kind == WarningArg::Kind::number || arg.kind == WarningArg::Kind::quantity ||
             arg.kind == WarningArg::Kind::measure || arg.kind == WarningArg::Kind::minutes) &&
            !std::isfinite(arg.number)) {
            // A number JSON cannot hold: the text alone is kept.
            return warning.text;
        }
        args.push_back(argJson(arg));
    }
    Json json = Json::object();
    if (warning.textId != 0) {
        json["id"] = warning.textId;
    } else {
        json["table"] = warning.textTable;
        json["key"] = warning.textKey;
    }
    json["args"] = std::move(args);
    json["text"] = warning.text;
    return json.dump();
}

std::string text(std::string_view argument) {
    if (const auto warning = decoded(argument)) {
        return warning->rendered();
    }
    return std::string(argument);
}

std::string computedText(std::string_view argument) {
    if (const auto warning = decoded(argument)) {
        return warning->text;
    }
    return std::string(argument);
}

} // namespace ostrakel::PlannerWarningCode
