// The sheet in which one advised stage is changed before it goes into the plan.
#include "trevanor/cave/vizu_proposal_edit_sheet.hpp"

#include "trevanor/cave/vizu_update.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using Rebuild::q;

namespace {

// Makes a whole-number field. `quantity` is empty for the gas percentages, which have no unit to
// convert, and set for pressure and distance.
NumField* proposalField(const QString& label, double step, double lower, double upper, int width,
                        std::optional<ostrakel::UnitQuantity> quantity, double value,
                        const char* stem, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.digits = 0;
    options.format.quantity = quantity;
    options.width = width;
    auto* number = new NumField(std::move(options), value, parent);
    number->setStem(QString::fromLatin1(stem));
    return number;
}

} // namespace

// Each edit goes into `proposal_`, and the setters put the corrected values back into the fields,
// so the sheet shows what Apply will hand over. `apply` must be callable: an empty `std::function`
// would throw when the button is clicked.
VizuProposalEditSheet::VizuProposalEditSheet(Proposal proposal, ostrakel::VizuPlan vizu,
                                             std::function<void(const Proposal&)> apply,
                                             QWidget* parent)
    : QDialog(parent), proposal_(std::move(proposal)), vizu_(std::move(vizu)),
      apply_(std::move(apply)) {
    setObjectName("vizu.proposal");
    setMinimumSize(380, 340);
    auto* column = new QVBoxLayout(this);

    auto* toolbar = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("×"), this);
    cancel->setObjectName("vizu.proposal.cancel");
    cancel->setAccessibleName(q(ostrakel::I18n::text(68)));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* confirm = new QPushButton(q(ostrakel::I18n::text(1308)), this);
    confirm->setObjectName("vizu.proposal.apply");
    // Makes Return apply the sheet. With no default marked, Qt's dialogs take the first push
    // button in the focus order, and the cancel button is created before this one.
    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, [this] {
        apply_(proposal_);
        accept();
    });
    toolbar->addWidget(cancel);
    toolbar->addStretch(1);
    toolbar->addWidget(confirm);
    column->addLayout(toolbar);

    // The proposal holds gas as fractions and the fields show percent: 0.32 appears as 32, and the
    // setters turn the edited percent back into a fraction.
    oxygen_ = proposalField(QStringLiteral("O₂ %"), 1, 5, 100, 64, std::nullopt,
                            proposal_.gas.fO2 * 100, "vizu.proposal.o2", this);
    connect(oxygen_, &NumField::valueEdited, this, &VizuProposalEditSheet::setOxygen);
    column->addWidget(oxygen_);
    helium_ = proposalField(QStringLiteral("He %"), 5, 0, 95, 64, std::nullopt,
                            proposal_.gas.fHe * 100, "vizu.proposal.he", this);
    connect(helium_, &NumField::valueEdited, this, &VizuProposalEditSheet::setHelium);
    column->addWidget(helium_);

    CylinderSizeField::Options size;
    size.label = q(ostrakel::I18n::text(143));
    size.lowerLitres = 1;
    size.upperLitres = 30;
    size.width = 64;
    volume_ = new CylinderSizeField(std::move(size), proposal_.size.volumeL, proposal_.size.fillBar,
                                    this);
    volume_->setStem("vizu.proposal.volume");
    connect(volume_, &CylinderSizeField::litresEdited, this,
            [this](double litres) { proposal_.size.volumeL = litres; });
    column->addWidget(volume_);
    fill_ = proposalField(q(ostrakel::I18n::text(99)), 10, 50, 300, 64,
                          ostrakel::UnitQuantity::pressure, proposal_.size.fillBar,
                          "vizu.proposal.fill", this);
    connect(fill_, &NumField::valueEdited, this, [this](double bar) {
        proposal_.size.fillBar = bar;
        // Cubic feet are counted at the fill: the size field follows a new fill.
        volume_->setValue(proposal_.size.volumeL, proposal_.size.fillBar);
    });
    column->addWidget(fill_);
    // The upper bound is at least 1 so that the field keeps a usable range when the target lies at
    // 0. `setDistance` applies the real limit: with a target at 0, an entry of 1 is put back to 0.
    distance_ = proposalField(
        q(ostrakel::I18n::text(1665)), 10, 0, std::max(vizu_.target().distanceM, 1.0), 72,
        ostrakel::UnitQuantity::depth, proposal_.distanceM, "vizu.proposal.distance", this);
    connect(distance_, &NumField::valueEdited, this, &VizuProposalEditSheet::setDistance);
    column->addWidget(distance_);

    gasName_ = new QLabel(this);
    gasName_->setObjectName("vizu.proposal.gasName");
    column->addWidget(gasName_);
    column->addStretch(1);
    // Has to come after both gas fields and the label exist, as it writes to all three.
    showGas();
}

// Oxygen wins over helium: helium is cut to what is left of the mix. With 21 % oxygen and 35 %
// helium, raising oxygen to a fraction of 0.80 leaves helium at min(0.35, 0.20), so the mix
// becomes 80/20.
void VizuProposalEditSheet::setOxygen(double percent) {
    proposal_.gas.fO2 = CylinderEditSheet::oxygenFraction(percent);
    proposal_.gas.fHe = std::min(proposal_.gas.fHe, 1 - proposal_.gas.fO2);
    showGas();
}

// Here oxygen stays as it is; its fraction is passed along with the percent to work out the helium
// fraction.
void VizuProposalEditSheet::setHelium(double percent) {
    proposal_.gas.fHe = CylinderEditSheet::heliumFraction(percent, proposal_.gas.fO2);
    showGas();
}

void VizuProposalEditSheet::setDistance(double metres) {
    // NaN would pass through the rounding and the clamp into the plan's distance and depth, so
    // such input leaves the proposal untouched.
    if (!std::isfinite(metres)) {
        return;
    }
    // Rounding comes before the clamp, so the target itself can be reached even when it is not a
    // whole metre: with a target at 250.4, an entry of 123.5 gives 124 and 260 gives 250.4. The
    // inner `max` keeps the upper bound from falling below 0, which `std::clamp` does not allow.
    proposal_.distanceM =
        std::clamp(std::round(metres), 0.0, std::max(vizu_.target().distanceM, 0.0));
    // Uses the distance after rounding and clamping, so depth and distance describe the same point
    // of the line.
    proposal_.depthM = routeDepth(vizu_, proposal_.distanceM);
    distance_->setValue(proposal_.distanceM);
}

// Writes both fields whichever was edited, because a change of oxygen can also lower helium.
void VizuProposalEditSheet::showGas() {
    oxygen_->setValue(proposal_.gas.fO2 * 100);
    helium_->setValue(proposal_.gas.fHe * 100);
    gasName_->setText(q(ostrakel::PlanFormatter::gasFullName(proposal_.gas)));
}

} // namespace trevanor
