// A cave schematic drawn with its route: passages, marks, stops and turn with placed labels,
// and below it the turn content, the route's points, the legend and the source.
#include "trevanor/atlas/vizu_schematic_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/sized_label.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace trevanor {

namespace {

using ostrakel::VizuSchematics::View;

constexpr double boardMargin = 12;
// These scale the text of the labels around the canvas. Text inside the canvas uses the fixed
// pixel sizes of `fontOf` instead.
constexpr double subheadlineScale = 0.88;
constexpr double calloutScale = 0.94;
constexpr double captionScale = 0.75;
constexpr double caption2Scale = 0.68;
/// Below this width labels are cut short and the turn content is left to the line under the map.
constexpr double wideCanvas = 600;

// Used as a divisor for the scale and the height, so it never returns less than 1: equal,
// reversed, infinite or NaN bounds all give 1, and so does a span of 0.4.
double extent(double lo, double hi) {
    const double size = hi - lo;
    return std::isfinite(size) && size >= 1 ? size : 1;
}

using SizedLabel::tint;
using SizedLabel::wrapped;

QFont systemFont(int pixels, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Both the measuring in `labels` and the drawing in `paintEvent` take their font from here. They
// must keep doing so, or the text no longer fits the box that was placed for it.
QFont fontOf(VizuSchematicCanvas::Tone tone) {
    switch (tone) {
    case VizuSchematicCanvas::Tone::turn:
        return systemFont(12, QFont::Bold);
    case VizuSchematicCanvas::Tone::deposit:
    case VizuSchematicCanvas::Tone::stop:
        return systemFont(11, QFont::Bold);
    case VizuSchematicCanvas::Tone::text:
        return systemFont(11, QFont::DemiBold);
    }
    return systemFont(11, QFont::Normal);
}

QColor grey(double opacity) {
    QColor c(142, 142, 147);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

/// The first non-empty piece between colons, for a narrow canvas.
QString firstPiece(const QString& content) {
    // ": Stop 6 m: 3 min" splits into an empty piece, " Stop 6 m" and " 3 min", and gives "Stop 6
    // m". Content of colons and blanks only gives an empty string.
    for (const auto& piece : content.split(QLatin1Char(':'))) {
        const auto trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            return trimmed;
        }
    }
    return {};
}

// Text wraps at the width of `within`, but the height is no limit: the returned size can be
// taller, or wider for one long word. The wrap flag has to match the one used for drawing in
// `paintEvent`.
QSizeF measured(const QString& content, const QFont& font, QSizeF within) {
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(QPointF(0, 0), within), Qt::TextWordWrap, content).size();
}

// Adds up the covered areas, so shared parts of 10 × 4 and 5 × 2 give 50. Rectangles that merely
// touch count as 0, and a spot under two occupied rectangles counts twice.
double overlap(const QRectF& a, const std::vector<QRectF>& occupied) {
    double sum = 0;
    for (const auto& r : occupied) {
        const auto i = a.intersected(r);
        if (!i.isEmpty()) {
            sum += i.width() * i.height();
        }
    }
    return sum;
}

// A point with fewer than two coordinates is skipped, and its neighbours are joined directly. The
// flag, not the index, decides on `moveTo`, because the first point may be one of those skipped.
QPainterPath pathThrough(const std::vector<std::vector<double>>& points,
                         const std::function<QPointF(double, double)>& at) {
    QPainterPath path;
    bool started = false;
    for (const auto& p : points) {
        if (p.size() < 2) {
            continue;
        }
        if (!started) {
            path.moveTo(at(p[0], p[1]));
            started = true;
        } else {
            path.lineTo(at(p[0], p[1]));
        }
    }
    return path;
}

} // namespace

