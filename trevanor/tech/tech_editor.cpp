// The technical plan form: its sections in a fixed order, shown by the kind of plan.
#include "trevanor/tech/tech_editor.hpp"

#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/cave/place/vizu_place_section.hpp"
#include "trevanor/cave/profiles/vizu_go_section.hpp"
#include "trevanor/cave/profiles/vizu_profiles_section.hpp"
#include "trevanor/cave/vizu_advisor_section.hpp"
#include "trevanor/cave/vizu_level_section.hpp"
#include "trevanor/cave/vizu_max_editor_sections.hpp"
#include "trevanor/cave/vizu_mode_section.hpp"
#include "trevanor/cave/vizu_old_apps_notice.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/cave/vizu_rules_section.hpp"
#include "trevanor/cave/vizu_sheet_section.hpp"
#include "trevanor/controls/pointed_room.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_required_banner.hpp"
#include "trevanor/planner/bailout_settings_view.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/gas_proposal_card.hpp"
#include "trevanor/planner/levels_section.hpp"
#include "trevanor/planner/model_section.hpp"
#include "trevanor/planner/ow_cards.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/planner/rebreather_section.hpp"
#include "trevanor/planner/reserve_section.hpp"
#include "trevanor/planner/scr_section.hpp"
#include "trevanor/planner/stops_section.hpp"
#include "trevanor/sites/site_plan_buttons.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/tech/cylinders_section.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_gas_source.hpp"
#include "ostrakel/help/help_required.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace trevanor {

using ostrakel::TextId;
using Rebuild::q;

namespace {

// Wraps a section's body in a group box. The title is kept as a number in the "titleId" property
// and no text is set here: refresh() turns the number into words, so a language change needs no
// rebuild. A box made without a title has no such property and refresh() passes it by. The layout
// makes the box the body's parent, which is why the callers may create most bodies without one.
QGroupBox* section(const char* id, std::optional<TextId> title, QWidget* body, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    if (title) {
        box->setProperty("titleId", title->value);
    }
    box->setObjectName(QString::fromLatin1(id));
    auto* column = new QVBoxLayout(box);
    column->addWidget(body);
    return box;
}

} // namespace

