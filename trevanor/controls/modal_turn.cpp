// Taking turns between window-modal boxes: a new one waits for the one open to close.
#include "trevanor/controls/modal_turn.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace trevanor::ModalTurn {

namespace {

/// Reports the modal's own hiding: a sheet put away by hide() is neither finished nor destroyed,
/// and a question waiting only for those would wait for good.
class HideWatch : public QObject {
public:
    HideWatch(QWidget* modal, QObject* context, std::function<void()> gone)
        : QObject(context), gone_(std::move(gone)) {
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A hide the window system makes (the window minimised) leaves the modal open.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            watched->removeEventFilter(this);
            gone_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> gone_;
};

} // namespace

QWidget* inTheWay() {
    return QApplication::activeModalWidget();
}

void afterClosed(QWidget* modal, QObject* context, std::function<void()> then) {
    // A dialog reports its end before it is deleted, and a sheet may only be hidden; whichever
    // comes first, the call runs once. Whoever waits asks again then, so a modal still open
    // keeps the turn.
    auto done = std::make_shared<bool>(false);
    auto once = [done, context, then = std::move(then)] {
        if (*done) {
            return;
        }
        *done = true;
        QTimer::singleShot(0, context, then);
    };
    if (!modal->isVisible()) {
        once();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        QObject::connect(dialog, &QDialog::finished, context, once);
    }
    QObject::connect(modal, &QObject::destroyed, context, once);
    // An asker inside the modal goes with it; put away, the modal hides the asker too, whose
    // box would only open over a window on its way out.
    if (auto* inside = qobject_cast<QWidget*>(context); inside && modal->isAncestorOf(inside)) {
        return;
    }
    auto* watch = new HideWatch(modal, context, once);
    // The watch goes with the modal too, not only with the one waiting.
    QObject::connect(modal, &QObject::destroyed, watch, &QObject::deleteLater);
}

} // namespace trevanor::ModalTurn