namespace VizuSchematicLayout {

// Tries eight spots around the anchor in each of four widening rings and takes the first that
// covers nothing, else the one of all 32 that covers least. The result is added to `occupied`, so
// later labels avoid it and the order of calls is the order of priority.
Placement place(QSizeF size, QPointF anchor, double gap, QSizeF canvas,
                std::vector<QRectF>& occupied) {
    const double lw = size.width();
    const double lh = size.height();
    const double x = anchor.x();
    const double y = anchor.y();
    std::optional<Placement> best;
    double bestOverlap = 0;
    for (int ring = 0; ring < 4; ++ring) {
        // With a gap of 10 the rings lie at 10, 26, 42 and 58.
        const double d = (1.6 * ring + 1) * gap;
        // Listed by preference: right of the anchor, then left, each above before below, then
        // centred above and below, then level with it. For a 40 × 12 label at (100, 100) and a
        // distance of 10, the first corner is (110, 83).
        const QPointF corners[] = {
            {x + d, y - lh - d / 2},
            {x + d, y + d / 2},
            {x - lw - d, y - lh - d / 2},
            {x - lw - d, y + d / 2},
            {x - lw / 2, y - lh - 1.5 * d},
            {x - lw / 2, y + 1.5 * d},
            {x + d, y - lh / 2},
            {x - lw - d, y - lh / 2},
        };
        for (const auto& corner : corners) {
            // Moves the spot inside the canvas. The inner `max` keeps the upper bound from falling
            // below 0, which `std::clamp` does not allow; a label larger than the canvas therefore
            // starts at 0 and runs over the far edge.
            const QRectF rect(std::clamp(corner.x(), 0.0, std::max(canvas.width() - lw, 0.0)),
                              std::clamp(corner.y(), 0.0, std::max(canvas.height() - lh, 0.0)), lw,
                              lh);
            const double covered = overlap(rect, occupied);
            if (occupied.empty() || covered == 0) {
                occupied.push_back(rect);
                return {rect, ring};
            }
            // The strict comparison keeps the earlier spot on a tie, which is the nearer or
            // preferred one.
            if (!best || covered < bestOverlap) {
                best = Placement{rect, ring};
                bestOverlap = covered;
            }
        }
    }
    // `best` has a value here, since the first spot that did not return was stored in it.
    occupied.push_back(best->rect);
    return *best;
}

// Keeps the proportions of the drawing and adds 24 pixels per 360 of width. A span of 100 × 50 at
// width 360 gives 204; the drawing itself, at scale 3.36 and with both margins, takes 192 of them.
double heightFor(const View& view, double width) {
    const double w = extent(view.minX, view.maxX);
    const double h = extent(view.minY, view.maxY);
    return width * (h + 24 * w / 360) / w;
}

} // namespace VizuSchematicLayout

VizuSchematicCanvas::VizuSchematicCanvas(View view, QWidget* parent)
    : QWidget(parent), v_(std::move(view)) {
    setObjectName("vizu-schematic-canvas");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag, layouts would not ask `heightForWidth`, and the height would not follow
    // the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumWidth(200);
}

int VizuSchematicCanvas::heightForWidth(int width) const {
    const double h = VizuSchematicLayout::heightFor(v_, width);
    // The clamp comes before the cast, so an extremely tall schematic ends at 4000 and cannot
    // overflow the `int`.
    return static_cast<int>(std::clamp(std::ceil(h), 40.0, 4000.0));
}

QSize VizuSchematicCanvas::sizeHint() const {
    return {480, heightForWidth(480)};
}

// One scale serves both axes, so shapes are not distorted. It follows from the width less both
// margins: 480 pixels for a span of 100 give 4.56.
double VizuSchematicCanvas::scaleFor(double width) const {
    return (width - 2 * boardMargin) / extent(v_.minX, v_.maxX);
}

// The smallest coordinates land on (12, 12). At scale 4.56, a point 50 units to the right of them
// lies at x = 240, the middle of a 480 canvas.
QPointF VizuSchematicCanvas::at(double x, double y, double scale) const {
    return {(x - v_.minX) * scale + boardMargin, (y - v_.minY) * scale + boardMargin};
}

