// Distances over land (to a site, to a cave) in the diver's units, worded for the number.
#include "ostrakel/text/distance_text.hpp"

#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DistanceText {

namespace {

// Words a distance given in kilometres as kilometres or miles, by the unit system passed in or
// else the current one. `shown` converts the value and picks its decimals, `chosen` picks the
// template, and `rendered` puts the formatted figure into it. Figure and plural form must come
// from the same value and decimals, or the wording would not fit the number.
constexpr double kmPerMile = 1.609344;
constexpr TextId metresText{131};
constexpr TextId kilometresText{666};
constexpr TextId nearbyKmText{807};
constexpr TextId awayKmText{1898};
constexpr CountedText milesText{TextId{23200}, TextId{23201}, TextId{22600}};
constexpr CountedText nearbyMilesText{TextId{23202}, TextId{23203}, TextId{22601}};
constexpr CountedText awayMilesText{TextId{23204}, TextId{23205}, TextId{23206}};

bool imperial(std::optional<UnitSystem> system) {
    return (system ? *system : Units::system()) == UnitSystem::imperial;
}

struct Shown {
    double value;
    int digits;
};

Shown shown(double km, bool miles) {
    const double value = miles ? km / kmPerMile : km;
    // The limit is tested before rounding, so 9.96 keeps one decimal and reads 10.0, while 10.4
    // reads 10.
    return {value, std::fabs(value) < 10 ? 1 : 0};
}

// The figures are in the diver's units already: the imperial rewriting must not touch them.
std::string rendered(TextId id, std::string_view figureText, std::string_view extra = {}) {
    const TextArg args[] = {TextArg(figureText), TextArg(extra)};
    return I18n::render(I18n::language(), id, args, UnitSystem::metric);
}

TextId chosen(const CountedText& miles, TextId kilometres, double km,
              std::optional<UnitSystem> system) {
    if (!imperial(system)) {
        return kilometres;
    }
    const Shown s = shown(km, true);
    return miles.of(figureForm(I18n::language(), s.value, s.digits));
}

} // namespace

std::string figure(double km, std::optional<UnitSystem> system) {
    const Shown s = shown(km, imperial(system));
    return Units::figure(s.value, s.digits);
}

std::string label(double km, std::optional<UnitSystem> system) {
    return rendered(chosen(milesText, kilometresText, km, system), figure(km, system));
}

std::string wholeLabel(double km, std::optional<UnitSystem> system) {
    const bool miles = imperial(system);
    const double value = miles ? km / kmPerMile : km;
    if (!std::isfinite(value)) {
        return label(km, system);
    }
    // Rounded before the plural form is chosen, so that 1.4 miles takes the form for 1, the figure
    // shown.
    const double whole = roundHalfAway(value);
    const TextId id = miles ? milesText.of(figureForm(I18n::language(), whole, 0)) : kilometresText;
    return rendered(id, Units::figure(whole, 0));
}

std::string shortLabel(double km, std::optional<UnitSystem> system) {
    // Minus infinity would otherwise pass the short-distance tests below.
    if (!std::isfinite(km)) {
        return label(km, system);
    }
    if (imperial(system)) {
        const double feet = km * 1000 * Units::feetPerMetre;
        if (km / kmPerMile < 0.1) {
            // Rounds to tens of feet: 0.05 km is about 164 feet, so 16 tens, shown as 160. The
            // minimum of one ten keeps a distance of zero from reading as 0.
            const double tens = std::max(1.0, roundHalfAway(feet / 10));
            return Units::figure(tens * 10, 0) + " " +
                   Units::label(UnitQuantity::depth, UnitSystem::imperial);
        }
        return label(km, system);
    }
    if (km < 1) {
        // A kilometre has 100 tens of metres, so 0.347 km gives 35 tens, shown as 350. Just below
        // the limit, 0.996 km rounds up to 1000 metres rather than switching to kilometres.
        const double tens = std::max(1.0, roundHalfAway(km * 100));
        return rendered(metresText, Units::figure(tens * 10, 0));
    }
    return label(km, system);
}

std::string awayLabel(double km, std::optional<UnitSystem> system) {
    return rendered(chosen(awayMilesText, awayKmText, km, system), figure(km, system));
}

std::string nearbyLabel(double km, std::string_view title, std::optional<UnitSystem> system) {
    return rendered(chosen(nearbyMilesText, nearbyKmText, km, system), figure(km, system), title);
}

} // namespace ostrakel::DistanceText
