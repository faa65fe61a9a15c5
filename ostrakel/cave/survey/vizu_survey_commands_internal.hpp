// Commands the Survex and Therion readers share: fixes, equates, splay flags, declination.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::detail {

using StationName = std::function<std::string(std::string_view)>;

/// A station and three coordinates as written; fewer arguments or a coordinate that is no
/// number leave the fixes alone.
void fixCommand(VizuSurvey::Raw& raw, const std::vector<std::string>& args,
                const StationName& name);
/// Every further station equated to the first.
void equateCommand(VizuSurvey::Raw& raw, NameBudget& budget, const std::vector<std::string>& args,
                   const StationName& name);
/// The splay mode a flags command sets: on for "splay", off for "not splay", nothing without.
std::optional<bool> splayFlag(const std::vector<std::string>& args);
/// A declination command's number in degrees; nothing when it does not read.
void declinationCommand(VizuSurvey::Units& units, const std::vector<std::string>& args);

} // namespace ostrakel::detail
