// The surveyed network drawn in plan view with the planned route, procedure marks, entrance
// and target; a click hands back the drawing point under it.
#include "trevanor/cave/ux/vizu_route_native_canvas.hpp"

#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/caveplan/vizu_route_text.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

namespace trevanor {

namespace {

constexpr double canvasMargin = 20;

/// Teal of laid line, in both appearances.
constexpr VizuColour teal{0x00796B, 0x4DB6AC};

QPen legPen(const QColor& colour, qreal width, bool dashed) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (dashed) {
        pen.setDashPattern({5.0 / width, 5.0 / width});
    }
    return pen;
}

} // namespace

QPointF VizuRouteNativeCanvas::Fit::toScreen(double x, double y) const {
    return {scale * (x - minX) + canvasMargin, scale * (-y - minY) + canvasMargin};
}

VizuRouteXY VizuRouteNativeCanvas::Fit::toDrawing(QPointF p) const {
    return {(p.x() - canvasMargin) / scale + minX, -((p.y() - canvasMargin) / scale + minY)};
}

VizuRouteNativeCanvas::Fit VizuRouteNativeCanvas::fit(const ostrakel::VizuProfile& profile,
                                                      QSizeF size) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    double loY = lo;
    double hiY = -lo;
    for (const auto& s : profile.stations) {
        if (s.x && s.y) {
            lo = std::min(lo, *s.x);
            hi = std::max(hi, *s.x);
            loY = std::min(loY, -*s.y);
            hiY = std::max(hiY, -*s.y);
        }
    }
    Fit f;
    const bool any = lo <= hi;
    f.minX = any ? lo : 0;
    f.minY = any ? loY : 0;
    const double spanX = std::max(1.0, (any ? hi : 1.0) - f.minX);
    const double spanY = std::max(1.0, (any ? hiY : 1.0) - f.minY);
    const double w = std::max(1.0, size.width() - 2 * canvasMargin);
    const double h = std::max(1.0, size.height() - 2 * canvasMargin);
    f.scale = std::max(0.001, std::min(w / spanX, h / spanY));
    return f;
}

VizuRouteNativeCanvas::VizuRouteNativeCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("route.canvas");
    setMinimumHeight(280);
    setMaximumHeight(280);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(ostrakel::VizuRouteText::text("UI_TITLE")));
    setCursor(Qt::CrossCursor);
}

void VizuRouteNativeCanvas::setInput(Input input) {
    input_ = std::move(input);
    setAccessibleName(QString::fromStdString(ostrakel::VizuRouteText::text("UI_TITLE")));
    update();
}

void VizuRouteNativeCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit tapped(fit(input_.profile, size()).toDrawing(event->position()));
    }
    QWidget::mouseReleaseEvent(event);
}

void VizuRouteNativeCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Fit f = fit(input_.profile, size());
    const auto& profile = input_.profile;
    const auto at = [&](const ostrakel::VizuStation* s) { return f.toScreen(*s->x, *s->y); };
    const auto drawn = [](const ostrakel::VizuStation* s) { return s && s->x && s->y; };
    const QPalette& pal = palette();

    for (const auto& leg : profile.legs) {
        const auto* a = profile.station(leg.from);
        const auto* b = profile.station(leg.to);
        if (!drawn(a) || !drawn(b)) {
            continue;
        }
        if (leg.status == ostrakel::VizuLineStatus::explored) {
            painter.setPen(legPen(pal.color(QPalette::PlaceholderText), 2, true));
        } else if (leg.proposed) {
            painter.setPen(legPen(VizuColours::orange.in(pal), 2, true));
        } else {
            painter.setPen(legPen(teal.in(pal), 2, false));
        }
        painter.drawLine(at(a), at(b));
    }
    if (input_.route) {
        painter.setPen(legPen(pal.color(QPalette::Highlight), 4, false));
        for (const auto& step : input_.route->steps) {
            const auto* a = profile.station(step.from());
            const auto* b = profile.station(step.to());
            if (drawn(a) && drawn(b)) {
                painter.drawLine(at(a), at(b));
            }
        }
    }
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    for (const auto& step : input_.steps) {
        const bool selected = input_.selected && *input_.selected == step.order;
        if (!step.x || !step.y || (step.way != "in" && !selected)) {
            continue;
        }
        const QPointF p = f.toScreen(*step.x, *step.y);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor(Qt::red) : VizuColours::orange.in(pal));
        painter.drawEllipse(QRectF(p.x() - 5, p.y() - 5, 10, 10));
        painter.setPen(pal.color(QPalette::WindowText));
        painter.setFont(small);
        painter.drawText(QRectF(p.x() - 20, p.y() - 12 - 8, 40, 16), Qt::AlignCenter,
                         QString::number(step.order));
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(pal.color(QPalette::WindowText));
    const auto letter = [&](const std::optional<VizuRouteXY>& p, const QString& text) {
        if (p) {
            const QPointF s = f.toScreen(p->x, p->y);
            painter.drawText(QRectF(s.x() - 12, s.y() - 10, 24, 20), Qt::AlignCenter, text);
        }
    };
    letter(input_.entrance, QStringLiteral("E"));
    letter(input_.target, QStringLiteral("T"));
}

} // namespace trevanor
