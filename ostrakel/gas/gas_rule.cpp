// The breathing-rate rule of a plan's settings as text.
#include "ostrakel/gas/gas_rule.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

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

std::string line(const Phase& p, TextId plain, TextId set) {
    if (p.calc) {
        return I18n::text(set, rmv(*p.calc), rmv(p.base));
    }
    const double f = factorOf(p);
    return I18n::text(plain, baseRmv(p.base, f), factor(f), rmv(p.base * f));
}

constexpr int imperialDigits = 2;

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

} // namespace

std::string rmv(double rateLpm) {
    const UnitSystem system = Units::system();
    return rmvNumber(rateLpm, system) + " " + Units::label(UnitQuantity::gasRate, system);
}

std::string baseNumber(double baseLpm, double f) {
    const UnitSystem system = Units::system();
    if (!std::isfinite(baseLpm) || !std::isfinite(f)) {
        return "\u2014";
    }
    const double perLitre = Units::display(1.0, UnitQuantity::gasRate, system);
    const double product = baseLpm * f;
    const int productDigits = shownDigits(product, system);
    const double shownProduct = roundedTo(product * perLitre, productDigits);
    // The factor as `factor` writes it.
    const double shownFactor = roundedTo(f, 2);
    const int first = shownDigits(baseLpm, system);
    for (int digits = first; digits <= first + 3; ++digits) {
        const double shownBase = roundedTo(baseLpm * perLitre, digits);
        if (std::fabs(roundedTo(shownBase * shownFactor, productDigits) - shownProduct) < 1e-9) {
            return digits == first ? rmvNumber(baseLpm, system)
                                   : I18n::decimal(shownBase, Digits(digits));
        }
    }
    return rmvNumber(baseLpm, system);
}

std::string baseRmv(double baseLpm, double f) {
    return baseNumber(baseLpm, f) + " " + Units::label(UnitQuantity::gasRate, Units::system());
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

std::string calcText(const PlanSettings& settings, bool bottom) {
    const Phase p = phaseOf(settings, bottom);
    if (p.calc) {
        return rmv(*p.calc);
    }
    const double f = factorOf(p);
    const std::string used = rmv(p.base * f);
    if (std::fabs(f - 1) < wholeTolerance) {
        return used;
    }
    return used + " (RMV " + baseRmv(p.base, f) + " \u00D7 " + factor(f) + ")";
}

std::vector<std::string> lines(const PlanSettings& settings) {
    std::vector<std::string> result;
    result.reserve(3);
    result.push_back(
        line(phaseOf(settings, true), GasRuleText::lineBottom, GasRuleText::lineBottomSet));
    result.push_back(
        line(phaseOf(settings, false), GasRuleText::lineDeco, GasRuleText::lineDecoSet));
    if (!settings.sacRuleStored || *settings.sacRuleStored < 1) {
        result.push_back(I18n::text(GasRuleText::legacy));
    }
    return result;
}

} // namespace ostrakel::GasRule
