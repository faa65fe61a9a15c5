// The scooter, bailout plan and team sections of a cave plan.
#include "trevanor/cave/vizu_max_editor_sections.hpp"

#include "trevanor/cave/vizu_max_editor_bailout.hpp"
#include "trevanor/cave/vizu_max_editor_dpv.hpp"
#include "trevanor/cave/vizu_max_editor_team.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_wizard.hpp"

#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <set>
#include <string>

namespace trevanor {

using Rebuild::q;
namespace Text = ostrakel::VizuMaxText;

namespace {

constexpr ostrakel::TextId scootersText{2189};

// The layout installed here is what later calls to layout() on the group return; without it those
// calls would give null and adding an editor would crash.
QGroupBox* maxEditorBox(const char* id, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(id));
    new QVBoxLayout(group);
    return group;
}

} // namespace

VizuMaxEditorSections::VizuMaxEditorSections(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), scooters_(maxEditorBox("plan.section.vizuScooters", this)),
      bailoutBox_(maxEditorBox("plan.section.vizuBailoutPlan", this)),
      teamBox_(maxEditorBox("plan.section.vizuTeam", this)) {
    setObjectName("vizuMaxSections");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scooters_);
    column->addWidget(bailoutBox_);
    column->addWidget(teamBox_);
    // The editors hold no store. They hand over a transform, and the wizard runs it on the stored
    // plan, so an edit does not start from the copy an editor happens to show.
    const VizuMaxEditHook edit = [this](const VizuMaxTransform& transform) {
        store_.wizard().editVizuMax(transform);
    };
    dpv_ = new VizuDpvEditor(store_.tech(), edit, scooters_);
    scooters_->layout()->addWidget(dpv_);
    beta_ = new QLabel(scooters_);
    beta_->setObjectName("vizuScooters.note");
    TextStyles::note(beta_);
    scooters_->layout()->addWidget(beta_);
    // The ids in this set are divers shown unfolded at the start; the launch setting adds the
    // diver with id "b", otherwise every diver starts folded.
    std::set<std::string> open;
    if (store_.launchEnvironment().value("TREVANOR_SCREEN") == "cavemaxteam") {
        open.insert("b");
    }
    team_ = new VizuTeamEditor(store_.tech(), edit, std::move(open), teamBox_);
    teamBox_->layout()->addWidget(team_);
    connect(&store_, &Store::techChanged, this, &VizuMaxEditorSections::refresh);
    connect(&store_, &Store::languageChanged, this, &VizuMaxEditorSections::refresh);
    connect(&store_, &Store::unitsChanged, this, &VizuMaxEditorSections::refresh);
    // The titles, the note and, for a rebreather plan, the bailout editor are first set here; up
    // to this call bailout_ is null.
    refresh();
}

void VizuMaxEditorSections::refresh() {
    const auto& plan = store_.tech();
    setVisible(plan.vizu.has_value());
    // Without a cave plan the widget is hidden and the editors keep their last input, which the
    // next refresh with a cave plan replaces.
    if (!plan.vizu) {
        return;
    }
    scooters_->setTitle(q(ostrakel::I18n::text(scootersText)));
    bailoutBox_->setTitle(q(ostrakel::I18n::text(Text::uiBailoutMode)));
    teamBox_->setTitle(q(ostrakel::I18n::text(Text::uiTeam)));
    beta_->setText(q(ostrakel::I18n::text(Text::uiMaxBeta)));
    dpv_->setInput(plan);
    team_->setInput(plan);
    // The bailout section leaves with the rebreather and comes back with a new editor.
    const bool ccr = plan.isCCR();
    // A new editor is built from the current plan and so needs no setInput; only one that stays is
    // refreshed through the last branch.
    if (ccr && !bailout_) {
        bailout_ = new VizuBailoutPlanEditor(
            plan,
            [this](const VizuMaxTransform& transform) { store_.wizard().editVizuMax(transform); },
            bailoutBox_);
        bailoutBox_->layout()->addWidget(bailout_);
    } else if (!ccr && bailout_) {
        // deleteLater waits for the event loop, so an editor whose own signal led here is not
        // destroyed under its running handler. It is hidden because it lives on until then, and
        // the null pointer lets the next rebreather plan create a fresh one.
        bailout_->hide();
        bailout_->deleteLater();
        bailout_ = nullptr;
    } else if (bailout_) {
        bailout_->setInput(plan);
    }
    bailoutBox_->setVisible(ccr);
}

} // namespace trevanor
