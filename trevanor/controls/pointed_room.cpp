// The place a notice or card leaves on its page, held while the pointer stays on the page.
#include "trevanor/controls/pointed_room.hpp"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace trevanor::PointedRoom {

namespace {

/// The room's height, held while the pointer stays on the page. What lies over the page (the
/// notice bar, a tooltip) is still the page to the diver: the pointer on it has not left.
class Keeper : public QObject {
public:
    Keeper(QWidget* room, QWidget* page, std::function<void()> goes)
        : QObject(room), room_(room), page_(page), goes_(std::move(goes)) {
        setObjectName(QStringLiteral("pointedRoom.keeper"));
        room_->setFixedHeight(room_->height());
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == page_ && event->type() == QEvent::Hide) {
            end(true);
        } else if ((watched == page_ && event->type() == QEvent::Leave) ||
                   (event->type() == QEvent::Enter && watched->isWidgetType() &&
                    !page_->isAncestorOf(static_cast<QWidget*>(watched)))) {
            // A dialog opened from the page sends the page a leave while the pointer still
            // rests over it, before the dialog counts as modal: judged once the event is through.
            QMetaObject::invokeMethod(this, &Keeper::leftForGood, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

    void leftForGood() {
        if (ended_) {
            return;
        }
        // A popup or a dialog over the page takes the pointer without it leaving the page: the
        // room stays through it, and after it until the pointer really leaves.
        QWidget* modal = QApplication::activeModalWidget();
        const bool covered = QApplication::activePopupWidget() != nullptr ||
                             (modal != nullptr && modal != page_->window());
        if (!covered && !page_->underMouse() && !overPage(QCursor::pos())) {
            if (goes_) {
                goes_();
            }
            end(true);
        }
    }

    /// Gives the height back; `hide` the room too, its content gone for good.
    void end(bool hide) {
        if (ended_) {
            return;
        }
        ended_ = true;
        qApp->removeEventFilter(this);
        room_->setMinimumHeight(0);
        room_->setMaximumHeight(QWIDGETSIZE_MAX);
        if (hide) {
            room_->hide();
        }
        setObjectName(QString());
        deleteLater();
    }

private:
    /// The pointer at `global` rests on the page or on what its window lays over it.
    bool overPage(const QPoint& global) const {
        return page_->isVisible() &&
               QRect(page_->mapToGlobal(QPoint(0, 0)), page_->size()).contains(global);
    }

    QWidget* room_;
    QWidget* page_;
    std::function<void()> goes_;
    bool ended_ = false;
};

Keeper* keeperOf(const QWidget* room) {
    return room->findChild<Keeper*>(QStringLiteral("pointedRoom.keeper"),
                                    Qt::FindDirectChildrenOnly);
}

} // namespace

void hold(QWidget* room, std::function<void()> goes) {
    if (keeperOf(room) != nullptr) {
        return;
    }
    QWidget* page = room->parentWidget();
    // Answered from the keyboard, with the pointer elsewhere: nothing under it can move.
    if (page == nullptr || !page->underMouse() || !room->isVisible()) {
        room->hide();
        return;
    }
    new Keeper(room, page, std::move(goes));
}

bool holding(const QWidget* room) {
    return keeperOf(room) != nullptr;
}

void release(QWidget* room) {
    if (auto* keeper = keeperOf(room)) {
        keeper->end(false);
    }
}

} // namespace trevanor::PointedRoom
