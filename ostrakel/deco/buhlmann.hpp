// Bühlmann ZH-L16C tolerated pressures, ceilings and gradient factors of a tissue state.
#pragma once

#include "ostrakel/deco/tissue_ceiling.hpp"
#include "ostrakel/physics/tissue_state.hpp"

#include <array>
#include <cstddef>
#include <optional>

/// Gradient factors here are fractions (0.30 for 30 %); pressures in bar absolute.
namespace ostrakel::Buhlmann {

/// The lowest ambient pressure compartment `tissue` (0 to 15) tolerates at gradient factor `gf`,
/// with a and b weighted by the two tensions: (P − a·gf) / (gf/b + 1 − gf). 0 when the
/// compartment holds no inert gas; NaN when its total tension is NaN or `tissue` is past 15.
double toleratedPressure(const TissueState& state, std::size_t tissue, double gf);
/// The same of the two tension lists alone: the very value `ceilingPressure` of those lists
/// works out for the compartment, so the ceiling is never below it. One compartment's work,
/// not a ceiling.
double toleratedPressure(const TissueState::Compartments& pN2, const TissueState::Compartments& pHe,
                         std::size_t tissue, double gf);
/// The same of one compartment's two tensions.
double toleratedPressure(double n2, double he, std::size_t tissue, double gf);

/// The largest tolerated pressure over the sixteen compartments and the first compartment that
/// gives it; (0, 0) when none tolerates more than 0 bar. A compartment whose tolerated pressure
/// is not a number makes the ceiling +infinity with that compartment leading: an unreadable
/// state must never read as free to surface.
TissueCeiling ceilingPressure(const TissueState& state, double gf);
/// The same of the two tension lists alone, all a Bühlmann ceiling reads of a state.
TissueCeiling ceilingPressure(const TissueState::Compartments& pN2,
                              const TissueState::Compartments& pHe, double gf);

/// The ceiling `ceilingPressure` gives, or nothing when that ceiling is proven to lie strictly
/// below `floorBar` without working it out. The proof covers the states a plan reaches; for
/// any other state, or a floor outside [1e-3, 2e4] bar, the ceiling is always given.
std::optional<TissueCeiling> ceilingPressureAbove(const TissueState::Compartments& pN2,
                                                  const TissueState::Compartments& pHe, double gf,
                                                  double floorBar);

/// The gradient factor at `atDepthM` on the straight line from `gfLow` at `firstStopDepthM` to
/// `gfHigh` at the surface; `gfHigh` when the first stop is not below 0 m (NaN included).
/// Deeper than the first stop gives `gfLow`. Any unit for the factors.
double gf(double atDepthM, double firstStopDepthM, double gfLow, double gfHigh);

/// Per compartment, in percent, how far the tension has gone from `ambient` towards the M-value
/// at `ambient`: 0 at ambient, 100 at the M-value, negative when undersaturated; 0 for a
/// compartment without inert gas.
std::array<double, TissueState::compartmentCount> gfNow(const TissueState& state, double ambient);

} // namespace ostrakel::Buhlmann
