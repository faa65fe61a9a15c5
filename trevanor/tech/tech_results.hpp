// The result pane of the technical planner: the plan or bailout switch, the summary chips, the
// status and warnings, and the result tabs. It shows what the state computed and computes
// nothing of the plan itself.
#pragma once

#include "trevanor/planner/results/result_tab.hpp"

#include "ostrakel/help/help_why.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <QWidget>

#include <array>

class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace trevanor {

class BailoutView;
class ChoiceChips;
class CompareView;
class ContingencyView;
class FitScrollArea;
class GasView;
class HelpWhyBlock;
class NotesView;
class PlanTripLines;
class PlanTotalsView;
class ProfileChart;
class RuntimeTable;
class SlateView;
class Store;
class TissueGraph;
class TissueHeatMap;
class TissuePressureTimeChart;
class TwoPlanCompare;
class VizuResultsView;
class WarningsView;
class WeightsCard;

class TechResults : public QWidget {
    Q_OBJECT
public:
    explicit TechResults(Store& store, QWidget* parent = nullptr);

    ResultTab tab() const { return tab_; }
    void setTab(ResultTab tab);

    /// The result the pane shows: the cave result's plan for a cave plan outside the bailout
    /// view when there is one, else the state's selected result.
    ostrakel::PlanResult shown() const;
    bool isVizu() const;
    bool busy() const;
    bool gasOk() const;
    /// The reasons behind the verdict: none for a cave plan in its bailout view or without a
    /// sound cave result.
    std::optional<ostrakel::HelpWhy::Chain> whyChain() const;
    /// The summary chips' texts, in order.
    QStringList chipTexts() const;

    QTabBar* tabBar() const { return tabBar_; }
    /// Everything above the tab bar, scrolling in a short window.
    FitScrollArea* upperPart() const { return upper_; }
    ProfileChart* profileChart() const { return chart_; }
    RuntimeTable* runtimeTable() const { return table_; }
    CompareView* compareView() const { return compare_; }
    ContingencyView* contingencyView() const { return contingency_; }
    TwoPlanCompare* twoPlanCompare() const { return twoPlan_; }
    TissuePressureTimeChart* tissuePressure() const { return tissuePressure_; }
    TissueHeatMap* tissueHeatMap() const { return tissueHeatMap_; }
    NotesView* notesView() const { return notes_; }
    SlateView* slateView() const { return slate_; }
    VizuResultsView* vizuResults() const { return vizuResults_; }
    WeightsCard* weightsCard() const { return weights_; }
    PlanTripLines* tripLines() const { return tripLines_; }

signals:
    void tabChanged(trevanor::ResultTab tab);

private:
    void build();
    void refresh();
    void refreshTab();
    /// A cave plan's slate tab is offered only once the plan is built; it says why not.
    void offerSlateTab();
    void buildSummary(const ostrakel::PlanResult& r);

    Store& store_;
    ResultTab tab_ = ResultTab::table;
    std::array<bool, allResultTabs.size()> stale_{};

    QWidget* body_ = nullptr;
    FitScrollArea* upper_ = nullptr;
    QWidget* bailoutBox_ = nullptr;
    ChoiceChips* bailoutSwitch_ = nullptr;
    QVBoxLayout* bailoutNotes_ = nullptr;
    QLabel* progress_ = nullptr;
    QWidget* summary_ = nullptr;
    PlanTotalsView* totals_ = nullptr;
    QWidget* chips_ = nullptr;
    QVBoxLayout* summaryLines_ = nullptr;
    HelpWhyBlock* why_ = nullptr;
    WeightsCard* weights_ = nullptr;
    QLabel* status_ = nullptr;
    QVBoxLayout* vizuLines_ = nullptr;
    WarningsView* warnings_ = nullptr;
    PlanTripLines* tripLines_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* busyPage_ = nullptr;
    RuntimeTable* table_ = nullptr;
    ProfileChart* chart_ = nullptr;
    GasView* gas_ = nullptr;
    TissuePressureTimeChart* tissuePressure_ = nullptr;
    QVBoxLayout* tissuesColumn_ = nullptr;
    TissueHeatMap* tissueHeatMap_ = nullptr;
    TissueGraph* tissueGraph_ = nullptr;
    TwoPlanCompare* twoPlan_ = nullptr;
    CompareView* compare_ = nullptr;
    ContingencyView* contingency_ = nullptr;
    QLabel* noBailout_ = nullptr;
    BailoutView* bailout_ = nullptr;
    NotesView* notes_ = nullptr;
    SlateView* slate_ = nullptr;
    VizuResultsView* vizuResults_ = nullptr;
    std::array<QWidget*, allResultTabs.size()> pageOf_{};
};

} // namespace trevanor
