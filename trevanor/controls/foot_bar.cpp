// A page's bar of buttons at its foot, which the window's notice bar stands above.
#include "trevanor/controls/foot_bar.hpp"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace trevanor {

namespace {

constexpr const char* footBarProperty = "trevanorFootBar";
/// Set by the notice bar on itself: the room it keeps at its window's foot.
constexpr const char* noticeRoomProperty = "trevanorSheetRoom";

/// Asks the window's notice bar to place itself again when its foot bar changes. The bar is
/// found by name so this low layer needs nothing of the shell.
class FootBarWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                if (auto* notices =
                        widget->window()->findChild<QWidget*>(QStringLiteral("alert.bar"))) {
                    QMetaObject::invokeMethod(notices, "place", Qt::QueuedConnection);
                }
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepNoticesAbove(QWidget* bar) {
    bar->setProperty(footBarProperty, true);
    bar->installEventFilter(new FootBarWatch(bar));
}

bool isFootBar(const QWidget* widget) {
    return widget->property(footBarProperty).toBool();
}

int noticeRoom(const QWidget* window) {
    if (window == nullptr) {
        return 0;
    }
    const auto* notices = window->findChild<QWidget*>(QStringLiteral("alert.bar"));
    return notices != nullptr ? notices->property(noticeRoomProperty).toInt() : 0;
}

} // namespace trevanor
