// What the bailout settings section of a rebreather plan offers: the starting bailout rate,
// the note while none is set, and the choices of the bailout level and the lost cylinder.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanSettings;

namespace BailoutSettingsRows {

/// The rate the switch starts from: the calculated deco rate, else the deco rate times its
/// factor, else twice the deco rate under a breathing-rate rule, else the deco rate.
double startingRate(const PlanSettings& settings);
/// The note shown while the plan has no bailout rate of its own.
std::string rateNote(const PlanSettings& settings);
/// The last level (-1) first, then each bottom level by number and depth: whole metres, or in
/// imperial the feet of its own metres.
std::vector<std::pair<std::int64_t, std::string>> levelChoices(const PlanInput& input);
/// No cylinder first, then each deco or bailout cylinder by gas and size, named as the
/// cylinder fields name it (litres of water, or cubic feet at its fill in imperial).
std::vector<std::pair<std::optional<Uuid>, std::string>> lostChoices(const PlanInput& input);

} // namespace BailoutSettingsRows

} // namespace ostrakel
