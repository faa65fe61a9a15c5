// The text table of atlas map sheets.
#pragma once

#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <vector>

namespace ostrakel::VizuAtlasMap::Text {

/// The keyed table "atlas-map-sheets-text", loaded once on first use; a missing resource
/// renders every key as itself.
const VizuKeyedTable& table();
inline constexpr KeyedText<table> text{};
inline constexpr KeyedTextIn<table> textIn{};

} // namespace ostrakel::VizuAtlasMap::Text
