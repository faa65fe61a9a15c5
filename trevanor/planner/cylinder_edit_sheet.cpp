// The sheet that edits one cylinder of the plan: gas, size and start pressure.
#include "trevanor/planner/cylinder_edit_sheet.hpp"

#include "trevanor/controls/cylinder_size_field.hpp"
#include "trevanor/controls/gas_editor.hpp"
#include "trevanor/controls/num_field.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;

CylinderEditSheet::CylinderEditSheet(Store& store, ostrakel::Cylinder cylinder, QWidget* parent)
    : QDialog(parent), store_(store), cylinder_(std::move(cylinder)) {
    setObjectName("plan.cylinderSheet");
    setWindowTitle(q(text(TextId{10500})));
    auto* column = new QVBoxLayout(this);

    auto* gas = new GasEditor(cylinder_.gas, false, this);
    gas->setStem("plan.cylinderSheet.gas");
    connect(gas, &GasEditor::gasEdited, this,
            [this](const ostrakel::Gas& mix) { cylinder_.gas = mix; });
    column->addWidget(gas);

    auto* row = new QHBoxLayout;
    CylinderSizeField::Options sizeOptions;
    sizeOptions.lowerLitres = 0.1;
    sizeOptions.upperLitres = 50;
    sizeOptions.width = 56;
    auto* size =
        new CylinderSizeField(sizeOptions, cylinder_.volumeL, cylinder_.startPressureBar, this);
    size->setStem("plan.cylinderSheet.size");
    connect(size, &CylinderSizeField::litresEdited, this,
            [this](double litres) { cylinder_.volumeL = litres; });
    row->addWidget(size);
    NumField::Options pressureOptions;
    pressureOptions.label = QStringLiteral("×");
    pressureOptions.format.step = 10;
    pressureOptions.format.lower = 1;
    pressureOptions.format.upper = 400;
    pressureOptions.format.quantity = ostrakel::UnitQuantity::pressure;
    pressureOptions.width = 60;
    auto* pressure = new NumField(pressureOptions, cylinder_.startPressureBar, this);
    pressure->setStem("plan.cylinderSheet.pressure");
    connect(pressure, &NumField::valueEdited, this, [this, size](double bar) {
        cylinder_.startPressureBar = bar;
        size->setValue(cylinder_.volumeL, bar);
    });
    row->addWidget(pressure);
    row->addStretch(1);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(q(text(TextId{579})), this);
    cancel->setObjectName("plan.cylinderSheet.cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* apply = new QPushButton(q(text(TextId{1308})), this);
    apply->setObjectName("plan.cylinderSheet.apply");
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] {
        this->apply();
        accept();
    });
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);
}

void CylinderEditSheet::apply() {
    store_.setTech(PlanCylinders::puttingCylinder(store_.tech(), cylinder_));
}

} // namespace trevanor
