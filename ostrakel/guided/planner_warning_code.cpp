// Planner warning codes of a guided summary, kept by catalogue id and shown in any language.
#include "ostrakel/guided/planner_warning_code.hpp"

#include "ostrakel/model/plan_warning.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrakel::PlannerWarningCode {

namespace {

using Json = nlohmann::json;

/// More arguments than any catalogue text takes mark a damaged code.
constexpr std::size_t maxArguments = 16;

Json argJson(const WarningArg& arg) {
    switch (arg.kind) {
    case WarningArg::Kind::text:
        return arg.text;
    case WarningArg::Kind::integer:
        return arg.integer;
    case WarningArg::Kind::number:
        return arg.number;
    }
    return arg.text;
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
    const auto kept = json.find("text");
    const auto args = json.find("args");
    if (id == json.end() || !id->is_number_integer() || kept == json.end() || !kept->is_string() ||
        args == json.end() || !args->is_array() || args->size() > maxArguments) {
        return std::nullopt;
    }
    const auto number = id->get<std::int64_t>();
    if (number <= 0 || number > 1'000'000) {
        return std::nullopt;
    }
    PlanWarning warning(WarningSeverity::warning, kept->get<std::string>());
    warning.textId = static_cast<int>(number);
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
        } else {
            return std::nullopt;
        }
    }
    return warning;
}

} // namespace

std::string argument(const PlanWarning& warning) {
    if (warning.textId == 0) {
        return warning.text;
    }
    Json args = Json::array();
    for (const auto& arg : warning.textArgs) {
        if (arg.kind == WarningArg::Kind::number && !std::isfinite(arg.number)) {
            // A number JSON cannot hold: the text alone is kept.
            return warning.text;
        }
        args.push_back(argJson(arg));
    }
    Json json = Json::object();
    json["id"] = warning.textId;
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
