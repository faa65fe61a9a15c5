// How the number fields convert, round, bound and refuse what the diver types.
#include "ostrakel/model/number_field_rules.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace ostrakel::NumberFieldRules {

namespace {

constexpr double tolerance = 1e-9;
constexpr TextId litreUnit{98};

bool imperialQuantity(const Format& format, UnitSystem system) {
    return format.quantity.has_value() && system == UnitSystem::imperial;
}

std::string trimBlanks(std::string text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    auto end = text.size();
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    std::size_t begin = 0;
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    return text.substr(begin, end - begin);
}

} // namespace

double toDisplay(double stored, const Format& format, UnitSystem system) {
    return format.quantity ? Units::display(stored, *format.quantity, system) : stored;
}

double toStored(double shown, const Format& format, UnitSystem system) {
    return format.quantity ? Units::metricFromDisplay(shown, *format.quantity, system) : shown;
}

Range displayRange(const Format& format, UnitSystem system) {
    if (!imperialQuantity(format, system)) {
        return {format.lower, format.upper};
    }
    // Inward at the shown decimals: a breathing rate of 5 … 60 L/min is 0.18 … 2.11 cu ft/min,
    // not the whole 1 … 2 that would refuse every usual rate.
    const double scale = std::pow(10.0, decimals(format, system));
    return {std::ceil(Units::display(format.lower, *format.quantity, system) * scale) / scale,
            std::floor(Units::display(format.upper, *format.quantity, system) * scale) / scale};
}

double displayStep(const Format& format, UnitSystem system) {
    if (!imperialQuantity(format, system)) {
        return format.step;
    }
    if (format.imperialStep) {
        return *format.imperialStep;
    }
    const double step = format.step;
    switch (*format.quantity) {
    case UnitQuantity::depth:
        return step >= 90 ? 100 : step >= 2.5 ? 10 : step >= 0.9 ? 3 : 1;
    case UnitQuantity::pressure:
        return step >= 10 ? 100 : 50;
    case UnitQuantity::gasVolume:
        return 1;
    case UnitQuantity::gasRate:
        return step >= 1 ? 0.05 : 0.01;
    case UnitQuantity::speed:
        return 5;
    case UnitQuantity::pressureRate:
        return 1;
    case UnitQuantity::temperature:
        return 1;
    }
    return format.step;
}

int decimals(const Format& format, UnitSystem system) {
    if (!imperialQuantity(format, system)) {
        return std::clamp(format.digits, 0, 17);
    }
    if (format.imperialDigits) {
        return std::clamp(*format.imperialDigits, 0, 17);
    }
    switch (*format.quantity) {
    case UnitQuantity::gasVolume:
        return 1;
    case UnitQuantity::gasRate:
        // A field shows every value it takes to the decimals its largest one is shown to
        // elsewhere, so a flow typed back as read is the flow stored.
        return Units::defaultDigits(UnitQuantity::gasRate,
                                    Units::display(format.upper, UnitQuantity::gasRate, system),
                                    system);
    case UnitQuantity::pressureRate:
        return 1;
    case UnitQuantity::depth:
    case UnitQuantity::pressure:
    case UnitQuantity::speed:
    case UnitQuantity::temperature:
        return 0;
    }
    return 0;
}

std::string unitLabel(const Format& format, UnitSystem system) {
    return format.quantity ? Units::label(*format.quantity, system) : format.unit;
}

std::string numberText(double shown, const Format& format, UnitSystem system) {
    const int digits = decimals(format, system);
    if (digits > 0) {
        return fixedText(shown, digits);
    }
    // The field shows a temperature as every other output does.
    if (format.quantity == UnitQuantity::temperature && std::isfinite(shown)) {
        shown = Units::wholeDegrees(shown);
    }
    if (const auto whole = roundedInt64(shown)) {
        return std::to_string(*whole);
    }
    // Beyond a 64-bit integer (or not a number): written out, never cast.
    return fixedText(roundHalfAway(shown), 0);
}

std::string shownText(double shown, const Format& format, UnitSystem system) {
    return I18n::localizeDecimal(numberText(shown, format, system));
}

