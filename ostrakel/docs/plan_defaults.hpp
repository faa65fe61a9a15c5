// The diver's own starting values for every new plan.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <cstdint>
#include <optional>

namespace ostrakel {

/// Gradient factors in percent, partial pressures in bar, depths in metres, rates in metres
/// or litres per minute, density in kg/L.
struct PlanDefaults {
    /// The breathing-rate rule's standard factors: a factor equal to one of these counts as one
    /// the diver did not set.
    static constexpr double ruleBottomFactor = 1.5;
    static constexpr double ruleDecoFactor = 2.0;

    std::int64_t gfLow = 30;
    std::int64_t gfHigh = 70;
    double bottomPpO2 = 1.4;
    double decoPpO2 = 1.6;
    double endLimit = 30.0;
    double descentRate = 18.0;
    double ascentRate = 9.0;
    double lastStopDepth = 3.0;
    double sacBottom = 20.0;
    double sacDeco = 15.0;
    double bailoutDelayMinutes = 1.0;
    std::optional<Uuid> mainKitId{};
    std::optional<double> waterDensity{};
    double sacBottomFactor = ruleBottomFactor;
    double sacDecoFactor = ruleDecoFactor;

    bool operator==(const PlanDefaults&) const = default;
};

} // namespace ostrakel
