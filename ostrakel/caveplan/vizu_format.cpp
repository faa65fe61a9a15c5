// Number and name formats of the cave texts.
#include "ostrakel/caveplan/vizu_format.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/decimal_round.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace ostrakel::VizuFormat {

namespace {

constexpr double cubicFootL = 28.316846592;
constexpr TextId onArrivalText{30490}; ///< {0} the pressure held at the drop point
constexpr TextId minSecLabel{2632};    ///< the unit of a minutes-and-seconds run time

bool pointMark() {
    const std::string language = I18n::language();
    return language == "en" || language.starts_with("zh");
}

std::string withLanguageMark(std::string text) {
    if (!pointMark()) {
        for (char& c : text) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return text;
}

std::string wholePercent(double share) {
    const auto percent = decimalHalfUp(share, 2);
    return percent ? std::to_string(*percent) : std::string("—");
}

} // namespace

std::string group(double value) {
    const auto whole = decimalHalfUp(value, 0);
    return whole ? Units::grouped(std::to_string(*whole)) : std::string("—");
}

std::int64_t toInt(double value) {
    return clampedInt64(std::floor(value + 0.5), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string metres(double metresValue) {
    return group(Units::display(metresValue, UnitQuantity::depth)) + " " +
           Units::label(UnitQuantity::depth);
}

std::string metresAtLeast(double metresValue) {
    const double shown = Units::display(metresValue, UnitQuantity::depth);
    // The tolerance keeps a least length that is whole in the unit shown from moving by a step.
    return group(std::ceil(shown - 1e-9)) + " " + Units::label(UnitQuantity::depth);
}

std::string distanceField(double metresValue) {
    const auto whole = decimalHalfUp(Units::display(metresValue, UnitQuantity::depth), 0);
    return whole ? std::to_string(*whole) : std::string();
}

std::string one(double value, bool comma) {
    const auto tenths = decimalHalfUp(value, 1);
    if (!tenths) {
        return "—";
    }
    const std::int64_t t = *tenths;
    const std::int64_t whole = t / 10; // truncated toward zero
    const std::int64_t digit = t < 0 ? -(t % 10) : t % 10;
    // -0.5 has no whole part of its own to carry the sign.
    const std::string sign = t < 0 && whole == 0 ? "-" : "";
    return sign + std::to_string(whole) + (comma ? "," : ".") + std::to_string(digit);
}

std::string size(double value) {
    std::string text = one(value, false);
    if (text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return withLanguageMark(std::move(text));
}

std::string factor(double value) {
    return withLanguageMark(one(value, false));
}

std::string speed(double metresPerMinute) {
    const double shown = Units::display(metresPerMinute, UnitQuantity::speed);
    const auto whole = roundedInt64(std::floor(shown + 0.5));
    return (whole ? std::to_string(*whole) : std::string("—")) + " " +
           Units::label(UnitQuantity::speed);
}

namespace {

std::string speedBound(double metresPerMinute, bool lower) {
    const double shown = Units::display(metresPerMinute, UnitQuantity::speed);
    // The tolerance keeps a limit that is whole in the unit shown from moving by a step.
    const auto whole = roundedInt64(lower ? std::ceil(shown - 1e-9) : std::floor(shown + 1e-9));
    return (whole ? std::to_string(*whole) : std::string("—")) + " " +
           Units::label(UnitQuantity::speed);
}

} // namespace

std::string speedAtLeast(double metresPerMinute) {
    return speedBound(metresPerMinute, true);
}

std::string speedAtMost(double metresPerMinute) {
    return speedBound(metresPerMinute, false);
}

namespace {

std::string rateBound(double litresPerMinute, bool lower) {
    // Inward at hundredths, in cubic feet at the decimals the rate reads to: a rebreather's
    // 0.1 L/min is no whole litre, and 1 L/min is 0.036 cu ft/min, not the 0.035 that would be
    // refused.
    const bool imperial = Units::system() == UnitSystem::imperial;
    const double rate = Units::display(litresPerMinute, UnitQuantity::gasRate);
    // No flow at all keeps the hundredths every other rate reads to.
    const int imperialDigits = rate == 0 ? 2 : Units::defaultDigits(UnitQuantity::gasRate, rate);
    const double scale = imperial ? std::pow(10.0, imperialDigits) : 100;
    const double shown = rate * scale;
    // Adding 0.0 writes a bound of −0 as 0.
    const double bound = (lower ? std::ceil(shown - 1e-9) : std::floor(shown + 1e-9)) / scale + 0.0;
    std::optional<int> digits = imperialDigits;
    if (!imperial) {
        // Litres read as typed: whole, else with the tenths or hundredths the bound has.
        digits = std::fabs(bound - std::round(bound)) < 1e-9             ? 0
                 : std::fabs(bound * 10 - std::round(bound * 10)) < 1e-6 ? 1
                                                                         : 2;
    }
    return Units::format(Units::metricFromDisplay(bound, UnitQuantity::gasRate),
                         UnitQuantity::gasRate, digits);
}

} // namespace

std::string rateAtLeast(double litresPerMinute) {
    return rateBound(litresPerMinute, true);
}

std::string rateAtMost(double litresPerMinute) {
    return rateBound(litresPerMinute, false);
}

std::string volumeBound(double litres, bool lower) {
    const bool imperial = Units::system() == UnitSystem::imperial;
    const double scale = imperial ? 100 : 10;
    const double shown = Units::display(litres, UnitQuantity::gasVolume) * scale;
    const double bound = (lower ? std::ceil(shown - 1e-9) : std::floor(shown + 1e-9)) / scale + 0.0;
    const int digits = imperial ? 2 : std::fabs(bound - std::round(bound)) < 1e-9 ? 0 : 1;
    return Units::format(Units::metricFromDisplay(bound, UnitQuantity::gasVolume),
                         UnitQuantity::gasVolume, digits);
}

std::string volumeAtLeast(double litres) {
    return volumeBound(litres, true);
}

std::string volumeAtMost(double litres) {
    return volumeBound(litres, false);
}

std::string percent(double share) {
    return wholePercent(std::max(share, 0.0)) + " %";
}

std::string pressureFigure(double bar) {
    if (!std::isfinite(bar)) {
        return "—";
    }
    // Taken up in the unit shown, so a psi figure matches every other place that names it.
    return bar < 0 ? Units::number(std::ceil(bar - 1e-9), UnitQuantity::pressure)
                   : Units::numberUp(bar, UnitQuantity::pressure);
}

std::string pressureLeft(double bar, double fillBar) {
    return Units::numberLeft(bar, fillBar);
}

std::string turnPressure(double bar, double fillBar) {
    if (!std::isfinite(bar) || bar < 0) {
        return pressureFigure(bar);
    }
    // Taken up, a metric fill read in psi would show a figure above the fill's own.
    if (std::isfinite(fillBar) && fillBar > 0 &&
        std::ceil(Units::display(bar, UnitQuantity::pressure) - 1e-9) >=
            std::round(Units::display(fillBar, UnitQuantity::pressure))) {
        return Units::number(fillBar, UnitQuantity::pressure);
    }
    return Units::numberUp(bar, UnitQuantity::pressure);
}

std::string minutes(double value) {
    if (!std::isfinite(value)) {
        return "—";
    }
    const std::int64_t whole = clampedInt64(std::ceil(std::max(value, 0.0) - 0.001), 0,
                                            std::numeric_limits<std::int64_t>::max(), 0);
    return std::to_string(whole) + " " + Units::minuteLabel();
}

std::string dropPressure(double ruleBar, double fillBar) {
    return turnPressure(ruleBar, fillBar) + " " + Units::label(UnitQuantity::pressure);
}

std::string onArrival(const std::string& pressure) {
    return I18n::text(onArrivalText, pressure);
}

std::string turnMinute(double value) {
    if (!std::isfinite(value)) {
        return "—";
    }
    // Taken down to the second: a turn named later than it falls would keep the diver going in
    // past the limit. The small lift keeps a moment a hair below a whole second on it.
    const std::int64_t seconds = clampedInt64(std::floor(std::max(value, 0.0) * 60 + 1e-6), 0,
                                              std::numeric_limits<std::int64_t>::max(), 0);
    const std::int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string turnMinutes(double value) {
    if (!std::isfinite(value)) {
        return "—";
    }
    return turnMinute(value) + " " + I18n::text(minSecLabel);
}

std::string cylinder(const Cylinder& c) {
    if (Units::system() == UnitSystem::metric) {
        return size(c.volumeL) + " " + Units::label(UnitQuantity::gasVolume);
    }
    const double pressure = c.workingPressureBar.value_or(c.startPressureBar);
    const auto cubicFeet = roundedInt64(std::floor(c.volumeL * pressure / cubicFootL + 0.5));
    return (cubicFeet ? std::to_string(*cubicFeet) : std::string("—")) + " " +
           Units::label(UnitQuantity::gasVolume, UnitSystem::imperial) + " @ " +
           Units::number(pressure, UnitQuantity::pressure) + " " +
           Units::label(UnitQuantity::pressure, UnitSystem::imperial);
}

std::string cylinderWithFill(const Cylinder& c) {
    const std::string size = cylinder(c);
    const bool stated = Units::system() != UnitSystem::metric &&
                        (!c.workingPressureBar || *c.workingPressureBar == c.startPressureBar);
    if (stated) {
        return size;
    }
    return size + " \u00B7 " + Units::number(c.startPressureBar, UnitQuantity::pressure) + " " +
           Units::label(UnitQuantity::pressure);
}

std::string ruleName(const VizuPlan& plan) {
    const auto id = ruleTextId(plan.turnRule);
    if (!id) {
        return VizuExtraText::text("RULE_FIFTH");
    }
    return plan.turnRule == TurnRule::custom ? I18n::text(*id) + customRuleShare(plan)
                                             : I18n::text(*id);
}

std::optional<TextId> ruleTextId(TurnRule rule) {
    switch (rule) {
    case TurnRule::thirds:
        return VizuText::ruleThirds;
    case TurnRule::quarter:
        return VizuText::ruleQuarter;
    case TurnRule::sixth:
        return VizuText::ruleSixth;
    case TurnRule::halfPlus15:
        return VizuText::ruleHalf15;
    case TurnRule::custom:
        return VizuText::ruleCustom;
    case TurnRule::fifth:
        return std::nullopt;
    }
    return VizuText::ruleThirds;
}

std::string customRuleShare(const VizuPlan& plan) {
    return " " + (plan.turnFraction ? wholePercent(*plan.turnFraction) : std::string("33")) + " %";
}

TextId stageRuleTextId(StageRule rule) {
    switch (rule) {
    case StageRule::thirds:
        return VizuText::sruleThirds;
    case StageRule::half:
        return VizuText::sruleHalf;
    case StageRule::halfPlus7:
        return VizuText::sruleHalf7;
    case StageRule::custom:
        return VizuText::sruleCustom;
    }
    return VizuText::sruleThirds;
}

std::string stageRuleName(StageRule rule) {
    return I18n::text(stageRuleTextId(rule));
}

std::string shareName(const VizuPlan& plan, const VizuStage& stage) {
    switch (stage.rule.value_or(plan.stageRule)) {
    case StageRule::thirds:
        return stage.dropFraction ? wholePercent(*stage.dropFraction) + " %" : "1/3";
    case StageRule::half:
        return "1/2";
    case StageRule::halfPlus7: {
        if (!Units::isImperial()) {
            return "1/2 + 7";
        }
        // The rule's name reads its 7 bar as 100 psi; a bare 7 would read as psi.
        const double margin = Units::roundDefault(7, UnitQuantity::pressure);
        return "1/2 + " + Units::format(margin, UnitQuantity::pressure);
    }
    case StageRule::custom:
        return (stage.dropFraction ? wholePercent(*stage.dropFraction) : "33") + " %";
    }
    return "1/3";
}

} // namespace ostrakel::VizuFormat

namespace ostrakel::Vizu {

std::string gasOnly(std::string_view text) {
    const auto cut = text.find(" \u00B7");
    return std::string(text.substr(0, cut));
}

} // namespace ostrakel::Vizu
