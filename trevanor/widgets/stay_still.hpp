// Nothing moves under the pointer: a page that grows or shrinks above the control just used
// scrolls so that the control stays where the diver left it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class QCoreApplication;
class QScrollArea;
class QWidget;

namespace trevanor {

/// An application-wide event filter. The control under the pointer, or the one a key press or a
/// click lands on, inside a scroll area's page is the anchor; when the page's layout changes
/// afterwards (a plate, notice or message comes or goes above it, rows are added), the area scrolls
/// by what the anchor moved, so the next click lands on the same control. The diver's own scrolling
/// moves the anchor with it. A page too short to scroll cannot be held: such a plate needs
/// room reserved or to lie over the content.
class StayStill : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one filter on `app` (again: nothing), owned by it.
    static void install(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void anchor(QWidget* control);
    void schedule();
    void settle();
    /// Nothing for a widget no longer on the anchor's page (a list rebuilt under the pointer).
    std::optional<int> yOf(const QWidget* widget) const;
    void record();

    /// The anchor's area, or nothing while it is being destroyed: a half-destroyed area is no
    /// longer a scroll area, and its children's last events still arrive.
    QScrollArea* area() const;

    /// Held as a plain object so that no pointer to a half-destroyed area is ever downcast.
    QPointer<QObject> area_;
    QPointer<QWidget> control_;
    /// The anchor and its parents up to the page, each with its height in the view.
    std::vector<std::pair<QPointer<QWidget>, int>> chain_;
    quint64 pressedAt_ = 0;
    QPoint pointer_;
    bool scheduled_ = false;
    bool scrolling_ = false;
    bool ranging_ = false;
};

} // namespace trevanor
