// The page on which the diver works out a gas set on a stand-alone draft plan before it goes
// to the planner, into an equipment kit or into the current plan.
#pragma once

#include "trevanor/planner/cylinder_edit_sheet.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace ostrakel {
class GasSetDraftModel;
}

namespace trevanor {

class GasProposalCard;
class Store;

/// Owns no plan: every edit takes the model's draft, changes a copy and hands it to the model.
class GasSetPage : public QWidget {
    Q_OBJECT
public:
    /// The hand-overs to the state; an empty `toCurrent` offers no merge button.
    struct Actions {
        std::function<void(const ostrakel::PlanInput&)> toPlanner;
        std::function<void(const ostrakel::PlanInput&)> saveKit;
        std::function<void(const ostrakel::PlanInput&)> toCurrent;
    };

    /// The cylinder whose sheet is open; a new id for every opening.
    struct ProposalEditTarget {
        ostrakel::Uuid id;
        ostrakel::Cylinder cylinder;
        std::int64_t index; ///< −1: appended on confirmation
    };

    /// `currentPlan` only names the plan in the merge question.
    GasSetPage(Store& store, std::optional<ostrakel::PlanInput> currentPlan, Actions actions,
               QWidget* parent = nullptr);

    GasProposalCard* card() const { return card_; }
    CylinderEditSheet* sheet() const { return sheet_; }
    const std::optional<ProposalEditTarget>& editing() const { return editing_; }
    QMessageBox* reproposeConfirm() const { return reproposeConfirm_; }
    QMessageBox* currentConfirm() const { return currentConfirm_; }
    QMessageBox* noticeAlert() const { return noticeAlert_; }

    /// A level 9 m shallower than the last (at least 3 m) for 10 min on its cylinder.
    static ostrakel::PlanInput withAddedLevel(const ostrakel::PlanInput& plan);
    /// EAN50, 11.1 L at the standard fill of the diver's units (200 bar; 3000 psi): bailout on
    /// a rebreather, else deco.
    static ostrakel::Cylinder newCylinder(const ostrakel::PlanInput& plan);
    /// The bailout rate shown: the stored one, else the calculated bottom rate.
    static double bailoutRate(const ostrakel::PlanSettings& settings);

private:
    ostrakel::GasSetDraftModel& model() const;
    void set(ostrakel::PlanInput plan, bool userEdit);
    void change(const std::function<void(ostrakel::PlanInput&)>& edit, bool userEdit);
    void refresh();
    void buildTop(QVBoxLayout* column);
    void buildBottom(QVBoxLayout* column);
    void openSheet(ostrakel::Cylinder cylinder, std::int64_t index);
    void askRepropose();
    void askCurrent();
    void showNotice();

    Store& store_;
    std::optional<ostrakel::PlanInput> currentPlan_;
    Actions actions_;
    std::optional<ProposalEditTarget> editing_;

    QVBoxLayout* topOuter_;
    QWidget* top_ = nullptr;
    QVBoxLayout* bottomOuter_;
    QWidget* bottom_ = nullptr;
    GasProposalCard* card_;
    QWidget* proposalBox_;
    QPointer<CylinderEditSheet> sheet_;
    QPointer<QMessageBox> reproposeConfirm_;
    QPointer<QMessageBox> currentConfirm_;
    QPointer<QMessageBox> noticeAlert_;
};

} // namespace trevanor
