// Which text items of a drawing are shown at a zoom and pan, and a free place for a box.
#include "ostrakel/drawing/vizu_labels.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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

/// The strokes a label should not lie on, in view pixels: the route, the scale bar and the
/// north arrow, not the muted passages, grid or dashed guides. Indexed by cells of the view, so
/// a route of thousands of legs costs a label only the legs near it.
class Strokes {
public:
    Strokes(const VizuDraw::Drawing& drawing, double scale, double panX, double panY, double viewW,
            double viewH)
        : viewW_(viewW), viewH_(viewH) {
        if (!(scale > 0) || !std::isfinite(scale) || !(viewW > 0) || !(viewH > 0) ||
            !std::isfinite(viewW) || !std::isfinite(viewH)) {
            return;
        }
        cols_ = static_cast<std::size_t>(clampedInt64(std::ceil(viewW / cell), 1, 512, 1));
        rows_ = static_cast<std::size_t>(clampedInt64(std::ceil(viewH / cell), 1, 512, 1));
        cells_.resize(cols_ * rows_);
        for (const auto& item : drawing.items) {
            if (!blocks(item)) {
                continue;
            }
            const double half = std::max(1.0, item.size * scale / 2);
            for (std::size_t k = 0; k + 3 < item.pts.size(); k += 2) {
                add({panX + item.pts[k] * scale, panY + item.pts[k + 1] * scale,
                     panX + item.pts[k + 2] * scale, panY + item.pts[k + 3] * scale, half});
                if (item.kind == VizuDraw::Kind::line) {
                    break;
                }
            }
        }
    }