// Builds the sections once, in their order on screen, and leaves it to refresh() to decide which
// of them show.
TechEditor::TechEditor(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName("plan.form");
    auto* column = new QVBoxLayout(this);
    banner_ = new HelpRequiredBanner(
        store_.calcPool(), std::string(), [](const ostrakel::PlanInput& plan) {
            // The check follows the plan handed to the banner, not the store: a plan with a cave
            // part goes through the cave check, any other through the plain one.
            return plan.vizu ? ostrakel::HelpRequired::vizu(plan, ostrakel::VizuSteps::Step::result)
                             : ostrakel::HelpRequired::plan(plan);
        });
    auto* band = new QVBoxLayout;
    band->setContentsMargins(8, 4, 8, 0);
    band->addWidget(banner_);
    column->addLayout(band);
    // The screen's help context is looked up when asked: the form is placed in it after this.
    connect(banner_, &HelpRequiredBanner::cardRequested, this, [this](const QString& id) {
        openHelpCard(this, id.toStdString(), ostrakel::HelpText::modeOf(store_.tech()),
                     store_.tech());
    });
    column->addWidget(
        section("plan.section.vizuMode", std::nullopt, new VizuModeSection(store_), this));
    // Below the mode buttons: the choice of a cave plan brings it, and the buttons stay where
    // the pointer is.
    column->addWidget(new VizuOldAppsNotice(store_, this));

    // The water card sits in its box, and the box in a room of its own. With two layers the box
    // can be hidden while the room still takes up its space, which refresh() needs when the card
    // is confirmed.
    envCard_ = new OwEnvCard(store_, this);
    envRoom_ = new QWidget(this);
    envRoom_->setObjectName("plan.section.envRoom");
    auto* envColumn = new QVBoxLayout(envRoom_);
    envColumn->setContentsMargins(0, 0, 0, 0);
    env_ = section("plan.section.env", std::nullopt, envCard_, envRoom_);
    envColumn->addWidget(env_);
    column->addWidget(envRoom_);
    column->addWidget(new SitePickerMenu(store_, this), 0, Qt::AlignLeft);
    // Cave place slot: the place section goes first here, then the profiles and the route to a
    // target; each hides itself when the plan has no cave plan or what it needs.
    auto* place = new VizuPlaceSection(store_, this);
    place->setOpenCards([this](const std::optional<ostrakel::DiveSite>& site) {
        VizuCardBrowser::present(store_, site, this);
    });
    column->addWidget(place);
    column->addWidget(new VizuProfilesSection(store_, this));
    column->addWidget(new VizuGoSection(store_, this));
    // 782 is only the starting title: refresh() writes 155 or 782 into the property according to
    // the breathing mode.
    loop_ = section("plan.section.loop", TextId{782}, new RebreatherSection(store_), this);
    column->addWidget(loop_);
    levels_ = section("plan.section.levels", TextId{175}, new LevelsSection(store_), this);
    column->addWidget(levels_);
    route_ = section("plan.section.route", std::nullopt, new VizuRouteSection(store_, true), this);
    column->addWidget(route_);
    vizuLevel_ =
        section("plan.section.vizuLevel", std::nullopt, new VizuLevelSection(store_), this);
    column->addWidget(vizuLevel_);
    vizuRules_ =
        section("plan.section.vizuRules", std::nullopt, new VizuRulesSection(store_), this);
    column->addWidget(vizuRules_);
    // Cave slot: the stage advisor.
    vizuAdvisor_ =
        section("plan.section.vizuAdvisor", TextId{1678}, new VizuAdvisorSection(store_), this);
    column->addWidget(vizuAdvisor_);
    // The extended planner's sections are group boxes of their own.
    column->addWidget(new VizuMaxEditorSections(store_, this));
    vizuSheet_ =
        section("plan.section.vizuSheet", std::nullopt, new VizuSheetSection(store_), this);
    column->addWidget(vizuSheet_);

    // The section has two cards, and this one can be hidden on its own while the proposal card
    // below it stays. Its last callback drops the result of editFirstCylinder(), so with no
    // editable cylinder nothing opens.
    gasSourceCard_ = new OwGasSourceCard(
        store_,
        [this](ostrakel::OwGasSource181::Kind kind) {
            switch (kind) {
            case ostrakel::OwGasSource181::Kind::typical:
                store_.setTech(ostrakel::OwGasSource181::acceptTypical(store_.tech()));
                break;
            case ostrakel::OwGasSource181::Kind::proposed:
                store_.proposal().acceptPlanSet();
                break;
            }
        },
        [this] { editFirstCylinder(); }, this);
    GasProposalCard::Actions actions;
    // Each action reads the plan afresh, so that the change hook runs once per action.
    actions.apply = [this](const GasProposalCard::Transform& change) {
        store_.proposal().setTechFromGasCard(change(store_.tech()));
    };
    // The index is left unused: the sheet is opened on the cylinder itself.
    actions.edit = [this](const ostrakel::Cylinder& cylinder, std::int64_t) {
        editCylinder(cylinder);
    };
    // The card hands over a function, not finished settings. It is applied to a copy of the plan
    // as it is at that moment, and the whole plan goes back in one setTech(), so edits made since
    // the card was filled are kept.
    actions.settings = [this](const std::function<void(ostrakel::PlanSettings&)>& change) {
        auto plan = store_.tech();
        change(plan.settings);
        store_.setTech(std::move(plan));
    };
    actions.accept = [this](const std::optional<ostrakel::PlanInput>& plan) {
        store_.proposal().acceptPlanSet(plan);
    };
    // The actions are moved into the card, so all four must be set before this line. They capture
    // this form, which is the card's ancestor and so outlives it.
    proposalCard_ = new GasProposalCard(store_.calcPool(), std::move(actions), this);
    auto* gasCards = new QWidget(this);
    auto* gasColumn = new QVBoxLayout(gasCards);
    gasColumn->setContentsMargins(0, 0, 0, 0);
    gasColumn->addWidget(gasSourceCard_);
    gasColumn->addWidget(proposalCard_);
    gasSource_ = section("plan.section.gasSource", TextId{1305}, gasCards, this);
    column->addWidget(gasSource_);
    column->addWidget(
        section("plan.section.cylinders", TextId{194}, new CylindersSection(store_), this));
    bailoutSettings_ =
        section("plan.section.bailout", TextId{122}, new BailoutSettingsView(store_), this);
    column->addWidget(bailoutSettings_);
    scr_ = section("plan.section.scr", TextId{1237}, new ScrSection(store_), this);
    column->addWidget(scr_);
    column->addWidget(section("plan.section.model", TextId{196}, new ModelSection(store_), this));
    column->addWidget(section("plan.section.stops", TextId{452}, new StopsSection(store_), this));
    column->addWidget(
        section("plan.section.reserve", TextId{459}, new ReserveSection(store_), this));
    // The stretch takes up spare height, so that the sections stay together at the top when few of
    // them show.
    column->addStretch(1);
    connect(&store_, &Store::techChanged, this, &TechEditor::refresh);
    connect(&store_, &Store::languageChanged, this, &TechEditor::refresh);
    connect(&store_, &Store::unitsChanged, this, &TechEditor::refresh);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::openCylindersRequest) {
            openCylindersRequested();
        }
    });
    // Must come last: refresh() uses the banner, the cards and the boxes, whose pointers have no
    // value until the lines above have set them.
    refresh();
}

bool TechEditor::isCCR() const {
    return store_.tech().settings.mode == ostrakel::BreathingMode::ccr;
}

