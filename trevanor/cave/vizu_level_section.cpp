// The training level and rules of the cave plan in the plan form.
#include "trevanor/cave/vizu_level_section.hpp"

#include "trevanor/cave/vizu_rules_panel.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;

std::optional<ostrakel::VizuRuleLevel>
VizuLevelSection::levelFromCerts(const ostrakel::CertificationCapabilities& caps) {
    if (!caps.active()) {
        return std::nullopt;
    }
    return ostrakel::VizuRules::levelFromCert(ostrakel::rawValue(caps.vizu()), caps.vizuCcr());
}

VizuLevelSection::VizuLevelSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), title_(new QLabel(this)) {
    setObjectName("vizuLevel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    title_->setObjectName("vizuLevel.title");
    TextStyles::headline(title_);
    column->addWidget(title_);
    // Each edit reads the state afresh and assigns it whole, so the change hook runs.
    panel_ = new VizuRulesPanel(
        store_.tech(), levelFromCerts(store_.cert().caps()),
        [this](const VizuRulesPanel::Transform& change) { store_.setTech(change(store_.tech())); },
        this);
    column->addWidget(panel_);
    connect(&store_, &Store::techChanged, this, &VizuLevelSection::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuLevelSection::refresh);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::certifications) {
            refresh();
        }
    });
    refresh();
}

void VizuLevelSection::refresh() {
    const auto& plan = store_.tech();
    title_->setText(q(ostrakel::I18n::text(1959)));
    title_->setVisible(plan.vizu.has_value());
    panel_->setInput(plan, levelFromCerts(store_.cert().caps()));
}

} // namespace trevanor
