// Limits the bailout advice and its gas checks share.
#pragma once

#include "ostrakel/physics/gas.hpp"

namespace ostrakel {
class DiveEnvironment;
} // namespace ostrakel

namespace ostrakel::detail {

/// Just above 6.2 g/L, so a density shown as 6.2 passes.
inline constexpr double bailoutDensityCap = 6.200000001;
inline constexpr double minBottomPpO2 = 0.18;

/// Open-circuit gas density at the depth, g/L.
double ocDensity(const Gas& gas, double depth, const DiveEnvironment& env);

} // namespace ostrakel::detail
