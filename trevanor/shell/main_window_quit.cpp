// Typed work of a page is not lost unasked: closing the main window, by Ctrl+Q or by the
// window's own button, or leaving the page for another.
#include "trevanor/shell/main_window.hpp"

#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/guided/pane/plan_tab_session.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QCloseEvent>

namespace trevanor {

bool MainWindow::typedWork() const {
    // The first-run answers outlive their page, so leaving the Plan pane does not keep them safe.
    const bool interview = planSession_ != nullptr && planSession_->onboarding().answered() &&
                           store_.guided().duzedurid().showOnboarding();
    return interview || TypedWork::under(page_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitGuard_ == nullptr) {
        // Asked over the pages, as a sheet is: the menu bar and the sidebar stay in sight.
        // "Discard" goes on with the quit, which closes this window again and ends the
        // application.
        quitGuard_ = new DiscardGuard(
            detail_, [this] { return typedWork(); }, [] { WindowKeys::quit(); });
    }
    if (quitGuard_->holds()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::leaveAsked(const Navigation& before) {
    if (!pageBuilt_ || pageShown_ == nav_.shownPane() || !TypedWork::under(page_)) {
        return false;
    }
    // The page is built anew when it is shown again, so what was typed on it would be gone.
    leaveTo_ = nav_;
    nav_ = before;
    showNavigation();
    if (leaveGuard_ == nullptr) {
        leaveGuard_ = new DiscardGuard(
            detail_, [this] { return TypedWork::under(page_); },
            [this] {
                if (leaveTo_) {
                    nav_ = *leaveTo_;
                    leaveTo_.reset();
                    showNavigation();
                }
                // Released by its answer: the next page with typed work is asked about anew.
                leaveGuard_->deleteLater();
            });
    }
    leaveGuard_->holds();
    return true;
}

} // namespace trevanor
