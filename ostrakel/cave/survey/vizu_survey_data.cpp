// Data orders, units and the conversion of one data line into a shot (Survex and Therion).
#include "ostrakel/cave/survey/vizu_survey_data.hpp"

#include "ostrakel/cave/common/vizu_chars_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <cmath>

namespace ostrakel::VizuSurvey {

namespace {

std::optional<double> lengthUnit(std::string_view word) {
    if (word == "feet" || word == "foot" || word == "ft") {
        return feet;
    }
    if (word == "metres" || word == "meters" || word == "metric" || word == "m" ||
        word == "metre" || word == "meter") {
        return 1.0;
    }
    if (word == "yards") {
        return 0.9144;
    }
    return std::nullopt;
}

std::string synonym(std::string column) {
    if (column == "length") {
        return "tape";
    }
    if (column == "bearing") {
        return "compass";
    }
    if (column == "gradient") {
        return "clino";
    }
    return column;
}

} // namespace

std::vector<std::string> tokens(std::string_view line) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (!current.empty()) {
                out.push_back(std::move(current));
                current.clear();
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        out.push_back(std::move(current));
    }
    return out;
}

std::optional<DataSpec> dataSpec(const std::vector<std::string>& args) {
    if (args.empty()) {
        return std::nullopt;
    }
    DataSpec order{.style = lowerCased(args.front()), .columns = {}};
    if (order.style != "normal" && order.style != "diving") {
        return order;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        order.columns.push_back(synonym(lowerCased(args[i])));
    }
    if (order.columns.empty()) {
        order.columns =
            order.style == "normal"
                ? std::vector<std::string>{"from", "to", "tape", "compass", "clino"}
                : std::vector<std::string>{"from", "to", "tape", "compass", "fromdepth", "todepth"};
    }
    return order;
}

void applyUnits(Units& units, const std::vector<std::string>& args) {
    if (args.empty()) {
        return;
    }
    const std::string unit = lowerCased(args.back());
    const auto factor = lengthUnit(unit);
    const bool grads = unit == "grads" || unit == "gons";
    const bool percent = unit == "percent" || unit == "percentage";
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        const std::string quantity = lowerCased(args[i]);
        if (quantity == "tape" || quantity == "length") {
            if (factor) {
                units.tape = *factor;
            }
        } else if (quantity == "depth" || quantity == "fromdepth" || quantity == "todepth" ||
                   quantity == "depthchange") {
            if (factor) {
                units.depth = *factor;
            }
        } else if (quantity == "compass" || quantity == "bearing" || quantity == "backcompass") {
            units.compassGrads = grads;
        } else if (quantity == "clino" || quantity == "gradient" || quantity == "backclino") {
            units.clinoGrads = grads;
            units.clinoPercent = percent;
        }
    }
}

std::optional<double> clinoValue(std::optional<std::string_view> text, bool grads, bool percent) {
    if (!text) {
        return std::nullopt;
    }
    const std::string word = lowerCased(detail::trimWhitespace(*text));
    if (word == "up" || word == "u" || word == "+v" || word == "+90") {
        return 90.0;
    }
    if (word == "down" || word == "d" || word == "-v" || word == "-90") {
        return -90.0;
    }
    if (word == "-" || word == "h" || word == "level") {
        return 0.0;
    }
    const auto value = detail::surveyNumber(*text);
    if (!value) {
        return std::nullopt;
    }
    if (percent) {
        return std::atan(*value / 100) * 57.29577951308232;
    }
    return grads ? *value * 0.9 : *value;
}

std::optional<Shot> shotFrom(const DataSpec& order, const std::vector<std::string>& tokens,
                             const Units& units,
                             const std::function<std::string(std::string_view)>& name) {
    if (order.columns.empty()) {
        return std::nullopt;
    }
    const auto reading = [&](std::string_view column) -> std::optional<std::string_view> {
        std::optional<std::string_view> found;
        for (std::size_t i = 0; i < order.columns.size() && i < tokens.size(); ++i) {
            if (order.columns[i] == column) {
                found = tokens[i];
            }
        }
        return found;
    };
    const auto from = reading("from");
    const auto to = reading("to");
    if (!from || !to || isSplay(*from) || isSplay(*to)) {
        return std::nullopt;
    }
    const auto tapeReading = reading("tape");
    const auto tapeNumber = tapeReading ? detail::surveyNumber(*tapeReading) : std::nullopt;
    if (!tapeNumber) {
        return std::nullopt;
    }
    Shot shot;
    shot.tape = units.tape * *tapeNumber;
    if (shot.tape < 0) {
        return std::nullopt;
    }
    if (const auto c = num(reading("compass"))) {
        const double degrees = units.compassGrads ? *c * 0.9 : *c;
        shot.compass = std::fmod(std::fmod(units.declination + degrees, 360.0) + 360.0, 360.0);
    }
    if (order.style != "diving") {
        shot.clino =
            clinoValue(reading("clino"), units.clinoGrads, units.clinoPercent).value_or(0.0);
    } else {
        const auto depthOf = [&](std::string_view column) -> std::optional<double> {
            const auto value = num(reading(column));
            return value ? std::optional(units.depth * *value) : std::nullopt;
        };
        shot.fromDepth = depthOf("fromdepth");
        shot.toDepth = depthOf("todepth");
        shot.depthChange = depthOf("depthchange");
        if (shot.fromDepth && shot.toDepth) {
            shot.depthChange.reset();
        }
    }
    shot.from = name(*from);
    shot.to = name(*to);
    return shot;
}

} // namespace ostrakel::VizuSurvey
