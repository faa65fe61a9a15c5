// The small sums of the gas tools that are not the core's own: gas density with its warning
// level, the two-diver minimum gas, a measured breathing rate and the blend check.
#include "trevanor/tools/tools_math.hpp"

#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace trevanor::ToolsMath {

// Works out gas density, minimum gas and breathing rates, and checks a blend's sum. The functions
// keep no state: each result follows from the arguments and the core's defaults. Depths become
// pressures through the environment passed in, so water and surface pressure act on the results
// there. The cards call these functions and do the rounding and wording themselves.
double density(const ostrakel::Gas& gas, double depthM, const ostrakel::DiveEnvironment& env) {
    // Nitrogen is whatever oxygen and helium leave, held at 0 in case the fractions add up to
    // slightly over 1. Air gives 1.251 × 0.79 + 1.428 × 0.21 = 1.288 g/L at 1 bar, so about 5.15
    // at 4 bar.
    const double surface =
        0.1786 * gas.fHe + 1.251 * std::max(0.0, 1.0 - gas.fO2 - gas.fHe) + 1.428 * gas.fO2;
    return surface * env.pressureAtDepth(depthM);
}

DensityLevel densityLevel(double gramsPerLitre) {
    // The higher limit is tested first; the other way round, 6.5 would stop at `dense`.
    if (gramsPerLitre > 6.2) {
        return DensityLevel::tooDense;
    }
    if (gramsPerLitre > 5.2) {
        return DensityLevel::dense;
    }
    return DensityLevel::fine;
}

double densityForField(const ostrakel::DiveEnvironment& env) {
    if (const auto stored = env.waterDensity(); stored && std::isfinite(*stored)) {
        // Rounding serves the range test only: 0.9996 passes as 1.000 but is returned as 0.9996.
        const double rounded = ostrakel::roundHalfAway(*stored * 1000.0) / 1000.0;
        if (rounded >= 1.0 && rounded <= 1.05) {
            return *stored;
        }
    }
    return ostrakel::nominalDensity(env.water());
}

double minimumGasAscentMPerMin(std::optional<ostrakel::UnitSystem> system) {
    return ostrakel::Units::roundDefault(ostrakel::PlanSettings{}.ascentRate,
                                         ostrakel::UnitQuantity::speed, system);
}

double minimumGas(double depthM, double toM, double bottomRate, double ascentRate,
                  const ostrakel::DiveEnvironment& env,
                  std::optional<ostrakel::UnitSystem> system) {
    const double atDepth = env.pressureAtDepth(depthM);
    const double atTarget = env.pressureAtDepth(toM);
    const double ascentMin = std::max(0.0, depthM - toM) / minimumGasAscentMPerMin(system);
    // With 20 L/min for both rates, 30 m at 4 bar, the surface at 1 bar and 9 m/min: 2 × (80 +
    // 3.33 × 50) is about 493 litres.
    return 2.0 * (bottomRate * atDepth + ascentMin * ((atTarget + atDepth) * 0.5 * ascentRate));
}

double breathingRate(double bar, double litres, double minutes, double avgDepthM,
                     const ostrakel::DiveEnvironment& env) {
    // Written as a negation so that a time that is not a number also gives 0.
    if (!(minutes > 0)) {
        return 0;
    }
    // 150 bar from 12 litres in 45 minutes is 40 L/min; at an average of 2 bar that is 20 at the
    // surface.
    return (bar * litres / minutes) / env.pressureAtDepth(avgDepthM);
}

std::optional<double> logBreathingRate(double bar, double litres, double minutes, double avgDepthM,
                                       const ostrakel::DiveEnvironment& env) {
    const ostrakel::LoggedCylinder cylinder("Air", litres, false, ostrakel::CylinderUse::bottom,
                                            bar, 0.0, std::nullopt);
    const auto summary = ostrakel::GasUse::summary({cylinder}, ostrakel::BreathingMode::oc, minutes,
                                                   avgDepthM, avgDepthM, env);
    return summary ? summary->rmvLpm : std::nullopt;
}

bool blendAddsUp(const ostrakel::GasTools::BlendResult& blend, double startBar, double targetBar) {
    // A blend that needs draining starts from the drained pressure, not from `startBar`.
    const double remaining = blend.drainTo.value_or(startBar);
    const double final = remaining + blend.addHe + blend.addO2 + blend.addTop;
    return std::fabs(final - targetBar) < 0.5;
}

} // namespace trevanor::ToolsMath
