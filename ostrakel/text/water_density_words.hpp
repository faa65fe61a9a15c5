// The words of water density in the diver's unit system, and densities in texts rewritten to
// pounds per cubic foot.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel {

enum class UnitSystem;

namespace WaterDensityUnits {

/// Pounds per cubic foot in one kilogram per litre.
inline constexpr double poundsPerCubicFootPerKgL = 62.42796057614462;

/// "kg/L" or "lb/ft³" as the interface language writes it.
std::string label(UnitSystem system);
/// `wording` with every "<number> kg/L" (also "kg/l", "кг/л") of water and every "<number> g/L"
/// (also "g/l", "г/л", "克/升", "公克/公升") of gas converted to pounds per cubic foot, and a bare
/// unit word after ", ", "，" or "(" renamed.
std::string imperialText(std::string_view wording, std::string_view language);

} // namespace WaterDensityUnits

} // namespace ostrakel
