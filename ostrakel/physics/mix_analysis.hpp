// The diver's measured mix of a cylinder: the mix to calculate with and departures from the plan.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <optional>

namespace ostrakel::MixAnalysis {

/// Largest departure, in percentage points, that still agrees with the plan (plus 1e-9).
inline constexpr double tolerancePp = 1;

/// A measured percentage is usable when present, finite and from 0 to 100.
bool pct(std::optional<double> measuredPercent);

/// At least one measurement is present, usable or not.
bool analyzed(std::optional<double> o2Percent, std::optional<double> hePercent);

/// Each usable measurement replaces its planned fraction; nothing when the two fractions add
/// up to more than 1 + 1e-9. No other check of the mixture is made.
std::optional<Gas> effective(const Gas& planned, std::optional<double> o2Percent,
                             std::optional<double> hePercent);

/// A measurement departs from the plan when the measured fractions overfill the mix or either
/// component differs by more than the tolerance. Unusable values fall back to the plan.
bool deviates(const Gas& planned, std::optional<double> o2Percent, std::optional<double> hePercent);

} // namespace ostrakel::MixAnalysis
