// The Compass plot reader: pen moves and draws between stations, rebuilt into shots.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <string>
#include <string_view>

namespace ostrakel::VizuSurveyPlt {

/// Every drawn segment becomes a shot from its two ends' first recorded positions.
VizuSurvey::Raw parse(std::string_view text);
/// A line of its first 8000 characters starts with "M" or "D", three numbers and a station.
bool looks(std::string_view text);
/// The text without carriage returns and end-of-file marks (U+001A) at its end.
std::string_view trimEnd(std::string_view text);

} // namespace ostrakel::VizuSurveyPlt
