// A drawing's text labels kept inside the view and its stage labels stacked apart.
#include "ostrakel/drawing/vizu_board_labels.hpp"

#include "ostrakel/drawing/vizu_labels.hpp"

#include <algorithm>
#include <vector>

namespace ostrakel::VizuBoardLabels {

namespace {

constexpr double gap = 3;
constexpr double inset = 4;
constexpr int maxMoves = 4;

// Boxes that only touch do not overlap.
bool overlaps(const VizuLabels::Placed& a, const VizuLabels::Placed& b) {
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

} // namespace

VizuDraw::Drawing stacked(const VizuDraw::Drawing& drawing, double scale, double panX, double panY,
                          double fontPx, double viewW) {
    if (!(scale > 0) || drawing.items.empty()) {
        return drawing;
    }
    VizuDraw::Drawing out = drawing;
    std::vector<VizuLabels::Placed> stages;
    for (auto& item : out.items) {
        if (item.kind != VizuDraw::Kind::text || item.pts.size() < 2 || item.text.empty()) {
            continue;
        }
        const auto flat = VizuLabels::box(item, scale, panX, 0, fontPx, gap);
        const double anchorX = item.pts[0] * scale + panX;
        if (flat.right > viewW && anchorX <= viewW) {
            item.anchor = VizuDraw::Anchor::end;
            item.pts[0] = std::min((viewW - panX - inset) / scale, item.pts[0]);
        } else if (flat.left < 0 && anchorX >= 0) {
            item.anchor = VizuDraw::Anchor::start;
            item.pts[0] = std::max((inset - panX) / scale, item.pts[0]);
        }
        if (item.style != VizuDraw::Style::stage) {
            continue;
        }
        if (VizuLabels::box(item, scale, panX, panY, fontPx, gap).top < 0) {
            item.pts[1] = (inset + fontPx - panY) / scale;
        }
        auto placed = VizuLabels::box(item, scale, panX, panY, fontPx, gap);
        for (int moves = 0; moves < maxMoves;) {
            const bool hit = std::any_of(stages.begin(), stages.end(), [&](const auto& other) {
                return overlaps(placed, other);
            });
            if (!hit) {
                break;
            }
            item.pts[1] += 1.35 * fontPx / scale;
            placed = VizuLabels::box(item, scale, panX, panY, fontPx, gap);
            ++moves;
        }
        stages.push_back(placed);
    }
    return out;
}

} // namespace ostrakel::VizuBoardLabels
