// The header of a folding row: an arrow and a text that wraps onto further lines.
#include "trevanor/atlas/atlas_fold_header.hpp"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace trevanor {

namespace {

constexpr int arrowSize = 10;
constexpr int foldGap = 6;
constexpr int pad = 4;
// Shared by measuring and painting; if they differed, the text could wrap otherwise than the
// height allows for.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

AtlasFoldHeader::AtlasFoldHeader(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

// The height is only ample room for measuring wrapped lines. A width of 200 leaves 200 - 20 - 4 =
// 176 for the text, and very narrow widths still give 1.
QRect AtlasFoldHeader::textRect(int width) const {
    const int left = pad + arrowSize + foldGap;
    return QRect(left, pad, std::max(width - left - pad, 1), 10000);
}

int AtlasFoldHeader::heightForWidth(int width) const {
    // The "M" keeps an empty header one line high.
    const QRect bound =
        fontMetrics().boundingRect(textRect(width), textFlags, text().isEmpty() ? "M" : text());
    return std::max(bound.height(), arrowSize) + 2 * pad;
}

QSize AtlasFoldHeader::sizeHint() const {
    // Text wider than 480 wraps: the hint is then 480 + 10 + 6 + 8 = 504, which textRect turns
    // back into 480.
    const int width =
        std::min(fontMetrics().horizontalAdvance(text()), 480) + arrowSize + foldGap + 2 * pad;
    return {width, heightForWidth(width)};
}

QSize AtlasFoldHeader::minimumSizeHint() const {
    return {arrowSize + foldGap + 2 * pad + 40, heightForWidth(arrowSize + foldGap + 2 * pad + 40)};
}

void AtlasFoldHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (underMouse() || hasFocus()) {
        QColor hover = palette().color(QPalette::Highlight);
        hover.setAlphaF(0.08f);
        p.fillRect(rect(), hover);
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(pad, (height() - arrowSize) / 2, arrowSize, arrowSize);
    style()->drawPrimitive(isChecked() ? QStyle::PE_IndicatorArrowDown
                                       : QStyle::PE_IndicatorArrowRight,
                           &arrow, &p, this);
    p.setPen(palette().color(QPalette::WindowText));
    QRect box = textRect(width());
    // Without the real height, the text would be centred in the 10000 high measuring box, far
    // below the widget.
    box.setHeight(height() - 2 * pad);
    p.drawText(box, textFlags, text());
}

} // namespace trevanor
