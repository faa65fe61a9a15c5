// Every Tab stop shows where the keys are: flat, link-like buttons draw a ring when focused.
#include "trevanor/widgets/focus_ring.hpp"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace trevanor {

namespace {

/// A ring for keyboard focus only, as styles draw theirs: a click with the mouse shows none.
bool keyboardFocus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) &&
           option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

} // namespace

void FocusRingStyle::install() {
    if (qobject_cast<FocusRingStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    // The base style by name: the proxy owns the copy it wraps, and the application, which
    // owns its style, lets the old one go when the proxy replaces it.
    auto* style = new FocusRingStyle(QApplication::style()->name());
    QApplication::setStyle(style);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton) {
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button != nullptr && button->features.testFlag(QStyleOptionButton::Flat) &&
        keyboardFocus(*button)) {
        drawRing(*button, painter);
    }
}

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ToolButton) {
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (button != nullptr && button->state.testFlag(State_AutoRaise) && keyboardFocus(*button)) {
        drawRing(*button, painter);
    }
}

void FocusRingStyle::drawRing(const QStyleOption& option, QPainter* painter) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(option.palette.color(QPalette::Highlight));
    pen.setWidthF(2.0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->drawRoundedRect(ring, 4, 4);
    painter->restore();
}

} // namespace trevanor
