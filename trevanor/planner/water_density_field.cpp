// The water density input: a three-decimal field over the four usual densities as chips.
#include "trevanor/planner/water_density_field.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/num_field.hpp"
#include "trevanor/controls/rebuild.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;
namespace WaterDensity = ostrakel::WaterDensity;

namespace {

NumField::Options fieldOptions() {
    NumField::Options o;
    o.label = q(ostrakel::I18n::text(ostrakel::WaterDensityText::field));
    o.format.step = WaterDensity::stepKgL;
    o.format.lower = WaterDensity::minKgL;
    o.format.upper = WaterDensity::maxKgL;
    o.format.digits = 3;
    o.width = 64;
    o.help = QStringLiteral("water");
    return o;
}

std::vector<ChoiceChips::Option> chipOptions() {
    std::vector<ChoiceChips::Option> options;
    for (const auto& chip : WaterDensity::chips) {
        options.emplace_back(
            q(ostrakel::I18n::text(chip.label, WaterDensity::shortText(chip.valueKgL))),
            QVariant(chip.valueKgL));
    }
    return options;
}

} // namespace

WaterDensityField::WaterDensityField(double density, QWidget* parent)
    : QWidget(parent), field_(new NumField(fieldOptions(), density, this)),
      chips_(new ChoiceChips(chipOptions(), QVariant(WaterDensity::rounded(density)), this)) {
    setObjectName("waterDensity");
    field_->setStem("waterDensity");
    chips_->setObjectName("waterDensity.chips");
    chips_->setStem("waterDensity.chips");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(field_);
    column->addWidget(chips_);
    connect(field_, &NumField::valueEdited, this,
            [this](double value) { emit densityEdited(WaterDensity::rounded(value)); });
    connect(chips_, &ChoiceChips::selectionWritten, this,
            [this](const QVariant& value) { emit densityEdited(value.toDouble()); });
}

void WaterDensityField::setDensity(double density) {
    field_->setValue(density);
    chips_->setSelection(QVariant(WaterDensity::rounded(density)));
}

} // namespace trevanor