std::string valueText(double shown, const Format& format, UnitSystem system) {
    // Read, not typed: grouped as every other figure on screen ("3 000 psi").
    std::string text = Units::grouped(shownText(shown, format, system));
    if (const std::string unit = unitLabel(format, system); !unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

std::string boundText(double shown, const Format& format, UnitSystem system) {
    // A bound is a round figure more often than not: "from 0 to 400 m", not "0.0 to 400.0 m".
    std::string text = numberText(shown, format, system);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return Units::grouped(I18n::localizeDecimal(text));
}

std::string rangeText(const Format& format, UnitSystem system, const VizuKeyedTable& texts) {
    const Range range = displayRange(format, system);
    return trimBlanks(texts("FIELD_RANGE", boundText(range.lower, format, system),
                            boundText(range.upper, format, system), unitLabel(format, system)));
}

Commit commit(double typed, double currentStored, const Format& format, UnitSystem system,
              const VizuKeyedTable& texts, std::string_view typedText) {
    if (!std::isfinite(typed)) {
        return {Outcome::ignored, currentStored, {}};
    }
    const Range range = displayRange(format, system);
    if (typed < range.lower - tolerance || typed > range.upper + tolerance) {
        const double shown = toDisplay(currentStored, format, system);
        return {
            Outcome::refused, currentStored,
            trimBlanks(texts("FIELD_REJECTED",
                             typedText.empty() ? shownText(typed, format, system)
                                               : trimBlanks(std::string(typedText)),
                             rangeText(format, system, texts), valueText(shown, format, system)))};
    }
    return {Outcome::accepted, toStored(typed, format, system), {}};
}

double clampToRange(double stored, const Format& format) {
    if (stored < format.lower) {
        return format.lower;
    }
    if (stored > format.upper) {
        return format.upper;
    }
    return stored;
}

std::optional<int> wholeNumber(double typed, int lower, int upper) {
    if (!std::isfinite(typed)) {
        return std::nullopt;
    }
    return clampedInt(roundHalfAway(typed), lower, upper, lower);
}

int roundedWhole(double value) {
    return clampedInt(roundHalfAway(value), INT_MIN, INT_MAX, 0);
}

CylinderSize cylinderSize(double lowerLitres, double upperLitres, double fillBar, UnitSystem system,
                          std::string unitLitres) {
    if (system == UnitSystem::imperial && fillBar > 0) {
        const double perLitre = fillBar / Units::litresPerCubicFoot;
        return {true, Format{.step = 1,
                             .lower = std::max(1.0, std::ceil(lowerLitres * perLitre)),
                             .upper = std::floor(upperLitres * perLitre),
                             .unit = Units::label(UnitQuantity::gasVolume, system),
                             .digits = 0}};
    }
    return {false, Format{.step = 1,
                          .lower = lowerLitres,
                          .upper = upperLitres,
                          .unit = std::move(unitLitres),
                          .digits = 1}};
}

double cylinderShown(const CylinderSize& size, double litres, double fillBar) {
    return size.cubicFeet ? litres * fillBar / Units::litresPerCubicFoot : litres;
}

double cylinderLitres(const CylinderSize& size, double typed, double fillBar, double lowerLitres,
                      double upperLitres) {
    if (!size.cubicFeet) {
        return typed;
    }
    const double litres = typed * Units::litresPerCubicFoot / (fillBar > 1 ? fillBar : 1.0);
    return std::min(std::max(litres, lowerLitres), upperLitres);
}

std::string cylinderSizeText(double litres, double bar) {
    if (Units::isImperial()) {
        const auto cubicFeet = roundedInt64(litres * bar / Units::litresPerCubicFoot);
        return cubicFeet ? std::to_string(*cubicFeet) + " " +
                               Units::label(UnitQuantity::gasVolume, UnitSystem::imperial)
                         : std::string("—");
    }
    if (!std::isfinite(litres)) {
        return "—";
    }
    // A cylinder reads as the diver names it: "12 L", not "12.0 L".
    const double whole = roundHalfAway(litres);
    return (std::fabs(litres - whole) <= 0.05 ? I18n::number(whole)
                                              : WaterDensity::decimalText(litres, 1)) +
           " " + I18n::text(litreUnit);
}

namespace {

std::string cylinderSizeBound(double litres, double fillBar, bool lower) {
    if (!std::isfinite(litres)) {
        return "—";
    }
    const auto inward = [lower](double shown, double scale) {
        const double scaled = shown * scale;
        return (lower ? std::ceil(scaled - tolerance) : std::floor(scaled + tolerance)) / scale +
               0.0;
    };
    if (Units::isImperial()) {
        const double bar = fillBar > 1 ? fillBar : 1.0;
        const double feet = std::max(1.0, inward(Units::cylinderCubicFeet(litres, bar), 1));
        return Units::format(Units::metricFromDisplay(feet, UnitQuantity::gasVolume),
                             UnitQuantity::gasVolume, 0);
    }
    const double shown = inward(litres, 10);
    const int digits = std::fabs(shown - std::round(shown)) < tolerance ? 0 : 1;
    return Units::format(shown, UnitQuantity::gasVolume, digits);
}

} // namespace

std::string cylinderSizeAtLeast(double litres, double fillBar) {
    return cylinderSizeBound(litres, fillBar, true);
}

std::string cylinderSizeAtMost(double litres, double fillBar) {
    return cylinderSizeBound(litres, fillBar, false);
}

} // namespace ostrakel::NumberFieldRules
