// The text table of plans made from a photo of a cave map.
#pragma once

#include "ostrakel/text/keyed_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuPhotoPlan::Text {

/// The keyed table "vizu-photo-plan-text", loaded once on first use; a missing resource
/// renders every key as itself.
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
inline constexpr KeyedText<table> text{};
inline constexpr KeyedTextIn<table> textIn{};

} // namespace ostrakel::VizuPhotoPlan::Text
