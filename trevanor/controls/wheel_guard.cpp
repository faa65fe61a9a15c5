// The application's wheel filter for value controls.
#include "trevanor/controls/wheel_guard.hpp"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace trevanor::WheelGuard {

namespace {

class Filter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        const bool valueControl =
            qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
            qobject_cast<QComboBox*>(widget) != nullptr ||
            (qobject_cast<QAbstractSlider*>(widget) != nullptr && widget->inherits("QSlider"));
        if (!valueControl || widget->hasFocus()) {
            return false;
        }
        // Unfocused: the control never takes a wheel focus of its own and the event goes on
        // to the scrolling page around it.
        if (widget->focusPolicy() == Qt::WheelFocus) {
            widget->setFocusPolicy(Qt::StrongFocus);
        }
        event->ignore();
        if (QWidget* parent = widget->parentWidget()) {
            QCoreApplication::sendEvent(parent, event);
        }
        return true;
    }
};

} // namespace

void install(QApplication& app) {
    constexpr const char* installed = "trevanor.wheelGuard";
    if (app.property(installed).toBool()) {
        return;
    }
    app.setProperty(installed, true);
    app.installEventFilter(new Filter(&app));
}

} // namespace trevanor::WheelGuard
