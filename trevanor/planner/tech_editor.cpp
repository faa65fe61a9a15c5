// The technical plan form: its sections in a fixed order, shown by the kind of plan.
#include "trevanor/planner/tech_editor.hpp"

#include "trevanor/planner/cylinders_section.hpp"
#include "trevanor/planner/levels_section.hpp"
#include "trevanor/planner/model_section.hpp"
#include "trevanor/planner/reserve_section.hpp"
#include "trevanor/planner/stops_section.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QGroupBox>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

namespace {

QGroupBox* section(const char* id, TextId title, QWidget* body, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(title)), parent);
    box->setObjectName(QString::fromLatin1(id));
    auto* column = new QVBoxLayout(box);
    column->addWidget(body);
    return box;
}

} // namespace

TechEditor::TechEditor(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName("plan.form");
    auto* column = new QVBoxLayout(this);
    levels_ = section("plan.section.levels", TextId{175}, new LevelsSection(store_), this);
    column->addWidget(levels_);
    column->addWidget(
        section("plan.section.cylinders", TextId{194}, new CylindersSection(store_), this));
    column->addWidget(section("plan.section.model", TextId{196}, new ModelSection(store_), this));
    column->addWidget(section("plan.section.stops", TextId{452}, new StopsSection(store_), this));
    column->addWidget(
        section("plan.section.reserve", TextId{459}, new ReserveSection(store_), this));
    column->addStretch(1);
    connect(&store_, &Store::techChanged, this, &TechEditor::refresh);
    refresh();
}

bool TechEditor::isCCR() const {
    return store_.tech().settings.mode == ostrakel::BreathingMode::ccr;
}

void TechEditor::refresh() {
    // A cave plan edits its route in place of the levels.
    levels_->setVisible(!store_.tech().vizu.has_value());
}

} // namespace trevanor
