// The cave wizard's shell and host: the cave page's sections, steps and their memory, the
// error line, the shown calculation, the sheets and the window picture.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/wizard/vizu_board_settings_sheet.hpp"
#include "trevanor/cave/wizard/vizu_cave_step.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/cave/wizard/vizu_slate_page.hpp"
#include "trevanor/cave/wizard/vizu_step_bar.hpp"
#include "trevanor/cave/wizard/vizu_window_shot.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/planner/results/slate_view.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/demo/vizu_max_demo.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/settings.hpp"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <limits>

namespace trevanor::tests::vizu_wizard_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

// Wraps the plain number in a TextId and reads the text in the language in force at the call.
QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{id}));
}

/// Shown within its window, whether or not that window is on screen.
bool showing(const QWidget* widget) {
    // A null widget gives false. A negated check therefore passes both for a section that is
    // hidden and for one that was not built; tests that care about the difference look the widget
    // up separately.
    return widget && widget->isVisibleTo(widget->window());
}

/// A wizard view over a hand-made context, without the application state.
struct ViewRig {
    // Members are built from top to bottom: the board state needs the settings, and the view holds
    // on to the state, the settings and the pool. The view therefore comes last and is made in the
    // constructor body. Each rig has its own settings, so nothing remembered in one case reaches
    // the next.
    ostrakel::MemorySettings defaults;
    VizuBoardUI ui{defaults};
    QThreadPool pool;
    std::unique_ptr<VizuWizardView> view;

    explicit ViewRig(VizuWizardContext ctx, Step step = Step::vizu,
                     VizuWizardView::Builders builders = {}) {
        view = std::make_unique<VizuWizardView>(
            std::move(ctx), step,
            VizuWizardView::Setup{.ui = ui, .defaults = defaults, .pool = pool},
            std::move(builders));
        view->resize(900, 700);
        view->show();
    }
    // The view goes first so that it can start no more work, then running jobs finish while the
    // state and the settings still exist.
    ~ViewRig() {
        view.reset();
        pool.waitForDone();
    }
};

// Two calls give the same plan id and the same input, so to the view they are one plan. Fields not
// named here keep their defaults, which leaves the context without an error or callbacks.
VizuWizardContext computed() {
    return VizuWizardContext{.input = boardSample().input, .result = boardSample().result};
}

/// A cave plan in the state, computed.
void caveIn(Session& session) {
    // A failed QVERIFY leaves only this helper; the calling test goes on and is still reported as
    // failed.
    session->setTech(boardSample().input);
    QVERIFY(session.settled());
}

} // namespace

// Tests come in two kinds. Those with a ViewRig hand contexts straight to the view and steer it
// through VizuBoardUI; those with a Session drive VizuWizardHost or VizuSlatePage through the
// application state, where a plan has to be settled before its results are checked. Sheets are
// opened by setters on the view or by fields of the board state, and closing one must clear the
// matching field or flag.
class VizuWizardViewTest : public QObject {
    Q_OBJECT

private slots:
    void theSlateButtonOfTheDetailsOpensTheSlate() {
        Folders folders;
        Session session(folders);
        caveIn(session);
        VizuWizardHost host(*session.store, Step::check, {});
        host.resize(900, 700);
        host.show();
        host.redrawNow();
        // The details are opened by the setter, so the only click in the test is the one on the
        // slate button.
        host.view()->setDetailsOpen(true);
        auto* details = host.view()->detailsSheet();
        QVERIFY(details);
        auto* slate = details->findChild<QPushButton*>("vizuResults.slate");
        QVERIFY(slate);
        slate->click();
        // A button that does nothing is a defect: this one opens the slate in the details' place.
        QVERIFY(host.view()->slateOpen());
        QVERIFY(!host.view()->detailsOpen());
    }

    // Takes one host through four plans: the session's first plan without a cave, the sample cave,
    // a cave just enabled with no line, and the sample again. The page has to follow each of them.
    void theCaveStepShowsItsCaveSectionsOnlyForACavePlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.resize(900, 700);
        host.show();
        auto* page = host.findChild<VizuCaveStep*>();
        QVERIFY(page);
        QVERIFY(showing(host.findChild<QWidget*>("vizu.name")));
        QVERIFY(showing(host.findChild<QWidget*>("vizu.caveStep.mode")));
        QVERIFY(!showing(host.findChild<QWidget*>("vizu.caveStep.cave")));
        // Stricter than the check above it: for a plan without a cave the button must not exist at
        // all, while the cave section may exist hidden.
        QVERIFY(!host.findChild<QPushButton*>("vizu.more"));

