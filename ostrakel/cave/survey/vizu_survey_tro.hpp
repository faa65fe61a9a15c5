// The VisualTopo survey reader: "param" settings and the data lines they govern.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"

#include <string_view>

namespace ostrakel::VizuSurveyTro {

/// Reads until a line that begins with "[" (the configuration section).
VizuSurvey::Raw parse(std::string_view text);
/// Its first 4000 characters hold a "param" line and a "trou", "entree" or "version" line.
bool looks(std::string_view text);

} // namespace ostrakel::VizuSurveyTro
