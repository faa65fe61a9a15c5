// A labelled number field for a metric value shown in the user's unit system.
#include "trevanor/cave/vizu_unit_field.hpp"

#include "trevanor/widgets/num_field.hpp"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using ostrakel::UnitQuantity;
using ostrakel::UnitSystem;
namespace Units = ostrakel::Units;

namespace {

double imperialStep(UnitQuantity quantity, double step) {
    switch (quantity) {
    case UnitQuantity::depth:
        return step >= 90 ? 100 : step >= 2.5 ? 10 : 3;
    case UnitQuantity::pressure:
        return step >= 10 ? 100 : 50;
    case UnitQuantity::gasRate:
        return 0.05;
    case UnitQuantity::speed:
        return 5;
    case UnitQuantity::gasVolume:
    case UnitQuantity::pressureRate:
    case UnitQuantity::temperature:
        return 1;
    }
    return 1;
}

} // namespace

ostrakel::NumberFieldRules::Format VizuUnitField::displayFormat(const Options& options,
                                                                UnitSystem system) {
    ostrakel::NumberFieldRules::Format format;
    format.lower = Units::display(options.lower, options.quantity, system);
    format.upper = Units::display(options.upper, options.quantity, system);
    if (system == UnitSystem::imperial) {
        format.lower = std::ceil(format.lower);
        format.upper = std::floor(format.upper);
        format.step = imperialStep(options.quantity, options.step);
        format.digits = options.quantity == UnitQuantity::gasRate ? 2 : 0;
    } else {
        format.step = options.step;
        format.digits = options.digits;
    }
    return format;
}

VizuUnitField::VizuUnitField(Options options, double value, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    const UnitSystem system = Units::system();
    NumField::Options field;
    field.label = options_.label;
    field.format = displayFormat(options_, system);
    field.width = options_.width;
    field_ = new NumField(std::move(field), Units::display(value, options_.quantity, system), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(field_);
    connect(field_, &NumField::valueEdited, this, [this](double shown) {
        const double metric = Units::metricFromDisplay(shown, options_.quantity);
        // Converting back can land a hair outside the metric range.
        emit valueEdited(std::clamp(metric, options_.lower, options_.upper));
    });
}

void VizuUnitField::setStem(const QString& stem) {
    setObjectName(stem);
    field_->setStem(stem);
}

} // namespace trevanor
