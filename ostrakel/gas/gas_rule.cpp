// The breathing-rate rule of a plan's settings as text.
#include "ostrakel/gas/gas_rule.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace ostrakel::GasRule {

namespace {

constexpr double wholeTolerance = 1e-9;

/// One phase of the rule: its base rate, factor field and stored calculated rate.
struct Phase {
    double base;
    std::optional<double> factorField;
    std::optional<double> calc;
    double ruleDefault;
};

Phase phaseOf(const PlanSettings& s, bool bottom) {
    const bool versioned = s.sacRuleStored && *s.sacRuleStored >= 1;
    if (bottom) {
        return {s.sacBottom, s.sacBottomFactor, s.sacBottomCalc,
                versioned ? PlanSettings::defaultSacBottomFactor : 1.0};
    }
    return {s.sacDeco, s.sacDecoFactor, s.sacDecoCalc,
            versioned ? PlanSettings::defaultSacDecoFactor : 1.0};
}

double factorOf(const Phase& p) {
    return p.factorField.value_or(p.ruleDefault);
}

constexpr int imperialDigits = 2;
/// No rate is written with more decimals than this.
constexpr int maxDigits = 3;

/// The decimals `rmv` shows a rate in, in the diver's unit system.
int shownDigits(double rateLpm, UnitSystem system) {
    switch (system) {
    case UnitSystem::imperial:
        return imperialDigits;
    case UnitSystem::metric:
        return std::fabs(rateLpm - roundHalfAway(rateLpm)) < 0.05 ? 0 : 1;
    }
    return 1;
}

/// `value` rounded half away to `digits` decimals, a thousandth of the last decimal added
/// first: a rate converted to cubic feet, or a product such as 0.71 × 1.5 stored just under
/// 1.065, rounds as its figures are written.
double roundedTo(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    return roundHalfAway(scaled + std::copysign(1e-3, scaled)) / scale;
}

/// Rounded half away as written (7.95 makes 8.0), not as the nearest double falls.
std::string rmvNumber(double rateLpm, UnitSystem system) {
    const int digits = shownDigits(rateLpm, system);
    const double shown = roundedTo(Units::display(rateLpm, UnitQuantity::gasRate, system), digits);
    return digits == 0 ? I18n::number(shown) : I18n::decimal(shown, Digits(digits));
}

/// The decimals the product of `baseLpm` and `f` is written with beside the base written with
/// `digits`: its own, or one more up to the most; nothing when no count up to the most makes
/// the shown figures meet.
std::optional<int> productDigits(double baseLpm, double f, int digits, UnitSystem system) {
    const double perLitre = Units::display(1.0, UnitQuantity::gasRate, system);
    const double shownBase = roundedTo(baseLpm * perLitre, digits);
    // The factor as `factor` writes it.
    const double shownFactor = roundedTo(f, 2);
    for (int p = shownDigits(baseLpm * f, system); p <= maxDigits; ++p) {
        if (std::fabs(roundedTo(shownBase * shownFactor, p) -
                      roundedTo(baseLpm * f * perLitre, p)) < 1e-9) {
            return p;
        }
    }
    return std::nullopt;
}

/// The base of a phase takes one figure for both phases when they breathe the same rate.
int phaseDigits(const PlanSettings& s, const Phase& p) {
    const Phase bottom = phaseOf(s, true);
    const Phase deco = phaseOf(s, false);
    if (std::fabs(bottom.base - deco.base) < wholeTolerance) {
        const std::array<double, 2> both{factorOf(bottom), factorOf(deco)};
        return baseDigits(p.base, both);
    }
    const double f = factorOf(p);
    return baseDigits(p.base, std::span<const double>(&f, 1));
}

/// The rate's unit with its leading space (appended, not `" " + label`, which g++ 12 at -O3
/// misreads as an overflow).
std::string rateUnit() {
    std::string unit(1, ' ');
    unit += Units::label(UnitQuantity::gasRate, Units::system());
    return unit;
}

std::string line(const PlanSettings& s, const Phase& p, TextId plain, TextId set) {
    if (p.calc) {
        return I18n::text(set, rmv(*p.calc), rmv(p.base));
    }
    const double f = factorOf(p);
    const int digits = phaseDigits(s, p);
    const std::string unit = rateUnit();
    return I18n::text(plain, baseNumber(p.base, digits) + unit, factor(f),
                      productNumber(p.base, f, digits) + unit);
}

} // namespace

std::string rmv(double rateLpm) {
    const UnitSystem system = Units::system();
    return rmvNumber(rateLpm, system) + " " + Units::label(UnitQuantity::gasRate, system);
}

