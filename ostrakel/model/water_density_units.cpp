// Water density in the diver's unit system: kilograms per litre, or pounds per cubic foot.
#include "ostrakel/model/water_density_units.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::WaterDensityUnits {

double shown(double densityKgL, UnitSystem system) {
    return system == UnitSystem::imperial ? densityKgL * poundsPerCubicFootPerKgL : densityKgL;
}

double fromShown(double value, UnitSystem system) {
    return system == UnitSystem::imperial ? value / poundsPerCubicFootPerKgL : value;
}

NumberFieldRules::Format fieldFormat(UnitSystem system) {
    NumberFieldRules::Format format;
    if (system == UnitSystem::imperial) {
        // The nearest tenths of the metric limits: fresh water (62.43) shows as 62.4 and reads
        // back as 1.000 kg/L.
        format.step = 0.1;
        format.lower = roundHalfAway(WaterDensity::minKgL * poundsPerCubicFootPerKgL * 10) / 10;
        format.upper = roundHalfAway(WaterDensity::maxKgL * poundsPerCubicFootPerKgL * 10) / 10;
        format.digits = 1;
        return format;
    }
    format.step = WaterDensity::stepKgL;
    format.lower = WaterDensity::minKgL;
    format.upper = WaterDensity::maxKgL;
    format.digits = 3;
    return format;
}

std::string text(double densityKgL, UnitSystem system) {
    if (system != UnitSystem::imperial) {
        return WaterDensity::shortText(densityKgL);
    }
    return WaterDensity::decimalText(WaterDensity::rounded(densityKgL) * poundsPerCubicFootPerKgL,
                                     1);
}

std::string inUnits(std::string wording) {
    return Units::isImperial() ? imperialText(wording, I18n::language()) : wording;
}

} // namespace ostrakel::WaterDensityUnits
