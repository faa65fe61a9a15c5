// Data orders, units and the conversion of one data line into a shot (Survex and Therion).
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuSurvey {

/// Which reading stands in which position of a data line.
struct DataSpec {
    std::string style; ///< lower case: "normal", "diving" or any other word
    /// Lower case, synonyms applied; empty for a style other than "normal" and "diving".
    std::vector<std::string> columns;

    bool operator==(const DataSpec&) const = default;
};

struct Units {
    double tape = 1;  ///< metres per tape unit
    double depth = 1; ///< metres per depth unit
    bool compassGrads = false;
    bool clinoGrads = false;
    bool clinoPercent = false;
    double declination = 0; ///< degrees added to every compass reading

    bool operator==(const Units&) const = default;
};

/// Tokens split at spaces and tabs outside double quotes; quotes removed, no empty tokens.
std::vector<std::string> tokens(std::string_view line);
/// The order a data command's arguments give; nothing without arguments.
std::optional<DataSpec> dataSpec(const std::vector<std::string>& args);
/// Applies a units command: quantities then the unit word last.
void applyUnits(Units& units, const std::vector<std::string>& args);
/// An inclination in degrees: "up", "down", "level" and the like, else a number in the units.
std::optional<double> clinoValue(std::optional<std::string_view> text, bool grads, bool percent);
/// The shot of one data line, or nothing when the line cannot make one.
std::optional<Shot> shotFrom(const DataSpec& order, const std::vector<std::string>& tokens,
                             const Units& units,
                             const std::function<std::string(std::string_view)>& name);

} // namespace ostrakel::VizuSurvey
