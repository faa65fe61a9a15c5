// Which text items of a drawing are shown at a zoom and pan, and a free place for a box.
#include "ostrakel/drawing/vizu_labels.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuLabels {

namespace {

bool overlaps(const Placed& a, const Placed& b) {
    return a.right > b.left && b.right > a.left && a.bottom > b.top && b.bottom > a.top;
}

Rect standardized(Rect r) {
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

// Rectangles that only touch along an edge do not intersect.
bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

std::vector<VizuDraw::Item> texts(const VizuDraw::Drawing& drawing) {
    std::vector<VizuDraw::Item> out;
    for (const auto& item : drawing.items) {
        if (item.kind == VizuDraw::Kind::text && !item.text.empty() && item.pts.size() >= 2) {
            out.push_back(item);
        }
    }
    return out;
}

int priority(const VizuDraw::Item& item) {
    switch (item.style) {
    case VizuDraw::Style::turn:
    case VizuDraw::Style::danger:
        return 0;
    case VizuDraw::Style::stage:
        return 1;
    case VizuDraw::Style::jump:
        return 2;
    case VizuDraw::Style::stop:
    case VizuDraw::Style::entry:
        return 3;
    case VizuDraw::Style::ink:
        return item.bold ? 3 : 4;
    case VizuDraw::Style::muted:
    case VizuDraw::Style::grid:
    case VizuDraw::Style::route:
    case VizuDraw::Style::routeOut:
    case VizuDraw::Style::dpv:
    case VizuDraw::Style::fill:
        return 5;
    }
    return 5;
}

Placed box(const VizuDraw::Item& item, double scale, double panX, double panY, double fontPx,
           double gap) {
    const double px = item.pts.size() > 0 ? item.pts[0] : 0;
    const double py = item.pts.size() > 1 ? item.pts[1] : 0;
    const double x = panX + px * scale;
    const double y = panY + py * scale;
    const double w = static_cast<double>(detail::utf16Length(item.text)) * fontPx * VizuDraw::charW;
    double left = x;
    switch (item.anchor) {
    case VizuDraw::Anchor::start:
        break;
    case VizuDraw::Anchor::middle:
        left = x - w / 2;
        break;
    case VizuDraw::Anchor::end:
        left = x - w;
        break;
    }
    return {item, x, y, left - gap, y - fontPx - gap, left + w + gap, y + 0.3 * fontPx + gap};
}

namespace {

/// Where the label goes: its own spot, or for the bold labels of the line's ends (the entry
/// and the target, which the diver must always find) the first free spot beside it. At this
/// view's font a longer figure (feet) can reach a neighbour that its metric twin clears.
std::optional<Placed> spotFor(const VizuDraw::Item& item, double scale, double panX, double panY,
                              double fontPx, double gap,
                              const std::function<bool(const Placed&)>& fits) {
    Placed own = box(item, scale, panX, panY, fontPx, gap);
    if (fits(own)) {
        return own;
    }
    if (!item.bold || !(scale > 0) || item.pts.size() < 2) {
        return std::nullopt;
    }
    const double line = 1.3 * fontPx / scale;
    const std::pair<VizuDraw::Anchor, double> moves[] = {
        {item.anchor, line},           {item.anchor, -line},           {VizuDraw::Anchor::end, 0},
        {VizuDraw::Anchor::end, line}, {VizuDraw::Anchor::end, -line},
    };
    for (const auto& [anchor, down] : moves) {
        VizuDraw::Item moved = item;
        if (anchor != item.anchor) {
            // To the other side of the point: the box ends where it used to start.
            if (item.anchor != VizuDraw::Anchor::start) {
                continue;
            }
            moved.anchor = anchor;
            moved.pts[0] -= fontPx * VizuDraw::charW / scale;
        }
        moved.pts[1] += down;
        Placed p = box(moved, scale, panX, panY, fontPx, gap);
        if (fits(p)) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<Placed> layout(const VizuDraw::Drawing& drawing, double scale, double panX, double panY,
                           double fontPx, double viewW, double viewH, double gap,
                           const std::function<bool(const VizuDraw::Item&)>& force) {
    const auto labels = texts(drawing);
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool forced = force && force(labels[i]);
        order.emplace_back(forced ? -1 : priority(labels[i]), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Placed> placed;
    const auto fits = [&](const Placed& p) {
        // Written as negations so that a box with a coordinate that is not a number is dropped.
        const bool inside = p.left >= 0 && p.right <= viewW && p.top >= 0 && p.bottom <= viewH;
        return inside && std::none_of(placed.begin(), placed.end(),
                                      [&](const Placed& q) { return overlaps(p, q); });
    };
    for (const auto& [rank, i] : order) {
        if (auto p = spotFor(labels[i], scale, panX, panY, fontPx, gap, fits)) {
            placed.push_back(std::move(*p));
        }
    }
    return placed;
}

std::size_t shown(const VizuDraw::Drawing& drawing, double scale, double fontPx, double viewW,
                  double viewH) {
    return layout(drawing, scale, 0, 0, fontPx, std::max(1.0, viewW), std::max(1.0, viewH), 3, {})
        .size();
}

std::vector<std::pair<std::size_t, std::size_t>> overlapping(const std::vector<Placed>& labels) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (overlaps(labels[i], labels[j])) {
                out.emplace_back(i, j);
            }
        }
    }
    return out;
}

std::optional<Rect> overlayRect(const Rect& preferred, double vw, double vh,
                                const std::vector<Rect>& occupied, double g) {
    // Plain copies, not a structured binding: the lambdas below capture them.
    const double x = preferred.x;
    const double y = preferred.y;
    const double w = preferred.w;
    const double h = preferred.h;
    for (double v : {x, y, w, h, vw, vh, g}) {
        if (!std::isfinite(v)) {
            return std::nullopt;
        }
    }
    if (w <= 0 || h <= 0 || g < 0 || w > vw - 2 * g || h > vh - 2 * g) {
        return std::nullopt;
    }
    const double s = h + g;
    if (!std::isfinite(s) || !(s > 0)) {
        return std::nullopt;
    }
    const double X = std::min(vw - w - g, std::max(g, x));
    const double y0 = std::min(vh - h - g, std::max(g, y));
    const std::int64_t n = clampedInt64(std::ceil(vh / s), 0, 4096, 0);
    std::vector<Rect> taken;
    taken.reserve(occupied.size());
    for (const Rect& r : occupied) {
        taken.push_back(standardized(r));
    }
    const auto accepted = [&](double top) {
        if (top < g || top + h > vh - g) {
            return false;
        }
        const Rect grown{X - g, top - g, w + 2 * g, h + 2 * g};
        return std::none_of(taken.begin(), taken.end(),
                            [&](const Rect& r) { return intersects(grown, r); });
    };
    for (std::int64_t k = 0; k <= n + 1; ++k) {
        const double d = static_cast<double>(k) * s;
        if (accepted(y0 + d)) {
            return Rect{X, y0 + d, w, h};
        }
        if (k > 0 && accepted(y0 - d)) {
            return Rect{X, y0 - d, w, h};
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::VizuLabels
