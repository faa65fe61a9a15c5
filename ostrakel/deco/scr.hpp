// The loop gas and fresh-gas flow of a semi-closed rebreather.
#pragma once

#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/physics/gas.hpp"

/// `ambientBar` is the absolute pressure at the depth; `ventilationLpm` the diver's breathing
/// volume per minute there. Nothing fails: out-of-range settings show only in
/// `ScrSettings::isValid`.
namespace ostrakel::Scr {

/// Oxygen fraction of the loop gas, between 0 and the supply's oxygen fraction. Passive:
/// supply fraction − vo2·(1 − supply fraction)/(ambient·ratio·ventilation), 0 when the dump flow
/// is not above 0. Active: (supply fraction·flow − vo2)/(flow − vo2), 0 when vo2 is not below
/// the flow.
double loopFO2(const Gas& supply, const ScrSettings& scr, double ambientBar, double ventilationLpm);

/// The loop gas: oxygen `loopFO2` (at least 1e-6) and helium in the supply's helium-to-inert
/// proportion of the rest.
Gas loopGas(const Gas& supply, const ScrSettings& scr, double ambientBar, double ventilationLpm);

/// Fresh gas drawn from the supply, litres per minute at the surface: vo2 plus the dump flow
/// (passive) or the set flow (active).
double supplyLpm(const ScrSettings& scr, double ambientBar, double ventilationLpm);

} // namespace ostrakel::Scr
