// Unit systems, conversions and display formats of every metric quantity.
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/units_up.hpp"

#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ostrakel {

namespace {

std::atomic<UnitSystem>& current() {
    static std::atomic<UnitSystem> system{UnitSystem::metric};
    return system;
}

UnitSystem resolve(std::optional<UnitSystem> system) {
    return system ? *system : Units::system();
}

inline constexpr TextId depthLabel{92};
inline constexpr TextId pressureLabel{100};
inline constexpr TextId gasVolumeLabel{98};
inline constexpr TextId gasRateLabel{28};
inline constexpr TextId speedLabel{200};
inline constexpr TextId minuteLabelId{35};
inline constexpr TextId imperialDepthLabel{1113};
inline constexpr TextId imperialPressureLabel{1114};
inline constexpr TextId imperialGasVolumeLabel{1115};
inline constexpr TextId imperialGasRateLabel{1116};
inline constexpr TextId imperialSpeedLabel{1117};
inline constexpr TextId imperialPressureRateLabel{1118};

/// A label is the raw catalogue text: it must not go through the imperial rewriting.
std::string rawText(std::string_view language, int id) {
    const auto& table = I18n::CatalogTable::shared();
    return std::string(table.templateText(table.list(language), id));
}

} // namespace

std::string_view toString(UnitSystem system) {
    switch (system) {
    case UnitSystem::metric:
        return "metric";
    case UnitSystem::imperial:
        return "imperial";
    }
    return "metric";
}

std::optional<UnitSystem> unitSystemFromString(std::string_view text) {
    if (text == "metric") {
        return UnitSystem::metric;
    }
    if (text == "imperial") {
        return UnitSystem::imperial;
    }
    return std::nullopt;
}

