// Ctrl+W and Escape close whichever dialog, sheet or side window has them; Ctrl+Q quits from any.
#pragma once

#include <QObject>

#include <functional>

class QCoreApplication;
class QWidget;

namespace trevanor {

/// An application-wide event filter. A Close key (Ctrl+W) or Escape that no control inside took
/// closes the window it reached: a dialog or sheet is rejected, as its Cancel would; a side
/// window (the manual, the glossary) is closed. The main window never closes on them. Ctrl+Q
/// quits from any of these windows and from the main window alike (`quit`).
class WindowKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one filter on `app` (again: nothing), owned by it. `endApp` runs once the main
    /// window has closed on Ctrl+Q (the application passes `QCoreApplication::quit`); empty:
    /// nothing more happens.
    static void install(QCoreApplication& app, std::function<void()> endApp = {});
    /// Replaces the installed filter's `endApp` (none installed: nothing).
    static void setEndApp(std::function<void()> endApp);
    /// True for the windows the keys close.
    static bool closes(const QWidget* window);
    /// Rejects the open dialogs and sheets, the innermost first, then closes the main window and
    /// ends the application; stops at one that stays open to ask about unsaved work.
    static void quit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> endApp_;
};

} // namespace trevanor