// Decides by the plan passed in, not the store's. The rebreather mode is tested first and wins: a
// cave plan in ccr mode gives true, while the same plan in oc mode gives false, as does an oc plan
// with scr set.
bool TechEditor::showsGasSource(const ostrakel::PlanInput& plan) {
    if (plan.settings.mode == ostrakel::BreathingMode::ccr) {
        return true;
    }
    return !plan.settings.scr && !plan.vizu;
}

// Takes the cylinder from the pair that the lookup returns. When there is none, a sheet already
// open is left as it is.
bool TechEditor::editFirstCylinder() {
    const auto first = PlanCylinders::owFirstEditableCylinder(store_.tech());
    if (!first) {
        return false;
    }
    editCylinder(first->first);
    return true;
}

// At most one sheet is open at a time. sheet_ is a QPointer, so it turns null by itself once a
// closed sheet has been deleted, and the test below never meets a dangling pointer.
void TechEditor::editCylinder(const ostrakel::Cylinder& cylinder) {
    if (sheet_) {
        sheet_->close();
        // Ends the old sheet even if it ignores the close. When closing has already scheduled the
        // deletion, a second deleteLater() does no harm.
        sheet_->deleteLater();
    }
    sheet_ = new CylinderEditSheet(store_, cylinder, this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->open();
}

// Runs on a change of the request field in either direction. The test lets only a raised request
// through, so the change made by lowering it below cannot open a second sheet.
void TechEditor::openCylindersRequested() {
    if (!store_.requests().openCylindersRequest()) {
        return;
    }
    // A one-shot request: lowered at once, whether or not a cylinder can be edited.
    store_.requests().setOpenCylindersRequest(false);
    editFirstCylinder();
}

// Works out the whole form from the store's current plan, whichever signal called it. It creates
// no sections, only shows, hides and retitles those the constructor made, so it can run any number
// of times.
void TechEditor::refresh() {
    const ostrakel::PlanInput& plan = store_.tech();
    banner_->setInput(plan);

    // Confirmed under the pointer, the card leaves its place blank while the pointer stays on
    // the form: the buttons above it and the sections below stay where they are.
    if (envCard_->asks()) {
        // The card still has a question: any hold on its room ends first, then the box and the
        // room both show.
        PointedRoom::release(envRoom_);
        env_->show();
        envRoom_->show();
    } else if (!env_->isHidden()) {
        // Reached once per confirmation, as the box is hidden at the end of this branch.
        // isHidden() tells whether the box itself was hidden, so the branch also works before the
        // form is on screen, where isVisible() would be false for every section.
        PointedRoom::hold(envRoom_, [this] {
            // The form comes up by the card's place once the pointer has left it: the scroll
            // area's guard must not keep that room again at the form's top.
            for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
                // Walks up from the form and stops at the nearest scroll area; areas further out
                // are not touched.
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    StayStill::letGo(area);
                    return;
                }
            }
        });
        env_->hide();
    } else if (!PointedRoom::holding(envRoom_)) {
        // The box was hidden earlier and nothing holds the room any more, so the empty room goes
        // too.
        envRoom_->hide();
    }
    // Has to be set before the loop below, which reads the property to write the title.
    loop_->setProperty("titleId", isCCR() ? 155 : 782);
    // Titles follow the interface language.
    for (auto* box : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only the form's direct child boxes are visited, so group boxes nested in a section keep
        // the titles they set themselves. The water card's box lies inside its room and is not
        // reached, but it has no title either.
        const QVariant id = box->property("titleId");
        if (id.isValid()) {
            box->setTitle(q(ostrakel::I18n::text(id.toInt())));
        }
    }
    // A cave plan edits its route in place of the levels.
    levels_->setVisible(!plan.vizu.has_value());
    // The route and the four other cave boxes follow one test, the opposite of the one for the
    // levels.
    route_->setVisible(plan.vizu.has_value());
    vizuLevel_->setVisible(plan.vizu.has_value());
    vizuRules_->setVisible(plan.vizu.has_value());
    vizuAdvisor_->setVisible(plan.vizu.has_value());
    vizuSheet_->setVisible(plan.vizu.has_value());
    // Paired with the scr section at the end: exactly one of the two shows, this one in ccr mode
    // and that one in any other.
    bailoutSettings_->setVisible(isCCR());
    gasSource_->setVisible(showsGasSource(plan));
    // Hides just the source card when no kind applies to the plan. The section around it can still
    // show, with the proposal card alone.
    gasSourceCard_->setVisible(
        ostrakel::OwGasSource181::kind(plan, ostrakel::OwUi::isOn(store_.defaults())).has_value());
    if (showsGasSource(plan)) {
        // The proposal card gets a plan only while its section belongs in the form. While hidden
        // it keeps the last plan it was given, and the refresh that shows it again brings the
        // current one.
        proposalCard_->setInput(plan, store_.proposal().certGasLimits(plan));
    }
    scr_->setVisible(!isCCR());
}

} // namespace trevanor
