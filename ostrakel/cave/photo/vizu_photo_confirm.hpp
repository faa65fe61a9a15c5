// The diver's confirmations of values read from a map photo, and the texts of a profile made
// from one.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_provenance.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::VizuPhotoPlan {

/// Every point draft of `pointId`: without a new value a depth within 0 to 300 m is marked
/// confirmed; a new value within range becomes the diver's own (one decimal, no error,
/// confirmed). Anything else leaves the draft as it is.
Draft confirmDepth(Draft draft, std::string_view pointId, std::optional<double> newValue);
/// The same for the distance, within 0 to 50000 m.
Draft confirmDistance(Draft draft, std::string_view pointId, std::optional<double> newValue);
/// Confirms both values of one plan point, taking over what the diver has changed in the plan
/// since; the plan unchanged without a draft or without that point.
VizuPlan confirmPoint(VizuPlan plan, std::string_view pointId);

/// The profile line for a provenance with its error in whole metres; an error that is absent
/// or not finite shows as 0.
std::string provenanceLabel(const VizuProvenance& provenance);
/// The note shared with a profile that has a provenance; nothing otherwise.
std::optional<std::string> shareNote(const VizuProfile& profile);

} // namespace ostrakel::VizuPhotoPlan
