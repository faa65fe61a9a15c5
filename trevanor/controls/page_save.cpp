// The Save of the plan a page shows, marked so that the window's File menu saves that plan by
// the page's own button.
#include "trevanor/controls/page_save.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWidget>

namespace trevanor {

PageSave::PageSave(QAbstractButton* button, bool saved)
    : QObject(button), button_(button), saved_(saved) {
    button->installEventFilter(this);
}

const PageSave* PageSave::shownUnder(const QWidget* root) {
    if (root == nullptr) {
        return nullptr;
    }
    for (const PageSave* mark : root->findChildren<PageSave*>()) {
        if (mark->button_->isVisible()) {
            return mark;
        }
    }
    return nullptr;
}

QEvent::Type PageSave::changedEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PageSave::ready() const {
    return !saved_ && button_->isVisible() && button_->isEnabled();
}

bool PageSave::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange) {
        QCoreApplication::postEvent(button_->window(), new QEvent(changedEvent()));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace trevanor
