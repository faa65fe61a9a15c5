// The sheet in which one advised stage is changed before it goes into the plan: gas, size,
// fill and drop distance.
#pragma once

#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"

#include <QDialog>

#include <functional>

class QLabel;

namespace trevanor {

class CylinderSizeField;
class NumField;

/// Works on a copy of the proposal; Apply hands the copy to `apply` once and closes, any other
/// close hands nothing. The sheet never writes the plan itself.
class VizuProposalEditSheet : public QDialog {
    Q_OBJECT
public:
    using Proposal = ostrakel::VizuStageAdvisor::Proposal;

    VizuProposalEditSheet(Proposal proposal, ostrakel::VizuPlan vizu,
                          std::function<void(const Proposal&)> apply, QWidget* parent = nullptr);

    const Proposal& proposal() const { return proposal_; }

    void setOxygen(double percent);
    void setHelium(double percent);
    /// Rounded to whole metres (halves away from zero), held on the line up to its target; the
    /// depth follows the line at the new distance.
    void setDistance(double metres);

private:
    void showGas();

    Proposal proposal_;
    ostrakel::VizuPlan vizu_;
    std::function<void(const Proposal&)> apply_;
    NumField* oxygen_;
    NumField* helium_;
    CylinderSizeField* volume_;
    NumField* fill_;
    NumField* distance_;
    QLabel* gasName_;
};

} // namespace trevanor
