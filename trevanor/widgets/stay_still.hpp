// Nothing moves under the pointer: a page that grows or shrinks above the control just used
// scrolls so that the control stays where the diver left it.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

class QCoreApplication;
class QScrollArea;
class QWidget;

namespace trevanor {

/// An application-wide event filter. The control under the pointer, or the one a key press or a
/// click lands on, inside a scroll area's page is the anchor; when the page's layout changes
/// afterwards (a plate, notice or message comes or goes above it, rows are added), the area scrolls
/// by what the anchor moved, so the next click lands on the same control. The diver's own scrolling
/// moves the anchor with it. Where scrolling cannot make up for what went above the anchor (the
/// page at its top, or too short to scroll), the page keeps that room at its top while the
/// pointer stays over it, and gives it back once the pointer leaves. The room is worked out
/// anew from where the anchor stands each time, so a page whose cards are rebuilt again and
/// again never keeps more than it lost; a control rebuilt under the pointer is found again by
/// its name and those of its parents. The diver's own scrolling while room is kept, and a
/// resize of the window, give the room back and hold nothing until the pointer moves again.
class StayStill : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one filter on `app` (again: nothing), owned by it.
    static void install(QCoreApplication& app);
    /// `area` is about to be scrolled on purpose (a step opened out of sight is brought into
    /// view): the control the pointer was on no longer holds the page, and the room kept for
    /// it goes. Nothing when the filter is not installed or holds another area.
    static void letGo(const QScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void anchor(QWidget* control);
    void schedule();
    void settle();
    /// Nothing for a widget no longer on the anchor's page (a list rebuilt under the pointer).
    std::optional<int> yOf(const QWidget* widget) const;
    void record();
    /// The anchor's replacement after a rebuild: the visible widget of the page with the same
    /// names up to the page, else with the anchor's own name; nothing for an unnamed control.
    QWidget* foundAgain() const;
    /// The replacement of the anchor's part at `level` of the chain after a rebuild: the
    /// visible widget with the same names from there up to the page; nothing for an unnamed
    /// part or one whose names are not all known.
    QWidget* parentAgain(std::size_t level) const;
    /// Keeps `room` pixels at the top of the anchor's page and holds its height at `floor` at
    /// least (0, 0 gives both back).
    void keepRoom(int room, int floor);
    /// The pointer is no longer over the page that keeps room: the room goes.
    void pointerAt(const QPoint& global);
    void giveBack();
    /// Gives the room back and holds nothing until the diver's pointer or keys move again.
    void release();

    /// The anchor's area, or nothing while it is being destroyed: a half-destroyed area is no
    /// longer a scroll area, and its children's last events still arrive.
    QScrollArea* area() const;

    /// Held as a plain object so that no pointer to a half-destroyed area is ever downcast.
    QPointer<QObject> area_;
    QPointer<QWidget> control_;
    /// The anchor and its parents up to the page, each with where it stands in the view.
    struct Link {
        QPointer<QWidget> widget;
        int y = 0;
        /// The nearest widget beside it below, and where it stood: what comes under the pointer
        /// when all of the chain goes (a card answered and its whole section with it).
        QPointer<QWidget> below;
        int belowY = 0;
    };
    std::vector<Link> chain_;
    /// The anchor's name and those of its parents up to the page, innermost first.
    QStringList path_;
    /// Where the anchor stood on its page, less any room kept, when it was last seen.
    int pathY_ = 0;
    QPointer<QWidget> roomPage_;
    /// The view of the page that keeps room: the pointer outside it gives the room back.
    QPointer<QWidget> roomView_;
    QMargins roomBase_;
    int room_ = 0;
    int floor_ = 0;
    int floorBase_ = 0;
    quint64 pressedAt_ = 0;
    QPoint pointer_;
    /// The anchor is what the pointer is on, not what the keys went to.
    bool byPointer_ = false;
    bool scheduled_ = false;
    bool scrolling_ = false;
    bool ranging_ = false;
    /// Let go by the page: nothing is held until the diver's pointer or keys move again.
    bool letGo_ = false;
};

} // namespace trevanor
