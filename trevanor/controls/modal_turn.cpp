// Taking turns between window-modal boxes: a new one waits for the one open to close.
#include "trevanor/controls/modal_turn.hpp"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace trevanor::ModalTurn {

QWidget* inTheWay() {
    return QApplication::activeModalWidget();
}

void afterClosed(QWidget* modal, QObject* context, std::function<void()> then) {
    // A dialog reports its end before it is deleted; either may come first, the call runs once.
    auto done = std::make_shared<bool>(false);
    auto once = [done, context, then = std::move(then)] {
        if (*done) {
            return;
        }
        *done = true;
        QTimer::singleShot(0, context, then);
    };
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        QObject::connect(dialog, &QDialog::finished, context, once);
    }
    QObject::connect(modal, &QObject::destroyed, context, once);
}

} // namespace trevanor::ModalTurn
