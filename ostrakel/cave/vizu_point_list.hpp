// Reading the depths typed for cave points.
#pragma once

#include <optional>
#include <string_view>

namespace ostrakel::VizuPointList {

/// A depth typed in the current unit system (a decimal comma is accepted), in metres. Blank,
/// malformed and non-finite texts give nothing; there is no range check.
std::optional<double> parseDepth(std::string_view text);

} // namespace ostrakel::VizuPointList
