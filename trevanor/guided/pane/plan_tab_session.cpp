// What the Plan pane keeps while the window lives.
#include "trevanor/guided/pane/plan_tab_session.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_requests.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <utility>

namespace trevanor {

PlanTabSession::PlanTabSession(Store& store, PlanTabContext::Go go, bool threeActionMenu,
                               QObject* parent)
    : QObject(parent), ctx_(store, std::move(go), this), threeActionMenu_(threeActionMenu),
      lastGuide_(store.requests().guideRequest()) {
    // Heard here rather than by the pane: the window builds the pane anew on both changes, and a
    // pane built during the change would never hear it.
    connect(&store, &Store::unitsChanged, this, [this] {
        ++unitRefreshes_;
        // The summaries of the modes are worked out again in the new units.
        ctx_.vm().refreshPlansAsync();
    });
    // Their texts too are worked out again: a summary made in the former language keeps its
    // warnings and names in it.
    connect(&store, &Store::languageChanged, this, [this] {
        ++languageRefreshes_;
        ctx_.vm().refreshPlansAsync();
    });
    connect(&store, &Store::changed, this, [this](Store::Field field) {
        // Only a new value asks: setting the counter to what it was is no request.
        if (field == Store::Field::guideRequest &&
            ctx_.store().requests().guideRequest() != lastGuide_) {
            lastGuide_ = ctx_.store().requests().guideRequest();
            guideRequested(lastGuide_);
        }
    });
}

void PlanTabSession::guideRequested(std::int64_t count) {
    if (count <= 0) {
        return;
    }
    const bool active = ctx_.vm().activeMode().has_value();
    ctx_.update([active](PlanTabState& s) {
        if (active) {
            s.fourPage = FourPage::landing;
            s.menuOff = true;
            s.showModes = true;
        } else {
            s.pickRig.reset();
            s.picked = false;
            s.fourPage = FourPage::create;
        }
    });
}

} // namespace trevanor
