// The stop grid a planner run sees in the current unit system.
#include "ostrakel/model/units_planning.hpp"

#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::Units {

namespace {

constexpr double metresPerFoot = 0.3048;
constexpr double fiveFeet = 5 * metresPerFoot;
constexpr double twentyFeet = 2 * tenFeet;
/// Stored last stops deeper than this become 20 ft; 4.5 m itself stays at 10 ft.
constexpr double deepLastStopM = 4.5;

double onFiveFootGrid(double metres) {
    const double feet = roundHalfAway(metres / metresPerFoot / 5) * 5;
    // Also catches a stored value that is not a number.
    return feet >= 5 ? feet * metresPerFoot : fiveFeet;
}

/// A setpoint switch depth on the nearest line of the 10 ft stop grid, halves deeper, so that
/// the stop its label names is the stop it is made at: a 6 m switch is the 20 ft stop. A depth
/// nearer the surface than the first line, or not a number, stays as stored.
double onTenFootGrid(double metres) {
    const double lines = roundHalfAway(metres / tenFeet);
    return lines >= 1 ? lines * tenFeet : metres;
}

} // namespace

PlanSettings planningSettings(const PlanSettings& settings, std::optional<UnitSystem> system) {
    switch (system.value_or(Units::system())) {
    case UnitSystem::metric:
        return settings;
    case UnitSystem::imperial:
        break;
    }
    PlanSettings imperial = settings;
    imperial.stopIncrement = tenFeet;
    imperial.lastStopDepth = settings.lastStopDepth > deepLastStopM ? twentyFeet : tenFeet;
    imperial.bubbleCheckDepth = onFiveFootGrid(settings.bubbleCheckDepth);
    imperial.safetyStopDepth = onFiveFootGrid(settings.safetyStopDepth);
    const double ascentSwitch = onTenFootGrid(settings.ascentSwitchDepth);
    // The switch on the way up stays shallower than the one on the way down.
    if (ascentSwitch < settings.descentSwitchDepth) {
        imperial.ascentSwitchDepth = ascentSwitch;
    }
    if (imperial.manualSetpoints) {
        for (ManualSetpoint& entry : *imperial.manualSetpoints) {
            entry.depthM = onTenFootGrid(entry.depthM);
        }
    }
    if (!imperial.ccrStopsAscentRate) {
        imperial.ccrStopsAscentRate = tenFeet;
    }
    return imperial;
}

double switchOnGrid(double depthM, const PlanSettings& settings, std::optional<UnitSystem> system) {
    const double grid = planningSettings(settings, system).stopIncrement;
    if (!(grid > 0)) {
        return std::isfinite(depthM) && depthM > 0 ? depthM : 0;
    }
    const double onGrid = std::floor(depthM / grid + 1e-9) * grid;
    return std::isfinite(onGrid) && onGrid > 0 ? onGrid : 0;
}

} // namespace ostrakel::Units
