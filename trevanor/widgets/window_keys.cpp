// Ctrl+W and Escape close whichever dialog, sheet or side window has them; Ctrl+Q quits from any.
#include "trevanor/widgets/window_keys.hpp"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>

namespace trevanor {

namespace {

WindowKeys* installed() {
    auto* app = QCoreApplication::instance();
    return app == nullptr ? nullptr
                          : app->findChild<WindowKeys*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void WindowKeys::install(QCoreApplication& app, std::function<void()> endApp) {
    if (app.findChild<WindowKeys*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* keys = new WindowKeys(&app);
    keys->endApp_ = std::move(endApp);
    app.installEventFilter(keys);
}

void WindowKeys::setEndApp(std::function<void()> endApp) {
    if (auto* keys = installed()) {
        keys->endApp_ = std::move(endApp);
    }
}

bool WindowKeys::closes(const QWidget* window) {
    if (window == nullptr || !window->isWindow() ||
        qobject_cast<const QMainWindow*>(window) != nullptr) {
        return false;
    }
    // Menus and completer lists close on their own keys.
    const auto type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) {
        return false;
    }
    return qobject_cast<const QDialog*>(window) != nullptr || window->parentWidget() != nullptr;
}

void WindowKeys::quit() {
    // The dialogs and sheets first, the innermost first, each as its Cancel would close it: one
    // that asks about unsaved work stays, and the quit waits for the diver's answer.
    while (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(modal.data());
        if (dialog == nullptr) {
            break;
        }
        dialog->reject();
        if (modal && modal->isVisible()) {
            return;
        }
    }
    bool open = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible()) {
            top->close();
            open = open || top->isVisible();
        }
    }
    // Closing the last window ends the application only when nothing else holds it: a side
    // window, a hidden top-level or a pending job would leave a process with no window.
    auto* keys = installed();
    if (!open && keys != nullptr && keys->endApp_) {
        keys->endApp_();
    }
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Taken here for every window of ours: the main window's menu shortcut never reaches a
    // sheet or dialog (a window of its own), and a window-modal one blocks it outright.
    const bool quits =
        (key->matches(QKeySequence::Quit) ||
         (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier)) &&
        (closes(widget->window()) || qobject_cast<const QMainWindow*>(widget->window()) != nullptr);
    if (quits) {
        key->accept();
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            quit();
        }
        return true;
    }
    const bool close = key->matches(QKeySequence::Close) ||
                       (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier);
    if (type == QEvent::ShortcutOverride) {
        // Ctrl+W belongs to the window even where a field would otherwise claim the keystroke.
        if (close && closes(widget->window())) {
            key->accept();
            return true;
        }
        return false;
    }
    if (close) {
        auto* window = widget->window();
        if (!closes(window)) {
            return false;
        }
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        } else {
            window->close();
        }
        return true;
    }
    // Escape reaches the window itself only when nothing inside took it; a dialog already
    // rejects on it, a side window closes.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && widget->isWindow() &&
        closes(widget) && qobject_cast<QDialog*>(widget) == nullptr) {
        widget->close();
        return true;
    }
    return false;
}

} // namespace trevanor
