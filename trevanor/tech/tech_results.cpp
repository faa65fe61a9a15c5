// The result pane of the technical planner.
#include "trevanor/tech/tech_results.hpp"

#include "trevanor/cave/vizu_checking_line.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/explainer_button.hpp"
#include "trevanor/controls/fit_scroll_area.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/plan_totals_view.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/warnings_view.hpp"
#include "trevanor/help/help_why_block.hpp"
#include "trevanor/planner/plan_issues_button.hpp"
#include "trevanor/planner/results/bailout_view.hpp"
#include "trevanor/planner/results/compare_view.hpp"
#include "trevanor/planner/results/contingency_view.hpp"
#include "trevanor/planner/results/gas_view.hpp"
#include "trevanor/planner/results/notes_view.hpp"
#include "trevanor/planner/results/plan_notes_lines.hpp"
#include "trevanor/planner/results/profile_chart.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/results/runtime_table.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/planner/results/tissue_graph.hpp"
#include "trevanor/planner/results/tissue_pressure_chart.hpp"
#include "trevanor/planner/results/two_plan_compare.hpp"
#include "trevanor/planner/tissue_heat_map.hpp"
#include "trevanor/planner/weights/weights_card.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/plan_wet_notes.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/trips/plan_trip_lines.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_bottom_typed.hpp"
#include "ostrakel/docs/plan_comparison.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/docs/scenario_comparison.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <optional>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;

