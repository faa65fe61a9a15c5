// A card with one headline figure of a plan result, its title and an optional subtitle.
#include "trevanor/controls/metric_card.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

// Draws a headline figure on a rounded card, shrinking its text to the width the layout leaves.
// MetricCard stacks the title, value and optional subtitle in a column and paints only the
// background itself. Its value label accepts any width, works out a scale in drawnScale each time
// it paints, and cuts the text with an ellipsis only when the smallest scale is still too wide.
ShrinkingLabel::ShrinkingLabel(const QString& text, double minimumScale, QWidget* parent)
    : QLabel(text, parent), minimumScale_(minimumScale) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize ShrinkingLabel::minimumSizeHint() const {
    // A width of 0 lets the layout squeeze the label below its text; QLabel's own minimum would
    // keep the plain text at full width and it would never need to shrink.
    return {0, QLabel::minimumSizeHint().height()};
}

double ShrinkingLabel::drawnScale() const {
    const int natural = QFontMetrics(font()).horizontalAdvance(text());
    // Text that fits keeps its full size, and empty text leaves here before the division.
    // Otherwise, at a minimum of 0.6, text 200 wide in 150 gives 0.75, while in 100 the 0.5 is
    // raised to 0.6.
    if (natural <= contentsRect().width() || natural == 0) {
        return 1;
    }
    return std::max(minimumScale_, static_cast<double>(contentsRect().width()) / natural);
}

int ShrinkingLabel::smallestWidth() const {
    QFont shrunk = font();
    // pixelSize() is -1 for a font set in points, so each kind is scaled in its own unit. Pixel
    // sizes are cut to whole numbers exactly as in paintEvent, so both measure the same font: 26
    // at 0.6 gives 15.
    if (shrunk.pixelSize() > 0) {
        shrunk.setPixelSize(std::max(1, static_cast<int>(shrunk.pixelSize() * minimumScale_)));
    } else {
        shrunk.setPointSizeF(shrunk.pointSizeF() * minimumScale_);
    }
    const QMargins margins = contentsMargins();
    // One pixel more: the painter's rounding of a shrunk font must not cut the last glyph.
    return QFontMetrics(shrunk).horizontalAdvance(text()) + margins.left() + margins.right() + 1;
}

void ShrinkingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont shrunk = font();
    const double scale = drawnScale();
    if (shrunk.pixelSize() > 0) {
        shrunk.setPixelSize(std::max(1, static_cast<int>(shrunk.pixelSize() * scale)));
    } else {
        shrunk.setPointSizeF(shrunk.pointSizeF() * scale);
    }
    painter.setFont(shrunk);
    painter.setPen(palette().color(foregroundRole()));
    const QRect box = contentsRect();
    // Measured with the shrunk font, so the ellipsis appears only where shrinking was not enough.
    const QString shown = QFontMetrics(shrunk).elidedText(text(), Qt::ElideRight, box.width());
    painter.drawText(box, static_cast<int>(alignment() | Qt::TextSingleLine), shown);
}

MetricCard::MetricCard(const QString& title, const QString& value, const QString& subtitle,
                       const QColor& tint, QWidget* parent)
    : QWidget(parent), value_(new ShrinkingLabel(value, 0.6, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(2);

    const QColor secondary = palette().color(QPalette::PlaceholderText);
    auto* titleLabel = new QLabel(title.toUpper(), this);
    titleLabel->setObjectName("title");
    QFont small = titleLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.78);
    titleLabel->setFont(small);
    QPalette dim = titleLabel->palette();
    dim.setColor(QPalette::WindowText, secondary);
    titleLabel->setPalette(dim);
    column->addWidget(titleLabel);

    QFont big = value_->font();
    // A size in pixels sends the value label down the pixel branch of its scaling.
    big.setPixelSize(26);
    big.setWeight(QFont::DemiBold);
    value_->setFont(big);
    value_->setObjectName("value");
    QPalette tinted = value_->palette();
    tinted.setColor(QPalette::WindowText, tint);
    value_->setPalette(tinted);
    // The height comes from the unshrunk font, so the card keeps its height when the figure is
    // drawn smaller.
    value_->setMinimumHeight(QFontMetrics(big).height());
    column->addWidget(value_);

    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle, this);
        sub->setObjectName("subtitle");
        QFont caption = sub->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        sub->setFont(caption);
        sub->setPalette(dim);
        column->addWidget(sub);
    }
    // Uses the title as passed in, not the capitals shown, and joins the parts into one phrase,
    // such as "Title: 12, subtitle".
    setAccessibleName(title + ": " + value + (subtitle.isEmpty() ? QString() : ", " + subtitle));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MetricCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    // The child labels paint after their parent, so the text lies over this fill.
    painter.fillPath(card, palette().color(QPalette::Base));
}

} // namespace trevanor
