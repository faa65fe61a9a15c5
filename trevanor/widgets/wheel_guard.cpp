// Controls change only on purpose: the wheel turns a value only with keyboard focus.
#include "trevanor/widgets/wheel_guard.hpp"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace trevanor {

void WheelGuard::install(QCoreApplication& app) {
    if (app.findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    app.installEventFilter(new WheelGuard(&app));
}

bool WheelGuard::guards(const QWidget* widget) {
    if (widget == nullptr) {
        return false;
    }
    if (qobject_cast<const QScrollBar*>(widget) != nullptr) {
        return false;
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(widget) != nullptr;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        // The wheel must never hand focus over, or the next notch would turn the value.
        if (guards(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) {
            widget->setFocusPolicy(Qt::StrongFocus);
        }
        return false;
    case QEvent::Wheel:
        if (guards(widget) && !widget->hasFocus()) {
            // Ignored and filtered: the application passes the event on to the parents.
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace trevanor
