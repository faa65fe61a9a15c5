// A warning of a computed plan and its severity.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel {

/// In rising order; `danger` is the critical severity.
enum class WarningSeverity { info, warning, danger };

inline constexpr std::array<WarningSeverity, 3> allWarningSeverities = {
    WarningSeverity::info, WarningSeverity::warning, WarningSeverity::danger};

/// "info", "warning" or "danger".
std::string_view toString(WarningSeverity severity);
/// Exactly one of the three raw texts (case-sensitive); nothing for any other text.
std::optional<WarningSeverity> warningSeverityFromString(std::string_view text);

/// One warning as shown to the diver, already rendered in the interface language. Its identity
/// in lists is its text: two warnings with one text are the same warning, equal or not.
struct PlanWarning {
    WarningSeverity severity;
    std::string text;

    PlanWarning(WarningSeverity severity_, std::string text_)
        : severity(severity_), text(std::move(text_)) {}

    friend bool operator==(const PlanWarning&, const PlanWarning&) = default;
};

/// Members "severity" and "text".
nlohmann::json toJson(const PlanWarning& warning);
/// Both members required; a severity other than the three raw texts throws `DecodingError`.
PlanWarning planWarningFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanWarning> {
    std::size_t operator()(const ostrakel::PlanWarning& warning) const noexcept;
};
