// The stop grid a planner run sees in the current unit system.
#include "ostrakel/model/units_planning.hpp"

#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

/// A setpoint switch depth on the whole foot its label names, halves deeper, so that the
/// switch is made where the diver reads it, as a metric switch is made at its own metres: a
/// 6 m switch reads, and is made at, 20 ft; a typed 15 ft stays 15 ft. A depth that shows as
/// no foot at all, or is not a number, stays as stored.
double onWholeFoot(double metres) {
    const double feet = roundHalfAway(display(metres, UnitQuantity::depth, UnitSystem::imperial));
    return feet >= 1 ? feet * metresPerFoot : metres;
}

/// The ascent switch on its whole foot, kept shallower than the descent switch: where the foot
/// would reach it, the whole foot above the descent switch. A pair the planner refuses (the
/// ascent switch not above the descent one) is left as stored, so it is refused in both systems.
double ascentSwitchOnWholeFoot(double ascentM, double descentM) {
    if (!(ascentM < descentM)) {
        return ascentM;
    }
    const double onFoot = onWholeFoot(ascentM);
    if (onFoot < descentM - 1e-9) {
        return onFoot;
    }
    const double above =
        std::ceil(display(descentM, UnitQuantity::depth, UnitSystem::imperial) - 1e-6) - 1;
    return above >= 1 ? above * metresPerFoot : ascentM;
}

/// Hand-set setpoints on their whole feet, deepest first as the planner reads them. Two that
/// land on one foot are one change: the one set shallower, since it is the one that holds from
/// there up; of two set at one depth, the later in the list, as the planner takes it.
void manualSetpointsOnWholeFeet(std::vector<ManualSetpoint>& list) {
    // A depth that is not a number sorts last rather than breaking the order.
    const auto key = [](double depthM) {
        return std::isnan(depthM) ? -std::numeric_limits<double>::infinity() : depthM;
    };
    std::stable_sort(list.begin(), list.end(),
                     [&key](const ManualSetpoint& a, const ManualSetpoint& b) {
                         return key(a.depthM) > key(b.depthM);
                     });
    std::vector<ManualSetpoint> kept;
    kept.reserve(list.size());
    for (const ManualSetpoint& entry : list) {
        const ManualSetpoint moved{entry.setpoint, onWholeFoot(entry.depthM)};
        if (!kept.empty() && kept.back().depthM == moved.depthM) {
            kept.back() = moved;
        } else {
            kept.push_back(moved);
        }
    }
    list = std::move(kept);
}

/// The ascent from the last stop at the whole foot per minute the diver reads: 3 m/min is
/// 9.84 ft/min, and 10 ft at that rate takes 1:01, which pushes the surfacing a minute on and
/// leaves a stop of odd seconds behind it; at the 10 ft/min shown it takes the one minute the
/// metric 3 m takes. A rate that shows as no foot per minute, or is not a number, stays.
double rateOnWholeFoot(double metresPerMinute) {
    const double feet =
        roundHalfAway(display(metresPerMinute, UnitQuantity::speed, UnitSystem::imperial));
    return feet >= 1 ? feet * metresPerFoot : metresPerMinute;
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
    imperial.finalAscentRate = rateOnWholeFoot(settings.finalAscentRate);
    imperial.bubbleCheckDepth = onFiveFootGrid(settings.bubbleCheckDepth);
    imperial.safetyStopDepth = onFiveFootGrid(settings.safetyStopDepth);
    imperial.ascentSwitchDepth =
        ascentSwitchOnWholeFoot(settings.ascentSwitchDepth, settings.descentSwitchDepth);
    if (imperial.manualSetpoints) {
        manualSetpointsOnWholeFeet(*imperial.manualSetpoints);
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

double ascentSwitchMade(const PlanSettings& planning) {
    const double at = planning.ascentSwitchDepth;
    if (!(std::fabs(at - planning.lastStopDepth) < 1e-6)) {
        return at;
    }
    const double above = planning.lastStopDepth - planning.stopIncrement;
    return std::isfinite(above) && above > 1e-6 ? above : 0;
}

double defaultSwitchDepth(double metricM, SetpointSwitch kind, std::optional<UnitSystem> system) {
    switch (system.value_or(Units::system())) {
    case UnitSystem::metric:
        return metricM;
    case UnitSystem::imperial:
        break;
    }
    // The 3 m grid's line number; a depth on a line stays on it in either direction.
    constexpr double metricGridM = 3;
    const double line = metricM / metricGridM;
    double onLine = line;
    switch (kind) {
    case SetpointSwitch::descent:
        onLine = std::ceil(line - 1e-9);
        break;
    case SetpointSwitch::ascent:
        onLine = std::floor(line + 1e-9);
        break;
    }
    const double metres = onLine * tenFeet;
    return std::isfinite(metres) && metres > 0 ? metres : metricM;
}

} // namespace ostrakel::Units
