// The profile home page's repeated rows, painted by themselves.
#include "trevanor/profile/profile_home_rows.hpp"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

namespace trevanor {

namespace {

// Paints two kinds of button entirely by hand: a coloured card tile of fixed size and a flat text
// row ending in a chevron. Neither paintEvent calls the one of QPushButton, so the pressed look
// and the focus frame have to be drawn here as well. Text that does not fit is elided against the
// current width at each paint. The row's size hints use the same padding as its painting, so the
// two must be changed together.
constexpr int tilePadding = 10;
constexpr int rowPadding = 6;
const QColor markedColour(0xc2, 0x6a, 0x00);

// Takes the font by value, so the caller's stays as it was; 10 points become 8.5.
QFont smaller(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

/// Draws `text` wrapped into at most `lines` lines of `width`, the last one elided.
void drawWrapped(QPainter& p, const QString& text, const QFont& font, QPoint at, int width,
                 int lines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetrics metrics(font);
    int y = at.y();
    for (int n = 0; n < lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The line has no extent until its width is set, so textLength() may be read only after
        // this.
        line.setLineWidth(width);
        const bool last = n == lines - 1;
        // Text is left over after the last permitted line, so everything from this line's start is
        // elided as one string. With two lines, "Advanced Nitrox / Diver" and "Instructor" still
        // to come, the second line is drawn from "Diver Instructor" and cut with an ellipsis where
        // the width ends.
        if (last && line.textStart() + line.textLength() < text.size()) {
            const QString rest = text.mid(line.textStart());
            p.setFont(font);
            p.drawText(at.x(), y + metrics.ascent(),
                       metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        line.setPosition(QPointF(0, 0));
        p.setFont(font);
        p.drawText(at.x(), y + metrics.ascent(), text.mid(line.textStart(), line.textLength()));
        y += metrics.lineSpacing();
    }
    layout.endLayout();
}

} // namespace

HomeCardTile::HomeCardTile(QWidget* parent) : QPushButton(parent) {
    setFixedSize(170, 104);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

void HomeCardTile::setCard(const QString& agency, const QString& level, const QString& number,
                           const QColor& colour) {
    // Setting the same card again costs no repaint.
    if (agency == agency_ && level == level_ && number == number_ && colour == colour_) {
        return;
    }
    agency_ = agency;
    level_ = level;
    number_ = number;
    colour_ = colour;
    setProperty("colour", colour.name());
    // The tile paints its own text and sets no button text, so a screen reader needs this name.
    setAccessibleName(number.isEmpty() ? level : level + QLatin1Char(' ') + number);
    update();
}

void HomeCardTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? colour_.darker(115) : colour_);
    // The half-pixel inset keeps the smoothed edge inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRect inner = rect().adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);
    const QFont caption = smaller(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics captionMetrics(caption);
    p.setPen(Qt::white);
    p.setFont(caption);
    p.drawText(inner.left(), inner.top() + captionMetrics.ascent(),
               captionMetrics.elidedText(agency_, Qt::ElideRight, inner.width()));
    drawWrapped(p, level_, bold,
                QPoint(inner.left(), inner.top() + captionMetrics.lineSpacing() + 2), inner.width(),
                2);
    if (!number_.isEmpty()) {
        p.setFont(caption);
        // Placed from the bottom up: in a tile 104 high the inner bottom is 93, so a descent of 3
        // puts the baseline at 90, however many lines the level takes above.
        p.drawText(inner.left(), inner.bottom() - captionMetrics.descent(),
                   captionMetrics.elidedText(number_, Qt::ElideRight, inner.width()));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

HomeRow::HomeRow(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void HomeRow::setMarked(bool marked) {
    if (marked != marked_) {
        marked_ = marked;
        update();
    }
}

QSize HomeRow::sizeHint() const {
    const QFontMetrics metrics(font());
    // QFontMetrics::size() honours line breaks, so a text of two lines gives a taller row. The
    // suffix reserves room for the chevron.
    const QSize text = metrics.size(0, this->text() + QStringLiteral("  \u203a"));
    return {text.width() + 2 * rowPadding, text.height() + 2 * rowPadding};
}

// Allows a layout to squeeze the row down to an ellipsis and the chevron; QPushButton's own
// minimum would hold it at the full text width. The height does not shrink.
QSize HomeRow::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("\u2026  \u203a")) + 2 * rowPadding,
            sizeHint().height()};
}

void HomeRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (isDown() || underMouse()) {
        p.fillRect(rect(), palette().color(isDown() ? QPalette::Mid : QPalette::Midlight));
    }
    const QRect inner = rect().adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding);
    const QFontMetrics metrics(font());
    const QString chevron = QStringLiteral("\u203a");
    const int chevronWidth = metrics.horizontalAdvance(chevron);
    p.setPen(marked_ ? markedColour : palette().color(QPalette::ButtonText));
    p.setFont(font());
    // Ends the text one padding before the chevron, so a long line is elided and does not run
    // under it.
    const QRect textRect = inner.adjusted(0, 0, -(chevronWidth + rowPadding), 0);
    QStringList lines = text().split(QLatin1Char('\n'));
    // Lines are elided one by one, so a long first line is cut without losing the second.
    for (auto& line : lines) {
        line = metrics.elidedText(line, Qt::ElideRight, textRect.width());
    }
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, chevron);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace trevanor