namespace {

/// The run time and time to surface of the summary, each language's own short form.
constexpr ostrakel::TextId runTimeChip{29351};
// Used when the pane does not show a cave line; a cave line has its remaining time line in this
// place.
constexpr ostrakel::TextId timeToSurfaceChip{29352};
/// {0} the run time of the plan as written, {1} its target.
constexpr ostrakel::TextId writtenRunTimeChip{31521};

// One number serves three uses: the place in stale_ and pageOf_, the data stored on each tab, and
// the place in allResultTabs when a tab is clicked. That array therefore has to list the tabs in
// the order of their enum values.
constexpr std::size_t indexOf(ResultTab tab) {
    return static_cast<std::size_t>(tab);
}

// The scroll area becomes the content's parent, so content may be created without one. It is also
// resized with the area and fills its width.
QWidget* scrolled(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace

// The layout made here stays for the pane's whole life. build() puts one body widget into it, and
// a language change swaps that body for a new one.
TechResults::TechResults(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName("techResults");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();

    // New data makes every page out of date, but only the page in front is filled now. The others
    // wait, marked stale, until their tab is chosen, which saves filling pages nobody looks at.
    const auto changed = [this] {
        stale_.fill(true);
        refresh();
    };
    connect(&store_, &Store::resultChanged, this, changed);
    connect(&store_, &Store::busyChanged, this, changed);
    connect(&store_, &Store::vizuChanged, this, changed);
    connect(&store_, &Store::techChanged, this, changed);
    connect(&store_, &Store::savedChanged, this, changed);
    connect(&store_, &Store::unitsChanged, this, changed);
    connect(&store_, &Store::changed, this, [changed](Store::Field field) {
        // The store reports many fields through this one signal. Only these three matter here;
        // reacting to each field would refill the page in front for nothing.
        if (field == Store::Field::showBailout || field == Store::Field::bailout ||
            field == Store::Field::log) {
            changed();
        }
    });
    // Every fixed word of the pane and its tabs is in the old language: build it all again.
    connect(&store_, &Store::languageChanged, this, [this] {
        // The old body is taken out of the layout and hidden at once, so that it is never seen
        // beside the new one. Its deletion waits for the event loop, since one of its own widgets
        // may still be handling an event. The chosen tab is a member of the pane and survives the
        // change.
        QWidget* old = body_;
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
        build();
    });
}

// Makes the body with its widgets, then fills it through refresh(). It runs again for each
// language change, so the signal connections made here name body_ as their context: those of an
// old body end with it. The words are read once, at creation, which is why a change of language
// needs a new body.
void TechResults::build() {
    stale_.fill(true);
    body_ = new QWidget(this);
    TabChain::placeSoon(body_);
    layout()->addWidget(body_);
    auto* outerColumn = new QVBoxLayout(body_);
    outerColumn->setContentsMargins(12, 12, 12, 12);
    outerColumn->setSpacing(10);
    // Everything above the tabs scrolls in a short window, so that no warning is squeezed into a
    // clipped line and the tabs stay in sight.
    auto* upper = new QWidget();
    upper->setObjectName("techResults.upperContent");
    auto* column = new QVBoxLayout(upper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    upper_ = new FitScrollArea(upper, 4, body_);
    upper_->setObjectName("techResults.upper");
    outerColumn->addWidget(upper_);
    bailoutBox_ = new QWidget(upper);
    bailoutNotes_ = new QVBoxLayout();
    summary_ = new QWidget(upper);
    totals_ = new PlanTotalsView(summary_);
    chips_ = new QWidget(summary_);
    summaryLines_ = new QVBoxLayout();
    why_ = new HelpWhyBlock("help.why", summary_);
    // A change made in the card arrives as a function and is applied to a copy of the store's plan
    // at that moment, not to the plan the card was created with. The plan passed here is a
    // starting value that buildSummary() replaces while the card is in use.
    weights_ = new WeightsCard(
        store_.tech(), {}, store_.defaults(), false,
        [this](const WeightsCard::Change& change) {
            auto plan = store_.tech();
            change(plan);
            store_.setTech(std::move(plan));
        },
        [this](double kg) { store_.diveLog().addLogFromPlan(kg); }, summary_);
    vizuLines_ = new QVBoxLayout();
    warnings_ = new WarningsView(upper);
    tabBar_ = new QTabBar(body_);
    pages_ = new QStackedWidget(body_);

    // Plan or bailout plan.
    bailoutBox_->setObjectName("techResults.bailoutBox");
    auto* bailoutColumn = new QVBoxLayout(bailoutBox_);
    bailoutColumn->setContentsMargins(0, 0, 0, 0);
    auto* switchRow = new QHBoxLayout();
    switchRow->addWidget(label(text(TextId{469}), bailoutBox_));
    bailoutSwitch_ =
        new ChoiceChips({{text(TextId{966}), QVariant(false)}, {text(TextId{122}), QVariant(true)}},
                        QVariant(store_.plans().showBailout()), bailoutBox_);
    bailoutSwitch_->setObjectName("techResults.bailoutSwitch");
    bailoutSwitch_->setStem("techResults.bailoutSwitch");
    // The click only writes the choice to the store. The pane itself is brought up to date by the
    // constructor's connection for Store::Field::showBailout, so a choice made elsewhere takes the
    // same path.
    connect(bailoutSwitch_, &ChoiceChips::selectionWritten, body_,
            [this](const QVariant& v) { store_.plans().setShowBailout(v.toBool()); });
    switchRow->addWidget(bailoutSwitch_);
    switchRow->addStretch(1);
    bailoutColumn->addLayout(switchRow);
    bailoutColumn->addLayout(bailoutNotes_);
    column->addWidget(bailoutBox_);

    progress_ = caption(text(TextId{470}), body_);
    progress_->setObjectName("techResults.progress");
    column->addWidget(progress_);

    summary_->setObjectName("techResults.summary");
    auto* summaryColumn = new QVBoxLayout(summary_);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(2);
    totals_->setObjectName("plan.totals");
    summaryColumn->addWidget(totals_);
    chips_->setObjectName("techResults.chips");
    new FlowLayout(14, 4, chips_);
    summaryColumn->addWidget(chips_);
    summaryColumn->addLayout(summaryLines_);
    column->addWidget(summary_);

    status_ = label({}, body_, true);
    status_->setObjectName("techResults.status");
    column->addWidget(status_);
    column->addLayout(vizuLines_);
    warnings_->setObjectName("techResults.warnings");
    column->addWidget(warnings_);
    // The lines are given a function and not a plan, so they read the store's plan whenever they
    // ask for it.
    tripLines_ = new PlanTripLines(
        store_.trips().tripUI(), [this] { return store_.tech(); }, body_);
    column->addWidget(tripLines_);

    tabBar_->setObjectName("techResults.tabs");
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(false);
    // A tab that is not offered gets no place in the bar, so positions in the bar can differ from
    // the enum's values. If the second value is left out, the third sits at position 1 but still
    // carries the number 2 as its data. Code that looks for a tab compares the data, never the
    // position.
    for (auto tab : allResultTabs) {
        if (offered(tab)) {
            const int at = tabBar_->addTab(label(tab));
            tabBar_->setTabData(at, int(indexOf(tab)));
        }
    }
    // Connected after the tabs are added: the first tab added to an empty bar becomes current and
    // emits this signal, and setTab() would then overwrite the remembered tab and reach for pages
    // that are not made yet. The index is -1 when the bar has no current tab.
    connect(tabBar_, &QTabBar::currentChanged, body_, [this](int at) {
        if (at >= 0) {
            setTab(allResultTabs[std::size_t(tabBar_->tabData(at).toInt())]);
        }
        // Leaving the slate can take away the reason for keeping its tab enabled, so that is
        // decided anew after each move.
        offerSlateTab();
    });
    outerColumn->addWidget(tabBar_);

    // Pages, one per tab; a tab's page is brought up to date when it is shown.
    pages_->setObjectName("techResults.pages");
    // A single waiting page serves all tabs. It belongs to no tab and is not in pageOf_;
    // refreshTab() brings it forward by its pointer.
    busyPage_ = caption(text(TextId{471}), pages_);
    busyPage_->setObjectName("techResults.busy");
    busyPage_->setAlignment(Qt::AlignCenter);
    pages_->addWidget(busyPage_);

    auto* tablePage = new QWidget(pages_);
    auto* tableColumn = new QVBoxLayout(tablePage);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(6);
    auto* tableButtons = new QHBoxLayout();
    auto* slateButton = new QPushButton(text(TextId{831}), tablePage);
    slateButton->setObjectName("techResults.slateButton");
    slateButton->setDefault(true);
    connect(slateButton, &QPushButton::clicked, body_, [this] { setTab(ResultTab::slate); });
    tableButtons->addWidget(slateButton);
    tableButtons->addWidget(new ExplainerButton([this] { return store_.tech(); }, tablePage));
    tableButtons->addStretch(1);
    tableColumn->addLayout(tableButtons);
    table_ = new RuntimeTable(store_, false, tablePage);
    tableColumn->addWidget(table_, 1);
    // The table tab holds two views, the runtime table first and the cave results second.
    // refreshTab() picks the runtime table by index 0, so the order of the two addWidget() calls
    // matters.
    auto* tableTab = new QStackedWidget(pages_);
    tableTab->addWidget(tablePage);
    vizuResults_ = new VizuResultsView(
        store_, [this] { setTab(ResultTab::slate); }, tableTab);
    tableTab->addWidget(vizuResults_);
    pageOf_[indexOf(ResultTab::table)] = tableTab;

    chart_ = new ProfileChart(pages_);
    pageOf_[indexOf(ResultTab::chart)] = chart_;
    gas_ = new GasView(store_, pages_);
    pageOf_[indexOf(ResultTab::gas)] = scrolled(gas_, pages_);

    auto* tissues = new QWidget();
    tissuesColumn_ = new QVBoxLayout(tissues);
    tissuesColumn_->setSpacing(12);
    tissuePressure_ = new TissuePressureTimeChart(tissues);
    tissueGraph_ = new TissueGraph(tissues);
    tissuesColumn_->addWidget(tissuePressure_);
    tissuesColumn_->addWidget(tissueGraph_);
    pageOf_[indexOf(ResultTab::tissues)] = scrolled(tissues, pages_);

    auto* models = new QWidget();
    auto* modelsColumn = new QVBoxLayout(models);
    modelsColumn->setSpacing(12);
    twoPlan_ = new TwoPlanCompare(store_, models);
    compare_ = new CompareView(models);
    modelsColumn->addWidget(twoPlan_);
    modelsColumn->addWidget(compare_, 1);
    pageOf_[indexOf(ResultTab::compare)] = scrolled(models, pages_);

    contingency_ = new ContingencyView(store_, pages_);
    pageOf_[indexOf(ResultTab::contingency)] = contingency_;

    // Holds a line of text for when there is no bailout result, and the view for when there is
    // one. refreshTab() chooses between them.
    auto* bailoutPage = new QStackedWidget(pages_);
    noBailout_ = caption(text(TextId{472}), bailoutPage);
    noBailout_->setObjectName("techResults.noBailout");
    bailout_ = new BailoutView(store_, bailoutPage);
    bailoutPage->addWidget(noBailout_);
    bailoutPage->addWidget(bailout_);
    pageOf_[indexOf(ResultTab::bailout)] = bailoutPage;

    notes_ = new NotesView(store_, pages_);
    pageOf_[indexOf(ResultTab::notes)] = notes_;
    slate_ = new SlateView(store_, pages_);
    pageOf_[indexOf(ResultTab::slate)] = slate_;
    // Every tab needs its page in pageOf_ before this loop, even one that is not offered, because
    // setTab() can also be called from code with such a tab. A new tab value needs a page above as
    // well as a case in refreshTab().
    for (auto* page : pageOf_) {
        pages_->addWidget(page);
    }
    outerColumn->addWidget(pages_, 1);

    // Puts the bar back on the remembered tab, which matters after a language change: the new bar
    // starts on its first tab. The signal is blocked because the refresh() below fills the page
    // anyway, and listeners should not hear of a tab change that did not happen.
    for (int at = 0; at < tabBar_->count(); ++at) {
        if (tabBar_->tabData(at).toInt() == int(indexOf(tab_))) {
            const QSignalBlocker quiet(tabBar_);
            tabBar_->setCurrentIndex(at);
        }
    }
    refresh();
}

// Tells whether the pane shows the cave line, which is not the same as the plan having a cave
// part. With the bailout switch on and a bailout plan at hand the answer is false, and the pane
// shows that plan instead. If the switch is still on but the plan has no bailout plan, the answer
// is true.
bool TechResults::isVizu() const {
    if (!store_.tech().vizu) {
        return false;
    }
    return !store_.plans().showBailout() || !store_.tech().hasBailoutPlan();
}

// The result that the chart, the summary and the status are drawn from. While the cave line is
// shown and its result is in, that is a copy of the cave's plan; otherwise it is the result
// selected in the store. The copy lets the warnings be replaced without changing what the store
// holds.
ostrakel::PlanResult TechResults::shown() const {
    if (isVizu() && store_.vizu().vizuResult()) {
        auto r = store_.vizu().vizuResult()->plan;
        // The cave result has a warning list of its own, which takes the place of the one inside
        // its plan and is worded for the current plan first.
        r.warnings = ostrakel::PlatformWording::gasWords(store_.vizu().vizuResult()->warnings,
                                                         store_.tech());
        return r;
    }
    return store_.plans().selectedResult();
}

// Gives the reasons behind the shown result. Without a cave part there is a chain each time, and
// the bailout is judged with it only for a rebreather plan whose main plan is in front. With a
// cave part there is a chain only for the cave line itself, and none while the bailout plan is
// shown, the result is absent or it carries an error.
std::optional<ostrakel::HelpWhy::Chain> TechResults::whyChain() const {
    const auto& plan = store_.tech();
    if (!plan.vizu) {
        const bool judgeBailout =
            plan.isCCR() && !store_.plans().showBailout() && store_.plans().bailout();
        return ostrakel::HelpWhy::plan(plan, shown(), ostrakel::HelpText::modeOf(plan),
                                       judgeBailout ? &*store_.plans().bailout() : nullptr);
    }
    if (!isVizu() || !store_.vizu().vizuResult() || store_.vizu().vizuResult()->error) {
        return std::nullopt;
    }
    return ostrakel::HelpWhy::vizu(*store_.vizu().vizuResult());
}

// The cave calculation counts only while the cave line is shown: with the bailout plan in front, a
// cave run still going does not cover the page.
bool TechResults::busy() const {
    return store_.plans().techBusy() || (isVizu() && store_.vizu().vizuBusy());
}

// The answer is the tick or cross of the gas chip. The shown result has to pass first, together
// with the bailout where a rebreather's main plan is in front; then, if the plan has a cave part
// and its result is in, the cave check has to pass too. One failure is enough for a cross.
bool TechResults::gasOk() const {
    const auto r = shown();
    const ostrakel::PlanResult* judged = nullptr;
    if (!store_.plans().showBailout() && store_.tech().isCCR() && !isVizu() &&
        store_.plans().bailout()) {
        // Points into the store's bailout without copying it; it is used only within this call.
        judged = &*store_.plans().bailout();
    }
    if (!ostrakel::PlanFormatter::gasOk(r, judged)) {
        return false;
    }
    // A cave line's bailout plan is one of its cases: the line's own check judges its gas too,
    // so it never reads sound beside a bailout need the check finds beyond the gas carried.
    if (!store_.tech().vizu || !store_.vizu().vizuResult()) {
        return true;
    }
    const auto& cave = *store_.vizu().vizuResult();
    // A single warning of danger severity decides against the gas, whatever the figures say.
    // Milder warnings do not count here.
    for (const auto& w : cave.warnings) {
        if (w.severity == ostrakel::WarningSeverity::danger) {
            return false;
        }
    }
    // A turn that is absent counts as passed. Only a turn that is present and comes before the
    // target gives a cross, on either of the two.
    return (!cave.turn || !cave.turn->beforeTarget) &&
           (!cave.ccrTurn || !cave.ccrTurn->beforeTarget);
}

// Reads the labels that are on the chip row instead of working the texts out again. While the pane
// is busy or the result has an error the row is not rebuilt, so these can be the texts of an
// earlier result.
QStringList TechResults::chipTexts() const {
    QStringList texts;
    for (auto* chip : chips_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        texts << chip->text();
    }
    return texts;
}

void TechResults::setTab(ResultTab tab) {
    // Nothing to do only if all three hold: the tab is the same, its real page is in front and not
    // the waiting page, and the page is up to date. Testing the tab alone would leave a stale page
    // standing.
    if (tab == tab_ && pages_->currentWidget() != busyPage_ && !stale_[indexOf(tab)]) {
        return;
    }
    tab_ = tab;
    for (int at = 0; at < tabBar_->count(); ++at) {
        if (tabBar_->tabData(at).toInt() == int(indexOf(tab)) && tabBar_->currentIndex() != at) {
            // When the call comes from a button and not from the bar, the bar has to follow. Its
            // signal is blocked, or it would call setTab() a second time from inside this one.
            const QSignalBlocker quiet(tabBar_);
            tabBar_->setCurrentIndex(at);
        }
    }
    refreshTab();
    // Sent after the page has been filled, so a listener finds the new tab's page in place.
    emit tabChanged(tab);
}

// Brings everything above the tabs and the page in front into line with the store. It marks no
// page stale by itself: a caller whose data has changed must do that first, as the constructor's
// handler and build() do, or refreshTab() leaves the old content on the page.
void TechResults::refresh() {
    const auto& plan = store_.tech();
    const auto r = shown();
    const bool vizu = isVizu();
    const bool isBusy = busy();

    // Bailout switch and its notes.
    bailoutBox_->setVisible(plan.hasBailoutPlan());
    bailoutSwitch_->setSelection(QVariant(store_.plans().showBailout()));
    clear(bailoutNotes_);
    if (plan.hasBailoutPlan() && store_.plans().showBailout()) {
        bailoutNotes_->addWidget(caption(
            plan.isCCR() ? qs(PlanWetNotes::bailoutSentence(store_)) : text(TextId{1244}), this));
        if (const auto& b = store_.plans().bailout()) {
            for (const auto& w : b->warnings) {
                // Of the bailout plan's warnings, only those that compare the two scenarios are
                // put under the switch.
                if (ostrakel::MacIssues::isScenarioComparison(w.text)) {
                    bailoutNotes_->addWidget(caption(qs(w.text), this));
                }
            }
        }
        if (!plan.settings.bailoutSAC) {
            auto* missing = caption(text(TextId{123}), this);
            colour(missing, Colours::orange);
            missing->setObjectName("techResults.noBailoutRate");
            bailoutNotes_->addWidget(missing);
        }
    }

    progress_->setVisible(isBusy);
    // The summary shows only for a finished result without an error. In the other cases it is
    // hidden and not rebuilt, so its old chips stay behind it unseen.
    summary_->setVisible(!isBusy && !r.error);
    if (!isBusy && !r.error) {
        // The cave result is passed along only while the cave line is shown; a null pointer tells
        // the totals to use the plan result alone.
        totals_->setResult(r, vizu && store_.vizu().vizuResult() ? &*store_.vizu().vizuResult()
                                                                 : nullptr);
        buildSummary(r);
    }
    status_->setVisible(!isBusy);
    status_->setText(qs(r.statusLabel()));
    colour(status_, r.hasCriticalWarnings() ? Colours::red : secondary(this));

    clear(vizuLines_);
    // Checking is separate from being busy, so this line can stand above a result that is already
    // shown.
    if (vizu && store_.vizu().vizuChecking()) {
        vizuLines_->addWidget(new VizuCheckingLine(store_, body_));
    }
    if (vizu && store_.vizu().vizuError()) {
        vizuLines_->addWidget(new SeverityLine(qs(*store_.vizu().vizuError()),
                                               ostrakel::WarningSeverity::danger, false, this));
    }
    // The list is emptied during a calculation, as the result at hand is not yet the one being
    // worked out.
    warnings_->setWarnings(isBusy ? std::vector<ostrakel::PlanWarning>{}
                                  : ostrakel::ShownWarnings::once(r.warnings));
    offerSlateTab();
    refreshTab();
}

// A plan without a cave part is always offered its slate; a cave plan only once the store reports
// it as built. Take a cave plan that is not built, with the slate in front: the tab stays enabled
// until the diver picks another, and the bar's signal then brings a second call that disables it.
void TechResults::offerSlateTab() {
    const bool offered = !store_.tech().vizu || store_.plans().built();
    for (int at = 0; at < tabBar_->count(); ++at) {
        if (tabBar_->tabData(at).toInt() != int(indexOf(ResultTab::slate))) {
            continue;
        }
        // The tab in front stays, its page telling why there is no slate: a tab bar moves off
        // a tab it disables, and the diver's page would change under them at each calculation.
        tabBar_->setTabEnabled(at, offered || tabBar_->currentIndex() == at);
        tabBar_->setTabToolTip(at, offered ? QString() : text(TextId{notBuiltText}));
    }
}

// Expects a finished result without an error, which refresh() has checked. The chips are made anew
// each time, while the why block and the weights card are kept and put back in their places.
void TechResults::buildSummary(const ostrakel::PlanResult& r) {
    const auto& plan = store_.tech();
    const bool vizu = isVizu();
    auto* flow = chips_->layout();
    clear(flow);
    const QColor primary = palette().color(QPalette::WindowText);
    // Names the chips by position, so a chip's number depends on those before it. A plan without a
    // cave line and without stops has run time 0, surface 1, no stop 2, depth 3, CNS 4, OTU 5 and
    // gas 6. With two first stops these take 2 and 3, the no stop chip is left out, and the depth
    // moves to 4.
    int n = 0;
    const auto chip = [&](const QString& value, const QColor& tint) {
        auto* l = label(value, chips_);
        QFont f = monospaced(l->font());
        f.setPointSizeF(f.pointSizeF() * 1.25);
        f.setWeight(QFont::DemiBold);
        l->setFont(f);
        colour(l, tint);
        l->setObjectName(QString("techResults.chip.%1").arg(n++));
        flow->addWidget(l);
    };
    using ostrakel::PlanFormatter::clock;
    // A held plan's run time is the plan as written's, named so beside the dive turned short.
    const auto written = vizu && store_.vizu().vizuResult()
                             ? ostrakel::VizuWrittenPlan::target(*store_.vizu().vizuResult())
                             : std::nullopt;
    chip(qs(written ? ostrakel::I18n::text(writtenRunTimeChip, clock(r.runtimeMin), *written)
                    : ostrakel::I18n::text(runTimeChip, clock(r.runtimeMin))),
         primary);
    if (vizu) {
        // The cave line may be in front before its result is in; a dash then holds the place, so
        // the chips after it keep their order.
        chip(store_.vizu().vizuResult()
                 ? qs(ostrakel::VizuTimePresentation::remainingLine(*store_.vizu().vizuResult(),
                                                                    true))
                 : qs(ostrakel::VizuExtraText::text("TIME_RETURN_CHIP", "—")),
             primary);
    } else {
        chip(qs(ostrakel::I18n::text(timeToSurfaceChip, clock(r.decoTimeMin))), primary);
    }
    const auto firstStops = ostrakel::PlanFormatter::firstStopChips(r);
    for (const auto& s : firstStops) {
        chip(qs(s), primary);
    }
    // A cave dive's stops may all lie outside the cave, where no first stop is set: it is
    // without stops only when its holds line holds none.
    const auto& cave = store_.vizu().vizuResult();
    // Any other plan by the same rule: a table with stops held is never called without stops.
    if (vizu && cave ? ostrakel::VizuTimePresentation::noStop(*cave)
                     : firstStops.empty() && !(ostrakel::ScheduleDisplay::holdMinutes(r) > 0)) {
        // Green is kept for a result with no stop time at all. If stopTimeMin is 3 and the rule
        // above still finds no stop, the chip appears in the plain colour.
        chip(text(TextId{129}), r.stopTimeMin > 0 ? primary : Colours::green);
    }
    chip(qs(ostrakel::Units::number(r.maxDepthM, ostrakel::UnitQuantity::depth, 0) + " " +
            ostrakel::Units::label(ostrakel::UnitQuantity::depth)),
         primary);
    // The colour goes by the value itself and not by the printed percentage: 79.9 stays plain
    // however it is rounded, and 80 turns red.
    chip("CNS " + QString::number(ostrakel::PlanFormatter::cnsPercent(r.cns)) + "%",
         r.cns >= 80 ? Colours::red : primary);
    // A value that is not a finite number has no whole part to show.
    const auto otu = ostrakel::truncatedInt64(r.otu);
    chip("OTU " + (otu ? QString::number(*otu) : QString("—")), primary);
    const bool ok = gasOk();
    chip(text(TextId{968}) + (ok ? " ✓" : " ✗"), ok ? Colours::green : Colours::red);
    if (!store_.plans().showBailout() && plan.isCCR() && !vizu && store_.plans().bailout()) {
        const auto& b = *store_.plans().bailout();
        // A bailout that cannot be calculated has no time to the surface to show.
        if (b.error) {
            // With an error this is the only bailout chip: the time and the reserve are looked at
            // only when the bailout could be calculated.
            chip(text(TextId{12624}), Colours::red);
        } else {
            chip(qs(ostrakel::I18n::text(TextId{12623}, clock(b.decoTimeMin))), primary);
        }
        if (!b.error && !b.hasGasReserve()) {
            chip(text(TextId{1432}), Colours::red);
        }
    }

    // The why block keeps its open state across results: it is moved, never rebuilt.
    summaryLines_->removeWidget(why_);
    // The weights card is also taken out before the layout is cleared. Both widgets remain
    // children of the summary while they are out of the layout, so they are not lost in between.
    summaryLines_->removeWidget(weights_);
    clear(summaryLines_);
    auto* model = caption(qs(r.modelLabel), summary_);
    model->setObjectName("techResults.model");
    summaryLines_->addWidget(model);
    const auto sac = ostrakel::PlanBasis::sacLines(plan, PlanWetNotes::bailoutShown(store_));
    for (const auto& line : sac) {
        auto* l = caption(qs(line), summary_);
        l->setObjectName("planBasis.sac");
        summaryLines_->addWidget(l);
    }
    // Stays empty while the bailout plan is itself in front, since it would then be judged beside
    // itself. Unlike the gas chip, this covers any plan that has a bailout plan, not only a
    // rebreather's.
    std::optional<ostrakel::PlanResult> judgedBailout;
    if (plan.hasBailoutPlan() && !store_.plans().showBailout()) {
        judgedBailout = store_.plans().bailout();
    }
    // Judged on the main result in the store and not on the one shown, so flipping the bailout
    // switch does not change the issues. The same list is used again for the note lines further
    // down.
    const auto certIssues = store_.cert().issues(store_.tech(), &store_.plans().result());
    std::vector<std::string> certTexts;
    for (const auto& issue : certIssues) {
        certTexts.push_back(issue.text());
    }
    auto* issues =
        new PlanIssuesButton(plan, r, judgedBailout, certTexts, store_.cert().note(), summary_);
    auto* issuesRow = new QHBoxLayout();
    issuesRow->addWidget(issues);
    issuesRow->addStretch(1);
    summaryLines_->addLayout(issuesRow);
    why_->setChain(whyChain());
    summaryLines_->addWidget(why_);
    if (!vizu) {
        // Left out for a cave line. The call may also give nothing, and then no line is added.
        if (auto typed =
                ostrakel::OwBottomTyped::line(plan, r, ostrakel::OwUi::isOn(store_.defaults()))) {
            auto* l = caption(qs(*typed), summary_);
            l->setObjectName("ow.bottomTyped");
            summaryLines_->addWidget(l);
        }
    }
    summaryLines_->addWidget(new PlanNotesLines(store_, certIssues, summary_));
    // Kept across results like the why block: a suit field keeps its focus while typing.
    const bool weighting = ostrakel::Cylinders::isOn(store_.defaults()) && !vizu;
    // Hidden when the feature is off or a cave line is shown. It then also stays out of the layout
    // and keeps its last plan until it is needed again.
    weights_->setVisible(weighting);
    if (weighting) {
        // The card works from the dive log as well as the plan, which is why a change of
        // Store::Field::log refreshes the pane.
        weights_->setPlan(plan, store_.diveLog().logEntries());
        summaryLines_->addWidget(weights_);
    }
}

// Chooses the page for the current tab and fills it if it is stale. A page is filled at most once
// after each change, so going back and forth between tabs costs nothing.
void TechResults::refreshTab() {
    const bool vizu = isVizu();
    // The cave line's table is the one exception to the waiting page: its view stays in front
    // during a calculation.
    if (busy() && !(vizu && tab_ == ResultTab::table)) {
        // Returns with the stale mark still set, so the page is filled by the refresh that follows
        // the calculation.
        pages_->setCurrentWidget(busyPage_);
        return;
    }
    const auto index = indexOf(tab_);
    pages_->setCurrentWidget(pageOf_[index]);
    if (!stale_[index]) {
        return;
    }
    stale_[index] = false;
    const auto& plan = store_.tech();
    const auto r = shown();
    const bool emergency = PlanWetNotes::bailoutShown(store_);
    switch (tab_) {
    case ResultTab::table: {
        // The cast relies on build() having put a stacked widget in this place. The bailout tab
        // below depends on the same.
        auto* page = static_cast<QStackedWidget*>(pageOf_[index]);
        if (vizu) {
            // Only the view is chosen here and no result is passed: the cave view was given the
            // store when it was made.
            page->setCurrentWidget(vizuResults_);
        } else {
            table_->setResult(r);
            page->setCurrentIndex(0);
        }
        break;
    }
    case ResultTab::chart:
        chart_->setResult(r);
        break;
    case ResultTab::gas:
        // The bailout scenario is used only when the bailout plan is really in front; a cave line
        // is shown with the plan's own.
        gas_->present(plan, r,
                      emergency && !vizu ? ostrakel::GasRemaining::Scenario::bailout
                                         : ostrakel::GasRemaining::Scenario::plan);
        break;
    case ResultTab::tissues: {
        // The heat map is a value view: a new result makes a new one in the same place.
        auto* map = new TissueHeatMap(r, plan.env, tissuePressure_->parentWidget());
        if (tissueHeatMap_) {
            tissuesColumn_->replaceWidget(tissueHeatMap_, map);
            delete tissueHeatMap_;
        } else {
            // The first map goes in at the graph's position, which pushes the graph down: pressure
            // chart, map, graph.
            tissuesColumn_->insertWidget(tissuesColumn_->indexOf(tissueGraph_), map);
        }
        tissueHeatMap_ = map;
        TabChain::placeSoon(map);
        tissuePressure_->setResult(r);
        tissueGraph_->setResult(r);
        break;
    }
    case ResultTab::compare:
        twoPlan_->refresh();
        compare_->setPlan(plan, emergency);
        break;
    case ResultTab::contingency:
        contingency_->setPlan(plan, emergency, ostrakel::ContingencyGrid::depthSteps(),
                              {0, 5, 10, 15});
        break;
    case ResultTab::bailout: {
        auto* page = static_cast<QStackedWidget*>(pageOf_[index]);
        // Depends on the result being there and not on the switch, so this tab can show the
        // bailout while the main plan is in front elsewhere.
        if (const auto& b = store_.plans().bailout()) {
            bailout_->present(plan, *b);
            page->setCurrentWidget(bailout_);
        } else {
            page->setCurrentWidget(noBailout_);
        }
        break;
    }
    case ResultTab::notes: {
        // Null unless the cave line is shown and its result is in, so the notes of a bailout plan
        // are written without the cave result.
        const ostrakel::Vizu::VizuResult* cave =
            vizu && store_.vizu().vizuResult() ? &*store_.vizu().vizuResult() : nullptr;
        notes_->setText(PlanWetNotes::of(store_, r, cave), ostrakel::PlanCodes::shownName(plan));
        notes_->setBuilt(store_.plans().built());
        break;
    }
    case ResultTab::slate: {
        const auto& bailout = store_.plans().bailout();
        // A cave line's slate is the cave result, each cylinder judged by its rule's reserve:
        // the planner's own run names the plan's general reserve beside the back gas's. It
        // carries the turn and the stages' drop pressures, as the cave's own slate does.
        ostrakel::PlanResult main = store_.plans().result();
        std::vector<std::string> notes;
        std::optional<std::vector<std::string>> totals;
        const auto& cave = store_.vizu().vizuResult();
        // Asks for the plan's cave part and not for isVizu(), so the slate stays the cave's when
        // the bailout switch is on. The result must also be free of errors and belong to this very
        // plan: one left from before an edit is refused until the new one arrives.
        const bool caveIn = plan.vizu && cave && !cave->error && cave->isFor(plan);
        if (plan.vizu && !caveIn) {
            // The planner's own run of a cave plan's levels is not its slate: none until the
            // line's result is in for this plan.
            slate_->setSlate(ostrakel::I18n::text(TextId{notBuiltText}),
                             ostrakel::PlanCodes::shownName(plan), true);
            // Leaves before any notes or totals are gathered, so the page holds nothing but the
            // message.
            slate_->setBuilt(false);
            break;
        }
        if (caveIn) {
            // A copy, because both its warnings and its times are changed below while the store's
            // cave result has to stay as it is.
            main = cave->plan;
            main.warnings = ostrakel::PlatformWording::gasWords(cave->warnings, plan);
            notes = ostrakel::VizuSheet::turnLines(plan, *cave);
            // The totals above the schedule and under it close on the screen's time line.
            ostrakel::VizuTimePresentation::closeOnShownTimes(main, *cave);
            // Taken after the times have been closed on, since it reads them from the adjusted
            // copy. For a plan without a cave part it stays empty, and the slate is then given a
            // null pointer.
            totals = PlanTotalsView::lines(main, &*cave);
        }
        for (std::string& note : store_.plans().planNotes()) {
            notes.push_back(std::move(note));
        }
        const std::string name = ostrakel::PlanCodes::shownName(plan);
        // The slate is built on the main result whatever the switch says, with the bailout passed
        // beside it. That pointer is null when the plan has no bailout plan, even if the store
        // still holds a bailout result. The turn lines come before the plan's own notes.
        slate_->setSlate(
            ostrakel::PlanFormatter::slate(plan, name, main,
                                           plan.hasBailoutPlan() && bailout ? &*bailout : nullptr,
                                           notes, nullptr, totals ? &*totals : nullptr),
            name, false);
        slate_->setBuilt(store_.plans().built());
        break;
    }
    }
}

} // namespace trevanor
