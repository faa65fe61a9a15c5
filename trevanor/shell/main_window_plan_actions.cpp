// The File menu's plan actions: on the plan of the page shown, or off with the reason.
#include "trevanor/shell/main_window.hpp"

#include "trevanor/controls/page_save.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QAbstractButton>
#include <QAction>

namespace trevanor {

namespace {

using ostrakel::TextId;

constexpr TextId noPlannerPlanText{30850};
constexpr TextId shownPlanSavedText{31060};
constexpr TextId shownPlanNotReadyText{31061};

} // namespace

bool MainWindow::plannerShown() const {
    return pageBuilt_ && pageShown_.isOld() &&
           (pageShown_.section == AppSection::ocTech || pageShown_.section == AppSection::ccr);
}

void MainWindow::offerPlanActions() {
    if (newPlan_ == nullptr || savePlan_ == nullptr || copyWetNotes_ == nullptr) {
        return;
    }
    // Replaced, saved or copied from another page, the planner's plan is one the diver does
    // not see there: on the recreational or guided planner it would pass for the plan shown.
    const bool planner = plannerShown();
    const auto offer = [](QAction* action, bool on, const QString& reason) {
        action->setEnabled(on);
        action->setToolTip(reason.isEmpty() ? action->text() : reason);
        action->setStatusTip(reason);
    };
    const QString elsewhere = planner ? QString() : q(ostrakel::I18n::text(noPlannerPlanText));
    offer(newPlan_, planner, elsewhere);
    offer(copyWetNotes_, planner, elsewhere);
    // A page with a Save of its own saves its plan by that button, as the diver would.
    const PageSave* own = planner ? nullptr : PageSave::shownUnder(page_);
    if (own == nullptr) {
        offer(savePlan_, planner, elsewhere);
        return;
    }
    offer(savePlan_, own->ready(),
          own->ready()   ? QString()
          : own->saved() ? q(ostrakel::I18n::text(shownPlanSavedText))
                         : q(ostrakel::I18n::text(shownPlanNotReadyText)));
}

void MainWindow::savePlanShown() {
    if (plannerShown()) {
        store_.plans().saveBuilt();
        return;
    }
    if (const PageSave* own = PageSave::shownUnder(page_); own != nullptr && own->ready()) {
        own->button()->click();
    }
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == PageSave::changedEvent()) {
        offerPlanActions();
        return true;
    }
    return QMainWindow::event(event);
}

} // namespace trevanor
