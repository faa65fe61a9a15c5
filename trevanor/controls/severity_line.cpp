// One note or warning as a tinted band with an icon that tells its severity.
#include "trevanor/controls/severity_line.hpp"

#include "trevanor/controls/symbols.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace trevanor {

using ostrakel::WarningSeverity;

namespace SeverityStyle {

namespace {

// The parts run from 0 to 1, not to 255; the casts spell out the narrowing to the floats QColor
// takes.
QColor rgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(a));
}

QColor standardRed(double opacity) {
    return rgba(1.0, 0.231, 0.188, opacity);
}

} // namespace

// Judged from the palette handed in, not from a system setting, so a widget with a palette of its
// own gets colours to match. Window lightness 30 under text 220 is dark; equal values count as
// light.
bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QColor dynamic(const QColor& light, const QColor& dark, const QPalette& palette) {
    return isDark(palette) ? dark : light;
}

// Warning and danger share one red here and in `fill`, so only the icon tells them apart.
QColor text(WarningSeverity severity, const QPalette& palette) {
    switch (severity) {
    case WarningSeverity::info:
        return dynamic(rgba(0.42, 0.27, 0, 1), rgba(1, 0.82, 0.48, 1), palette);
    case WarningSeverity::warning:
    case WarningSeverity::danger:
        return dynamic(rgba(0.6, 0.05, 0.05, 1), rgba(1, 0.55, 0.55, 1), palette);
    }
    // Reached only by a value outside the three cases; with no default label, compilers can point
    // out an enumerator left unhandled.
    return palette.color(QPalette::WindowText);
}

QColor fill(WarningSeverity severity, const QPalette& palette) {
    switch (severity) {
    case WarningSeverity::info:
        return dynamic(rgba(1, 0.957, 0.839, 1), rgba(1, 0.7, 0, 0.2), palette);
    case WarningSeverity::warning:
    case WarningSeverity::danger:
        // One tint serves both appearances: at 13% opacity most of what lies behind shows through.
        return standardRed(0.13);
    }
    return Qt::transparent;
}

} // namespace SeverityStyle

namespace {

Symbol iconOf(WarningSeverity severity) {
    switch (severity) {
    case WarningSeverity::info:
        return Symbol::infoCircleFill;
    case WarningSeverity::warning:
        return Symbol::warningTriangleFill;
    case WarningSeverity::danger:
        return Symbol::dangerOctagonFill;
    }
    return Symbol::infoCircleFill;
}

} // namespace

SeverityLine::SeverityLine(const QString& text, WarningSeverity severity, bool bold,
                           QWidget* parent)
    : QWidget(parent), severity_(severity), icon_(new QLabel(this)), text_(new QLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    text_->setWordWrap(true);
    // Characters such as < and & in a message appear as written instead of being read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = text_->font();
    font.setBold(bold);
    text_->setFont(font);
    icon_->setAlignment(Qt::AlignTop);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(text_, 1, Qt::AlignTop);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Comes last, since it needs both labels and measures the font.
    applyColours();
}

QString SeverityLine::text() const {
    return text_->text();
}

void SeverityLine::setText(const QString& text) {
    text_->setText(text);
    // The accessible name is a copy of the text, so it must change along with it or a screen
    // reader would speak the old message.
    setAccessibleName(text);
}

// Reads this widget's palette and font but writes only to the labels, so a run started by
// changeEvent does not set off another. The icon is a square as high as a line of this font.
void SeverityLine::applyColours() {
    const QColor colour = SeverityStyle::text(severity_, palette());
    const int size = fontMetrics().height();
    icon_->setPixmap(symbolIcon(iconOf(severity_), colour, size).pixmap(size, size));
    icon_->setFixedSize(size, size);
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    text_->setPalette(p);
}

void SeverityLine::changeEvent(QEvent* event) {
    // The icon is a pixmap drawn in a fixed colour and size, so it has to be made anew when either
    // changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        applyColours();
    }
    QWidget::changeEvent(event);
}

void SeverityLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), 8, 8);
    // The fill is worked out at each paint, so applyColours has no band colour to keep up to date.
    painter.fillPath(band, SeverityStyle::fill(severity_, palette()));
}

} // namespace trevanor
