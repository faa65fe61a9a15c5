// The wizard's result step: the verdict, the place and the slate.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include "ostrakel/cave/timeline/vizu_verdict.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class HelpWhyBlock;
class PlanTotalsView;
class TissuePressureTimeChart;
class VizuChecklistCard;
class VizuLinePrintButton;
class VizuLogFromPlanButton;
class VizuPlaceBlock;

/// Shows what the state holds and acts only through the context and the wizard's callbacks.
class VizuResultStep : public VizuWizardPage {
    Q_OBJECT
public:
    /// Hands the wet notes on; the default opens a mail with them.
    using Share = std::function<void(const QString&)>;

    VizuResultStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;
    void setShare(Share share) { share_ = std::move(share); }
    /// The cave screens' feature batch switch, as the host reads it from the user defaults.
    void setFixOn(bool on);

private:
    void build(const VizuPageState& state);
    /// `fresh`: another calculation than the last one drawn.
    void showVerdict(const std::optional<ostrakel::VizuVerdict::Verdict>& verdict,
                     const VizuPageState& state, bool fresh);
    void showLinePrint(const VizuPageState& state);

    std::optional<VizuPageState> state_;
    std::weak_ptr<VizuShown> shownFor_;
    Share share_;
    bool fixOn_ = true;
    QWidget* content_;
    QVBoxLayout* column_;
    QWidget* progress_ = nullptr;
    QWidget* verdictBlock_ = nullptr;
    QVBoxLayout* verdictCards_ = nullptr;
    std::optional<ostrakel::VizuVerdict::Verdict> verdictShown_;
    std::optional<std::string> reasonShown_;
    std::vector<ostrakel::PlanWarning> assumptionsShown_;
    std::optional<bool> noLineShown_;
    QWidget* verdictCard_ = nullptr;
    QWidget* noLine_ = nullptr;
    HelpWhyBlock* why_ = nullptr;
    QPushButton* fix_ = nullptr;
    QLabel* name_ = nullptr;
    PlanTotalsView* totals_ = nullptr;
    TissuePressureTimeChart* tissue_ = nullptr;
    std::optional<ostrakel::PlanResult> tissueShown_;
    VizuChecklistCard* checklist_ = nullptr;
    std::optional<ostrakel::PlanInput> checklistShown_;
    VizuPlaceBlock* place_ = nullptr;
    QPushButton* slate_ = nullptr;
    QLabel* slateNote_ = nullptr;
    VizuLinePrintButton* print_ = nullptr;
    QPushButton* shareButton_ = nullptr;
    QPushButton* save_ = nullptr;
    VizuLogFromPlanButton* log_ = nullptr;
};

} // namespace trevanor
