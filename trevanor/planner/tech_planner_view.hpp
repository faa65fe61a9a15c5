// The technical planner: the plan form beside its results, or in tabs on a narrow pane.
#pragma once

#include <QPointer>
#include <QWidget>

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

class TechPlannerView : public QWidget {
    Q_OBJECT
public:
    explicit TechPlannerView(Store& store, QWidget* parent = nullptr);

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange(bool sideBySide);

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
};

} // namespace trevanor
