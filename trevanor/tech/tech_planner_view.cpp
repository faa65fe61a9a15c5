// The technical planner: the plan form beside its results, or in tabs on a narrow pane; a cave
// plan in the cave wizard unless the classic form is chosen.
#include "trevanor/tech/tech_planner_view.hpp"

#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_tour.hpp"
#include "trevanor/help/help_ui.hpp"
#include "trevanor/planner/cert_prompts.hpp"
#include "trevanor/planner/planner_toolbar.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_factors_note.hpp"
#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trevanor {

using ostrakel::TextId;

namespace {

/// The classic form is chosen by its own launch variable (whatever its value), or by any sample
/// but the cave wizard's.
bool classicAtLaunch(const ostrakel::LaunchEnvironment& env) {
    if (env.value("TREVANOR_VIZU_CLASSIC")) {
        return true;
    }
    const auto sample = env.value("TREVANOR_SAMPLE");
    return sample && !sample->starts_with("cavewiz");
}

} // namespace

TechPlannerView::TechPlannerView(Store& store, QWidget* parent, std::function<void()> lineHome)
    : QWidget(parent), store_(store), form_(new QScrollArea(this)), results_(new QWidget(this)),
      pane_(new TechResults(store, results_)), wide_(new QWidget(this)),
      tabs_(new QTabWidget(this)), stack_(new QStackedLayout),
      toolbar_(new PlannerToolbar(store, this)), lineHome_(std::move(lineHome)),
      classic_(classicAtLaunch(store.launchEnvironment())) {
    setObjectName("page.tech");
    form_->setObjectName("plan.formScroll");
    form_->setWidgetResizable(true);
    form_->setFrameShape(QFrame::NoFrame);
    form_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form_->setWidget(new TechEditor(store_, form_));

    results_->setObjectName("plan.results");
    auto* resultColumn = new QVBoxLayout(results_);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    resultColumn->addWidget(pane_);

    new QHBoxLayout(wide_);
    wide_->layout()->setContentsMargins(0, 0, 0, 0);
    tabs_->setObjectName("plan.tabs");
    stack_->addWidget(wide_);
    stack_->addWidget(tabs_);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(toolbar_);
    // The wizard opens its own slate sheet; otherwise the slate opens in the result pane.
    connect(toolbar_, &PlannerToolbar::slateRequested, this, [this] {
        if (wizard()) {
            store_.wizard().vizuBoardUI().change([](VizuBoardUI::Fields& f) { ++f.slateRequest; });
        } else {
            pane_->setTab(ResultTab::slate);
            // In the narrow layout the slate sits behind the result tab: bring it forward.
            if (const int at = tabs_->indexOf(results_); at >= 0) {
                tabs_->setCurrentIndex(at);
            }
        }
    });
    connect(toolbar_, &PlannerToolbar::classicToggled, this, &TechPlannerView::toggleClassic);
    connect(toolbar_, &PlannerToolbar::shareRequested, this, &TechPlannerView::sharePlan);
    const auto& env = store_.launchEnvironment();
    pane_->setTab(
        resultTabFromRaw(env.value("TREVANOR_TAB").value_or("")).value_or(ResultTab::table));
    glossaryOpen_ = env.value("TREVANOR_HELP_SHOW").value_or("").starts_with("glossary:");
    frame->addLayout(stack_, 1);
    // A request to go back to the inputs shows the form tab of the narrow layout.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::focusInputsRequest && tabs_->count() > 0) {
            tabs_->setCurrentIndex(0);
        }
    });

    new CertPrompts(store_, this);

    arrange(true);
    openSteps();
    present();
    // A newly opened plan gets its wizard step; a plan that gains or loses its cave plan
    // changes the presentation.
    connect(&store_, &Store::techChanged, this, [this](const ostrakel::PlanInput& old) {
        if (old.id != store_.tech().id) {
            openSteps();
        }
        present();
    });

    // Every help button of the form and the results opens its card in this screen's sheet.
    const auto declareHelp = [this] {
        const auto& plan = store_.tech();
        HelpScreen::attach(this, HelpUI::editorScreens(plan), ostrakel::HelpText::modeOf(plan),
                           plan);
    };
    declareHelp();
    HelpScreen::of(this)->setFactorsNote(
        [this](std::span<const std::string> sources, const ostrakel::PlanInput* input) {
            return ostrakel::OwFactorsNote::forCard(sources, input, &store_.kits().planDefaults(),
                                                    ostrakel::OwUi::isOn(store_.defaults()));
        });
    connect(&store_, &Store::techChanged, this, declareHelp);

    // The form's tour is for plans without a cave plan; a rebreather plan has its own. One
    // prompt at a time: the tour waits while the equipment or certification question is open.
    tour_ = new HelpTour(store_.defaults(), form_);
    const auto showTour = [this] {
        const auto& plan = store_.tech();
        const bool asking = store_.cert().equipmentPrompt() || store_.cert().confirmPrompt();
        tour_->setScreen(plan.isCCR() ? "tech.ccr" : "tech.oc", !plan.vizu.has_value() && !asking);
    };
    showTour();
    connect(&store_, &Store::techChanged, this, showTour);
    connect(&store_, &Store::languageChanged, this, showTour);
    connect(&store_, &Store::changed, this, [showTour](Store::Field field) {
        if (field == Store::Field::certConfirm || field == Store::Field::equipmentPrompt) {
            showTour();
        }
    });
}

