// The keyed table of the route plans over a surveyed cave ("vizu-route-plan-text").
#pragma once

#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuRouteText {

/// The table's resource, by which a kept warning names it.
inline constexpr std::string_view tableName = "vizu-route-plan-text";

/// Loaded once on first use; a missing resource renders every key as itself.
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
inline constexpr KeyedText<table> text{};

} // namespace ostrakel::VizuRouteText
