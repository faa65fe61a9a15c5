// The badge of a record held back from the sync until the diver settles its conflict.
#include "trevanor/controls/held_badge.hpp"

#include "trevanor/controls/qt_text.hpp"

#include <QEvent>

namespace trevanor {

namespace {
constexpr int badgeText = 19425;
constexpr int badgeHelp = 20000;
} // namespace

HeldBadge::HeldBadge(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    applyLook();
}

void HeldBadge::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        applyLook();
    }
}

void HeldBadge::applyLook() {
    setText(QStringLiteral("\u26A0 ") + Catalog::text(badgeText));
    setToolTip(Catalog::text(badgeHelp));
    setAccessibleName(Catalog::text(badgeText));
    setAccessibleDescription(Catalog::text(badgeHelp));
}

} // namespace trevanor
