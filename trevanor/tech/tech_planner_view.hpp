// The technical planner: the plan form beside its results, or in tabs on a narrow pane; a cave
// plan in the cave wizard unless the classic form is chosen.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedLayout;
class QTabWidget;

namespace trevanor {

class PlannerToolbar;
class SharePlanSheet;
class HelpTour;
class Store;
class TechEditor;
class TechResults;
class VizuWizardHost;

class TechPlannerView : public QWidget {
    Q_OBJECT
public:
    /// `lineHome` leaves the guided cave line flow; without it the flow's start does nothing.
    explicit TechPlannerView(Store& store, QWidget* parent = nullptr,
                             std::function<void()> lineHome = {});

    /// The form's width beside the results on a pane `paneWidth` wide.
    static int formWidth(int paneWidth);
    bool sideBySide() const { return sideBySide_; }
    TechResults* resultsPane() const { return pane_; }
    /// The share sheet while it is open.
    SharePlanSheet* shareSheet() const;
    /// Shows the share sheet for the current plan.
    void sharePlan();
    /// The coach tour over the form.
    HelpTour* tour() const { return tour_; }

    /// The classic form is chosen for cave plans.
    bool classic() const { return classic_; }
    /// The cave wizard is shown: the plan has a cave plan and the classic form is not chosen.
    bool wizard() const;
    /// Switches a cave plan between the wizard and the classic form.
    void toggleClassic();
    /// The wizard's step, remembered while the screen lives.
    ostrakel::VizuSteps::Step vizuStep() const { return vizuStep_; }
    /// The wizard while it is shown.
    VizuWizardHost* wizardHost() const;
    /// Chooses the wizard's step for a plan shown for the first time since the last choice.
    void openSteps();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange(bool sideBySide);
    /// The wizard, or the form and results laid out for the pane's width.
    void present();

    Store& store_;
    QScrollArea* form_;
    QWidget* results_;
    TechResults* pane_;
    QWidget* wide_;
    QTabWidget* tabs_;
    QStackedLayout* stack_;
    bool sideBySide_ = false;
    PlannerToolbar* toolbar_;
    QPointer<SharePlanSheet> share_;
    bool glossaryOpen_ = false;
    HelpTour* tour_ = nullptr;
    std::function<void()> lineHome_;
    bool classic_ = false;
    ostrakel::VizuSteps::Step vizuStep_ = ostrakel::VizuSteps::Step::vizu;
    std::optional<ostrakel::Uuid> vizuStepPlan_{};
    QPointer<VizuWizardHost> host_;
};

} // namespace trevanor
