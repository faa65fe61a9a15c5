// Controls change only on purpose: the wheel turns a value only with keyboard focus.
#include "trevanor/widgets/wheel_guard.hpp"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace trevanor {

namespace {

/// How long after the chosen control lost the focus its rebuilt copy may take it back armed.
constexpr qint64 handBackMs = 1000;

/// The widget and its parents up to the window, each by class and name: a row rebuilt alike
/// reads the same, another page's control does not.
QStringList pathOf(const QWidget* widget) {
    QStringList path;
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        path << QLatin1String(at->metaObject()->className()) + QLatin1Char(':') + at->objectName();
        if (at->isWindow()) {
            break;
        }
    }
    return path;
}

} // namespace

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
    // A tab bar is a choice like a combo box: the wheel would swap the page under the pointer.
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(widget) != nullptr ||
           qobject_cast<const QTabBar*>(widget) != nullptr;
}

void WheelGuard::arm(QWidget* focused, Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        armed_ = focused;
        armedPath_ = pathOf(focused);
        return;
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // Into a popup or the menus and back: the control the diver chose is armed again when
        // the focus returns to it.
        return;
    case Qt::ActiveWindowFocusReason:
        // Back from another window likewise; a window's own first control is not armed, nor a
        // control of a new window built like the one the diver left.
        if (focused != armed_) {
            armedPath_.clear();
        }
        return;
    case Qt::OtherFocusReason: {
        // Handed by the program: a page's first control, or the copy of the control the diver
        // chose, put in its place by a rebuild as the chosen one went. Only the copy keeps the
        // diver's choice.
        const bool copy = !armedPath_.isEmpty() && (armed_ == nullptr || !armed_->isVisible()) &&
                          left_.isValid() && left_.elapsed() < handBackMs &&
                          pathOf(focused) == armedPath_;
        armed_ = copy ? focused : nullptr;
        if (!copy) {
            armedPath_.clear();
        }
        return;
    }
    case Qt::NoFocusReason:
        armed_ = nullptr;
        armedPath_.clear();
        return;
    }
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
    case QEvent::FocusIn:
        arm(widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    case QEvent::FocusOut:
        if (widget == armed_) {
            left_.start();
        }
        return false;
    case QEvent::Wheel:
        if (guards(widget) &&
            !(widget->hasFocus() && armed_ != nullptr && armed_ == QApplication::focusWidget())) {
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
