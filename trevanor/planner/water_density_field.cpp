// The water density input: a number field over the four usual densities as chips, in kg/L or
// lb/ft³ as the unit system chooses.
#include "trevanor/planner/water_density_field.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;
namespace WaterDensity = ostrakel::WaterDensity;
namespace DensityUnits = ostrakel::WaterDensityUnits;

namespace {

NumField::Options fieldOptions(ostrakel::UnitSystem system) {
    NumField::Options o;
    // The label names the unit: the imperial wording turns its kg/L into lb/ft³.
    o.label = q(ostrakel::I18n::text(ostrakel::WaterDensityText::field));
    o.format = DensityUnits::fieldFormat(system);
    o.width = 64;
    o.help = QStringLiteral("water");
    return o;
}

std::vector<ChoiceChips::Option> chipOptions(ostrakel::UnitSystem system) {
    std::vector<ChoiceChips::Option> options;
    for (const auto& chip : WaterDensity::chips) {
        options.emplace_back(
            q(ostrakel::I18n::text(chip.label, DensityUnits::text(chip.valueKgL, system))),
            QVariant(chip.valueKgL));
    }
    return options;
}

} // namespace

WaterDensityField::WaterDensityField(double density, QWidget* parent)
    : QWidget(parent), system_(ostrakel::Units::system()),
      field_(new NumField(fieldOptions(system_), DensityUnits::shown(density, system_), this)),
      chips_(
          new ChoiceChips(chipOptions(system_), QVariant(WaterDensity::rounded(density)), this)) {
    setObjectName("waterDensity");
    field_->setStem("waterDensity");
    chips_->setObjectName("waterDensity.chips");
    chips_->setStem("waterDensity.chips");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(field_);
    column->addWidget(chips_);
    connect(field_, &NumField::valueEdited, this, [this](double value) {
        emit densityEdited(WaterDensity::rounded(DensityUnits::fromShown(value, system_)));
    });
    connect(chips_, &ChoiceChips::selectionWritten, this,
            [this](const QVariant& value) { emit densityEdited(value.toDouble()); });
}

void WaterDensityField::setDensity(double density) {
    field_->setValue(DensityUnits::shown(density, system_));
    chips_->setSelection(QVariant(WaterDensity::rounded(density)));
}

} // namespace trevanor
