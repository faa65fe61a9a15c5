// What would change in a plan if one parameter were a little different.
#include "ostrakel/help/help_impact.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/help/help_impact_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::HelpImpact {

namespace {

using Level = VizuVerdict::Level;

/// Halves to the even neighbour, as steps and three-decimal candidates are rounded.
double roundHalfEven(double value) {
    if (std::abs(value - std::trunc(value)) == 0.5) {
        // Half of a tied value ends in .25 or .75, so the inner rounding meets no tie: 2.5 gives
        // 1.25, then 1, then 2, while 3.5 gives 1.75, then 2, then 4.
        return 2.0 * std::round(value / 2.0);
    }
    return std::round(value);
}

// Ranks levels so that two can be compared; unknown counts as worse than green but milder than
// yellow. A value outside the enum ranks with red.
int severityRank(Level level) {
    switch (level) {
    case Level::green:
        return 0;
    case Level::unknown:
        return 1;
    case Level::yellow:
        return 2;
    case Level::red:
        return 3;
    }
    return 3;
}

// Sets only the level and the error; the figures keep their defaults, so a failed plan shows no
// computed numbers.
Metrics failed(std::string error) {
    Metrics m;
    m.level = Level::red;
    m.error = std::move(error);
    return m;
}

// Variant minus base, so a positive result means the change raised the figure: 55 against 40 gives
// 15. A figure missing on either side gives no difference rather than counting as 0.
std::optional<double> minus(std::optional<double> variant, std::optional<double> base) {
    if (!variant || !base) {
        return std::nullopt;
    }
    return *variant - *base;
}

/// The smallest margin above the reserve over the rows `counts` accepts.
template <class F>
std::optional<double> smallestMargin(const PlanInput& input, const PlanResult& result, F counts) {
    std::optional<double> smallest;
    for (const auto& row : result.gasUsage) {
        // The order of the tests matters: the negative check comes before the unsigned cast, and
        // both bounds come before the cylinder is read.
        if (row.cylinderIndex < 0 ||
            static_cast<std::size_t>(row.cylinderIndex) >= input.cylinders.size() ||
            !counts(input.cylinders[static_cast<std::size_t>(row.cylinderIndex)])) {
            continue;
        }
        // The margin is negative when the reserve is broken: 40 bar left with a reserve of 50
        // gives -10. If no row is accepted the result stays absent.
        const double margin = row.barRemaining - input.settings.reserveBar;
        smallest = smallest ? std::min(*smallest, margin) : margin;
    }
    return smallest;
}

Metrics planMetrics(const PlanInput& input, HelpText::Mode mode) {
    // Validation comes before planning, so a variant with an invalid value ends as red metrics
    // carrying the message instead of reaching the planner.
    if (auto error = validationError(input)) {
        return failed(std::move(*error));
    }
    const PlanResult result = Planning::plan(input);
    if (result.error) {
        return failed(*result.error);
    }
    Metrics m;
    Level level = planLevel(result);
    if (input.settings.mode == BreathingMode::ccr) {
        // Without a usable bailout plan the margin stays unset and the level is that of the main
        // plan alone.
        if (const auto bailout = Planning::bailout(input, false); bailout && !bailout->error) {
            m.bailoutMarginBar = smallestMargin(input, *bailout, [](const Cylinder& c) {
                return c.role == GasRole::deco || c.role == GasRole::bailout;
            });
            // The bailout can only worsen the level: a green dive with a yellow bailout is yellow,
            // and a red dive stays red.
            const Level other = planLevel(*bailout);
            if (severityRank(other) > severityRank(level)) {
                level = other;
            }
        }
    } else {
        m.marginBar = smallestMargin(input, result, [](const Cylinder&) { return true; });
    }
    if (mode == HelpText::Mode::rec && !input.levels.empty()) {
        // The no-stop limit is taken for the last level's depth and gas; a level pointing at no
        // existing cylinder leaves it unset.
        const DiveLevel& last = input.levels.back();
        if (last.cylinderIndex >= 0 &&
            static_cast<std::size_t>(last.cylinderIndex) < input.cylinders.size()) {
            const Gas& gas = input.cylinders[static_cast<std::size_t>(last.cylinderIndex)].gas;
            if (const auto ndl = Trevanorner::ndl(last.depthM, gas, input.settings, input.env,
                                                  input.previous.toOptional())) {
                m.ndlMin = static_cast<double>(*ndl);
            }
        }
    }
    m.level = level;
    m.runtimeMin = result.runtimeMin;
    m.decoMin =
        mode == HelpText::Mode::rec ? std::max(0.0, result.stopTimeMin) : result.decoTimeMin;
    m.cnsPct = result.cns;
    return m;
}

} // namespace