std::string baseNumber(double baseLpm, int digits) {
    const UnitSystem system = Units::system();
    if (!std::isfinite(baseLpm)) {
        return "\u2014";
    }
    if (digits == shownDigits(baseLpm, system)) {
        return rmvNumber(baseLpm, system);
    }
    return I18n::decimal(roundedTo(Units::display(baseLpm, UnitQuantity::gasRate, system), digits),
                         Digits(digits));
}

int baseDigits(double baseLpm, std::span<const double> factors) {
    const UnitSystem system = Units::system();
    const int first = shownDigits(baseLpm, system);
    if (!std::isfinite(baseLpm)) {
        return first;
    }
    // The fewest decimals where every product keeps its own; else the fewest where every product
    // holds with a third decimal; else the most.
    for (const bool ownProduct : {true, false}) {
        for (int digits = first; digits <= maxDigits; ++digits) {
            const bool all = std::all_of(factors.begin(), factors.end(), [&](double f) {
                const auto p = productDigits(baseLpm, f, digits, system);
                return p && (!ownProduct || *p == shownDigits(baseLpm * f, system));
            });
            if (all) {
                return digits;
            }
        }
    }
    return std::max(first, maxDigits);
}

std::string baseNumber(double baseLpm, double f) {
    if (!std::isfinite(baseLpm) || !std::isfinite(f)) {
        return "\u2014";
    }
    return baseNumber(baseLpm, baseDigits(baseLpm, std::span<const double>(&f, 1)));
}

std::string baseRmv(double baseLpm, double f) {
    return baseNumber(baseLpm, f) + " " + Units::label(UnitQuantity::gasRate, Units::system());
}

std::string productNumber(double baseLpm, double f, int digits) {
    const UnitSystem system = Units::system();
    if (!std::isfinite(baseLpm) || !std::isfinite(f)) {
        return "\u2014";
    }
    const double product = baseLpm * f;
    const auto p = productDigits(baseLpm, f, digits, system);
    if (p && *p == shownDigits(product, system)) {
        return rmvNumber(product, system);
    }
    const double perLitre = Units::display(1.0, UnitQuantity::gasRate, system);
    const double shown =
        p ? roundedTo(product * perLitre, *p)
          : roundedTo(roundedTo(baseLpm * perLitre, digits) * roundedTo(f, 2), maxDigits);
    const int written = p ? *p : maxDigits;
    return written == 0 ? I18n::number(shown) : I18n::decimal(shown, Digits(written));
}

std::string productRmv(double baseLpm, double f) {
    const int digits = std::isfinite(f) ? baseDigits(baseLpm, std::span<const double>(&f, 1)) : 0;
    return productNumber(baseLpm, f, digits) + " " +
           Units::label(UnitQuantity::gasRate, Units::system());
}

std::string factor(double value) {
    const double whole = roundHalfAway(value);
    if (std::fabs(value - whole) < wholeTolerance) {
        return I18n::number(whole);
    }
    std::string text = I18n::decimal(value, Digits(2));
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && (text.back() == ',' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

int baseDigits(const PlanSettings& settings, bool bottom) {
    const Phase p = phaseOf(settings, bottom);
    // Beside a stored calculated rate the base stands alone, as `rmv` writes it.
    return p.calc ? shownDigits(p.base, Units::system()) : phaseDigits(settings, p);
}

Figures figures(const PlanSettings& settings, bool bottom) {
    const Phase p = phaseOf(settings, bottom);
    const UnitSystem system = Units::system();
    if (p.calc) {
        return {rmvNumber(p.base, system), rmvNumber(*p.calc, system)};
    }
    const int digits = phaseDigits(settings, p);
    return {baseNumber(p.base, digits), productNumber(p.base, factorOf(p), digits)};
}

std::string calcText(const PlanSettings& settings, bool bottom) {
    const Phase p = phaseOf(settings, bottom);
    if (p.calc) {
        return rmv(*p.calc);
    }
    const double f = factorOf(p);
    if (std::fabs(f - 1) < wholeTolerance) {
        return rmv(p.base * f);
    }
    const int digits = phaseDigits(settings, p);
    const std::string unit = rateUnit();
    return productNumber(p.base, f, digits) + unit + " (RMV " + baseNumber(p.base, digits) + unit +
           " \u00D7 " + factor(f) + ")";
}

std::vector<std::string> lines(const PlanSettings& settings) {
    std::vector<std::string> result;
    result.reserve(3);
    result.push_back(line(settings, phaseOf(settings, true), GasRuleText::lineBottom,
                          GasRuleText::lineBottomSet));
    result.push_back(
        line(settings, phaseOf(settings, false), GasRuleText::lineDeco, GasRuleText::lineDecoSet));
    if (!settings.sacRuleStored || *settings.sacRuleStored < 1) {
        result.push_back(I18n::text(GasRuleText::legacy));
    }
    return result;
}

} // namespace ostrakel::GasRule
