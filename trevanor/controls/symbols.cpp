// The small symbols the shared controls draw, painted so they look alike on every desktop.
#include "trevanor/controls/symbols.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace trevanor {

namespace {

// The hole is left unpainted rather than filled with a second colour, so whatever lies behind
// shows through the mark on any background.
void cutOut(QPainter& p, const QPainterPath& shape, const QPainterPath& hole, const QColor& c) {
    p.fillPath(shape.subtracted(hole), c);
}

} // namespace

void paintSymbol(QPainter& p, Symbol symbol, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is measured from the largest centred square: a box of 40 by 20 gives s = 20
    // with 10 free on either side, so symbols are never stretched.
    const double s = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const double w = s * 0.12; // stroke of marks inside a filled shape
    switch (symbol) {
    case Symbol::infoCircle:
    case Symbol::infoCircleFill: {
        // Dot and stem form one path, which the filled form cuts out of its disc and the outlined
        // form paints inside its ring.
        QPainterPath mark;
        mark.addEllipse(QPointF(r.center().x(), r.top() + s * 0.3), w * 0.8, w * 0.8);
        mark.addRect(QRectF(r.center().x() - w / 2, r.top() + s * 0.42, w, s * 0.34));
        if (symbol == Symbol::infoCircleFill) {
            QPainterPath disc;
            disc.addEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
            cutOut(p, disc, mark, colour);
        } else {
            // The pen never gets thinner than 1: at s = 10 the share would be 0.8, at s = 20 it is
            // 1.6.
            p.setPen(QPen(colour, std::max(1.0, s * 0.08)));
            p.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
            p.fillPath(mark, colour);
        }
        break;
    }
    case Symbol::warningTriangleFill: {
        QPainterPath tri;
        tri.moveTo(r.center().x(), r.top() + s * 0.05);
        tri.lineTo(r.right() - s * 0.02, r.bottom() - s * 0.08);
        tri.lineTo(r.left() + s * 0.02, r.bottom() - s * 0.08);
        tri.closeSubpath();
        QPainterPath mark;
        mark.addRect(QRectF(r.center().x() - w / 2, r.top() + s * 0.32, w, s * 0.3));
        mark.addEllipse(QPointF(r.center().x(), r.top() + s * 0.74), w * 0.7, w * 0.7);
        cutOut(p, tri, mark, colour);
        break;
    }
    case Symbol::dangerOctagonFill: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts corners on both sides of each axis, so the octagon has
            // flat sides at top, bottom, left and right.
            const double a = (22.5 + 45.0 * i) * std::numbers::pi / 180.0;
            octagon << QPointF(r.center().x() + s * 0.48 * std::cos(a),
                               r.center().y() + s * 0.48 * std::sin(a));
        }
        QPainterPath shape;
        shape.addPolygon(octagon);
        shape.closeSubpath();
        QPainterPath cross;
        const QPointF c = r.center();
        const double k = s * 0.2;
        QPainterPathStroker stroker;
        stroker.setWidth(w);
        QPainterPath lines;
        lines.moveTo(c + QPointF(-k, -k));
        lines.lineTo(c + QPointF(k, k));
        lines.moveTo(c + QPointF(k, -k));
        lines.lineTo(c + QPointF(-k, k));
        // Bare lines enclose no area, so subtracting them would cut nothing; the stroker turns
        // them into outlines of width w first.
        cross = stroker.createStroke(lines);
        cutOut(p, shape, cross, colour);
        break;
    }
    case Symbol::checkmark: {
        QPen pen(colour, std::max(1.5, s * 0.14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        const QPointF pts[] = {{r.left() + s * 0.15, r.top() + s * 0.55},
                               {r.left() + s * 0.42, r.top() + s * 0.8},
                               {r.left() + s * 0.88, r.top() + s * 0.22}};
        p.drawPolyline(pts, 3);
        break;
    }
    case Symbol::minusCircle: {
        p.setPen(QPen(colour, std::max(1.0, s * 0.08)));
        p.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        // The bar runs from 0.27 to 0.73 of the width, which centres it in the ring.
        p.fillRect(QRectF(r.left() + s * 0.27, r.center().y() - w / 2, s * 0.46, w), colour);
        break;
    }
    }
    // Pairs with the save() above, so the caller gets its own pen and render hints back; a case
    // must leave the switch with break, not return.
    p.restore();
}

QIcon symbolIcon(Symbol symbol, const QColor& colour, int size) {
    QIcon icon;
    // Size 16 yields pictures of 16 and 32 pixels, the second for screens with doubled pixels.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintSymbol(painter, symbol, QRectF(0, 0, size * scale, size * scale), colour);
        painter.end();
        // Set only after painting, so the drawing above works in raw pixels. With ratio 2 the
        // 32-pixel picture then counts as 16 wide.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace trevanor
