// The Plan pane's navigation state and inputs.
#include "trevanor/guided/pane/plan_tab_context.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <utility>

namespace trevanor {

PlanTabContext::PlanTabContext(Store& store, Go go, QObject* parent)
    : QObject(parent), store_(store), go_(std::move(go)) {}

ostrakel::DuzeduridViewModel& PlanTabContext::vm() const {
    return store_.guided().duzedurid();
}

void PlanTabContext::update(const std::function<void(PlanTabState&)>& change) {
    PlanTabState next = state_;
    change(next);
    if (next == state_) {
        return;
    }
    state_ = std::move(next);
    emit stateChanged();
}

void PlanTabContext::go(AppSection section) const {
    if (go_) {
        go_(section);
    }
}

void PlanTabContext::pick(ostrakel::ProvMode mode) {
    vm().selectMode(mode);
}

void PlanTabContext::showCaveStart() {
    pick(ostrakel::ProvMode::vizu);
    // Each of these would put another page of the pane in front of the start page.
    update([](PlanTabState& s) {
        s.showModes = false;
        s.started = false;
        s.menuOff = true;
        s.fourPage = FourPage::vizu;
    });
}

void PlanTabContext::newVizuPlan(bool ccr) {
    store_.wizard().newVizuWizardPlan(ccr);
    // The planner follows the plan that was opened, whatever was asked for.
    go(store_.tech().isCCR() ? AppSection::ccr : AppSection::ocTech);
}

void PlanTabContext::announce(const QString& text) {
    announcements_.push_back(text);
    emit announced(text);
}

} // namespace trevanor
