// The status capsule.
#include "trevanor/certs/status_badge.hpp"

#include "trevanor/controls/qt_text.hpp"

#include <QPainter>

namespace trevanor {

StatusBadge::StatusBadge(ostrakel::CertificationStatus status, bool accepted, QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("cert.badge"));
    setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    setContentsMargins(6, 2, 6, 2);
    setStatus(status, accepted);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void StatusBadge::setStatus(ostrakel::CertificationStatus status, bool accepted) {
    switch (status) {
    case ostrakel::CertificationStatus::expired:
        colour_ = accepted ? QStringLiteral("#e67e00") : QStringLiteral("#d12f2f");
        break;
    case ostrakel::CertificationStatus::verified:
        colour_ = QStringLiteral("#2e9e44");
        break;
    case ostrakel::CertificationStatus::selfUploaded:
        colour_ = QStringLiteral("#e67e00");
        break;
    }
    setText(q(ostrakel::label(status)));
    // Painted here rather than by a style sheet: a table shows one badge per card, and a sheet
    // per widget costs a style of its own on each rebuild.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(colour_));
    setPalette(colours);
    update();
}

void StatusBadge::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill(colour_);
        fill.setAlpha(46);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    QLabel::paintEvent(event);
}

} // namespace trevanor
