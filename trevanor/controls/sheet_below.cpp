// A sheet held inside the window it belongs to, below the bar of the page that opened it.
#include "trevanor/controls/sheet_below.hpp"

#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/sheet_veil.hpp"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace trevanor {

namespace {

/// Room left free under the sheet: its lower edge never meets the window's.
constexpr int bottomGap = 8;

class SheetBelow : public QObject {
public:
    SheetBelow(QDialog* sheet, QWidget* bar)
        : QObject(sheet), sheet_(sheet), bar_(bar), ideal_(sheet->height()) {
        sheet->installEventFilter(this);
        if (QWidget* parent = sheet->parentWidget()) {
            host_ = parent->window();
            host_->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if ((watched == sheet_ && type == QEvent::Show) ||
            (watched == host_ && (type == QEvent::Resize || type == QEvent::Move) && sheet_ &&
             sheet_->isVisible())) {
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        if (!sheet_ || !host_) {
            return;
        }
        // The section the sheet lies on, not the whole window: the sidebar and the menu bar stay
        // in sight.
        QRect room = sheetRoom(qobject_cast<QDialog*>(sheet_.data()));
        if (room.isEmpty()) {
            room = QRect(host_->mapToGlobal(QPoint(0, 0)), host_->size());
        }
        if (bar_ && bar_->isVisible() && bar_->window() == host_) {
            room.setTop(std::max(room.top(), bar_->mapToGlobal(QPoint(0, bar_->height())).y()));
        }
        const int windowFoot = host_->mapToGlobal(QPoint(0, host_->height())).y();
        room.setBottom(
            std::min(room.bottom(), windowFoot - 1 - std::max(bottomGap, noticeRoom(host_))));
        // A window system's title bar counts against the room as well.
        const int frame = std::max(0, sheet_->frameGeometry().height() - sheet_->height());
        const int least = sheet_->minimumSizeHint().height();
        const int height = std::max(least, std::min(ideal_, room.height() - frame));
        sheet_->setMaximumHeight(std::max(least, room.height() - frame));
        sheet_->resize(sheet_->width(), height);
        const int across = sheet_->frameGeometry().width();
        sheet_->move(std::max(room.left(), room.left() + (room.width() - across) / 2), room.top());
    }

    /// Held as a widget: the filter still hears the sheet while it is destroyed.
    QPointer<QWidget> sheet_;
    QPointer<QWidget> bar_;
    QPointer<QWidget> host_;
    int ideal_;
};

} // namespace

void keepSheetBelow(QDialog* sheet, QWidget* bar) {
    new SheetBelow(sheet, bar);
}

} // namespace trevanor
