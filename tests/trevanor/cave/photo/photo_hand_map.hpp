// A drawn hand map for the photo wizard's tests: a passage with corners, depth labels beside
// its legs and a scale bar, and the same map photographed lying on a table.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QTransform>

#include <array>
#include <optional>

namespace trevanor::tests {

/// A passage with corners, depth labels written beside its legs, and a 120-pixel scale bar with
/// ticks under its "50 m", in letters of a hand map's size.
inline QImage labelledHandMap() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawPolyline(QPolygon(
        {QPoint(60, 80), QPoint(340, 80), QPoint(340, 300), QPoint(620, 300), QPoint(700, 420)}));
    painter.drawLine(500, 540, 620, 540);
    for (const int x : {500, 560, 620}) {
        painter.drawLine(x, 532, x, 548);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(QRect(90, 42, 80, 30), Qt::AlignCenter, QStringLiteral("12m"));
    painter.drawText(QRect(352, 232, 80, 30), Qt::AlignCenter, QStringLiteral("18m"));
    painter.drawText(QRect(500, 262, 80, 30), Qt::AlignCenter, QStringLiteral("24m"));
    painter.drawText(QRect(520, 505, 80, 30), Qt::AlignCenter, QStringLiteral("50 m"));
    return image;
}

/// Where `map`, photographed lying on a table with its corners at `corners`, shows its pixels.
inline std::optional<QTransform> onTableMapping(const QImage& map,
                                                const std::array<QPointF, 4>& corners) {
    QPolygonF from(QRectF(0, 0, map.width(), map.height()));
    from.removeLast();
    QPolygonF to;
    for (const auto& c : corners) {
        to << c;
    }
    QTransform mapping;
    if (!QTransform::quadToQuad(from, to, mapping)) {
        return std::nullopt;
    }
    return mapping;
}

/// `map` photographed lying on a dark table of `table`'s size, its corners at `corners`.
inline QImage onTable(const QImage& map, QSize table, const std::array<QPointF, 4>& corners) {
    QImage image(table, QImage::Format_RGB32);
    image.fill(QColor(60, 55, 50));
    const auto mapping = onTableMapping(map, corners);
    if (!mapping) {
        return image; // no sheet on the table: the cases that need one fail
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(*mapping);
    painter.drawImage(0, 0, map);
    return image;
}

} // namespace trevanor::tests
