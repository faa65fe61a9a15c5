// The sheet that edits one cylinder of the plan: mix, size, fill and, for deco and bailout
// cylinders, role, use and switch partial pressure.
#include "trevanor/planner/cylinder_edit_sheet.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::GasRole;
using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// The entry field starts at 0, so an absent value can be shown and typed as 0; this limit
// separates that from a real pressure. 0.18 itself is kept.
constexpr double lowestSwitchPpO2 = 0.18;

// Builds one numeric row with the width shared by the whole sheet. The step and limits are in the
// unit the field is given, so percent fields work in 0 to 100 while the cylinder stores fractions.
NumField* cylinderField(const QString& label, double step, double lower, double upper, int digits,
                        std::string unit, std::optional<ostrakel::UnitQuantity> quantity,
                        double value, const char* stem, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.digits = digits;
    options.format.unit = std::move(unit);
    options.format.quantity = quantity;
    options.width = 64;
    auto* number = new NumField(options, value, parent);
    number->setStem(QString::fromLatin1(stem));
    return number;
}

} // namespace

// An entry of 32 gives 0.32, 3 is raised to 0.05 and 120 is cut to 1.
double CylinderEditSheet::oxygenFraction(double percent) {
    return std::min(std::max(percent / 100, 0.05), 1.0);
}

// The lower bound is applied first, so the room left by the oxygen decides: beside 0.18 an entry
// of 45 gives 0.45 and 90 gives 0.82. Beside pure oxygen the result is 0.
double CylinderEditSheet::heliumFraction(double percent, double fO2) {
    return std::min(std::max(percent / 100, 0.0), 1 - fO2);
}

std::optional<double> CylinderEditSheet::switchPpO2(double entered) {
    if (entered < lowestSwitchPpO2) {
        return std::nullopt;
    }
    return entered;
}

// The store is held by reference and must outlive the sheet. Its plan is read when Apply runs, not
// when the sheet opens, so other changes made to the plan meanwhile are kept.
CylinderEditSheet::CylinderEditSheet(Store& store, ostrakel::Cylinder cylinder, QWidget* parent)
    : CylinderEditSheet(
          std::move(cylinder),
          [&store](const ostrakel::Cylinder& edited) {
              store.setTech(PlanCylinders::puttingCylinder(store.tech(), edited));
          },
          parent) {}

