// A replaced page goes on waiting for its deletion, possibly past a state change or the state
// itself: whatever it would still do then reads a page nobody shows, or a state that is gone.
#include "trevanor/shell/retired_page.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace trevanor {

void quieten(QWidget& page, QObject& source, QObject& window) {
    QObjectList senders = source.findChildren<QObject*>();
    senders.prepend(&source);
    // The window and the application outlive every page; their children are other pages' or
    // the window's own, so only their own signals are cut.
    senders.append(&window);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        senders.append(app);
    }
    QObjectList inside = page.findChildren<QObject*>();
    inside.prepend(&page);
    for (QObject* object : inside) {
        if (auto* timer = qobject_cast<QTimer*>(object)) {
            timer->stop();
        }
        // Calls queued for the next turn only; the page's own deferred deletion stays posted.
        QCoreApplication::removePostedEvents(object, QEvent::MetaCall);
        for (QObject* sender : senders) {
            QObject::disconnect(sender, nullptr, object, nullptr);
        }
    }
}

} // namespace trevanor