// Works in canvas pixels and places labels one after another against a shared list of taken areas.
// Symbols are reserved before the labels that must avoid them; then the turn, the stops and the
// route marks are placed in that order, so the turn has the first choice of room.
std::vector<VizuSchematicCanvas::Label> VizuSchematicCanvas::labels(QSizeF canvas) const {
    const double W = canvas.width();
    const double s = scaleFor(W);
    const bool wide = W >= wideCanvas;
    std::vector<QRectF> occupied;
    for (const auto& mark : v_.marks) {
        if (mark.onRoute) {
            // A 14-pixel box around the mark leaves a little air, as the dot is 11 pixels across.
            // Marks off the route are not reserved, so labels may cover them.
            occupied.emplace_back(at(mark.x, mark.y, s) - QPointF(7, 7), QSizeF(14, 14));
        }
    }
    std::vector<Label> out;
    const auto add = [&](QString content, QPointF anchor, double gap, Tone tone, QSizeF within) {
        const auto size = measured(content, fontOf(tone), within);
        const auto placed = VizuSchematicLayout::place(size, anchor, gap, canvas, occupied);
        Label label{std::move(content), placed.rect, anchor, std::nullopt, tone};
        // A label beyond the nearest ring gets a line to the point of its box closest to the
        // anchor. For an anchor at (100, 100) and a box from (126, 75) to (166, 87), that is (126,
        // 87).
        if (placed.ring > 0) {
            label.leaderTo =
                QPointF(std::clamp(anchor.x(), placed.rect.left(), placed.rect.right()),
                        std::clamp(anchor.y(), placed.rect.top(), placed.rect.bottom()));
        }
        out.push_back(std::move(label));
    };
    if (v_.turn) {
        const auto p = at(v_.turn->x, v_.turn->y, s);
        // Reserved at every width, because the diamond is drawn even where its label is left out.
        occupied.emplace_back(p - QPointF(10, 10), QSizeF(20, 20));
        if (wide) {
            add(q(v_.turn->text), p, 13, Tone::turn, canvas);
        }
    }
    for (const auto& stop : v_.stops) {
        const auto content = wide ? q(stop.label) : firstPiece(q(stop.label));
        add(content, at(stop.x, stop.y, s), 10, stop.deposit ? Tone::deposit : Tone::stop, canvas);
    }
    for (const auto& mark : v_.marks) {
        if (!mark.onRoute) {
            continue;
        }
        QString content;
        if (!wide) {
            // A narrow canvas shows just the waypoint, or the label's first character when there
            // is none; a wide one adds the depth on a second line.
            content = mark.waypoint ? q(*mark.waypoint) : q(mark.label).left(1);
        } else {
            content = q(mark.label);
            if (mark.depth) {
                content += QLatin1Char('\n') + q(*mark.depth);
            }
        }
        // Long names wrap at 60% of the canvas width, which is 360 pixels on a canvas of 600.
        add(content, at(mark.x, mark.y, s), 8, Tone::text, QSizeF(0.6 * W, 100));
    }
    return out;
}