// Each control writes straight into the sheet's copy as it is edited. The copy leaves the sheet
// only through apply(), which is why Cancel needs no undo.
CylinderEditSheet::CylinderEditSheet(ostrakel::Cylinder cylinder, Apply onApply, QWidget* parent)
    : QDialog(parent), cylinder_(std::move(cylinder)), apply_(std::move(onApply)) {
    setObjectName("plan.cylinderSheet");
    setWindowTitle(q(text(TextId{10500})));
    setMinimumSize(340, 360);
    auto* column = new QVBoxLayout(this);

    auto* oxygen = cylinderField(QStringLiteral("O₂ %"), 1, 5, 100, 0, {}, std::nullopt,
                                 cylinder_.gas.fO2 * 100, "plan.cylinderSheet.o2", this);
    auto* helium = cylinderField(QStringLiteral("He %"), 5, 0, 95, 0, {}, std::nullopt,
                                 cylinder_.gas.fHe * 100, "plan.cylinderSheet.he", this);
    gasName_ = new QLabel(this);
    gasName_->setObjectName("plan.cylinderSheet.gasName");
    // Writes both fields back from the stored fractions, so a limited entry is seen at once:
    // helium typed as 90 beside 18 % oxygen turns into 82. The name is made from the same
    // fractions and cannot drift from the fields.
    auto showGas = [this, oxygen, helium] {
        oxygen->setValue(cylinder_.gas.fO2 * 100);
        helium->setValue(cylinder_.gas.fHe * 100);
        gasName_->setText(q(ostrakel::PlanFormatter::gasFullName(cylinder_.gas)));
    };
    // Helium is left as it is when oxygen changes, even when the two then exceed 100 %.
    connect(oxygen, &NumField::valueEdited, this, [this, showGas](double percent) {
        cylinder_.gas.fO2 = oxygenFraction(percent);
        showGas();
    });
    // Helium gives way to oxygen here: it is limited by the oxygen fraction stored at this moment.
    connect(helium, &NumField::valueEdited, this, [this, showGas](double percent) {
        cylinder_.gas.fHe = heliumFraction(percent, cylinder_.gas.fO2);
        showGas();
    });
    showGas();
    column->addWidget(oxygen);
    column->addWidget(helium);
    column->addWidget(gasName_);

    // Imperial divers name a cylinder by the cubic feet it holds at its fill; the litres stay
    // as stored unless the size itself is typed.
    auto* volume =
        new CylinderSizeField({.label = q(text(143)), .lowerLitres = 1, .upperLitres = 50},
                              cylinder_.volumeL, cylinder_.sizePressureBar(), this);
    volume->setStem(QStringLiteral("plan.cylinderSheet.size"));
    connect(volume, &CylinderSizeField::litresEdited, this,
            [this](double litres) { cylinder_.volumeL = litres; });
    column->addWidget(volume);
    auto* pressure =
        cylinderField(q(text(99)), 10, 50, 300, 0, {}, ostrakel::UnitQuantity::pressure,
                      cylinder_.startPressureBar, "plan.cylinderSheet.pressure", this);
    // The size field depends on the pressure as well as the litres, so a new fill has to be passed
    // on to it. The litres handed over are the stored ones, unchanged.
    connect(pressure, &NumField::valueEdited, this, [this, volume](double bar) {
        cylinder_.startPressureBar = bar;
        volume->setValue(cylinder_.volumeL, cylinder_.sizePressureBar());
    });
    column->addWidget(pressure);

    roleGroup_ = new QWidget(this);
    roleGroup_->setObjectName("plan.cylinderSheet.roleGroup");
    auto* group = new QVBoxLayout(roleGroup_);
    group->setContentsMargins(0, 0, 0, 0);
    group->addWidget(new QLabel(q(text(62)), roleGroup_));
    auto* role = new ChoiceChips({{q(text(875)), static_cast<int>(GasRole::bailout)},
                                  {q(text(61)), static_cast<int>(GasRole::deco)}},
                                 static_cast<int>(cylinder_.role), roleGroup_);
    role->setObjectName("plan.cylinderSheet.role");
    role->setStem("plan.cylinderSheet.role");
    // The chips carry the role as an integer, cast back here. The role is stored first because
    // showRole() reads it from the copy.
    connect(role, &ChoiceChips::selectionWritten, this, [this, role](const QVariant& value) {
        cylinder_.role = static_cast<GasRole>(value.toInt());
        role->setSelection(value);
        showRole();
    });
    group->addWidget(role);
    auto* enabled = new QCheckBox(q(text(64)), roleGroup_);
    enabled->setObjectName("plan.cylinderSheet.enabled");
    enabled->setChecked(cylinder_.enabled);
    connect(enabled, &QCheckBox::toggled, this, [this](bool on) { cylinder_.enabled = on; });
    group->addWidget(enabled);
    // An absent pressure is shown as 0, and switchPpO2() turns 0 back into an absent one, so
    // writing the shown value back changes nothing.
    auto* switchField = cylinderField(q(text(65)), 0.1, 0, 1.6, 2, {}, std::nullopt,
                                      cylinder_.switchPpO2.value_or(0),
                                      "plan.cylinderSheet.switchPpO2", roleGroup_);
    connect(switchField, &NumField::valueEdited, this,
            [this](double ppO2) { cylinder_.switchPpO2 = switchPpO2(ppO2); });
    group->addWidget(switchField);
    column->addWidget(roleGroup_);
    // Sets the first visibility; it needs the group to exist and the copy to hold its role.
    showRole();
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(q(text(68)), this);
    cancel->setObjectName("plan.cylinderSheet.cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* apply = new QPushButton(q(text(67)), this);
    apply->setObjectName("plan.cylinderSheet.apply");
    apply->setDefault(true);
    // The button's local name hides the method, hence the explicit this. The cylinder is handed
    // over before accept(), so whoever waits for the dialog to finish finds the plan already
    // changed.
    connect(apply, &QPushButton::clicked, this, [this] {
        this->apply();
        accept();
    });
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);
}

// The chips offer just the two roles tested here, so using them cannot make the group vanish. A
// cylinder opened with another role keeps the group hidden and its role unchanged.
void CylinderEditSheet::showRole() {
    roleGroup_->setVisible(cylinder_.role == GasRole::deco || cylinder_.role == GasRole::bailout);
}

// Does not close the sheet, so it can also be called directly. Without a callback it does nothing.
void CylinderEditSheet::apply() {
    if (apply_) {
        apply_(cylinder_);
    }
}

} // namespace trevanor
