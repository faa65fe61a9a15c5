// Closing the main window, by Ctrl+Q or by the window's own button, while typed work is open.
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
        // "Discard" goes on with the quit, which closes this window again and ends the
        // application.
        quitGuard_ = new DiscardGuard(
            this, [this] { return typedWork(); }, [] { WindowKeys::quit(); });
    }
    if (quitGuard_->holds()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace trevanor