// Paints from back to front: areas, lines, marks, the turn, stops and finally labels. The scale
// comes from the widget's width, as in `labels`, so the anchors computed there meet the symbols
// drawn here.
void VizuSchematicCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scaleFor(width());
    const auto at = [this, s](double x, double y) { return this->at(x, y, s); };
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor red = VizuColours::red.in(palette());
    const QColor green = VizuColours::green.in(palette());
    const QColor orange = VizuColours::orange.in(palette());

    for (const auto& area : v_.areas) {
        // Two points or fewer enclose no area.
        if (area.polygon.size() <= 2) {
            continue;
        }
        auto path = pathThrough(area.polygon, at);
        path.closeSubpath();
        painter.fillPath(path, grey(0.13));
        if (area.kind == "zone") {
            QPen pen(grey(0.5), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            pen.setDashPattern({5, 5}); // in pen widths, which are 1 here
            painter.strokePath(path, pen);
        }
    }

    std::vector<const ostrakel::VizuSchematics::Line*> lines;
    for (const auto& line : v_.lines) {
        lines.push_back(&line);
    }
    // Puts the route's lines last, so they are painted over the others where they cross; the
    // stable sort keeps the given order within each group. Sorting pointers leaves `v_` itself
    // untouched.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto* a, const auto* b) { return !a->onRoute && b->onRoute; });
    for (const auto* line : lines) {
        const double width = line->onRoute ? 6 : 2;
        QPen pen(line->onRoute ? accent : grey(0.6), width, Qt::SolidLine, Qt::RoundCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (line->confidence == "low" || !line->sourceVisible) {
            // Dash lengths count in pen widths, so dividing by the width gives the same 9 and 7
            // pixels to both kinds: 4.5 and 3.5 for the thin line, 1.5 and about 1.17 for the
            // route.
            pen.setDashPattern({9 / width, 7 / width});
        }
        painter.strokePath(pathThrough(line->points, at), pen);
    }

    // The dots are filled without an outline, which would add to their radius.
    painter.setPen(Qt::NoPen);
    for (const auto& mark : v_.marks) {
        painter.setBrush(mark.onRoute ? accent : grey(0.6));
        const double r = mark.onRoute ? 5.5 : 3;
        painter.drawEllipse(at(mark.x, mark.y), r, r);
    }
    if (v_.turn) {
        const auto p = at(v_.turn->x, v_.turn->y);
        QPainterPath diamond;
        diamond.moveTo(p + QPointF(0, -9));
        diamond.lineTo(p + QPointF(9, 0));
        diamond.lineTo(p + QPointF(0, 9));
        diamond.lineTo(p + QPointF(-9, 0));
        diamond.closeSubpath();
        painter.fillPath(diamond, red);
    }
    for (const auto& stop : v_.stops) {
        painter.fillRect(QRectF(at(stop.x, stop.y) - QPointF(6, 6), QSizeF(12, 12)),
                         stop.deposit ? green : orange);
    }

    // Recomputed at each paint from the current size, so a resize needs no separate update.
    for (const auto& label : labels(QSizeF(width(), height()))) {
        QColor colour = palette().color(QPalette::WindowText);
        switch (label.tone) {
        case Tone::turn:
            colour = red;
            break;
        case Tone::deposit:
            colour = green;
            break;
        case Tone::stop:
            colour = orange;
            break;
        case Tone::text:
            break;
        }
        // The leader is drawn before its text and in the same colour, which ties the label to its
        // symbol.
        if (label.leaderTo) {
            painter.setPen(QPen(colour, 1));
            painter.drawLine(label.anchor, *label.leaderTo);
        }
        painter.setPen(colour);
        painter.setFont(fontOf(label.tone));
        painter.drawText(label.rect, Qt::TextWordWrap, label.text);
    }
}

// Builds the column from top to bottom in the order of the code. The view is moved into `v_`
// first, so the body must read `v_` and not `v`.
VizuSchematicView::VizuSchematicView(View v, bool showBanner, QWidget* parent)
    : QWidget(parent), v_(std::move(v)), canvas_(nullptr) {
    setObjectName("vizu-schematic");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = wrapped(q(v_.title), subheadlineScale, QFont::DemiBold, this);
    title->setObjectName("vizu-schematic-title");
    column->addWidget(title);
    // The banner needs both the caller's consent and a text; the unbound line below appears
    // whenever its text exists, whatever `showBanner` says.
    if (showBanner && v_.banner) {
        auto* banner =
            new SeverityLine(q(*v_.banner), ostrakel::WarningSeverity::danger, false, this);
        banner->setObjectName("vizu-schematic-banner");
        column->addWidget(banner);
    }
    if (v_.unbound) {
        auto* unbound =
            new SeverityLine(q(*v_.unbound), ostrakel::WarningSeverity::warning, false, this);
        unbound->setObjectName("vizu-schematic-unbound");
        column->addWidget(unbound);
    }
    canvas_ = new VizuSchematicCanvas(v_, this);
    column->addWidget(canvas_);
    // Shown at every width, because a canvas narrower than 600 leaves this text out.
    if (v_.turn) {
        auto* turn = wrapped(q(v_.turn->text), calloutScale, QFont::Bold, this);
        turn->setObjectName("vizu-schematic-turn");
        tint(turn, VizuColours::red.in(palette()));
        column->addWidget(turn);
    }
    auto* points = new QWidget(this);
    points->setObjectName("vizu-schematic-points");
    auto* pointColumn = new QVBoxLayout(points);
    pointColumn->setContentsMargins(0, 0, 0, 0);
    pointColumn->setSpacing(2);
    std::vector<const ostrakel::VizuSchematics::Mark*> onRoute;
    for (const auto& mark : v_.marks) {
        if (mark.onRoute) {
            onRoute.push_back(&mark);
        }
    }
    // Sorts by waypoint, or by label where there is none. The keys compare as text, so "10" comes
    // before "2", and equal keys keep the order of the schematic.
    std::stable_sort(onRoute.begin(), onRoute.end(), [](const auto* a, const auto* b) {
        return a->waypoint.value_or(a->label) < b->waypoint.value_or(b->label);
    });
    for (const auto* mark : onRoute) {
        auto content = q(mark->label);
        if (mark->depth) {
            content += QStringLiteral(" — ") + q(*mark->depth);
        }
        pointColumn->addWidget(wrapped(content, captionScale, QFont::DemiBold, points));
    }
    // Stops follow the points in their given order, with the same green and orange as their
    // squares on the canvas. Here the colours are taken from the palette once, at construction,
    // while the canvas takes them at each paint.
    for (const auto& stop : v_.stops) {
        auto* line = wrapped(q(stop.label), captionScale, QFont::DemiBold, points);
        tint(line, (stop.deposit ? VizuColours::green : VizuColours::orange).in(palette()));
        pointColumn->addWidget(line);
    }
    column->addWidget(points);
    for (const auto& entry : v_.legend) {
        column->addWidget(
            wrapped(QStringLiteral("• ") + q(entry), captionScale, QFont::Normal, this));
    }
    auto* source = wrapped(q(v_.source), caption2Scale, QFont::Normal, this);
    source->setObjectName("vizu-schematic-source");
    tint(source, palette().color(QPalette::PlaceholderText));
    column->addWidget(source);
}

} // namespace trevanor
