// A cylinder's size: litres of water in metric units, cubic feet of gas at the fill pressure
// in imperial units.
#include "trevanor/widgets/cylinder_size_field.hpp"

#include "ostrakel/text/units.hpp"

#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QVBoxLayout>

namespace trevanor {

namespace Rules = ostrakel::NumberFieldRules;

namespace {

// Wraps one NumField that shows a cylinder's size in the current unit system, while the size
// itself is held in litres. build() makes the number box from the options, the unit system and the
// fill pressure, and a typed number is turned back into litres before litresEdited goes out. The
// litres and the pressure are the state, so a rebuilt box shows the same cylinder again. A change
// of units or language reaches the box through refresh() or another rebuild.
constexpr ostrakel::TextId litreUnit{98};

} // namespace

CylinderSizeField::CylinderSizeField(Options options, double litres, double fillBar,
                                     QWidget* parent)
    : QWidget(parent), options_(std::move(options)), litres_(litres), fillBar_(fillBar),
      box_(new QVBoxLayout(this)) {
    box_->setContentsMargins(0, 0, 0, 0);
    build();
}

void CylinderSizeField::build() {
    Rules::CylinderSize size =
        Rules::cylinderSize(options_.lowerLitres, options_.upperLitres, fillBar_,
                            ostrakel::Units::system(), ostrakel::I18n::text(litreUnit));
    if (size.cubicFeet && namesFill_) {
        const auto pressure = ostrakel::UnitQuantity::pressure;
        size.format.unit += " @ " + ostrakel::Units::number(fillBar_, pressure) + " " +
                            ostrakel::Units::label(pressure);
    }
    const bool again = field_ != nullptr;
    if (again) {
        // deleteLater keeps the old box alive until control returns to the event loop, so a
        // rebuild started from a handler of its own signals does not delete the sender under it.
        TabChain::leaving(field_);
        field_->hide();
        field_->deleteLater();
    }
    field_ = new NumField(NumField::Options{.label = options_.label,
                                            .format = size.format,
                                            .width = options_.width,
                                            .help = options_.help},
                          Rules::cylinderShown(size, litres_, fillBar_), this);
    if (!stem_.isEmpty()) {
        field_->setStem(stem_);
    }
    box_->addWidget(field_);
    if (again) {
        // Made after the window around it: the keys reach it where the old one stood.
        TabChain::placeSoon(field_);
    }
    connect(field_, &NumField::helpRequested, this, &CylinderSizeField::helpRequested);
    // The lambda holds its own copy of size, so typed numbers are converted by the units this box
    // was built with, even if the system has changed since.
    connect(field_, &NumField::valueEdited, this, [this, size](double typed) {
        litres_ = Rules::cylinderLitres(size, typed, fillBar_, options_.lowerLitres,
                                        options_.upperLitres);
        emit litresEdited(litres_);
    });
}

void CylinderSizeField::setStem(const QString& stem) {
    // Kept as well as passed on: each rebuild makes a box that has no stem yet.
    stem_ = stem;
    setObjectName(stem + ".size");
    field_->setStem(stem);
}

void CylinderSizeField::setValue(double litres, double fillBar) {
    // The pressure is part of what the box was built from, so any difference needs a new one. New
    // litres alone change only the number.
    const bool rebuild = fillBar != fillBar_;
    litres_ = litres;
    fillBar_ = fillBar;
    if (rebuild) {
        build();
    } else {
        // The box keeps the format of its last build; this size serves only the conversion and
        // goes without a unit text.
        field_->setValue(
            Rules::cylinderShown(Rules::cylinderSize(options_.lowerLitres, options_.upperLitres,
                                                     fillBar_, ostrakel::Units::system(), {}),
                                 litres_, fillBar_));
    }
}

void CylinderSizeField::setLabel(const QString& label) {
    // Stored too, or the next build() would bring the old label back.
    options_.label = label;
    field_->setLabel(label);
}

QString CylinderSizeField::countMark(std::int64_t count) {
    return count > 1 ? QStringLiteral("%1 \u00d7").arg(count) : QString();
}

QString CylinderSizeField::fillMark() {
    return ostrakel::Units::isImperial() ? QStringLiteral("@") : QStringLiteral("\u00d7");
}

void CylinderSizeField::setNamesFill(bool names) {
    // A rebuild replaces the box and any text still being typed in it, so an unchanged flag causes
    // none.
    if (names != namesFill_) {
        namesFill_ = names;
        build();
    }
}

void CylinderSizeField::refresh() {
    build();
}

} // namespace trevanor
