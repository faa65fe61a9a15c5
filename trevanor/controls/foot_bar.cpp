// A page's bar of buttons at its foot, which the window's notice bar stands above.
#include "trevanor/controls/foot_bar.hpp"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QShowEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace trevanor {

namespace {

constexpr const char* footBarProperty = "trevanorFootBar";
/// Set by the notice bar on itself: the room it keeps at its window's foot.
constexpr const char* noticeRoomProperty = "trevanorSheetRoom";
/// Set by the notice bar on itself: the room it needs now, 0 while hidden.
constexpr const char* noticeNeedProperty = "trevanorNoticeNeed";
constexpr const char* blankName = "notice.room";
/// Set by the notice bar on a scroll area: the room it gave the area's foot.
constexpr const char* areaRoomProperty = "trevanorNoticeRoom";

/// Takes its height from the window's notice bar when first shown in a window.
class RoomBlank : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        const auto* notices = window()->findChild<QWidget*>(QStringLiteral("alert.bar"));
        fitNoticeRooms(window(),
                       notices != nullptr ? notices->property(noticeNeedProperty).toInt() : 0);
    }
};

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

QWidget* noticeRoomBlank(QWidget* parent) {
    auto* blank = new RoomBlank(parent);
    blank->setObjectName(QString::fromLatin1(blankName));
    blank->setFixedHeight(noticeRoom(parent != nullptr ? parent->window() : nullptr));
    return blank;
}

void fitNoticeRooms(QWidget* window, int needed) {
    if (window == nullptr) {
        return;
    }
    if (auto* notices = window->findChild<QWidget*>(QStringLiteral("alert.bar"))) {
        notices->setProperty(noticeNeedProperty, needed);
    }
    const int room = std::max(noticeRoom(window), needed);
    for (auto* blank : window->findChildren<QWidget*>(QString::fromLatin1(blankName))) {
        // Room the bar gave the scroll area around the blank already lies below it.
        int held = 0;
        for (QWidget* up = blank->parentWidget(); up != nullptr && up != window;
             up = up->parentWidget()) {
            if (const QVariant given = up->property(areaRoomProperty); given.isValid()) {
                held = given.toInt();
                break;
            }
        }
        const int height = std::max(0, room - held);
        if (blank->minimumHeight() != height || blank->maximumHeight() != height) {
            blank->setFixedHeight(height);
        }
    }
}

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
