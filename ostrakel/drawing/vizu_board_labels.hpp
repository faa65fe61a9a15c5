// A drawing's text labels kept inside the view and its stage labels stacked apart, before the
// general label placer runs.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

namespace ostrakel::VizuBoardLabels {

/// The drawing with labels whose anchor lies in the view but whose text runs off its left or
/// right edge pulled 4 points inside, and stage labels moved below the view's top and down
/// past earlier stage labels (at most four moves each). `scale` is drawing units to view
/// points; a scale that is not positive, or a drawing without items, comes back unchanged.
VizuDraw::Drawing stacked(const VizuDraw::Drawing& drawing, double scale, double panX, double panY,
                          double fontPx, double viewW);

} // namespace ostrakel::VizuBoardLabels
