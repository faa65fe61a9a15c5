// Typical cylinder sizes for a plan whose equipment the diver has not described, and its line.
#pragma once

#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/text/units.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace TypicalEquipment {

inline constexpr double ocBottomL = 11.1;   ///< open-circuit bottom cylinder
inline constexpr double ocTwinL = 24.0;     ///< open-circuit twin set
inline constexpr double ocTwinFromM = 40.0; ///< the twin set is typical deeper than this
inline constexpr double ocDecoL = 5.7;      ///< open-circuit deco cylinder
inline constexpr double fillBar = 200.0;    ///< the metric fill; see `fill()`
inline constexpr double ccrO2L = 3.0;
inline constexpr double ccrDiluentL = 3.0;
inline constexpr double ccrScrubberMin = 180.0;

/// The fill of a typical cylinder in `system` (the current one when not given): 200 bar, or
/// 3 000 psi to an imperial diver, so a fill nobody chose reads as the round figure.
double fill(std::optional<UnitSystem> system = {});
/// A copy with typical sizes filled at `fill()` (working pressure removed) and
/// `equipmentChoice` "typical": on open circuit every bottom cylinder (the twin set when the
/// deepest level is deeper than `ocTwinFromM`) and every deco cylinder. A rebreather's
/// cylinders and an unchanged proposal's cylinders stay as they are (the diver was shown them);
/// the proposal stops counting as one.
PlanInput apply(const PlanInput& input);
/// A unit that is not in the list with the typical scrubber and cylinders.
Rebreather rebreather();
/// "11.1 L/200 bar", or in imperial units the content "78 cu ft @ 2901 psi". Content that is
/// not a finite number shows as "—".
std::string size(double litres, double bar);
/// The one-line summary of the plan's (typical) equipment.
std::string line(const PlanInput& input);

} // namespace TypicalEquipment

} // namespace ostrakel
