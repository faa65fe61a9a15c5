// The technical planner: the plan form beside its results, or in tabs on a narrow pane.
#include "trevanor/planner/tech_planner_view.hpp"

#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_tour.hpp"
#include "trevanor/help/help_ui.hpp"
#include "trevanor/planner/cert_prompts.hpp"
#include "trevanor/planner/planner_toolbar.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/tech_results.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/planner/tech_editor.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_factors_note.hpp"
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

namespace trevanor {

using ostrakel::TextId;

TechPlannerView::TechPlannerView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), form_(new QScrollArea(this)), results_(new QWidget(this)),
      pane_(new TechResults(store, results_)), wide_(new QWidget(this)),
      tabs_(new QTabWidget(this)), stack_(new QStackedLayout),
      toolbar_(new PlannerToolbar(store, this)) {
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
    // Without the cave wizard the slate always opens in the result pane.
    connect(toolbar_, &PlannerToolbar::slateRequested, this,
            [this] { pane_->setTab(ResultTab::slate); });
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

    // Every help button of the form and the results opens its card in this screen's sheet.
    const auto declareHelp = [this] {
        const auto& plan = store_.tech();
        HelpScreen::attach(this, HelpUI::editorScreens(plan), ostrakel::HelpText::modeOf(plan),
                           plan);
    };
    declareHelp();
    HelpScreen::of(this)->setFactorsNote(
        [this](std::span<const std::string> sources, const ostrakel::PlanInput* input) {
            return ostrakel::OwFactorsNote::forCard(sources, input, &store_.planDefaults(),
                                                    ostrakel::OwUi::isOn(store_.defaults()));
        });
    connect(&store_, &Store::techChanged, this, declareHelp);

    // The form's tour is for plans without a cave plan; a rebreather plan has its own.
    tour_ = new HelpTour(store_.defaults(), form_);
    const auto showTour = [this] {
        const auto& plan = store_.tech();
        tour_->setScreen(plan.isCCR() ? "tech.ccr" : "tech.oc", !plan.vizu.has_value());
    };
    showTour();
    connect(&store_, &Store::techChanged, this, showTour);
    connect(&store_, &Store::languageChanged, this, showTour);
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

int TechPlannerView::formWidth(int paneWidth) {
    return std::clamp(static_cast<int>(std::lround(0.42 * paneWidth)), 520, 560);
}

void TechPlannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = event->size().width();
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
}

} // namespace trevanor
