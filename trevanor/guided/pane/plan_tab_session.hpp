// What the Plan pane keeps while the window lives: its pages' shared state, and the requests
// of the state it answers even while the pane is being built anew.
#pragma once

#include "trevanor/guided/onboarding_draft.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"

#include <QObject>

#include <cstdint>

namespace trevanor {

class Store;

/// The window makes one and keeps it; every Plan pane it shows is built over it, so the pane's
/// pages come back as they were left (the cave line flow's start dot lands on its start page).
class PlanTabSession : public QObject {
    Q_OBJECT
public:
    /// `threeActionMenu`: the launch switched the three-action menu on (isolated build only).
    PlanTabSession(Store& store, PlanTabContext::Go go, bool threeActionMenu,
                   QObject* parent = nullptr);

    PlanTabContext& context() { return ctx_; }
    Store& store() const { return ctx_.store(); }
    bool threeActionMenu() const { return threeActionMenu_; }
    /// How many plan-summary refreshes unit changes asked for.
    int unitRefreshes() const { return unitRefreshes_; }
    int languageRefreshes() const { return languageRefreshes_; }

    /// The first-run interview as far as the diver got.
    OnboardingDraft& onboarding() { return onboarding_; }

    /// Another screen asked for the guided planner's mode choice; nothing for 0 or less.
    void guideRequested(std::int64_t count);

private:
    PlanTabContext ctx_;
    bool threeActionMenu_;
    std::int64_t lastGuide_;
    OnboardingDraft onboarding_;
    int unitRefreshes_ = 0;
    int languageRefreshes_ = 0;
};

} // namespace trevanor
