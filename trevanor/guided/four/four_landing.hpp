// The landing page of the four-section layout: the create card, the last plans and the card of
// all planners.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/sync/sync_account.hpp"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace trevanor {

class FourRowButton;
class HeldBadge;
class PlanTabContext;

/// Built once; `refresh` puts the texts, the last plan and the continue item in place.
class FourLanding : public QWidget {
    Q_OBJECT
public:
    /// Work the landing page offers to continue.
    struct Continue {
        QString sub;
        std::function<void()> action;
    };

    explicit FourLanding(PlanTabContext& ctx, QWidget* parent = nullptr);

    void refresh();

    /// The saved plans newest first by save time (equal times keep their order), at most five.
    static std::vector<ostrakel::PlanInput> recent(const std::vector<ostrakel::PlanInput>& saved);
    /// An unsaved cave draft of the planner first, else the active mode's interview once two of
    /// its steps are answered; none otherwise.
    static std::optional<Continue> continueItem(PlanTabContext& ctx);
    /// Signed in to an account server: a refresh token and a server address.
    static bool signedIn(const ostrakel::SyncAccount& account);

    /// The rows of the card of all planners, in order.
    struct Planner;
    static const std::array<Planner, 9>& planners();

private:
    void openLast();
    void multiLevel(bool ccr);

    PlanTabContext& ctx_;
    FourRowButton* hero_;
    QLabel* editHeading_;
    FourRowButton* continue_;
    FourRowButton* last_;
    /// Beside the last-plan row while that plan waits in a sync conflict.
    HeldBadge* lastHeld_;
    QLabel* none_;
    FourRowButton* allPlans_;
    QLabel* plannersHeading_;
    std::array<FourRowButton*, 9> planners_{};
    /// The plan the last-plan row shows.
    std::optional<ostrakel::PlanInput> lastPlan_;
};

} // namespace trevanor
