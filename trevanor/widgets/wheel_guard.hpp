// Controls change only on purpose: the mouse wheel turns a value only in a control that has
// keyboard focus; over any other it scrolls the page.
#pragma once

#include <QObject>

class QCoreApplication;
class QWidget;

namespace trevanor {

/// An application-wide event filter. Over a combo box, spin box, slider or dial without
/// keyboard focus, a wheel event passes to the control's parents (the page's scroll area)
/// untouched; such controls never take focus from the wheel, so scrolling past them cannot
/// arm them either. Scroll bars and scroll areas keep the wheel. A control that wants the
/// wheel without focus (a map, a zoomable picture) is not one of these types and is unaffected.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one guard on `app` (again: nothing), owned by it.
    static void install(QCoreApplication& app);
    /// The control types the guard stands in front of.
    static bool guards(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace trevanor
