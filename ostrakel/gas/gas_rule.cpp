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
    return I18n::text(plain, rmv(p.base), factor(f), rmv(p.base * f));
}

} // namespace

std::string rmv(double rateLpm) {
    const UnitSystem system = Units::system();
    std::string number;
    switch (system) {
    case UnitSystem::imperial:
        number = Units::number(rateLpm, UnitQuantity::gasRate, std::nullopt, system);
        break;
    case UnitSystem::metric: {
        const double whole = roundHalfAway(rateLpm);
        number = std::fabs(rateLpm - whole) < 0.05 ? I18n::number(whole)
                                                   : I18n::decimal(rateLpm, Digits(1));
        break;
    }
    }
    return number + " " + Units::label(UnitQuantity::gasRate, system);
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
    return used + " (RMV " + rmv(p.base) + " \u00D7 " + factor(f) + ")";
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
