// The keys go back where they were when a sheet closes.
#include "trevanor/controls/sheet_return.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace trevanor {

namespace {

constexpr const char* returnName = "sheet.return";

class SheetReturn : public QObject {
public:
    explicit SheetReturn(QDialog* sheet) : QObject(sheet), sheet_(sheet) {
        setObjectName(QString::fromLatin1(returnName));
        sheet->installEventFilter(this);
    }

    /// Notes where the keys are in the window below, before the sheet takes them.
    void mark() {
        QWidget* parent = sheet_ ? sheet_->parentWidget() : nullptr;
        window_ = parent != nullptr ? parent->window() : nullptr;
        keys_ = nullptr;
        if (window_ == nullptr) {
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        keys_ = focus != nullptr && focus->window() == window_ ? focus : window_->focusWidget();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == sheet_) {
            if (event->type() == QEvent::Show) {
                mark();
            } else if (event->type() == QEvent::Hide) {
                giveBack();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void giveBack() {
        QWidget* window = window_;
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        // Without this a window system that gives the keys to no window when a transient one
        // goes leaves the first shortcut unheard; a second sheet opened meanwhile keeps them.
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != sheet_ && modal->isVisible()) {
            return;
        }
        window->activateWindow();
        QWidget* keys = keys_;
        if (keys != nullptr && keys->window() == window && keys->isVisible() && keys->isEnabled()) {
            keys->setFocus(Qt::ActiveWindowFocusReason);
        } else if (window->focusWidget() == nullptr) {
            window->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    /// Held as a widget: the filter still hears the sheet while it is destroyed.
    QPointer<QWidget> sheet_;
    QPointer<QWidget> window_;
    QPointer<QWidget> keys_;
};

} // namespace

void returnKeysAfter(QDialog* sheet) {
    if (sheet == nullptr || sheet->findChild<QObject*>(QString::fromLatin1(returnName),
                                                       Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* keeper = new SheetReturn(sheet);
    if (sheet->isVisible()) {
        keeper->mark();
    }
}

} // namespace trevanor
