// The CSV survey reader: shot tables through the network builder, station tables directly.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuSurvey {

/// A table with "from", "to" and a length is a shot table; one with "distance" and "depth" a
/// station table of stations joined to their parents. Never throws.
Result csv(std::string_view fileName, std::string_view text);
/// The cells of one line: double quotes group (two in a row inside give one), cells trimmed.
std::vector<std::string> splitCsv(std::string_view line, char delimiter);
bool isJump(std::string_view word);
bool isGap(std::string_view word);

} // namespace ostrakel::VizuSurvey
