// The small capsule that says where a logged dive came from.
#include "trevanor/log/source_badge.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace trevanor {

namespace {

// These margins feed both the style sheet's padding and `size`, which keeps the widget and the
// painted badge alike.
constexpr int badgeSideMargin = 6;
constexpr int badgeTopMargin = 1;

} // namespace

SourceBadge::SourceBadge(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(QStringLiteral("sourceBadge"));
    setTextFormat(Qt::PlainText);
    // The static `font(const QFont&)` hides the inherited getter, hence the explicit
    // `QLabel::font()`.
    setFont(font(QLabel::font()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.12f);
    // HexArgb keeps the alpha in the colour's name; the default format would drop it and give a
    // solid fill.
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; "
                                 "padding: %4px %5px; }")
                      .arg(accent.name(), fill.name(QColor::HexArgb))
                      .arg(size(QLabel::font(), text).height() / 2)
                      .arg(badgeTopMargin)
                      .arg(badgeSideMargin));
}

// Scales the base to 85 percent, so 10 pt becomes 8.5 pt. The base must be sized in points, since
// `pointSizeF` gives -1 for a font set in pixels.
QFont SourceBadge::font(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 0.85);
    f.setWeight(QFont::DemiBold);
    return f;
}

// Takes the unreduced base font and shrinks it itself. Text measuring 40 by 14 pixels gives a
// badge of 52 by 16.
QSize SourceBadge::size(const QFont& base, const QString& text) {
    const QFontMetrics metrics(font(base));
    return {metrics.horizontalAdvance(text) + 2 * badgeSideMargin,
            metrics.height() + 2 * badgeTopMargin};
}

int SourceBadge::paint(QPainter& painter, const QPalette& palette, const QFont& base, int left,
                       int centreY, const QString& text, bool selected) {
    const QSize box = size(base, text);
    // Dividing by 2.0 keeps the half pixel: a height of 15 around a centre of 20 starts at 12.5.
    const QRectF rect(left, centreY - box.height() / 2.0, box.width(), box.height());
    // The accent is the selection's own colour: on a selected row it would vanish into it.
    const QColor accent = palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(selected ? 0.2f : 0.12f);
    // The hint, pen and font set below are undone by `restore`, so the caller's painter comes back
    // as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(capsule, fill);
    painter.setPen(accent);
    painter.setFont(font(base));
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
    return box.width();
}

} // namespace trevanor
