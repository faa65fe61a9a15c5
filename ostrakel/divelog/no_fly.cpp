// No-fly rule intervals per dive and the status of a set of dives.
#include "ostrakel/divelog/no_fly.hpp"

#include "ostrakel/deco/buhlmann.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrakel::NoFly {

std::string_view rawValue(Rule rule) {
    switch (rule) {
    case Rule::single:
        return "single";
    case Rule::repetitive:
        return "repetitive";
    case Rule::deco:
        return "deco";
    }
    return "deco";
}

std::optional<Rule> ruleFrom(std::string_view text) {
    for (const Rule rule : {Rule::single, Rule::repetitive, Rule::deco}) {
        if (rawValue(rule) == text) {
            return rule;
        }
    }
    return std::nullopt;
}

double hours(Rule rule) {
    switch (rule) {
    case Rule::single:
        return 12;
    case Rule::repetitive:
        return 18;
    case Rule::deco:
        return 24;
    }
    return 24;
}

std::string label(Rule rule) {
    switch (rule) {
    case Rule::single:
        return I18n::text(TextId{1087});
    case Rule::repetitive:
        return I18n::text(TextId{1088});
    case Rule::deco:
        return I18n::text(TextId{1090});
    }
    return {};
}

Rule rule(std::size_t index, std::span<const Dive> dives) {
    const Dive& dive = dives[index];
    if (!dive.deco.has_value() || *dive.deco) {
        return Rule::deco;
    }
    for (std::size_t i = 0; i < dives.size(); ++i) {
        if (i == index) {
            continue;
        }
        const double gap = dive.start.secondsSince2001 - dives[i].end.secondsSince2001;
        if (gap >= 0 && gap <= seriesWindowS) {
            return Rule::repetitive;
        }
    }
    return Rule::single;
}

Date clearance(std::size_t index, std::span<const Dive> dives, bool* byModel) {
    const Dive& dive = dives[index];
    const Date ruleTime{dive.end.secondsSince2001 + hours(rule(index, dives)) * 3600.0};
    const bool model = dive.modelClearAt && *dive.modelClearAt > ruleTime;
    if (byModel != nullptr) {
        *byModel = model;
    }
    return model ? *dive.modelClearAt : ruleTime;
}

std::optional<Status> status(std::span<const Dive> dives) {
    if (dives.empty()) {
        return std::nullopt;
    }
    Date lastEnd = dives.front().end;
    for (const Dive& dive : dives) {
        if (dive.end > lastEnd) {
            lastEnd = dive.end;
        }
    }
    std::optional<Status> answer;
    for (std::size_t i = 0; i < dives.size(); ++i) {
        bool byModel = false;
        const Date candidate = clearance(i, dives, &byModel);
        if (!answer || candidate > answer->until) {
            answer = Status{candidate, rule(i, dives), byModel, lastEnd};
        }
    }
    return answer;
}

std::optional<bool> squareProfileDeco(std::optional<double> maxDepthM,
                                      std::optional<double> durationMin, const Gas& gas,
                                      const PlanSettings& settings) {
    if (!maxDepthM || !durationMin || !(*maxDepthM > 0) || !(*durationMin > 0)) {
        return std::nullopt;
    }
    if (*maxDepthM < 10) {
        return false;
    }
    PlanSettings oc = settings;
    oc.mode = BreathingMode::oc;
    const auto limit =
        Trevanorner::ndl(*maxDepthM, gas, oc, DiveEnvironment(0, WaterType::salt), std::nullopt);
    if (!limit) {
        return std::nullopt;
    }
    return *durationMin > static_cast<double>(*limit);
}

Status statusFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw DecodingError("A no-fly status is not a JSON object");
    }
    const auto number = [&](const char* key) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number() || !std::isfinite(found->get<double>())) {
            std::string message = "A no-fly status lacks a number: ";
            message += key;
            throw DecodingError(message);
        }
        return found->get<double>();
    };
    const auto ruleIt = json.find("rule");
    const auto byModelIt = json.find("byModel");
    if (ruleIt == json.end() || !ruleIt->is_string() || byModelIt == json.end() ||
        !byModelIt->is_boolean()) {
        throw DecodingError("A no-fly status lacks its rule or model flag");
    }
    const auto parsed = ruleFrom(ruleIt->get<std::string>());
    if (!parsed) {
        throw DecodingError("A no-fly status holds an unknown rule");
    }
    return Status{Date{number("until")}, *parsed, byModelIt->get<bool>(), Date{number("lastEnd")}};
}

nlohmann::json toJson(const Status& status) {
    if (!std::isfinite(status.until.secondsSince2001) ||
        !std::isfinite(status.lastEnd.secondsSince2001)) {
        throw EncodingError("A no-fly status date is not finite");
    }
    return nlohmann::json{{"until", status.until.secondsSince2001},
                          {"rule", rawValue(status.rule)},
                          {"byModel", status.byModel},
                          {"lastEnd", status.lastEnd.secondsSince2001}};
}

double clearMinutes(const TissueState& tissues, double gfHigh, double surfaceBar) {
    constexpr double waterVapourBar = 0.0627;
    constexpr double airN2 = 0.79;
    constexpr double stepMin = 5;
    constexpr double capMin = 2'880;
    InspiredGas air;
    // An unreadable surface pressure loads NaN, whose ceiling never clears: the cap, not 0.
    air.pN2 =
        std::isnan(surfaceBar) ? surfaceBar : airN2 * std::max(surfaceBar - waterVapourBar, 0.0);
    TissueState state = tissues;
    double minutes = 0;
    while (minutes < capMin) {
        const double ceiling = Buhlmann::ceilingPressure(state, gfHigh).pressure;
        if (ceiling <= cabinPressureBar) {
            break;
        }
        state.loadConstant(air, stepMin);
        minutes += stepMin;
    }
    return minutes;
}

} // namespace ostrakel::NoFly
