// The cave screens' keyed texts ("vizu-ux-text").
#pragma once

#include "ostrakel/text/keyed_text.hpp"

namespace trevanor::VizuUxText {

const ostrakel::VizuKeyedTable& table();
inline constexpr ostrakel::KeyedText<table> text{};

} // namespace trevanor::VizuUxText
