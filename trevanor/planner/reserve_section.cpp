// Breathing rates at the bottom and on decompression, and the gas reserve.
#include "trevanor/planner/reserve_section.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/settings_field.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::PlanSettings;
using ostrakel::TextId;
using ostrakel::UnitQuantity;
using ostrakel::I18n::text;
using Rebuild::q;

ReserveSection::ReserveSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.reserve");
    connect(&store_, &Store::techChanged, this, &ReserveSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &ReserveSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &ReserveSection::rebuild);
    rebuild();
}

void ReserveSection::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    auto* tip = new QLabel(q(text(TextId{461})), content_);
    TextStyles::note(tip);
    column->addWidget(tip);

    auto rate = [&](TextId label, double PlanSettings::*member, const char* help,
                    const char* stem) {
        return settingsField(store_,
                             {.label = q(text(label)),
                              .format = {.step = 1,
                                         .lower = 5,
                                         .upper = 60,
                                         .digits = 0,
                                         .quantity = UnitQuantity::gasRate},
                              .width = 48,
                              .help = QString::fromLatin1(help)},
                             member, QString::fromLatin1(stem), content_);
    };
    auto* rates = new QHBoxLayout;
    rates->addWidget(rate(TextId{206}, &PlanSettings::sacBottom, "sac_bottom", "plan.sacBottom"));
    rates->addWidget(rate(TextId{207}, &PlanSettings::sacDeco, "sac_deco", "plan.sacDeco"));
    rates->addStretch(1);
    column->addLayout(rates);

    auto* reserve = new QHBoxLayout;
    reserve->addWidget(settingsField(store_,
                                     {.label = q(text(TextId{114})),
                                      .format = {.step = 10,
                                                 .lower = 0,
                                                 .upper = 150,
                                                 .digits = 0,
                                                 .quantity = UnitQuantity::pressure},
                                      .width = 48,
                                      .help = QStringLiteral("reserve_bar")},
                                     &PlanSettings::reserveBar, "plan.reserveBar", content_));
    reserve->addStretch(1);
    column->addLayout(reserve);
}

} // namespace trevanor
