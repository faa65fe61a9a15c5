// Distances over land (to a site, to a cave) in the diver's units, worded for the number.
#pragma once

#include "ostrakel/text/units.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::DistanceText {

/// `km` in the diver's units: kilometres, or miles in imperial; one decimal below 10, whole
/// above; "—" when not finite.
std::string figure(double km, std::optional<UnitSystem> system = {});
/// `figure` with its unit word in the form the figure asks for ("3,1 мили", "21 миля").
std::string label(double km, std::optional<UnitSystem> system = {});
/// `label` with the figure whole in the diver's units ("5 mi", "25 km"): for a step that is a
/// round figure of its own units.
std::string wholeLabel(double km, std::optional<UnitSystem> system = {});
/// `label`, but a distance below 1 km reads in metres (to 10 m), one below 0.1 mi in feet (to
/// 10 ft); never below 10 of either.
std::string shortLabel(double km, std::optional<UnitSystem> system = {});
/// "12 km away", "3,1 мили отсюда".
std::string awayLabel(double km, std::optional<UnitSystem> system = {});
/// The heading of something found near a place: "Nearby (3.1 mi): {title}".
std::string nearbyLabel(double km, std::string_view title, std::optional<UnitSystem> system = {});

} // namespace ostrakel::DistanceText