namespace Units {

UnitSystem system() {
    return current().load();
}

void set(UnitSystem system) {
    current().store(system);
}

bool isImperial() {
    return system() == UnitSystem::imperial;
}

double display(double value, UnitQuantity quantity, std::optional<UnitSystem> system) {
    switch (resolve(system)) {
    case UnitSystem::metric:
        return value;
    case UnitSystem::imperial:
        break;
    }
    switch (quantity) {
    case UnitQuantity::depth:
    case UnitQuantity::speed:
        return value * feetPerMetre;
    case UnitQuantity::pressure:
    case UnitQuantity::pressureRate:
        return value * psiPerBar;
    case UnitQuantity::gasVolume:
    case UnitQuantity::gasRate:
        return value * cubicFeetPerLitre;
    case UnitQuantity::temperature:
        return value * 9.0 / 5.0 + 32.0;
    }
    return value;
}

double metricFromDisplay(double value, UnitQuantity quantity, std::optional<UnitSystem> system) {
    switch (resolve(system)) {
    case UnitSystem::metric:
        return value;
    case UnitSystem::imperial:
        break;
    }
    switch (quantity) {
    case UnitQuantity::depth:
    case UnitQuantity::speed:
        return value / feetPerMetre;
    case UnitQuantity::pressure:
    case UnitQuantity::pressureRate:
        return value / psiPerBar;
    case UnitQuantity::gasVolume:
    case UnitQuantity::gasRate:
        return value / cubicFeetPerLitre;
    case UnitQuantity::temperature:
        return (value - 32.0) * 5.0 / 9.0;
    }
    return value;
}

double roundDefault(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system) {
    if (system.value_or(Units::system()) == UnitSystem::metric || !std::isfinite(metricValue)) {
        return metricValue;
    }
    // Imperial cylinders are filled to 3000 psi; 2901 psi is a figure nobody fills to.
    constexpr double imperialFillPsi = 3000;
    switch (quantity) {
    case UnitQuantity::pressure: {
        if (metricValue >= 195 && metricValue <= 210) {
            return imperialFillPsi / psiPerBar;
        }
        const double psi = roundHalfAway(metricValue * psiPerBar / 50.0) * 50.0;
        return psi > 0 ? psi / psiPerBar : metricValue;
    }
    case UnitQuantity::depth:
    case UnitQuantity::speed: {
        const double feet = metricValue > 0 && std::fmod(metricValue, 3.0) == 0
                                ? metricValue / 3.0 * 10.0
                                : roundHalfAway(metricValue * feetPerMetre / 5.0) * 5.0;
        return feet > 0 ? feet / feetPerMetre : metricValue;
    }
    case UnitQuantity::gasVolume:
    case UnitQuantity::gasRate:
    case UnitQuantity::pressureRate:
    case UnitQuantity::temperature:
        return metricValue;
    }
    return metricValue;
}

double cylinderCubicFeet(double litres, double bar) {
    return litres * bar / litresPerCubicFoot;
}

double cylinderLitres(double cubicFeet, double bar) {
    return cubicFeet * litresPerCubicFoot / std::max(1.0, bar);
}

int defaultDigits(UnitQuantity quantity, double displayedValue, std::optional<UnitSystem> system) {
    const bool imperial = resolve(system) == UnitSystem::imperial;
    const double magnitude = std::fabs(displayedValue);
    switch (quantity) {
    case UnitQuantity::depth:
    case UnitQuantity::pressure:
    case UnitQuantity::speed:
    case UnitQuantity::temperature:
        return 0;
    case UnitQuantity::gasVolume:
        return imperial && magnitude < 100 ? 1 : 0;
    case UnitQuantity::gasRate:
        // Below a fifth of a cubic foot a minute, thousandths: a rebreather's flow of 1 L/min
        // is 0.035, which read back as 0.04 would be 13 % more.
        return !imperial ? 0 : magnitude < 0.2 ? 3 : 2;
    case UnitQuantity::pressureRate:
        return !imperial || magnitude < 10 ? 1 : 0;
    }
    return 0;
}

double wholeDegrees(double shown) {
    // A reading kept to a tenth that ends in .5 was rounded once already; rounding the half up
    // again would show the water warmer than it was measured.
    return std::ceil(shown - 0.5);
}

std::string number(double metricValue, UnitQuantity quantity, std::optional<int> digits,
                   std::optional<UnitSystem> system) {
    if (!std::isfinite(metricValue)) {
        return "—";
    }
    const UnitSystem chosen = resolve(system);
    const double shown = display(metricValue, quantity, chosen);
    if (!std::isfinite(shown)) {
        return "—"; // a metric value so large that its conversion overflows
    }
    const int count = digits ? *digits : defaultDigits(quantity, shown, chosen);
    if (quantity == UnitQuantity::temperature && count <= 0) {
        return figure(wholeDegrees(shown), 0);
    }
    return figure(shown, count);
}

std::string format(double metricValue, UnitQuantity quantity, std::optional<int> digits,
                   std::optional<UnitSystem> system) {
    const UnitSystem chosen = resolve(system);
    return number(metricValue, quantity, digits, chosen) + " " + label(quantity, chosen);
}

std::string numberUp(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system) {
    if (!std::isfinite(metricValue)) {
        return "—";
    }
    const UnitSystem chosen = resolve(system);
    const double shown = std::max(display(metricValue, quantity, chosen), 0.0);
    if (!std::isfinite(shown)) {
        return "—";
    }
    const int count = defaultDigits(quantity, shown, chosen);
    const double scale = std::pow(10.0, count);
    // A figure a rounding error above a step stays on that step.
    const double up = std::ceil(shown * scale - 1e-9) / scale;
    if (count <= 0) {
        return grouped(fixedText(up + 0.0, 0));
    }
    return grouped(I18n::localizeDecimal(fixedText(up, count)));
}

double wholeDown(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system) {
    if (!std::isfinite(metricValue) || !(metricValue > 0)) {
        return 0;
    }
    const UnitSystem chosen = resolve(system);
    const double shown = display(metricValue, quantity, chosen);
    if (!std::isfinite(shown)) {
        return 0;
    }
    // A figure a rounding error below a step stays on that step.
    return metricFromDisplay(std::floor(shown + 1e-9), quantity, chosen);
}

double wholeUp(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system) {
    if (!std::isfinite(metricValue)) {
        return metricValue;
    }
    const UnitSystem chosen = resolve(system);
    const double shown = display(metricValue, quantity, chosen);
    if (!std::isfinite(shown)) {
        return metricValue;
    }
    const double scale = std::pow(10.0, defaultDigits(quantity, shown, chosen));
    // A figure a rounding error above a step stays on that step, as `numberUp` reads it.
    return metricFromDisplay(std::ceil(shown * scale - 1e-9) / scale, quantity, chosen);
}

std::string formatUp(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system) {
    const UnitSystem chosen = resolve(system);
    return numberUp(metricValue, quantity, chosen) + " " + label(quantity, chosen);
}

double shownLeft(double leftBar, double fillBar, std::optional<UnitSystem> system) {
    if (!std::isfinite(leftBar) || leftBar < 0 || !std::isfinite(fillBar) || !(fillBar > 0)) {
        return leftBar;
    }
    // A hair off the fill is a cylinder not breathed from, not a use taken up to a whole unit.
    if (leftBar >= fillBar - 0.01) {
        return fillBar;
    }
    const UnitSystem chosen = resolve(system);
    const double fill = display(fillBar, UnitQuantity::pressure, chosen);
    const double used = display(fillBar - leftBar, UnitQuantity::pressure, chosen);
    const double scale = std::pow(10.0, defaultDigits(UnitQuantity::pressure, fill, chosen));
    // The fill as it reads less the use as it reads (taken up), so the two add up to the fill.
    const double shownFill = roundHalfAway(fill * scale) / scale;
    const double shownUse = std::ceil(used * scale - 1e-9) / scale;
    return metricFromDisplay(std::max(shownFill - shownUse, 0.0), UnitQuantity::pressure, chosen);
}

std::string numberLeft(double leftBar, double fillBar, std::optional<UnitSystem> system) {
    const UnitSystem chosen = resolve(system);
    if (!std::isfinite(leftBar)) {
        return "—";
    }
    if (leftBar < 0) {
        return number(std::ceil(leftBar - 1e-9), UnitQuantity::pressure, {}, chosen);
    }
    return number(shownLeft(leftBar, fillBar, chosen), UnitQuantity::pressure, {}, chosen);
}

std::string formatLeft(double leftBar, double fillBar, std::optional<UnitSystem> system) {
    const UnitSystem chosen = resolve(system);
    return numberLeft(leftBar, fillBar, chosen) + " " + label(UnitQuantity::pressure, chosen);
}

std::string label(UnitQuantity quantity, std::optional<UnitSystem> system) {
    return labelIn(I18n::language(), quantity, system);
}

std::string labelIn(std::string_view language, UnitQuantity quantity,
                    std::optional<UnitSystem> system) {
    const UnitSystem chosen = resolve(system);
    switch (chosen) {
    case UnitSystem::metric:
        break;
    case UnitSystem::imperial:
        return imperialLabel(quantity, language);
    }
    switch (quantity) {
    case UnitQuantity::depth:
        return rawText(language, depthLabel);
    case UnitQuantity::pressure:
        return rawText(language, pressureLabel);
    case UnitQuantity::gasVolume:
        return rawText(language, gasVolumeLabel);
    case UnitQuantity::gasRate:
        return rawText(language, gasRateLabel);
    case UnitQuantity::speed:
        return rawText(language, speedLabel);
    case UnitQuantity::pressureRate:
        return rawText(language, pressureLabel) + "/" + rawText(language, minuteLabelId);
    case UnitQuantity::temperature:
        return "°C";
    }
    return {};
}

std::string imperialLabel(UnitQuantity quantity, std::string_view language) {
    switch (quantity) {
    case UnitQuantity::depth:
        return rawText(language, imperialDepthLabel);
    case UnitQuantity::pressure:
        return rawText(language, imperialPressureLabel);
    case UnitQuantity::gasVolume:
        return rawText(language, imperialGasVolumeLabel);
    case UnitQuantity::gasRate:
        return rawText(language, imperialGasRateLabel);
    case UnitQuantity::speed:
        return rawText(language, imperialSpeedLabel);
    case UnitQuantity::pressureRate:
        return rawText(language, imperialPressureRateLabel);
    case UnitQuantity::temperature:
        return "°F";
    }
    return {};
}

std::string minuteLabel() {
    return minuteLabelIn(I18n::language());
}

std::string minuteLabelIn(std::string_view language) {
    return rawText(language, minuteLabelId);
}

std::string fixed(double value, int digits) {
    return I18n::localizeDecimal(writtenFixedText(value, digits));
}

std::string figure(double shown, int digits) {
    if (!std::isfinite(shown)) {
        return "—";
    }
    if (digits <= 0) {
        // Rounding happens in floating point, so no value ever reaches an integer cast;
        // adding 0.0 writes −0 as 0.
        return grouped(fixedText(roundHalfAway(shown) + 0.0, 0));
    }
    return grouped(I18n::localizeDecimal(writtenFixedText(shown, std::min(digits, 17))));
}

std::string grouped(std::string_view plain) {
    const std::size_t sign = plain.starts_with('-') ? 1 : 0;
    std::size_t end = sign;
    while (end < plain.size() && plain[end] >= '0' && plain[end] <= '9') {
        ++end;
    }
    const std::size_t digits = end - sign;
    const bool mark = end == plain.size() || plain[end] == '.' || plain[end] == ',';
    if (digits < 4 || !mark) {
        return std::string(plain);
    }
    std::string out(plain.substr(0, sign));
    out.reserve(plain.size() + digits / 3 * 3);
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) {
            out += "\u202F";
        }
        out += plain[sign + i];
    }
    out += plain.substr(end);
    return out;
}

} // namespace Units

} // namespace ostrakel
