// What would change in a plan if one parameter were a little different.
#pragma once

#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/help/help_text.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

namespace HelpImpact {

/// One value of a parameter: a number in the plan's own unit, a named choice (its raw value)
/// or an on/off setting.
class Value {
public:
    enum class Kind { number, name, flag };

    static Value number(double value) { return Value(value); }
    static Value name(std::string value) { return Value(std::move(value)); }
    static Value flag(bool value) { return Value(value); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    std::optional<double> asDouble() const;
    std::optional<std::string> asString() const;
    std::optional<bool> asBool() const;

    bool operator==(const Value&) const = default;

private:
    explicit Value(double value) : value_(value) {}
    explicit Value(std::string value) : value_(std::move(value)) {}
    explicit Value(bool value) : value_(value) {}
    std::variant<double, std::string, bool> value_;
};

/// The compared results of one plan; a failed plan has only `level` (red) and `error`.
struct Metrics {
    std::optional<double> turnM{};      ///< cave plans: turn point along the line
    std::optional<double> runtimeMin{}; ///< run time
    std::optional<double> decoMin{};    ///< recreational plans: stop time
    std::optional<double> backExitBar{};
    std::optional<double> marginBar{};        ///< smallest gas margin above the reserve
    std::optional<double> bailoutMarginBar{}; ///< rebreather plans: of the bailout gas
    std::optional<double> ndlMin{};           ///< recreational plans
    std::optional<double> cnsPct{};
    std::optional<VizuVerdict::Level> level{};
    std::optional<std::string> error{};
    /// Cave plans that fail before the first metre of line: no turn point, `turnM` is empty.
    bool redFromEntry = false;

    bool operator==(const Metrics&) const = default;
};

/// Variant minus base per metric; nothing where either side is missing.
struct Delta {
    std::optional<double> turnM{};
    std::optional<double> runtimeMin{};
    std::optional<double> decoMin{};
    std::optional<double> backExitBar{};
    std::optional<double> marginBar{};
    std::optional<double> bailoutMarginBar{};
    std::optional<double> ndlMin{};
    std::optional<double> cnsPct{};

    bool operator==(const Delta&) const = default;
};

struct Variant {
    Value value;
    std::string valueText;
    Metrics metrics;
    Delta delta;
    std::string line;

    bool operator==(const Variant&) const = default;
};

struct Impact {
    std::string paramId;
    HelpText::Mode mode;
    Value value;
    std::string valueText;
    Metrics base;
    std::vector<Variant> variants;

    std::vector<std::string> lines() const;
    /// No variant changes anything the lines show (true for no variants). Decided from the
    /// compared values, whatever the wording of the lines.
    bool none() const;

    bool operator==(const Impact&) const = default;
};

/// The impact of one parameter, one planner or cave calculation for the base (unless
/// `baseMetrics` is given) and one per neighbouring value. Nothing when the parameter is
/// unknown, not for this mode or plan, or no neighbouring value can be applied. The plan is
/// never changed; every variant is a copy.
std::optional<Impact> of(const PlanInput& input, std::string_view paramId,
                         std::optional<HelpText::Mode> mode = std::nullopt,
                         std::optional<Metrics> baseMetrics = std::nullopt);
std::optional<Impact> of(const PlanInput& input, std::string_view paramId,
                         std::optional<HelpText::Mode> mode, std::optional<Metrics> baseMetrics,
                         const HelpText::Catalog& catalog);

/// The metrics of the plan in `mode` (absent: the plan's own mode).
Metrics metrics(const PlanInput& input, std::optional<HelpText::Mode> mode = std::nullopt);
Delta delta(const Metrics& base, const Metrics& variant);

/// The neighbouring values to try from the current one and the parameter's impact entry.
std::vector<Value> variantValues(const Value& current, const HelpText::ImpactSpec& spec);

/// The value as shown on the help card, in the unit of the parameter's impact entry.
std::string valueText(std::string_view paramId, const Value& value);
/// The same for a unit of an impact entry ("depth", "bar", "min", "pct", "factor" …).
std::string formatValue(std::string_view unit, const Value& value);
/// The comparison line of one variant against the base, in the current language and units.
std::string line(std::string_view valueText, const Metrics& base, const Metrics& variant,
                 HelpText::Mode mode);
/// Whether the line of a variant would show any difference from the base.
bool changes(const Metrics& base, const Metrics& variant, HelpText::Mode mode);

/// Red for a failed plan or a danger warning, else yellow for a warning, else green.
VizuVerdict::Level planLevel(const PlanResult& result);

/// The parameters that can show an impact at all.
const std::set<std::string, std::less<>>& ids();

} // namespace HelpImpact

} // namespace ostrakel