    /// Whether a box crosses or touches a stroke.
    bool crossed(const Placed& p) const {
        if (segments_.empty()) {
            return false;
        }
        const auto [c0, c1] = span(p.left, p.right, cols_, viewW_);
        const auto [r0, r1] = span(p.top, p.bottom, rows_, viewH_);
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                for (const std::size_t i : cells_[r * cols_ + c]) {
                    if (meets(segments_[i], p)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    struct Segment {
        double x0, y0, x1, y1, half;
    };
    static constexpr double cell = 48;

    static bool blocks(const VizuDraw::Item& item) {
        if ((item.kind != VizuDraw::Kind::line && item.kind != VizuDraw::Kind::polyline) ||
            item.dashed) {
            return false;
        }
        switch (item.style) {
        case VizuDraw::Style::muted:
        case VizuDraw::Style::grid:
        case VizuDraw::Style::fill:
            return false;
        case VizuDraw::Style::ink:
        case VizuDraw::Style::route:
        case VizuDraw::Style::routeOut:
        case VizuDraw::Style::turn:
        case VizuDraw::Style::stage:
        case VizuDraw::Style::jump:
        case VizuDraw::Style::danger:
        case VizuDraw::Style::stop:
        case VizuDraw::Style::dpv:
        case VizuDraw::Style::entry:
            return true;
        }
        return false;
    }

    /// The cells from `lo` to `hi` along one side of the view, clamped into it.
    static std::pair<std::size_t, std::size_t> span(double lo, double hi, std::size_t n,
                                                    double side) {
        const auto at = [n, side](double v) {
            return static_cast<std::size_t>(
                clampedInt64(std::floor(v / side * static_cast<double>(n)), 0,
                             static_cast<std::int64_t>(n) - 1, 0));
        };
        return {at(lo), at(hi)};
    }

    void add(const Segment& s) {
        for (double v : {s.x0, s.y0, s.x1, s.y1}) {
            if (!std::isfinite(v)) {
                return;
            }
        }
        const double left = std::min(s.x0, s.x1) - s.half;
        const double right = std::max(s.x0, s.x1) + s.half;
        const double top = std::min(s.y0, s.y1) - s.half;
        const double bottom = std::max(s.y0, s.y1) + s.half;
        if (right < 0 || bottom < 0 || left > viewW_ || top > viewH_) {
            return; // off the view: no label lies there
        }
        const auto [c0, c1] = span(left, right, cols_, viewW_);
        const auto [r0, r1] = span(top, bottom, rows_, viewH_);
        const std::size_t index = segments_.size();
        segments_.push_back(s);
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                cells_[r * cols_ + c].push_back(index);
            }
        }
    }

    /// The segment, widened by its half width, against the box: the box grown by the half
    /// width, clipped along the segment (Liang and Barsky).
    static bool meets(const Segment& s, const Placed& p) {
        const double left = p.left - s.half;
        const double right = p.right + s.half;
        const double top = p.top - s.half;
        const double bottom = p.bottom + s.half;
        const double dx = s.x1 - s.x0;
        const double dy = s.y1 - s.y0;
        double t0 = 0;
        double t1 = 1;
        const auto clip = [&t0, &t1](double q, double r) {
            if (q == 0) {
                return r >= 0;
            }
            const double t = r / q;
            if (q < 0) {
                if (t > t1) {
                    return false;
                }
                t0 = std::max(t0, t);
            } else {
                if (t < t0) {
                    return false;
                }
                t1 = std::min(t1, t);
            }
            return true;
        };
        return clip(-dx, s.x0 - left) && clip(dx, right - s.x0) && clip(-dy, s.y0 - top) &&
               clip(dy, bottom - s.y0);
    }

    double viewW_;
    double viewH_;
    std::size_t cols_ = 0;
    std::size_t rows_ = 0;
    std::vector<Segment> segments_;
    std::vector<std::vector<std::size_t>> cells_;
};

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

/// The label's other spots near its point, nearest first: a line up or down, the other side
/// of the point, beside the point for a centred label.
std::vector<VizuDraw::Item> movesOf(const VizuDraw::Item& item, double scale, double fontPx) {
    std::vector<VizuDraw::Item> out;
    if (!(scale > 0) || !std::isfinite(scale) || item.pts.size() < 2) {
        return out;
    }
    const double line = 1.3 * fontPx / scale;
    const double width =
        static_cast<double>(detail::utf16Length(item.text)) * fontPx * VizuDraw::charW / scale;
    const double shift = fontPx * VizuDraw::charW / scale;
    const auto moved = [&item](VizuDraw::Anchor anchor, double dx, double dy) {
        VizuDraw::Item m = item;
        m.anchor = anchor;
        m.pts[0] += dx;
        m.pts[1] += dy;
        return m;
    };
    const VizuDraw::Anchor same = item.anchor;
    for (const double down : {line, -line}) {
        out.push_back(moved(same, 0, down));
    }
    switch (item.anchor) {
    case VizuDraw::Anchor::start:
        // To the other side of the point: the box ends where it used to start.
        for (const double down : {0.0, line, -line}) {
            out.push_back(moved(VizuDraw::Anchor::end, -shift, down));
        }
        break;
    case VizuDraw::Anchor::end:
        for (const double down : {0.0, line, -line}) {
            out.push_back(moved(VizuDraw::Anchor::start, shift, down));
        }
        break;
    case VizuDraw::Anchor::middle:
        // Beside the point, level with it or a line off: a letter over an upright stroke (the
        // north arrow's) clears it only sideways.
        for (const double side : {1.0, -1.0}) {
            for (const double down : {0.0, line, -line}) {
                out.push_back(moved(same, side * (width / 2 + shift), down));
            }
        }
        break;
    }
    for (const double down : {2 * line, -2 * line}) {
        out.push_back(moved(same, 0, down));
    }
    return out;
}

/// Where the label goes: its own spot when that is free and off the strokes; a spot beside it
/// off the strokes when only they are in the way, else its own; and for the bold labels of
/// the line's ends (the entry and the target, which the diver must always find) the first
/// free spot beside it when its own is taken. At this view's font a longer figure (feet) can
/// reach a neighbour that its metric twin clears.
std::optional<Placed> spotFor(const VizuDraw::Item& item, double scale, double panX, double panY,
                              double fontPx, double gap,
                              const std::function<bool(const Placed&)>& fits,
                              const Strokes& strokes) {
    Placed own = box(item, scale, panX, panY, fontPx, gap);
    const bool ownFits = fits(own);
    if (ownFits && !strokes.crossed(own)) {
        return own;
    }
    if (!ownFits && !item.bold) {
        return std::nullopt;
    }
    std::optional<Placed> fallback;
    if (ownFits) {
        fallback = own;
    }
    for (const auto& moved : movesOf(item, scale, fontPx)) {
        if (item.bold && !ownFits && moved.anchor != item.anchor &&
            item.anchor != VizuDraw::Anchor::start) {
            continue; // a line end's label only crosses to the far side from the near one
        }
        Placed p = box(moved, scale, panX, panY, fontPx, gap);
        if (!fits(p)) {
            continue;
        }
        if (!strokes.crossed(p)) {
            return p;
        }
        if (!fallback) {
            fallback = p;
        }
    }
    return fallback;
}

/// A figure's own spot, or when a figure placed before takes it (two axes meeting at a
/// corner), the spot just clear of that one along its line, right first: a figure never moves
/// off its line, and the labels placed after it keep off it. A figure whose anchor lies in the
/// view but whose box is cut by an edge (the top depth of a small view) first moves in just
/// enough to show whole.
std::optional<Placed> pinnedSpot(const VizuDraw::Item& item, double scale, double panX, double panY,
                                 double fontPx, double gap, double viewW, double viewH,
                                 const std::vector<Placed>& placed,
                                 const std::function<bool(const Placed&)>& fits) {
    const auto moved = [scale](Placed p, double dx, double dy) {
        p.x += dx;
        p.left += dx;
        p.right += dx;
        p.y += dy;
        p.top += dy;
        p.bottom += dy;
        p.item.pts[0] += dx / scale;
        p.item.pts[1] += dy / scale;
        return p;
    };
    Placed own = box(item, scale, panX, panY, fontPx, gap);
    if (own.x >= 0 && own.x <= viewW && own.y >= 0 && own.y <= viewH) {
        const double dx = own.left < 0 ? -own.left : std::min(0.0, viewW - own.right);
        const double dy = own.top < 0 ? -own.top : std::min(0.0, viewH - own.bottom);
        own = moved(own, dx, dy);
    }
    if (fits(own)) {
        return own;
    }
    for (const bool rightward : {true, false}) {
        for (const auto& q : placed) {
            if (!overlaps(own, q)) {
                continue;
            }
            const Placed p = moved(own, rightward ? q.right - own.left : q.left - own.right, 0);
            if (fits(p)) {
                return p;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<Placed> layout(const VizuDraw::Drawing& drawing, double scale, double panX, double panY,
                           double fontPx, double viewW, double viewH, double gap,
                           const std::function<bool(const VizuDraw::Item&)>& force,
                           const std::vector<Rect>& keepClear, const std::vector<Rect>& controls) {
    const auto labels = texts(drawing);
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool forced = force && force(labels[i]);
        order.emplace_back(labels[i].pinned ? -2 : forced ? -1 : priority(labels[i]), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto asPlaced = [](const Rect& r) {
        const Rect b = standardized(r);
        Placed q;
        q.left = b.x;
        q.top = b.y;
        q.right = b.x + b.w;
        q.bottom = b.y + b.h;
        return q;
    };
    // The controls stand first among the placed boxes, so that every label keeps off them; they
    // are taken out of the answer.
    std::vector<Placed> placed;
    for (const Rect& r : controls) {
        placed.push_back(asPlaced(r));
    }
    const auto fits = [&](const Placed& p) {
        // Written as negations so that a box with a coordinate that is not a number is dropped.
        const bool inside = p.left >= 0 && p.right <= viewW && p.top >= 0 && p.bottom <= viewH;
        return inside && std::none_of(placed.begin(), placed.end(),
                                      [&](const Placed& q) { return overlaps(p, q); });
    };
    std::vector<Placed> clear;
    clear.reserve(keepClear.size());
    for (const Rect& r : keepClear) {
        clear.push_back(asPlaced(r));
    }
    const auto fitsClear = [&](const Placed& p) {
        return fits(p) && std::none_of(clear.begin(), clear.end(),
                                       [&](const Placed& q) { return overlaps(p, q); });
    };
    const Strokes strokes(drawing, scale, panX, panY, viewW, viewH);
    for (const auto& [rank, i] : order) {
        if (labels[i].pinned) {
            if (auto p = pinnedSpot(labels[i], scale, panX, panY, fontPx, gap, viewW, viewH, placed,
                                    fits)) {
                placed.push_back(std::move(*p));
            }
            continue;
        }
        if (auto p = spotFor(labels[i], scale, panX, panY, fontPx, gap, fitsClear, strokes)) {
            placed.push_back(std::move(*p));
        }
    }
    placed.erase(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(controls.size()));
    return placed;
}

Rect ringBox(double x, double y) {
    const double r = selectionRingPx + selectionRingPen / 2;
    return {x - r, y - r, 2 * r, 2 * r};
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
