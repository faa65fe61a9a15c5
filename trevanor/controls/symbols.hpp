// The small symbols the shared controls draw, painted so they look alike on every desktop.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace trevanor {

enum class Symbol {
    infoCircle,
    infoCircleFill,
    warningTriangleFill,
    dangerOctagonFill,
    checkmark,
    minusCircle
};

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& colour);
/// The symbol at `size` device-independent pixels, for buttons and labels.
QIcon symbolIcon(Symbol symbol, const QColor& colour, int size = 16);

} // namespace trevanor
