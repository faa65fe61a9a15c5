// The sheet that describes one new stage cylinder by volume, fill and oxygen and hands it over.
#include "trevanor/cave/ux/vizu_add_stage_sheet.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using VizuUx::q;

namespace {

// Collects volume, fill pressure and oxygen for a stage cylinder and passes the finished cylinder
// to the host's callback. The fields write volume_, bar_ and o2_ as they are set, and the confirm
// button builds the cylinder from these three. The volume is kept in litres and the fill in bar
// whatever units are shown; as the imperial size depends on the fill, buildVolume() replaces the
// volume field when the fill changes. The plan is a copy taken at construction, used to offer an
// oxygen value and to choose the stage's role.
constexpr double lowestO2 = 21;
constexpr double highestO2 = 100;
constexpr double offeredWithoutBackGas = 32;
constexpr double lowestLitres = 1;
constexpr double highestLitres = 40;

QString stageSheetText(std::string_view key) {
    return q(VizuUxText::text(key));
}

} // namespace

double VizuAddStageSheet::offeredOxygen(const PlanInput& input) {
    if (!input.vizu) {
        return offeredWithoutBackGas;
    }
    const std::int64_t index = ostrakel::VizuRoute::bottomCylinder(input, *input.vizu);
    // Tested as a signed number before the cast, because a negative index would turn into a huge
    // unsigned one. A plan without a usable back-gas cylinder gets the default offer.
    if (index < 0 || index >= static_cast<std::int64_t>(input.cylinders.size())) {
        return offeredWithoutBackGas;
    }
    // Rounded to a whole percentage, as the field shows no decimals, and then held to the field's
    // range: a fraction of 0.32 is offered as 32, one of 0.18 becomes 18 and is offered as 21.
    const double percent =
        ostrakel::roundHalfAway(input.cylinders[static_cast<std::size_t>(index)].gas.fO2 * 100);
    // A hypoxic back gas would otherwise become a stage without its helium.
    return std::clamp(percent, lowestO2, highestO2);
}

ostrakel::Cylinder VizuAddStageSheet::build(const PlanInput& input, double volume, double bar,
                                            double o2) {
    // Rounded here as well, since this static method accepts any number: 31.6 gives nitrox 32. A
    // value that cannot be rounded to an integer counts as 32.
    const std::int64_t percent = ostrakel::roundedInt64(o2).value_or(32);
    const ostrakel::Gas gas = percent == 21 ? ostrakel::Gas::air : ostrakel::Gas::nitrox(percent);
    // The values are matched to the cylinder's members by position, so their order must follow its
    // declaration. Each call draws a new id, so two stages with the same figures remain separate
    // cylinders.
    return {ostrakel::Uuid::random(),
            gas,
            ostrakel::VizuRoute::addedStageRole(input, gas),
            volume,
            bar,
            true};
}