// The three readers do not convert: each gives a value only when exactly its own type is held, so
// a number stored as text is no double here.
std::optional<double> Value::asDouble() const {
    if (const auto* v = std::get_if<double>(&value_)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<std::string> Value::asString() const {
    if (const auto* v = std::get_if<std::string>(&value_)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<bool> Value::asBool() const {
    if (const auto* v = std::get_if<bool>(&value_)) {
        return *v;
    }
    return std::nullopt;
}

std::vector<std::string> Impact::lines() const {
    std::vector<std::string> out;
    out.reserve(variants.size());
    for (const auto& v : variants) {
        out.push_back(v.line);
    }
    return out;
}

bool Impact::none() const {
    // Each variant is compared with the base in the mode stored beside it. An empty list would
    // also answer true, but `of` does not return an impact without variants.
    return std::none_of(variants.begin(), variants.end(),
                        [&](const Variant& v) { return changes(base, v.metrics, mode); });
}

Level planLevel(const PlanResult& result) {
    // Red is decided first, so an error or critical warning outweighs any number of ordinary
    // warnings.
    if (result.error || result.hasCriticalWarnings()) {
        return Level::red;
    }
    const bool warned =
        std::any_of(result.warnings.begin(), result.warnings.end(),
                    [](const PlanWarning& w) { return w.severity == WarningSeverity::warning; });
    return warned ? Level::yellow : Level::green;
}

// Picks the values to try in place of the current one. The spec's kind is tested in a fixed order,
// boolean, then alternatives, then numeric step, and the first that is set decides alone. A
// current value of an unsuitable type gives an empty list, which `of` turns into no impact.
std::vector<Value> variantValues(const Value& current, const HelpText::ImpactSpec& spec) {
    if (spec.boolean) {
        if (const auto b = current.asBool()) {
            return {Value::flag(!*b)};
        }
        return {};
    }
    if (spec.alts) {
        const auto& alts = *spec.alts;
        if (const auto name = current.asString()) {
            const auto found = std::find(alts.begin(), alts.end(), *name);
            // A name outside the list has no neighbours, so the first two alternatives stand in.
            if (found == alts.end()) {
                std::vector<Value> out;
                for (std::size_t i = 0; i < alts.size() && i < 2; ++i) {
                    out.push_back(Value::name(alts[i]));
                }
                return out;
            }
            std::vector<Value> out;
            // Only direct neighbours are tried, so the list's order matters: with A, B, C and
            // current B these are A and C, with current A only B.
            if (found != alts.begin()) {
                out.push_back(Value::name(*(found - 1)));
            }
            if (found + 1 != alts.end()) {
                out.push_back(Value::name(*(found + 1)));
            }
            return out;
        }
        if (const auto x = current.asDouble()) {
            std::vector<Value> out;
            for (const auto& alt : alts) {
                const auto parsed = parseDouble(alt);
                // Alternatives that do not parse are dropped, and so is the one equal to the
                // current number, since it would show no change.
                if (parsed && !(std::abs(*parsed - *x) <= 1e-9)) {
                    out.push_back(Value::number(*parsed));
                }
            }
            return out;
        }
        return {};
    }
    const auto x = current.asDouble();
    if (!x) {
        return {};
    }
    std::optional<double> d;
    if (spec.rel) {
        // A relative step is rounded to a whole number of at least 1 and takes precedence over
        // `step`. With 0.1, a value of 18 gives 1.8, so step 2 and candidates 16 and 20; a value
        // of 3 gives 0.3, which rounds to 0 and is lifted to 1, so 2 and 4.
        d = std::max(1.0, roundHalfEven(*spec.rel * *x));
    } else {
        d = spec.step;
    }
    if (!d) {
        return {};
    }
    std::vector<Value> out;
    for (const double raw : {*x - *d, *x + *d}) {
        // Rounding to three decimals removes binary residue: 1.1 + 0.1 comes out slightly above
        // 1.2 and is brought back to 1.2.
        const double candidate = roundHalfEven(raw * 1000) / 1000;
        // An absurd entry in the help data must not reach the planner as infinity.
        if (!std::isfinite(candidate)) {
            continue;
        }
        // A candidate beyond a limit is dropped, not clamped, so a value at its limit yields one
        // variant. The tolerance keeps a candidate that lies on the limit.
        if (spec.min && candidate < *spec.min - 1e-9) {
            continue;
        }
        if (spec.max && candidate > *spec.max + 1e-9) {
            continue;
        }
        out.push_back(Value::number(candidate));
    }
    return out;
}

Metrics metrics(const PlanInput& input, std::optional<HelpText::Mode> mode) {
    const HelpText::Mode m = mode.value_or(HelpText::modeOf(input));
    // Cave mode without cave data falls through to the ordinary plan figures.
    if (m == HelpText::Mode::vizu && input.vizu) {
        return detail::vizuMetrics(input);
    }
    return planMetrics(input, m);
}

Delta delta(const Metrics& base, const Metrics& variant) {
    // The values are positional, so their order must follow the fields of Delta.
    return Delta{minus(variant.turnM, base.turnM),
                 minus(variant.runtimeMin, base.runtimeMin),
                 minus(variant.decoMin, base.decoMin),
                 minus(variant.backExitBar, base.backExitBar),
                 minus(variant.marginBar, base.marginBar),
                 minus(variant.bailoutMarginBar, base.bailoutMarginBar),
                 minus(variant.ndlMin, base.ndlMin),
                 minus(variant.cnsPct, base.cnsPct)};
}

std::optional<Impact> of(const PlanInput& input, std::string_view paramId,
                         std::optional<HelpText::Mode> mode, std::optional<Metrics> baseMetrics,
                         const HelpText::Catalog& catalog) {
    // The mode is settled once from the unchanged input and used for base and variants alike, so
    // that a changed value cannot switch the kind of metrics being compared.
    const HelpText::Mode m = mode.value_or(HelpText::modeOf(input));
    const HelpText::Param* param = catalog.param(paramId);
    if (param == nullptr || !param->modes.contains(m) || !param->impact) {
        return std::nullopt;
    }
    const detail::Access* entry = detail::access(paramId);
    if (entry == nullptr) {
        return std::nullopt;
    }
    if (m == HelpText::Mode::vizu) {
        const bool rebreather = input.settings.mode == BreathingMode::ccr;
        // Without cave data the metrics would describe an ordinary plan, so nothing is offered;
        // parameters that do not apply to the breathing mode in use are left out too.
        if (!input.vizu || (rebreather && detail::openCircuitOnly(paramId)) ||
            (!rebreather && detail::rebreatherOnly(paramId)) || detail::neverForCave(paramId)) {
            return std::nullopt;
        }
    }
    const auto current = entry->get(input, m);
    if (!current) {
        return std::nullopt;
    }
    const auto values = variantValues(*current, *param->impact);
    if (values.empty()) {
        return std::nullopt;
    }
    // Metrics passed in save one planning run but are taken unchecked: they must belong to this
    // same input and mode, or every difference below is wrong.
    const Metrics base = baseMetrics ? std::move(*baseMetrics) : metrics(input, m);
    const std::string unit = param->impact->unit;
    std::vector<Variant> variants;
    for (const auto& value : values) {
        const auto changed = entry->set(input, value);
        // A value the setter refuses is skipped, and the other variants still count.
        if (!changed) {
            continue;
        }
        Metrics vm = metrics(*changed, m);
        std::string text = formatValue(unit, value);
        // The comparison and the delta read `text` and `vm`, so both must be made before these are
        // moved into the variant.
        std::string comparison = line(text, base, vm, m);
        Delta d = delta(base, vm);
        variants.push_back(
            Variant{value, std::move(text), std::move(vm), std::move(d), std::move(comparison)});
    }
    if (variants.empty()) {
        return std::nullopt;
    }
    return Impact{std::string(paramId),        m,    *current,
                  formatValue(unit, *current), base, std::move(variants)};
}

std::optional<Impact> of(const PlanInput& input, std::string_view paramId,
                         std::optional<HelpText::Mode> mode, std::optional<Metrics> baseMetrics) {
    return of(input, paramId, mode, std::move(baseMetrics), HelpText::Catalog::shared());
}

} // namespace ostrakel::HelpImpact
