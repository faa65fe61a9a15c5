// Commands the Survex and Therion readers share: fixes, equates and declination.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"

#include <string>
#include <vector>

namespace ostrakel::detail {

using StationName = VizuSurvey::StationName;

/// A station, the word "reference" allowed after it, and three coordinates as written; the
/// station alone is fixed at the origin. A coordinate that is no number, or fewer than three,
/// leaves the fixes alone.
void fixCommand(VizuSurvey::Raw& raw, const std::vector<std::string>& args,
                const StationName& name);
/// Every further station equated to the first.
void equateCommand(VizuSurvey::Raw& raw, NameBudget& budget, const std::vector<std::string>& args,
                   const StationName& name);
/// A declination command: a number of degrees, or of the angle unit named after it; nothing
/// when it does not read.
void declinationCommand(VizuSurvey::Units& units, const std::vector<std::string>& args);

} // namespace ostrakel::detail