VizuAddStageSheet::VizuAddStageSheet(PlanInput input, std::function<void()> close,
                                     std::function<void(const ostrakel::Cylinder&)> add,
                                     QWidget* parent)
    : QDialog(parent), input_(std::move(input)), close_(std::move(close)), add_(std::move(add)) {
    setObjectName("vizu.stage.add");
    // The diver's standard fill, as the plan's own cylinders take it: an imperial diver is
    // offered 81 cu ft at 3000 psi, not 200 bar read as 78 cu ft at 2901 psi.
    bar_ = ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar, UnitQuantity::pressure);
    setWindowTitle(stageSheetText("STAGE_ADD"));
    setMinimumSize(440, 360);
    auto* column = new QVBoxLayout(this);

    auto* toolbar = new QHBoxLayout;
    auto* cancel = new QPushButton(q(ostrakel::I18n::text(68)), this);
    cancel->setObjectName("vizu.stage.addCancel");
    // Only tells the host; the dialog does not hide itself here, and without a callback the button
    // does nothing.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (close_) {
            close_();
        }
    });
    auto* confirm = new QPushButton(stageSheetText("STAGE_ADD_OK"), this);
    confirm->setObjectName("vizu.stage.addOk");
    confirm->setDefault(true);
    // Reads the three values at the moment of the click. The sheet stays open afterwards, so a
    // further click hands over another cylinder with its own id.
    connect(confirm, &QPushButton::clicked, this, [this] {
        if (add_) {
            add_(build(input_, volume_, bar_, o2_));
        }
    });
    toolbar->addWidget(cancel);
    toolbar->addStretch(1);
    toolbar->addWidget(confirm);
    column->addLayout(toolbar);

    // A layout of its own for the volume field, so that a replacement lands in the same place
    // above the fill field and not at the end of the column.
    volumeRow_ = new QVBoxLayout;
    volumeRow_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(volumeRow_);
    // Needs volumeRow_ and the final bar_, because the field's limits and shown value are worked
    // out from the fill.
    buildVolume();
    column->addWidget(new VizuNumberField({.label = stageSheetText("STAGE_FILL"),
                                           .value = bar_,
                                           .lower = 50,
                                           .upper = 300,
                                           .step = 10,
                                           .digits = 0,
                                           .quantity = UnitQuantity::pressure,
                                           .unit = {},
                                           .id = QStringLiteral("vizu.stage.add.fill"),
                                           .onEmpty = {},
                                           .onSet =
                                               [this](double v) {
                                                   // Stored before buildVolume(), which reads it.
                                                   // volume_ does not change with the fill: a cylinder
                                                   // of 11.1 litres stays one of 11.1 litres, and only
                                                   // the figure shown for it differs.
                                                   bar_ = v;
                                                   // Cubic feet are the gas at the fill: the
                                                   // same cylinder holds more or less of it.
                                                   if (ostrakel::Units::isImperial()) {
                                                       buildVolume();
                                                   }
                                                   return true;
                                               }},
                                          this));
    // Replaces the member's initial value before the field is made, so that both start from the
    // same percentage.
    o2_ = offeredOxygen(input_);
    oxygen_ = new VizuNumberField({.label = stageSheetText("STAGE_O2"),
                                   .value = o2_,
                                   .lower = lowestO2,
                                   .upper = highestO2,
                                   .step = 1,
                                   .digits = 0,
                                   .quantity = std::nullopt,
                                   .unit = QStringLiteral("%"),
                                   .id = QStringLiteral("vizu.stage.add.o2"),
                                   .onEmpty = {},
                                   .onSet =
                                       [this](double v) {
                                           // Keeps o2_ a whole percentage, so o2() reports the
                                           // same figure that build() turns into a gas.
                                           o2_ = ostrakel::roundHalfAway(v);
                                           return true;
                                       }},
                                  this);
    column->addWidget(oxygen_);
    auto* hint = VizuUx::label(stageSheetText("STAGE_ADD_HINT"), this);
    TextStyles::note(hint);
    column->addWidget(hint);
    column->addStretch(1);
}

// The constructor calls this with no field in place; later calls come from the fill's handler and
// must first retire the old field.
void VizuAddStageSheet::buildVolume() {
    namespace Rules = ostrakel::NumberFieldRules;
    // Litres of water in metric units; in imperial units cubic feet of gas at the fill, as the
    // kit's size field reads a cylinder, so that the stage reads the same once added.
    const Rules::CylinderSize size = Rules::cylinderSize(
        lowestLitres, highestLitres, bar_, ostrakel::Units::system(),
        ostrakel::Units::label(UnitQuantity::gasVolume, ostrakel::UnitSystem::metric));
    if (volumeField_) {
        // Gone at the next turn of the event loop; its name goes at once to the new field.
        volumeField_->setObjectName(QString());
        // The old field remains a child of the sheet until it is deleted, so without hiding it
        // both would be visible for a moment. Deletion is deferred so that events still under way
        // for the old field do not meet a destroyed widget.
        volumeField_->hide();
        volumeField_->deleteLater();
    }
    volumeField_ = new VizuNumberField({.label = q(ostrakel::I18n::text(143)),
                                        .value = Rules::cylinderShown(size, volume_, bar_),
                                        .lower = size.format.lower,
                                        .upper = size.format.upper,
                                        .step = size.format.step,
                                        .digits = size.format.digits,
                                        .quantity = std::nullopt,
                                        .unit = q(size.format.unit),
                                        .id = QStringLiteral("vizu.stage.add.volume"),
                                        .onEmpty = {},
                                        .onSet =
                                            [this, size](double v) {
                                                // Turns the shown figure back into litres, so
                                                // volume_ has the same unit in both systems. size is
                                                // captured by value because this handler outlives
                                                // the call that computed it.
                                                volume_ = Rules::cylinderLitres(
                                                    size, v, bar_, lowestLitres, highestLitres);
                                                return true;
                                            }},
                                       this);
    volumeRow_->addWidget(volumeField_);
}

// Each showing offers the back gas's oxygen again, while volume and fill keep what was last
// entered.
void VizuAddStageSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Assigned directly as well as through the field, so the value does not depend on setValue()
    // reporting back through onSet.
    o2_ = offeredOxygen(input_);
    oxygen_->setValue(o2_);
}

} // namespace trevanor
