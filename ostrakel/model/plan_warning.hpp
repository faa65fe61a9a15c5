// A warning of a computed plan and its severity.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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
enum class UnitQuantity;

/// One argument of the catalogue text a warning was rendered from, with its kind: the imperial
/// rewriting converts numbers, never texts. A quantity is a metric figure the diver reads,
/// shown as the unit system of the moment writes it (grouped, rounded) for a text that names
/// the unit after it; a measure is the same with its unit, for a text that names none; minutes
/// are a time as the plan's clock text writes it in the language of the moment; a gas
/// is a gas's own name, "Air" read in the language of the moment, put into the catalogue text
/// `integer` when that is not 0 ("Diluent {0}"); a format is `number` written by the named
/// form of `warningFormats`; a nested text is a catalogue text (`integer`) or the key `key` of
/// the keyed table `text`, with `parts` as its arguments; a joined text is `parts` one after
/// the other, or with `text` "beforeStop" the later parts put before the first one's final full
/// stop.
struct WarningArg {
    enum class Kind {
        text,
        integer,
        number,
        quantity,
        measure,
        minutes,
        gas,
        format,
        nested,
        joined
    };
    Kind kind = Kind::text;
    std::string text{};
    long long integer = 0;
    double number = 0;
    UnitQuantity quantity{};
    std::string key{};
    std::vector<WarningArg> parts{};

    /// The kept form of an argument a caller wrote in the language of the moment.
    static WarningArg of(const TextArg& arg);
    static WarningArg figure(double metricValue, UnitQuantity quantity);
    static WarningArg measure(double metricValue, UnitQuantity quantity);
    static WarningArg minutes(double value);
    static WarningArg gas(std::string_view name, int labelId = 0);
    /// `value` written by the form `name` (one of `warningFormats`); any other name shows the
    /// value as a plain number.
    static WarningArg format(std::string_view name, double value);
    /// The same for a form that writes `value` against a second figure `of` (a fill, a
    /// cylinder's pressure).
    static WarningArg format(std::string_view name, double value, double of);
    static WarningArg nested(int id, std::vector<WarningArg> args = {});
    static WarningArg nested(std::string_view table, std::string_view key,
                             std::vector<WarningArg> args = {});
    static WarningArg joined(std::vector<WarningArg> pieces);
    /// The text of `sentence` with `inserted` before its final full stop (after it without one).
    static WarningArg beforeStop(WarningArg sentence, WarningArg inserted);
    /// The argument as it reads now, in the current language and unit system.
    TextArg shown() const;
    /// The same as a text.
    std::string shownText() const;

    friend bool operator==(const WarningArg&, const WarningArg&) = default;
};

/// The keyed tables a warning can be kept by.
inline constexpr std::array<std::string_view, 6> keyedTables = {
    "vizu-route-kind-text", "vizu-extra-text",      "dive-route-text",
    "gas-words-text",       "vizu-route-plan-text", "vizu-depth-assumption-text"};

/// The number forms a kept argument can be written in: a distance as the cave texts write it,
/// a factor, a share as a whole percentage, a swimming speed, a pressure taken up to the unit
/// shown (with the unit), a shortfall the same, a gas volume missing the same, the word for that
/// many cylinders, and a speed
/// range's lower and upper bound (`VizuFormat::speedAtLeast`, `speedAtMost`), a breathing
/// rate range's (`rateAtLeast`, `rateAtMost`), a gas volume range's (`volumeAtLeast`,
/// `volumeAtMost`), and, against a second figure, the pressure left
/// in a cylinder of that fill (`Units::formatLeft`), a cylinder's size at that pressure
/// (`NumberFieldRules::cylinderSizeText`), a cylinder size range's bounds at that fill
/// (`sizeAtLeast`, `sizeAtMost`); and a depth limit cut down to a whole unit (`depthLimit`,
/// `Units::wholeDown`); and the moment a dive turns at on the run-time clock (`turnClock`,
/// `VizuFormat::turnMinutes`).
inline constexpr std::array<std::string_view, 20> warningFormats = {
    "metres",       "factor",      "percent",      "speed",        "pressureUp",
    "shortfall",    "volumeUp",    "cylinders",    "speedAtLeast", "speedAtMost",
    "rateAtLeast",  "rateAtMost",  "pressureLeft", "cylinderSize", "volumeAtLeast",
    "volumeAtMost", "sizeAtLeast", "sizeAtMost",   "depthLimit",   "turnClock"};

/// The table name of a warning whose text is its one kept argument.
inline constexpr std::string_view wholeTable = "whole";

/// One warning as shown to the diver, already rendered in the interface language. Its identity
/// in lists is its text: two warnings with one text are the same warning, equal or not.
struct PlanWarning {
    WarningSeverity severity;
    std::string text;

    /// The catalogue text it was rendered from, so that a kept copy can be shown again in
    /// another language; 0 for a text composed elsewhere.
    int textId = 0;
    std::vector<WarningArg> textArgs{};
    /// Without a catalogue id: the keyed table (one of `keyedTables`) and key it was rendered
    /// from, with `textArgs`; `wholeTable` for a text that is its one argument; empty for a
    /// text composed elsewhere.
    std::string textTable{};
    std::string textKey{};

    PlanWarning(WarningSeverity severity_, std::string text_)
        : severity(severity_), text(std::move(text_)) {}
    /// Renders `id` in the current language and keeps the id and its arguments.
    PlanWarning(WarningSeverity severity_, int id, const std::vector<TextArg>& args);
    /// The same from arguments already in their kept form (`warningArgs`); a template, so that a
    /// braced list still means texts.
    template <
        class V,
        std::enable_if_t<std::is_same_v<std::remove_cvref_t<V>, std::vector<WarningArg>>, int> = 0>
    PlanWarning(WarningSeverity severity_, int id, V&& args)
        : severity(severity_), textId(id), textArgs(std::forward<V>(args)) {
        text = rendered();
    }
    /// Renders `key` of the keyed table `table` and keeps both with the arguments; a table
    /// that is not one of `keyedTables` (a programmer's slip) gives the key as the text.
    PlanWarning(WarningSeverity severity_, std::string_view table, std::string_view key,
                std::vector<WarningArg> args);
    /// A warning whose whole text is `arg` (a nested or joined text), kept with it.
    PlanWarning(WarningSeverity severity_, WarningArg arg);

    /// The text again in the current language and unit system from the kept id or key; the text
    /// as it is without one.
    std::string rendered() const;
    /// The whole warning as one kept argument, to be put into another text; the text as it is
    /// without a kept id or key.
    WarningArg kept() const;

    friend bool operator==(const PlanWarning& a, const PlanWarning& b) {
        return a.severity == b.severity && a.text == b.text;
    }
};

/// The failure of a result whose `error` is `message`: the danger warning of that text among
/// `warnings` with what it was kept by, else the text as it is.
PlanWarning failureWarning(const std::string& message, const std::vector<PlanWarning>& warnings);

/// Members "severity" and "text".
nlohmann::json toJson(const PlanWarning& warning);
/// Both members required; a severity other than the three raw texts throws `DecodingError`.
PlanWarning planWarningFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanWarning> {
    std::size_t operator()(const ostrakel::PlanWarning& warning) const noexcept;
};