        caveIn(session);
        host.redrawNow();
        // The same page object must survive the change of plan; a rebuilt page would lose focus
        // and whatever the diver had opened.
        QCOMPARE(host.findChild<VizuCaveStep*>(), page);
        QVERIFY(showing(host.findChild<QWidget*>("vizu.caveStep.cave")));
        // The place and entry sections decide themselves whether they are drawn.
        QVERIFY(host.findChild<QWidget*>("vizu.caveStep.place"));
        QVERIFY(host.findChild<QWidget*>("vizu.caveStep.entry"));
        // The step tells where the line comes from and follows the plan.
        QVERIFY(showing(host.findChild<QWidget*>("vizuRouteSourceNow")));
        // The text is copied now because the label may be replaced when the plan changes.
        const QString before = host.findChild<QLabel*>("vizuRouteSourceNow")->text();
        session->setTech(ostrakel::VizuEdit::enable([] {
            auto plan = ostrakel::PlanInput::sampleTech();
            // The sample's own cave data is dropped before enabling, so the new cave cannot
            // inherit a line from it and its source has to read differently.
            plan.vizu.reset();
            return plan;
        }()));
        QVERIFY(session.settled());
        host.redrawNow();
        // Waits until exactly one such label is left, so the text read next cannot come from a row
        // that is on its way out.
        QTRY_VERIFY(host.findChildren<QLabel*>("vizuRouteSourceNow").size() == 1);
        QVERIFY(host.findChild<QLabel*>("vizuRouteSourceNow")->text() != before);
        caveIn(session);
        host.redrawNow();
        QVERIFY(showing(host.findChild<QPushButton*>("vizu.more")));
        // A cave plan brings the button, but its extra sections start closed.
        QVERIFY(!showing(host.findChild<QWidget*>("vizu.caveStep.more")));
    }

    void theMoreButtonOpensAndClosesTheExtraSections() {
        Folders folders;
        Session session(folders);
        caveIn(session);
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.resize(900, 700);
        host.show();
        auto* more = host.findChild<QPushButton*>("vizu.more");
        QVERIFY(more);
        QCOMPARE(more->text(), QStringLiteral("▸ ") + text(2815));
        more->click();
        QCOMPARE(more->text(), QStringLiteral("▾ ") + text(2815));
        QVERIFY(showing(host.findChild<QWidget*>("vizu.caveStep.more")));
        for (const char* name :
             {"vizu.caveStep.profiles", "vizu.caveStep.go", "vizu.caveStep.route"}) {
            // Only their presence is checked, since the container tested above is what gets shown
            // and hidden.
            QVERIFY2(host.findChild<QWidget*>(name), name);
        }
        more->click();
        QCOMPARE(more->text(), QStringLiteral("▸ ") + text(2815));
        QVERIFY(!showing(host.findChild<QWidget*>("vizu.caveStep.more")));
        // Typing in another section redraws the page but keeps what the diver opened.
        more->click();
        host.redrawNow();
        QVERIFY(showing(host.findChild<QWidget*>("vizu.caveStep.more")));
    }

    void theLineFlowRunsWhileTheDiverHasItOnAndLeadsHome() {
        struct Case {
            const char* name;
            // Empty means the key is not written at all, which must act like "on"; only a stored
            // false turns the line flow off.
            std::optional<bool> stored;
            bool line;
        };
        const Case cases[] = {
            {"nothing stored", std::nullopt, true},
            {"switched on", true, true},
            {"switched off", false, false},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            if (c.stored) {
                // Written before the host is built, because the flow is checked right after
                // construction with no redraw in between.
                session->defaults().setBool(ostrakel::VizuLine::gateKey, *c.stored);
            }
            int home = 0;
            VizuWizardHost host(*session.store, Step::vizu, [&home] { ++home; });
            QVERIFY2(host.view()->line() == c.line, c.name);
            // Emits the step bar's signal directly, so the test does not depend on how the bar
            // offers it. In the plain wizard the callback is passed in just the same but must not
            // be called.
            emit host.findChild<VizuStepBar*>()->startRequested();
            QVERIFY2(home == (c.line ? 1 : 0), c.name);
        }
    }

    void theNameFieldRenamesThePlanWithoutAnUndoStep() {
        Folders folders;
        Session session(folders);
        caveIn(session);
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.show();
        auto* name = host.findChild<QLineEdit*>("vizu.name");
        QVERIFY(name);
        name->setFocus();
        // With the whole text selected, the first key replaces the old name instead of adding to
        // it.
        name->selectAll();
        QTest::keyClicks(name, "Ox Bel Ha");
        QCOMPARE(session->tech().name, std::string("Ox Bel Ha"));
        // Nine keys were typed and each may change the plan, yet none of them may leave an entry
        // in the cave history of this plan.
        QVERIFY(!session->wizard().vizuHistory().canUndo(session->tech().id));
        // A redraw in the middle of an edit must not put an older name back into the field.
        host.redrawNow();
        QCOMPARE(name->text(), QStringLiteral("Ox Bel Ha"));
    }

    void theNameFieldShowsAMadeNameInTheLanguageAndUnitsOfTheMoment() {
        // A walk read "Пещеры · 67 фт / 134 мин" in the field of an English metric screen.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto tree = ostrakel::Duzedurid::newTree(ostrakel::ProvMode::vizu);
        // 20.4 m is 66.9 ft, so the name made under imperial units says 67, a figure that must not
        // turn up on a metric screen.
        tree.answers.depth = 20.4;
        tree.answers.time = 134;
        const ostrakel::DuzeduridContext made(
            ostrakel::PlanSettings{}, ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
        auto input = ostrakel::DuzeduridMapper::input(tree, made);
        // The name is made while Russian and feet are set, then both are switched back. The plan
        // so carries a stored name that does not fit the screen it is shown on.
        session->kits().changeLanguage("ru");
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        input.name = ostrakel::PlanCodes::planName(tree, made, true);
        session->kits().changeLanguage("en");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        session->setTech(input);
        QVERIFY(session.settled());
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.show();
        auto* name = host.findChild<QLineEdit*>("vizu.name");
        QVERIFY(name);
        const auto shown = QString::fromStdString(ostrakel::PlanCodes::shownName(session->tech()));
        QVERIFY2(shown.startsWith(QStringLiteral("Caves")), qPrintable(shown));
        // The field may catch up with the settled plan a little later, so the comparison is
        // repeated within a time limit.
        QTRY_COMPARE_WITH_TIMEOUT(name->text(), shown, workBoundMs);
        // Reading it does not rewrite the stored name.
        QCOMPARE(session->tech().name, input.name);
    }

    // Runs the same move from the cave step to the gear step twice. Visited steps and the beta
    // notice behave alike in both flows; remembering the last step and the "line." object names
    // belong to the line flow.
    void aStepChangeIsVisitedKeepsTheBetaNoticeAndIsRememberedOnlyInTheLineFlow() {
        struct Case {
            const char* name;
            bool line;
        };
        for (const Case c : {Case{"line flow", true}, Case{"plain wizard", false}}) {
            VizuWizardView::Builders builders;
            if (c.line) {
                // Having a start callback at all is what makes it the line flow, so an empty
                // function is enough.
                builders.onStart = [] {};
            }
            ViewRig rig(computed(), Step::vizu, std::move(builders));
            const auto id = boardSample().input.id;
            QVERIFY2(rig.view->betaNotice() == id, c.name);
            QVERIFY2(showing(rig.view->findChild<QLabel*>("vizu.betaNotice")), c.name);
            // The step the view opens on counts as visited without any move.
            QVERIFY2(rig.ui.fields().visited.contains(Step::vizu), c.name);

            // The spy is attached after construction, so it counts only the move made below.
            QSignalSpy moved(rig.view.get(), &VizuWizardView::stepChanged);
            rig.view->setStep(Step::gear);
            QCOMPARE(moved.count(), 1);
            QVERIFY2(rig.ui.fields().visited.contains(Step::gear), c.name);
            QVERIFY2(rig.view->betaNotice() == id, c.name);
            QVERIFY2(showing(rig.view->findChild<QLabel*>("vizu.betaNotice")), c.name);
            // The step is stored under the plan's id. In the plain wizard the lookup must come
            // back empty, not with some first step.
            QVERIFY2(ostrakel::VizuLine::lastStep(id, rig.defaults) ==
                         (c.line ? std::optional(Step::gear) : std::nullopt),
                     c.name);
            // Line anchors and the strip belong to the line flow only.
            QVERIFY2((rig.view->pageHost()->objectName() == "line.gas") == c.line, c.name);
        }
    }

    void aStepComeBackToLaysOutAsOnItsFirstVisit() {
        // Back on the cave step, the beta line of the first visit was gone: "More cave
        // settings" came up a line and the click aimed at it landed elsewhere.
        Folders folders;
        Session session(folders);
        caveIn(session);
        VizuWizardHost host(*session.store, Step::vizu, {});
        host.resize(1000, 800);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Leaving the step may delete the button. The guarded pointer then turns null, and the
        // wait below accepts a deleted button as well as a hidden one.
        QPointer<QPushButton> more;
        QTRY_VERIFY((more = host.findChild<QPushButton*>("vizu.more")) && more->isVisible());
        trevanor::tests::settleLayouts();
        QVERIFY(showing(host.findChild<QLabel*>("vizu.betaNotice")));
        // Position is taken relative to the host, so moving the window on screen does not matter,
        // and size is kept with it: a line lost above the button shows up as a shift.
        const QRect first(more->mapTo(&host, QPoint(0, 0)), more->size());
        // Goes away to two different steps, and each return is compared with the first visit, so a
        // shift that builds up over several visits is caught too.
        for (const Step away : {Step::path, Step::gear}) {
            host.view()->setStep(away);
            QTRY_VERIFY(!more || !more->isVisible());
            host.view()->setStep(Step::vizu);
            QTRY_VERIFY((more = host.findChild<QPushButton*>("vizu.more")) && more->isVisible());
            // Rows may still be moving just after the button appears; measuring earlier could
            // catch a position halfway.
            trevanor::tests::settleLayouts();
            QCOMPARE(QRect(more->mapTo(&host, QPoint(0, 0)), more->size()), first);
            QVERIFY(showing(host.findChild<QLabel*>("vizu.betaNotice")));
        }
    }

    void theBetaNoticeShowsOncePerPlan() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui{defaults};
        QThreadPool pool;
        // Both views share one set of settings and one board state, unlike views from ViewRig. The
        // first showing is remembered there, so the second view of the same plan has no notice.
        for (const bool expected : {true, false}) {
            VizuWizardView view(computed(), Step::vizu,
                                {.ui = ui, .defaults = defaults, .pool = pool}, {});
            view.show();
            QCOMPARE(view.betaNotice().has_value(), expected);
        }
        // The views are gone by the end of the loop; their jobs must be over before the pool and
        // the settings are destroyed.
        pool.waitForDone();
    }

    void theErrorLineShowsOnTheCheckAndResultStepsOnly() {
        struct Case {
            Step step;
            bool error;
            bool shown;
        };
        // The first three rows have an error that must stay hidden, the next two show it, and the
        // last two make sure the line does not show without an error on the steps that allow it.
        const Case cases[] = {
            {Step::vizu, true, false},    {Step::path, true, false},  {Step::gear, true, false},
            {Step::check, true, true},    {Step::result, true, true}, {Step::check, false, false},
            {Step::result, false, false},
        };
        for (const Case& c : cases) {
            auto ctx = computed();
            if (c.error) {
                ctx.error = "The gas runs out";
            }
            ViewRig rig(ctx, c.step);
            auto* line = rig.view->findChild<SeverityLine*>("vizu.error");
            // The line exists on every step, with or without an error; only its visibility
            // changes.
            QVERIFY(line);
            const auto name = QByteArray(ostrakel::VizuSteps::rawValue(c.step).data()) +
                              (c.error ? " with error" : " without");
            QVERIFY2(showing(line) == c.shown, name.constData());
        }
    }

    // Follows the kept calculation through three contexts: an edit without a result keeps it, a
    // new result replaces it, and a plan with another id drops it. The id decides, not the
    // content, since the edited name below does not count as another plan.
    void theShownCalculationStaysWhileItsPlanIsRecomputedAndGoesWithAnotherPlan() {
        ViewRig rig(computed(), Step::check);
        const auto first = rig.view->shown();
        QVERIFY(first);
        QVERIFY(rig.view->boardData());
        QVERIFY(rig.view->level());

        // An edit of the same plan: no result yet, the board keeps the last calculation.
        auto editing = computed();
        editing.result.reset();
        editing.input.name = "edited";
        rig.view->setContext(editing);
        QCOMPARE(rig.view->shown(), first);
        QVERIFY(rig.view->boardData());
        // The level belongs to the current result and goes away with it, even though the board
        // still draws the last calculation.
        QVERIFY(!rig.view->level());

        // The same input with a new result makes a new calculation.
        rig.view->setContext(computed());
        // The input equals the first one, so this shows that a new result is never taken for the
        // old calculation.
        QVERIFY(rig.view->shown() && rig.view->shown() != first);

        auto other = computed();
        other.result.reset();
        other.input.id = ostrakel::Uuid::random();
        rig.view->setContext(other);
        QVERIFY(!rig.view->shown());
        QVERIFY(!rig.view->boardData());
        // The board state is moved to the new plan even though there is nothing to draw for it
        // yet.
        QCOMPARE(rig.ui.fields().planId, std::optional(other.input.id));
    }

    // The time in the shared state may be anything; it is brought into 0 to the total when the
    // board data is made. A time of total + 100 gives the total, and NaN gives 0.
    void theBoardTimeIsClampedToTheDive() {
        ViewRig rig(computed(), Step::check);
        const double total = rig.view->boardData()->total;
        struct Case {
            double t;
            double expected;
        };
        const Case cases[] = {{-5, 0},
                              {total + 100, total},
                              {std::numeric_limits<double>::quiet_NaN(), 0},
                              {total / 2, total / 2}};
        for (const Case& c : cases) {
            rig.ui.change([&c](VizuBoardUI::Fields& f) { f.t = c.t; });
            const auto data = rig.view->boardData();
            QVERIFY(data);
            QVERIFY2(std::abs(data->state.timeMin - c.expected) < 1e-6,
                     QByteArray::number(c.t).constData());
        }
    }

    void theDiverIsPlacedOnTheCheckStepOnly() {
        struct Case {
            Step step;
            bool diver;
        };
        for (const Case c : {Case{Step::gear, false}, Case{Step::check, true},
                             Case{Step::path, false}, Case{Step::result, false}}) {
            ViewRig rig(computed(), c.step);
            const double total = rig.view->boardData()->total;
            // Without the diver every time shares the drawing of the whole dive.
            for (const double t : {total / 4, total / 2, total * 3 / 4}) {
                rig.ui.change([t](VizuBoardUI::Fields& f) { f.t = t; });
                // Asking for the data is what makes a view and puts it in the cache, so the call
                // is needed for more than its check.
                QVERIFY(rig.view->boardData());
            }
            const auto name = ostrakel::VizuSteps::rawValue(c.step);
            // Three different times were asked for. With the diver placed each needs its own view,
            // so more than two are cached; without the diver the times share one, and the count
            // stays at two or below.
            QVERIFY2((rig.view->shown()->cachedViews() > 2) == c.diver, name.data());
        }
    }

    void everySlateRequestOpensTheSlateSheet() {
        ViewRig rig(computed());
        QVERIFY(!rig.view->slateOpen());
        // The request is a counter and not a flag, so raising it again is a new request even
        // though nobody resets it after a sheet was closed.
        rig.ui.change([](VizuBoardUI::Fields& f) { ++f.slateRequest; });
        QVERIFY(rig.view->slateOpen());
        QVERIFY(rig.view->slateSheet() && rig.view->slateSheet()->isVisible());
        auto* close = rig.view->slateSheet()->findChild<QPushButton*>("vizu.sheet.close");
        QVERIFY(close);
        QCOMPARE(close->text(), text(420));
        close->click();
        QVERIFY(!rig.view->slateOpen());
        // The closed state is there at once, but the sheet object goes only later, hence the wait
        // before the next request.
        QTRY_VERIFY(!rig.view->slateSheet());
        rig.ui.change([](VizuBoardUI::Fields& f) { ++f.slateRequest; });
        QVERIFY(rig.view->slateOpen());
        // A request while it is open keeps the one sheet.
        auto* sheet = rig.view->slateSheet();
        rig.ui.change([](VizuBoardUI::Fields& f) { ++f.slateRequest; });
        QCOMPARE(rig.view->slateSheet(), sheet);
    }

    // The request and the sheet are tied both ways: rejecting the sheet clears the field, and
    // clearing the field closes the sheet. If either direction broke, the board and the view would
    // disagree about an open sheet.
    void dismissingThePointDepthSheetClearsTheRequest() {
        ViewRig rig(computed(), Step::path);
        rig.ui.change([](VizuBoardUI::Fields& f) { f.depthFor = 1; });
        // A guarded pointer turns null on deletion, which lets the waits below see the sheet go
        // without touching freed memory.
        QPointer<VizuDepthSheet> sheet = rig.view->depthSheet();
        QVERIFY(sheet && sheet->isVisible());
        sheet->reject();
        QVERIFY(!rig.ui.fields().depthFor);
        QTRY_VERIFY(!sheet);

        // The board dropping its request closes the sheet.
        rig.ui.change([](VizuBoardUI::Fields& f) { f.depthFor = 2; });
        sheet = rig.view->depthSheet();
        QVERIFY(sheet && sheet->isVisible());
        rig.ui.change([](VizuBoardUI::Fields& f) { f.depthFor.reset(); });
        QTRY_VERIFY(!sheet);
    }

    void thePageCallbacksOpenTheirSheetsAndMoveTheSteps() {
        VizuWizardView::Builders builders;
        builders.editor = [](QWidget* owner) { return new QLabel("editor", owner); };
        builders.details = [](QWidget* gas, QWidget* owner) {
            auto* box = new QWidget(owner);
            // The builder receives the gas panel ready made and has to take it into its own tree,
            // or the panel would be left without a place in the sheet.
            gas->setParent(box);
            return box;
        };
        ViewRig rig(computed(), Step::check, std::move(builders));
        int built = 0;
        // Counts how often the gas panel is built; it is set before the details are opened so that
        // the first build is counted too.
        rig.view->gasDetails = [&built](const VizuBoardData&, VizuBoardUI&) {
            ++built;
            return new QLabel("gas");
        };
        rig.view->setEditorOpen(true);
        QVERIFY(rig.view->editorSheet()->findChild<QLabel*>());
        rig.view->editorSheet()->reject();
        // Rejecting the sheet must also reset the open flag, or the view would go on counting the
        // editor as open.
        QVERIFY(!rig.view->editorOpen());

        rig.view->setDetailsOpen(true);
        auto* details = rig.view->detailsSheet();
        QCOMPARE(details->findChild<QPushButton*>("vizu.sheet.close")->text(), text(2803));
        QCOMPARE(built, 1);
        // Moving the time brings the details along; other board changes do not rebuild them.
        rig.ui.change([](VizuBoardUI::Fields& f) { f.t = 3; });
        // The panel shows one moment, so a new time needs a new panel: two builds after one change
        // of time. Selecting a point leaves the count at two.
        QCOMPARE(built, 2);
        rig.ui.change([](VizuBoardUI::Fields& f) { f.selected = 1; });
        QCOMPARE(built, 2);

        rig.view->setWhatIfOpen(true);
        QVERIFY(rig.view->whatIfSheet()->content());
        QCOMPARE(rig.view->whatIfSheet()->minimumWidth(), 640);
    }

    void sheetsWithoutTheirDataStayEmpty() {
        auto ctx = computed();
        ctx.result.reset();
        ViewRig rig(ctx, Step::path);
        QVERIFY(!rig.view->shown());
        rig.view->setWhatIfOpen(true);
        // The what-if sheet opens without a result but stays empty, while the settings sheet is
        // not made at all.
        QVERIFY(rig.view->whatIfSheet() && !rig.view->whatIfSheet()->content());
        rig.ui.change([](VizuBoardUI::Fields& f) { f.settingsOpen = true; });
        QVERIFY(!rig.view->settingsSheet());

        // The board settings open once there is a board to set up.
        rig.view->setContext(computed());
        // The open flag set earlier is still in force, so the sheet appears as soon as a result
        // arrives, with no second request.
        QVERIFY(rig.view->settingsSheet() && rig.view->settingsSheet()->isVisible());
        // The what-if sheet that was opened empty gets its content from the same change of
        // context.
        QVERIFY(rig.view->whatIfSheet()->content());
    }

    // The route opens only when the site changes to another named site within the same plan. From
    // "site-a" to "site-b" gives one profile taken, one edit and a move to the path step; the same
    // change arriving with a new plan id gives none of these.
    void aCaveChosenForThePlanOpensItsRouteOnThePathStep() {
        const auto demo = ostrakel::VizuMaxDemo::oc();
        struct Case {
            const char* name;
            std::optional<std::string> before;
            std::optional<std::string> after;
            bool otherPlan;
            bool opens;
        };
        const Case cases[] = {
            {"a new site", std::nullopt, "site-b", false, true},
            {"another site", "site-a", "site-b", false, true},
            {"the same site again", "site-a", "site-a", false, false},
            {"the site cleared", "site-a", std::nullopt, false, false},
            {"a site that comes with another plan", std::nullopt, "site-b", true, false},
        };
        for (const Case& c : cases) {
            int used = 0;
            int edits = 0;
            // Each context uses the same demo plan, so the plan id stays equal unless a case
            // replaces it. The callbacks only count; the edit is not applied to the plan.
            const auto context = [&](std::optional<std::string> site) {
                VizuWizardContext ctx{.input = demo.plan};
                ctx.input.siteId = std::move(site);
                ctx.entryProfile = demo.profile;
                ctx.useProfile = [&used](const ostrakel::VizuProfile&) { ++used; };
                ctx.edit = [&edits](const VizuWizardContext::Transform&) { ++edits; };
                return ctx;
            };
            // Starts on the gear step so that arriving at the path step can only be the result of
            // a move.
            ViewRig rig(context(c.before), Step::gear);
            auto next = context(c.after);
            if (c.otherPlan) {
                next.input.id = ostrakel::Uuid::random();
            }
            rig.view->setContext(next);
            // Both callbacks must have run exactly once; taking the profile twice would fail as
            // well.
            QVERIFY2((used == 1 && edits == 1) == c.opens, c.name);
            QVERIFY2((rig.view->step() == Step::path) == c.opens, c.name);
        }
    }

    void aMissingInputLeadsToTheStepThatAsksForIt() {
        struct Case {
            const char* param;
            std::optional<Step> step;
        };
        // A parameter may be listed on several screens, and the lookup returns the first one that
        // leads to a step. A name found nowhere gives no step instead of falling back to the
        // current one.
        const Case cases[] = {
            {"penetration", Step::path},
            {"water", Step::vizu},
            // Listed on the path screen and on the gear editor: the earlier screen wins.
            {"swim_speed", Step::path},
            {"kit", Step::gear},
            // The check screen lists it too, but only the gear editor leads anywhere.
            {"turn_rule", Step::gear},
            {"no.such.parameter", std::nullopt},
        };
        for (const Case& c : cases) {
            QVERIFY2(VizuWizardView::targetStep(c.param) == c.step, c.param);
        }

        struct CardCase {
            const char* name;
            std::optional<std::string> param;
            Step current;
            bool opens;
        };
        // The card opens where the diver stands if the message has no parameter, if its step is
        // the current one or if no step asks for it. "penetration" belongs to the path step, so on
        // the gear step no card opens.
        const CardCase cards[] = {
            {"a general message", std::nullopt, Step::gear, true},
            {"an input of this step", "kit", Step::gear, true},
            {"an input of another step", "penetration", Step::gear, false},
            {"an input of no step", "no.such.parameter", Step::check, true},
        };
        for (const CardCase& c : cards) {
            QVERIFY2(VizuWizardView::opensCard(c.param, c.current) == c.opens, c.name);
        }
    }

    void theSlatePageWaitsForAResult() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // The session's first plan is no cave plan, so the page starts with its progress sign and
        // no slate.
        VizuSlatePage page(*session.store);
        page.show();
        QVERIFY(showing(page.findChild<QWidget*>("vizu.slatePage.progress")));
        QVERIFY(!page.slate());
        caveIn(session);
        // The page is not told about the new plan; it has to pick the result up from the store,
        // which can take a few rounds of the event loop.
        QTRY_VERIFY(page.slate());
        QVERIFY(!showing(page.findChild<QWidget*>("vizu.slatePage.progress")));
        QVERIFY(page.slate()->minimumHeight() >= 420);
        // The separate pages are there only when the calculation ended without an error; the text
        // slate is there in both cases.
        QCOMPARE(page.pages() != nullptr, !session->vizu().vizuResult()->error.has_value());
    }

    void theSlatePageNamesThePlanAsTheScreensDo() {
        // A walk read "Tx 60 ft" atop the Russian text slate beside "Tx 60 фт" in the name
        // field and on the slate's PDF.
        const ostrakel::tests::ScopedUnits units(ostrakel::UnitSystem::imperial);
        // Units and language are set before the session exists, so everything is built under them,
        // and they are restored only after the page and the session are gone.
        const ostrakel::tests::ScopedLanguage language("ru");
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto plan = boardSample().input;
        const auto depth = ostrakel::sampleNameDepthM(plan);
        // The helper may find no depth in the name, and the value is used on the next line.
        QVERIFY(depth);
        // Builds the name as an English imperial screen would: the sample's depth turned into
        // feet, with a Latin "ft". The screen under test is Russian, so shown name and stored name
        // must differ.
        plan.name = "Tx " +
                    ostrakel::Units::number(*depth, ostrakel::UnitQuantity::depth, std::nullopt,
                                            ostrakel::UnitSystem::imperial) +
                    " ft";
        session->setTech(plan);
        QVERIFY(session.settled());
        VizuSlatePage page(*session.store);
        page.show();
        QTRY_VERIFY(page.slate());
        const std::string shown = ostrakel::PlanCodes::shownName(session->tech());
        // If the two names were equal, the checks below could not tell which one the slate used.
        QVERIFY2(shown != session->tech().name, shown.c_str());
        QCOMPARE(page.slate()->documentTitle(), shown);
        const std::string slate = page.slate()->copiedText();
        // The separator is part of the search, so the name is matched as the start of the heading
        // and not as a chance piece of another word.
        QVERIFY2(slate.find(shown + " · ") != std::string::npos, slate.c_str());
        QVERIFY2(slate.find(session->tech().name + " · ") == std::string::npos, slate.c_str());
    }

    void theWindowPictureDelayIsKeptWithinReason() {
        struct Case {
            std::optional<std::string_view> text;
            double seconds;
        };
        // Text that is not wholly a number gives the default of 8 s, and so does "3 " with its
        // trailing space. Real numbers are kept within 0 to 3600: "-3" gives 0 and "1e9" gives
        // 3600. "nan" can be read as a number but has no place in that range, so it takes the
        // default as well.
        const Case cases[] = {
            {std::nullopt, 8}, {"", 8},       {"soon", 8},   {"2.5", 2.5}, {"0", 0},  {"-3", 0},
            {"-inf", 0},       {"inf", 3600}, {"1e9", 3600}, {"nan", 8},   {"3 ", 8},
        };
        for (const Case& c : cases) {
            QVERIFY2(VizuWindowShot::delaySeconds(c.text) == c.seconds,
                     std::string(c.text.value_or("(absent)")).c_str());
        }
    }

    void theWindowPictureIsWrittenOnlyWhenAsked() {
        QTemporaryDir dir;
        const QString path = dir.filePath("wizard.png");
        QWidget window;
        window.resize(200, 120);
        window.show();
        // A delay alone asks for nothing; without a path no picture may be written.
        VizuWindowShot::takeIfAsked(
            ostrakel::LaunchEnvironment{{"TREVANOR_WINDOW_SHOT_DELAY", "0"}});
        VizuWindowShot::takeIfAsked(ostrakel::LaunchEnvironment{
            {"TREVANOR_WINDOW_SHOT", ""}, {"TREVANOR_WINDOW_SHOT_DELAY", "0"}});
        // The delay is 0, so a picture scheduled by mistake would be due in this round of events.
        QCoreApplication::processEvents();
        QVERIFY(QDir(dir.path()).isEmpty());
        VizuWindowShot::takeIfAsked(ostrakel::LaunchEnvironment{
            {"TREVANOR_WINDOW_SHOT", path.toStdString()}, {"TREVANOR_WINDOW_SHOT_DELAY", "0"}});
        // The picture is taken from the event loop and not inside the call, so the file has to be
        // waited for.
        QTRY_VERIFY(QFile::exists(path));
        // Removing the file proves that the next one comes from the direct call to write.
        QVERIFY(QFile::remove(path));

        QVERIFY(VizuWindowShot::write(&window, path));
        QImage picture(path);
        // Compared with a fresh grab and not with 200 × 120, because on a scaled screen the
        // picture has more pixels than the window has units.
        QCOMPARE(picture.size(), window.grab().size());
        QVERIFY(!VizuWindowShot::write(nullptr, path));
        // The target folder does not exist and is not created; the failure is reported through the
        // return value.
        QVERIFY(!VizuWindowShot::write(&window, dir.filePath("missing/wizard.png")));
    }
};

TREVANOR_QT_MAIN(VizuWizardViewTest)
} // namespace trevanor::tests::vizu_wizard_view_test
#include "vizu_wizard_view_test.moc"
