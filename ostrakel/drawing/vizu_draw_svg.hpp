// The SVG text of a drawing: one line, fixed attribute order, palette colours.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

#include <string>

namespace ostrakel::VizuDraw {

/// Items with fewer coordinates than their kind needs are left out; nothing fails.
std::string svg(const Drawing& drawing, bool dark);

} // namespace ostrakel::VizuDraw
