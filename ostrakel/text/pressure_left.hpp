// The pressure left in a cylinder as every output shows it.
#pragma once

#include "ostrakel/text/units.hpp"

#include <optional>

namespace ostrakel::Units {

/// The pressure left in a cylinder filled to `fillBar` as every output shows it, back in bar:
/// the fill's own figure less the use (`fillBar - leftBar`) taken up as `numberUp` takes it,
/// never below 0 nor above the fill, so used and left add up to the fill; within 0.01 bar of the
/// fill it is the fill. A left that is not
/// finite or below 0, or a fill that is not finite or not above 0, comes back unchanged.
/// `numberLeft` and `formatLeft` write this figure.
double shownLeft(double leftBar, double fillBar, std::optional<UnitSystem> system = {});

} // namespace ostrakel::Units
