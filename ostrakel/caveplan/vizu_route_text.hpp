// The keyed table of the route plans over a surveyed cave ("vizu-route-plan-text").
#pragma once

#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <vector>

namespace ostrakel::VizuRouteText {

/// Loaded once on first use; a missing resource renders every key as itself.
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
inline constexpr KeyedText<table> text{};

} // namespace ostrakel::VizuRouteText
