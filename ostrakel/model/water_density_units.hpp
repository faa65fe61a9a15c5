// Water density in the diver's unit system: kilograms per litre, or pounds per cubic foot.
#pragma once

#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/water_density_words.hpp"

#include <string>
#include <string_view>

namespace ostrakel {

enum class UnitSystem;

namespace WaterDensityUnits {

/// The density as a number of `system`'s unit, unrounded.
double shown(double densityKgL, UnitSystem system);
/// The kilograms per litre of a number in `system`'s unit, unrounded.
double fromShown(double shown, UnitSystem system);

/// The density field: three decimals of kg/L, or one decimal of lb/ft³. A tenth of a pound per
/// cubic foot is coarser than the thousandth of a kilogram per litre that is stored, so a typed
/// imperial value comes back as typed. The field's label names the unit.
NumberFieldRules::Format fieldFormat(UnitSystem system);

/// The density as chips and notes write it: `WaterDensity::shortText` in metric units, one
/// decimal of lb/ft³ in imperial units (with the language's decimal sign).
std::string text(double densityKgL, UnitSystem system);

/// `wording` as the current unit system writes its densities (for texts that the catalogue's
/// imperial rewriting does not reach).
std::string inUnits(std::string wording);

} // namespace WaterDensityUnits

} // namespace ostrakel
