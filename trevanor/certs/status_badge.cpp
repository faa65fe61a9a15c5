// The status capsule.
#include "trevanor/certs/status_badge.hpp"

#include "trevanor/controls/qt_text.hpp"

namespace trevanor {

StatusBadge::StatusBadge(ostrakel::CertificationStatus status, bool accepted, QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("cert.badge"));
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
    setTextFormat(Qt::PlainText);
    setText(q(ostrakel::label(status)));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    const QColor c(colour_);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,46);"
                                 " border-radius: 8px; padding: 2px 6px; }")
                      .arg(colour_)
                      .arg(c.red())
                      .arg(c.green())
                      .arg(c.blue()));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

} // namespace trevanor
