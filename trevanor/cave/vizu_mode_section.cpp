// The first section of the plan form: an ordinary dive or a cave dive.
#include "trevanor/cave/vizu_mode_section.hpp"

#include "trevanor/cave/ux/vizu_ux_gear.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/vizu_release.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QVBoxLayout>

namespace trevanor {

using ostrakel::EquipmentConfiguration;
using Rebuild::q;

// The signals report only later changes, so the first build is called directly. From then on the
// chips are rebuilt from the store's plan whenever the plan or the language changes.
VizuModeSection::VizuModeSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuMode");
    outer_->setContentsMargins(0, 0, 0, 0);
    connect(&store_, &Store::techChanged, this, &VizuModeSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &VizuModeSection::rebuild);
    rebuild();
}

// Keeps no choice of its own: what the chips show as selected is read from `store_.tech()` on each
// call, and a click writes to the store instead of to a member here.
void VizuModeSection::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const auto& plan = store_.tech();
    auto* mode = new ChoiceChips({{q(ostrakel::I18n::text(1643)), QVariant(false)},
                                  {q(ostrakel::VizuRelease::modeLabel()), QVariant(true)}},
                                 QVariant(plan.vizu.has_value()), content_);
    mode->setStem("vizuMode.mode");
    connect(mode, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        // Choosing what the plan already is writes nothing, so nothing is recalculated.
        store_.plans().setCaveMode(value.toBool());
    });
    column->addWidget(mode);

    // The second row exists only while the plan has cave data and is not CCR, since it reads and
    // changes the open-circuit configuration.
    if (plan.vizu && !plan.isCCR()) {
        // Read once per rebuild, it decides for both chips whether their names come from
        // `VizuFix181` or from the general equipment labels.
        const bool fix = ostrakel::VizuFix181::isOn(store_.defaults());
        const auto name = [fix](EquipmentConfiguration configuration, const char* key) {
            return q(fix ? ostrakel::VizuFix181::text(key) : ostrakel::label(configuration));
        };
        // The chips carry the configuration as an int inside the QVariant; the handler below casts
        // it back, so both places must use the same enum.
        auto* configuration =
            new ChoiceChips({{name(EquipmentConfiguration::backmount, "CFG_BACK"),
                              QVariant(int(EquipmentConfiguration::backmount))},
                             {name(EquipmentConfiguration::sidemount, "CFG_SIDE"),
                              QVariant(int(EquipmentConfiguration::sidemount))}},
                            QVariant(int(plan.settings.ocConfiguration)), content_);
        configuration->setStem("vizuMode.configuration");
        connect(configuration, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
            // The chip changes the kit as the gear step's kit buttons do, so every later step
            // and the plan read the configuration chosen here.
            const ostrakel::PlanInput& now = store_.tech();
            ostrakel::PlanInput next =
                VizuUxKitGuard::toConfiguration(now, EquipmentConfiguration(value.toInt()));
            // The plan is read from the store at the moment of the click, and the changed plan is
            // a separate value. If it comes back equal to the current one, nothing is assigned.
            if (next != now) {
                store_.setTech(std::move(next));
            }
        });
        column->addWidget(configuration);
    }
}

} // namespace trevanor
