// Which text items of a drawing are shown at a zoom and pan, and a free place for a box.
#pragma once

#include "ostrakel/cave/plan/vizu_draw.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel::VizuLabels {

/// One placed label in screen units; the box includes the gap.
struct Placed {
    VizuDraw::Item item;
    double x = 0; ///< the anchor point, before anchor adjustment
    double y = 0; ///< the baseline
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool operator==(const Placed&) const = default;
};

/// A rectangle as x, y, width, height.
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const Rect&) const = default;
};

/// The text items with a text and at least two coordinates, in item order.
std::vector<VizuDraw::Item> texts(const VizuDraw::Drawing& drawing);
/// Lower wins: 0 turn and danger, 1 stage, 2 jump, 3 bold ink, stop and entry, 4 ink, 5 rest.
int priority(const VizuDraw::Item& item);
/// The label's box with its width estimated from its UTF-16 length.
Placed box(const VizuDraw::Item& item, double scale, double panX, double panY, double fontPx,
           double gap);
/// Labels placed greedily by priority (pinned ones first, each at its own spot, then forced
/// ones), dropping any whose box leaves the view or strictly overlaps one placed before; in
/// placement order. An unpinned label also keeps off every `keepClear` rectangle (in screen
/// units), as a marker drawn over the labels. Every label, pinned ones too, keeps off the
/// `controls` rectangles (buttons laid over the view): a pinned one moves along its line off
/// them as off a figure placed before it.
std::vector<Placed> layout(const VizuDraw::Drawing& drawing, double scale, double panX, double panY,
                           double fontPx, double viewW, double viewH, double gap,
                           const std::function<bool(const VizuDraw::Item&)>& force,
                           const std::vector<Rect>& keepClear = {},
                           const std::vector<Rect>& controls = {});
/// The radius of the ring drawn round a chosen point, in screen units.
inline constexpr double selectionRingPx = 15;
/// The pen width of that ring.
inline constexpr double selectionRingPen = 3;
/// The box the ring round a chosen point drawn at (`x`, `y`) covers, its pen included.
Rect ringBox(double x, double y);
/// How many labels `layout` places with no pan, gap 3, nothing forced and views of at least 1.
std::size_t shown(const VizuDraw::Drawing& drawing, double scale, double fontPx, double viewW,
                  double viewH);
/// Every overlapping pair (i < j), ordered by i then j.
std::vector<std::pair<std::size_t, std::size_t>> overlapping(const std::vector<Placed>& labels);
/// The preferred rectangle clamped into the viewport, or the nearest free row straight below or
/// above it, clear of the occupied rectangles by `gap`; nothing for bad sizes or no room.
std::optional<Rect> overlayRect(const Rect& preferred, double viewportW, double viewportH,
                                const std::vector<Rect>& occupied, double gap);

} // namespace ostrakel::VizuLabels
