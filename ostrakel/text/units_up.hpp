// A limit taken up to the step its figure is shown in.
#pragma once

#include "ostrakel/text/units.hpp"

#include <optional>

namespace ostrakel::Units {

/// A limit a gauge must not pass (a stage's drop pressure) converted once and taken up to the
/// shown step, given back in metric units: what is left on reaching it reads the limit's own
/// figure, and it is never below the limit computed. A value that is not finite comes back
/// unchanged.
double wholeUp(double metricValue, UnitQuantity quantity, std::optional<UnitSystem> system = {});

} // namespace ostrakel::Units
