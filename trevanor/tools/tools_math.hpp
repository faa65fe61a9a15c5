// The small sums of the gas tools that are not the core's own: gas density with its warning
// level, the two-diver minimum gas, a measured breathing rate and the blend check.
#pragma once

#include "ostrakel/gas/blend_result.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/units.hpp"

#include <optional>

namespace trevanor::ToolsMath {

/// g/L at the depth: helium, nitrogen and oxygen at 1 bar times the ambient pressure.
double density(const ostrakel::Gas& gas, double depthM, const ostrakel::DiveEnvironment& env);

/// Above 5.2 g/L a dense gas (orange), above 6.2 too dense (red); both limits strict.
enum class DensityLevel { fine, dense, tooDense };
DensityLevel densityLevel(double gramsPerLitre);

/// The density the water field shows: the environment's own when set, finite and within
/// 1.000 … 1.050 kg/L after rounding to three decimals, else its water type's standard one.
double densityForField(const ostrakel::DiveEnvironment& env);

/// The ascent speed of the minimum gas in metres per minute: a plan's default ascent as the
/// units round it, 9 m/min or 30 ft/min. The card names this very figure.
double minimumGasAscentMPerMin(std::optional<ostrakel::UnitSystem> system = {});

/// Litres at the surface for two divers: one minute at the problem's depth at the bottom rate
/// and the ascent at `minimumGasAscentMPerMin` to `toM` at the mean pressure and the ascent rate.
double minimumGas(double depthM, double toM, double bottomRate, double ascentRate,
                  const ostrakel::DiveEnvironment& env,
                  std::optional<ostrakel::UnitSystem> system = {});

/// L/min at the surface from a dive's pressure drop; 0 for a time of 0 or less.
double breathingRate(double bar, double litres, double minutes, double avgDepthM,
                     const ostrakel::DiveEnvironment& env);

/// The RMV the dive log gives a dive of those figures (one open-circuit cylinder), computed as
/// the log computes it; none where the log shows none.
std::optional<double> logBreathingRate(double bar, double litres, double minutes, double avgDepthM,
                                       const ostrakel::DiveEnvironment& env);

/// The blend's parts add up to the target within half a bar.
bool blendAddsUp(const ostrakel::GasTools::BlendResult& blend, double startBar, double targetBar);

} // namespace trevanor::ToolsMath