SharePlanSheet* TechPlannerView::shareSheet() const {
    return share_.data();
}

void TechPlannerView::sharePlan() {
    if (share_) {
        share_->raise();
        return;
    }
    share_ = new SharePlanSheet(store_, store_.tech(), std::nullopt, window());
    share_->setAttribute(Qt::WA_DeleteOnClose);
    share_->setWindowModality(Qt::WindowModal);
    share_->open();
}

void TechPlannerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (glossaryOpen_) {
        glossaryOpen_ = false;
        toolbar_->openGlossary();
    }
}

VizuWizardHost* TechPlannerView::wizardHost() const {
    return host_;
}

bool TechPlannerView::wizard() const {
    return store_.tech().vizu.has_value() && !classic_;
}

void TechPlannerView::toggleClassic() {
    classic_ = !classic_;
    present();
}

void TechPlannerView::openSteps() {
    const auto& plan = store_.tech();
    if (vizuStepPlan_ == plan.id) {
        return;
    }
    vizuStepPlan_ = plan.id;
    auto& defaults = store_.defaults();
    const auto asked = store_.launchEnvironment().value("TREVANOR_VIZU_STEP");
    const auto step = asked ? ostrakel::VizuSteps::stepFromRaw(*asked) : std::nullopt;
    vizuStep_ = step.value_or(
        ostrakel::VizuLine::openStep(plan, ostrakel::VizuLine::isOn(defaults), defaults));
    if (host_) {
        host_->setStep(vizuStep_);
    }
}

void TechPlannerView::present() {
    toolbar_->setWizard(wizard());
    if (wizard()) {
        if (!host_) {
            host_ = new VizuWizardHost(store_, vizuStep_, lineHome_, this);
            connect(host_, &VizuWizardHost::stepChanged, this,
                    [this](ostrakel::VizuSteps::Step step) { vizuStep_ = step; });
            stack_->addWidget(host_);
        }
        stack_->setCurrentWidget(host_);
        return;
    }
    if (host_) {
        // Leaving the wizard ends its pages and sheets; coming back starts them afresh.
        stack_->removeWidget(host_);
        host_->hide();
        host_->deleteLater();
        host_ = nullptr;
    }
    // Before its first size the screen keeps the layout it started with.
    arrange(testAttribute(Qt::WA_Resized) ? width() >= 1000 : sideBySide_);
}

int TechPlannerView::formWidth(int paneWidth) {
    return std::clamp(static_cast<int>(std::lround(0.42 * paneWidth)), 520, 560);
}

void TechPlannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    if (wizard()) {
        return;
    }
    arrange(width >= 1000);
    if (sideBySide_) {
        // Our controls are wider than the compact ones the proportions were drawn for: the
        // form never goes below what its rows need, and the results keep at least a third.
        const int needed = form_->widget()->minimumSizeHint().width() +
                           form_->verticalScrollBar()->sizeHint().width();
        form_->setFixedWidth(std::max(formWidth(width), std::min(needed, width * 2 / 3)));
    }
}

void TechPlannerView::arrange(bool sideBySide) {
    if (sideBySide == sideBySide_ && stack_->currentIndex() == (sideBySide ? 0 : 1)) {
        return;
    }
    sideBySide_ = sideBySide;
    if (sideBySide) {
        tabs_->clear();
        auto* row = static_cast<QHBoxLayout*>(wide_->layout());
        form_->setParent(wide_);
        results_->setParent(wide_);
        row->addWidget(form_);
        auto* divider = wide_->findChild<QFrame*>("plan.divider");
        if (!divider) {
            divider = new QFrame(wide_);
            divider->setObjectName("plan.divider");
            divider->setFrameShape(QFrame::VLine);
        }
        row->addWidget(divider);
        row->addWidget(results_, 1);
        form_->show();
        results_->show();
        stack_->setCurrentIndex(0);
    } else {
        form_->setMinimumWidth(0);
        form_->setMaximumWidth(QWIDGETSIZE_MAX);
        tabs_->addTab(form_, QString::fromStdString(ostrakel::I18n::text(TextId{952})));
        tabs_->addTab(results_, QString::fromStdString(ostrakel::I18n::text(TextId{953})));
        stack_->setCurrentIndex(1);
    }
    // The form and the results moved to other holders, which puts them last in the Tab order.
    TabChain::placeSoon(sideBySide ? wide_ : static_cast<QWidget*>(tabs_));
}

} // namespace trevanor
