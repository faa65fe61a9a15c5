// Breathing rates at the bottom and on decompression, their rule, and the gas reserve.
#include "trevanor/planner/reserve_section.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/planner/settings_field.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/sac_rule_editor.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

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
    auto* tip = new HelpTip(q(text(TextId{460})), q(text(TextId{461})), content_);
    tip->setObjectName(QStringLiteral("plan.reserve.tip"));
    column->addWidget(tip, 0, Qt::AlignLeft);

    // Options are filled field by field: GCC 12 at -O3 misreads the nested braced form.
    auto options = [](TextId label, double step, double upper, ostrakel::UnitQuantity quantity,
                      const char* help) {
        NumField::Options o;
        o.label = q(text(label));
        o.format.step = step;
        o.format.lower = upper > 100 ? 0 : 5;
        o.format.upper = upper;
        o.format.quantity = quantity;
        o.width = 48;
        o.help = QString::fromLatin1(help);
        return o;
    };
    auto rate = [&](TextId label, double PlanSettings::*member, bool bottom, const char* help,
                    const char* stem) {
        auto o = options(label, 1, 60, UnitQuantity::gasRate, help);
        // Set again at every rebuild, which a change of units makes.
        const int digits = SacRuleEditor::rateDigits(store_.tech().settings, bottom);
        o.format.digits = digits;
        o.format.imperialDigits = digits;
        return settingsField(store_, o, member, QString::fromLatin1(stem), content_);
    };
    auto* rates = new QHBoxLayout;
    rates->addWidget(
        rate(TextId{206}, &PlanSettings::sacBottom, true, "sac_bottom", "plan.sacBottom"));
    rates->addWidget(rate(TextId{207}, &PlanSettings::sacDeco, false, "sac_deco", "plan.sacDeco"));
    rates->addStretch(1);
    column->addLayout(rates);

    column->addWidget(new SacRuleEditor(
        store_.tech().settings,
        [this](const SacRuleEditor::Change& change) {
            ostrakel::PlanInput plan = store_.tech();
            plan.settings = change(std::move(plan.settings));
            store_.setTech(std::move(plan));
        },
        content_));

    // On an open-circuit cave line the back gas keeps its turn rule's share and the stages their
    // drop rule's; this figure is left only to the deco gases, and is named so.
    const ostrakel::PlanInput& plan = store_.tech();
    const TextId label = plan.vizu && !plan.isCCR() ? TextId{29590} : TextId{114};
    auto* reserve = new QHBoxLayout;
    reserve->addWidget(settingsField(store_,
                                     options(label, 10, 150, UnitQuantity::pressure, "reserve_bar"),
                                     &PlanSettings::reserveBar, "plan.reserveBar", content_));
    reserve->addStretch(1);
    column->addLayout(reserve);
}

} // namespace trevanor
