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
#include <vector>

namespace ostrakel {

/// In rising order; `danger` is the critical severity.
enum class WarningSeverity { info, warning, danger };

inline constexpr std::array<WarningSeverity, 3> allWarningSeverities = {
    WarningSeverity::info, WarningSeverity::warning, WarningSeverity::danger};

/// "info", "warning" or "danger".
std::string_view toString(WarningSeverity severity);
/// Exactly one of the three raw texts (case-sensitive); nothing for any other text.
std::optional<WarningSeverity> warningSeverityFromString(std::string_view text);

class TextArg;

/// One argument of the catalogue text a warning was rendered from, with its kind: the imperial
/// rewriting converts numbers, never texts.
struct WarningArg {
    enum class Kind { text, integer, number };
    Kind kind = Kind::text;
    std::string text{};
    long long integer = 0;
    double number = 0;

    friend bool operator==(const WarningArg&, const WarningArg&) = default;
};

/// One warning as shown to the diver, already rendered in the interface language. Its identity
/// in lists is its text: two warnings with one text are the same warning, equal or not.
struct PlanWarning {
    WarningSeverity severity;
    std::string text;

    /// The catalogue text it was rendered from, so that a kept copy can be shown again in
    /// another language; 0 for a text composed elsewhere.
    int textId = 0;
    std::vector<WarningArg> textArgs{};

    PlanWarning(WarningSeverity severity_, std::string text_)
        : severity(severity_), text(std::move(text_)) {}
    /// Renders `id` in the current language and keeps the id and its arguments.
    PlanWarning(WarningSeverity severity_, int id, const std::vector<TextArg>& args);

    /// The text again in the current language and unit system from the kept id; the text as it
    /// is without one.
    std::string rendered() const;

    friend bool operator==(const PlanWarning& a, const PlanWarning& b) {
        return a.severity == b.severity && a.text == b.text;
    }
};

/// Members "severity" and "text".
nlohmann::json toJson(const PlanWarning& warning);
/// Both members required; a severity other than the three raw texts throws `DecodingError`.
PlanWarning planWarningFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanWarning> {
    std::size_t operator()(const ostrakel::PlanWarning& warning) const noexcept;
};
