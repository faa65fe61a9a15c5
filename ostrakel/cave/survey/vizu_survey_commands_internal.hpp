// Commands the Survex and Therion readers share: data lines, fixes, equates and declination.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"

#include <string>
#include <vector>

namespace ostrakel::detail {

using StationName = VizuSurvey::StationName;

/// A data line: its shot joins `raw` with the flags in force, a line that makes none counts as
/// skipped, and so does every line while splay shots are flagged.
void dataLine(VizuSurvey::Raw& raw, VizuSurvey::Traverse& traverse,
              const VizuSurvey::ShotFlags& flags, const VizuSurvey::DataSpec& order,
              std::vector<std::string> tokens, const VizuSurvey::Units& units,
              const StationName& name);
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
