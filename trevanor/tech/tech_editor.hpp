// The technical plan form: its sections in a fixed order, shown by the kind of plan.
#pragma once

#include "trevanor/planner/cylinder_edit_sheet.hpp"

#include <QPointer>
#include <QWidget>

class QGroupBox;

namespace ostrakel {
struct PlanInput;
} // namespace ostrakel

namespace trevanor {

class GasProposalCard;
class HelpRequiredBanner;
class OwEnvCard;
class Store;

class TechEditor : public QWidget {
    Q_OBJECT
public:
    explicit TechEditor(Store& store, QWidget* parent = nullptr);

    bool isCCR() const;
    /// Whether the gas source section belongs in the form of `plan`.
    static bool showsGasSource(const ostrakel::PlanInput& plan);
    /// Opens the cylinder sheet for the plan's first editable cylinder; false when there is
    /// none.
    bool editFirstCylinder();
    /// Opens the cylinder sheet on `cylinder`, in place of an open one.
    void editCylinder(const ostrakel::Cylinder& cylinder);
    /// The open cylinder sheet, if any.
    CylinderEditSheet* sheet() const { return sheet_; }
    GasProposalCard* proposalCard() const { return proposalCard_; }
    HelpRequiredBanner* requiredBanner() const { return banner_; }

private:
    void refresh();
    void openCylindersRequested();

    Store& store_;
    HelpRequiredBanner* banner_;
    QGroupBox* env_;
    OwEnvCard* envCard_;
    /// The water card's place: held while the pointer stays on the form once it is confirmed.
    QWidget* envRoom_;
    QGroupBox* loop_;
    QGroupBox* levels_;
    QGroupBox* route_;
    // Cave level and rules sections.
    QGroupBox* vizuLevel_;
    QGroupBox* vizuRules_;
    QGroupBox* vizuAdvisor_;
    QGroupBox* vizuSheet_;
    QGroupBox* bailoutSettings_;
    QGroupBox* gasSource_;
    QWidget* gasSourceCard_;
    GasProposalCard* proposalCard_;
    QGroupBox* scr_;
    QPointer<CylinderEditSheet> sheet_;
};

} // namespace trevanor
