// Controls change only on purpose: the mouse wheel turns a value only in a control that has
// keyboard focus; over any other it scrolls the page.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QCoreApplication;
class QWidget;

namespace trevanor {

/// An application-wide event filter. Over a combo box, spin box, slider, dial or tab bar without
/// keyboard focus, a wheel event passes to the control's parents (the page's scroll area)
/// untouched; such controls never take focus from the wheel, so scrolling past them cannot
/// arm them either. Only a focus the diver gave (a click, Tab, a shortcut) arms a control; the
/// focus a page or a window hands its first control on opening lets the wheel pass too. Scroll
/// bars and scroll areas keep the wheel. A control that wants the wheel without focus (a map, a
/// zoomable picture) is not one of these types and is unaffected.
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

private:
    void arm(QWidget* focused, Qt::FocusReason reason);

    /// The focus widget the diver chose, and its classes and names up to its window, by which
    /// the copy a rebuild puts in its place is known.
    QPointer<QWidget> armed_;
    QStringList armedPath_;
    /// Since the chosen control lost the focus.
    QElapsedTimer left_;
};

} // namespace trevanor
