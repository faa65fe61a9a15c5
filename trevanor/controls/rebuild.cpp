// Helpers for controls that rebuild their rows from the state.
#include "trevanor/controls/rebuild.hpp"

#include "trevanor/controls/tab_chain.hpp"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace trevanor::Rebuild {

namespace {

/// Takes the keyboard focus off a control inside `widget` without handing it on: hiding a
/// focused control passes the focus to the next one, and the page's scroll area runs to it.
/// Gives the control's name, empty when the focus is elsewhere.
QString releaseFocus(QWidget* widget) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !(focus == widget || widget->isAncestorOf(focus))) {
        return {};
    }
    QString name = focus->objectName();
    focus->clearFocus();
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

/// Once the rows are built again, the control of the same name takes the focus back, unless
/// the user has put it elsewhere meanwhile.
void restoreFocus(QWidget* owner, const QString& name) {
    if (owner == nullptr || name.trimmed().isEmpty()) {
        return;
    }
    QPointer<QWidget> guard(owner);
    const auto restore = [guard, name] {
        if (!guard || QApplication::focusWidget() != nullptr) {
            return;
        }
        for (QWidget* candidate : guard->findChildren<QWidget*>(name)) {
            if (candidate->isVisible() && candidate->isEnabled() &&
                candidate->focusPolicy() != Qt::NoFocus) {
                candidate->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    };
    // Two turns of the event loop: the new rows are shown by a call queued as they are added,
    // after this one.
    QTimer::singleShot(0, owner, [guard, restore] {
        if (guard) {
            QTimer::singleShot(0, guard.data(), restore);
        }
    });
}

void retire(QWidget* widget, QString& focused) {
    const QString name = releaseFocus(widget);
    if (!name.isEmpty()) {
        focused = name;
    }
    TabChain::leaving(widget);
    widget->hide();
    widget->deleteLater();
}

} // namespace

void clear(QLayout* layout) {
    QString focused;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            retire(widget, focused);
        }
        delete item;
    }
    restoreFocus(layout->parentWidget(), focused);
    // The new rows are made after every other control of the window, so Tab would reach them
    // last: once built, they take their place on screen in the order of the keys.
    TabChain::placeSoon(layout);
}

QVBoxLayout* freshContent(QWidget* owner, QVBoxLayout* outer, QWidget*& content) {
    if (content) {
        QString focused;
        retire(content, focused);
        restoreFocus(owner, focused);
    }
    content = new QWidget(owner);
    outer->addWidget(content);
    TabChain::placeSoon(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

} // namespace trevanor::Rebuild
