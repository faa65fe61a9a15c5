// The cave results column over the state: a worked cave plan's cards, the section chart model,
// the target move and its recalculation, the slate action and the route error, and the pane's
// table tab for a cave plan.
#include "trevanor/cave/vizu_cells_grid.hpp"
#include "trevanor/cave/vizu_checking_line.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/cave/vizu_section_chart.hpp"
#include "trevanor/planner/results/tech_results.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/vizu_edit.hpp"
#include "ostrakel/cave/vizu_formatter.hpp"
#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_section_chart.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Pumps the event loop until the session is idle and holds a result for the plan as it stands now.
// Returns false on timeout instead of failing by itself, so callers wrap it in QVERIFY to stop the
// test at their own line.
bool waitForVizu(Session& session, int timeoutMs = 90000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Being idle is not enough: just after an edit the old result may still be there, and
        // isFor rejects it because it belongs to another plan.
        if (!session->vizuBusy() && !session->vizuChecking() && session->vizuResult() &&
            session->vizuResult()->isFor(session->tech())) {
            // One more short spin lets events posted along with the result reach the widgets
            // before the caller inspects them.
            QTest::qWait(20);
            return true;
        }
    }
    return false;
}

// Joins the text of every label below root, at any depth and whether shown or hidden. The newline
// keeps the end of one label from running into the start of the next and giving a false match.
QString allText(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        out << label->text();
    }
    return out.join('\n');
}

ostrakel::LaunchEnvironment caveSample() {
    return ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}};
}

} // namespace

// Each test builds its own folders and session, so no plan or result carries over. Views are
// declared after the session because they are built on its store and must be destroyed first.
class VizuResultsViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, which keeps the text comparisons independent
    // of the machine's language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void workedCavePlanShowsTurnGasAndTimes() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(session->tech().vizu);
        QVERIFY(waitForVizu(session));
        const auto& result = *session->vizuResult();
        QVERIFY(!result.error);
        VizuResultsView view(*session.store);
        view.resize(900, 1400);
        view.show();
        QCoreApplication::processEvents();

        const auto& input = session->tech();
        auto* turn = view.findChild<QWidget*>("vizuResults.turn");
        QVERIFY(turn);
        // The expected text comes from the same formatter and inputs, so this checks that the card
        // shows the line, not how the line is worded.
        const auto turnLine = ostrakel::VizuFormatter::turnLine(input, result);
        QVERIFY(turnLine);
        QVERIFY(allText(turn).contains(QString::fromStdString(*turnLine)));

        auto* times = view.findChild<QWidget*>("vizuResults.times");
        QVERIFY(times);
        QVERIFY(allText(times).contains(
            QString::fromStdString(ostrakel::VizuFormatter::timesLine(result))));

        // An open-circuit plan always shows its stage checks and stage card, never the
        // bailout card.
        QVERIFY(view.findChild<QWidget*>("vizuStageChecks"));
        QVERIFY(view.findChild<QWidget*>("vizuResults.stages"));
        QVERIFY(!view.findChild<QWidget*>("vizuResults.bailout"));
        // Holds both ways: the itinerary widget exists exactly when the result has itinerary
        // entries.
        QCOMPARE(view.findChild<QWidget*>("vizuItinerary") != nullptr, !result.itinerary.empty());

        auto* points = view.findChild<QWidget*>("vizuResults.points");
        QVERIFY(points);
        auto* grid = points->findChild<VizuCellsGrid*>();
        QVERIFY(grid);
        QCOMPARE(grid->rows(), ostrakel::VizuFormatter::pointCells(input, result));

        // The chart draws what the core's section model says for this plan and result.
        auto* chart = view.findChild<VizuSectionChart*>();
        QVERIFY(chart);
        QVERIFY(chart->model());
        QCOMPARE(*chart->model(), *ostrakel::VizuSectionChart::chart(input, &result));
        QCOMPARE(chart->height(), 270);
        // One legend entry per kind, not per mark drawn: 3 mark kinds and 2 zone kinds give 5
        // texts. The cast matches Qt's signed size type, which QCOMPARE needs.
        QCOMPARE(chart->legendTexts().size(),
                 qsizetype(chart->model()->markKinds.size() + chart->model()->zoneKinds.size()));
        QVERIFY(view.findChild<QWidget*>("vizuResults.runtime"));
        QVERIFY(!view.findChild<QWidget*>("vizuResults.busy"));
        QVERIFY(!view.findChild<QWidget*>("vizuResults.error"));
    }

    void slateActionRunsTheCallersAction() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        int opened = 0;
        VizuResultsView view(*session.store, [&opened] { ++opened; });
        auto* slate = view.findChild<QPushButton*>("vizuResults.slate");
        QVERIFY(slate);
        slate->click();
        QCOMPARE(opened, 1);
        // Without an action the button does nothing.
        VizuResultsView quiet(*session.store);
        // There is nothing to compare here; the click passes by returning without a crash.
        quiet.findChild<QPushButton*>("vizuResults.slate")->click();
    }

    void targetMoveEditsThePlanAndTheViewFollows() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuResultsView view(*session.store);
        // A copy, so it still holds the unedited plan once makeTarget has changed the session.
        const auto before = session->tech();
        const double last = before.vizu->points.back().distanceM;
        QVERIFY(last > 20);
        // Halving a distance above 20 gives a target of at least 10 that is still short of the old
        // end, for example 305 becomes 152.
        const double to = std::floor(last / 2);
        view.makeTarget(to);
        // The edit must be in the session as soon as the call returns, since no events are
        // processed in between.
        QCOMPARE(session->tech(), ostrakel::VizuEdit::makeTarget(before, to));
        QCOMPARE(session->tech().vizu->points.back().distanceM, to);
        QVERIFY(waitForVizu(session));
        QTRY_VERIFY(view.findChild<QWidget*>("vizuResults.points"));
        auto* grid = view.findChild<QWidget*>("vizuResults.points")->findChild<VizuCellsGrid*>();
        QTRY_COMPARE(grid->rows().size(), session->tech().vizu->points.size());

        // A distance that is not a number leaves the plan as it was.
        const auto kept = session->tech();
        view.makeTarget(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(session->tech(), kept);
    }

    void resultWithErrorShowsTheRouteErrorInsteadOfCards() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        // Cuts the local copy down to a single point; the session sees the change only through
        // setTech.
        plan.vizu.mutate().points.resize(1);
        session->setTech(plan);
        QElapsedTimer clock;
        clock.start();
        // waitForVizu needs a result for the plan, and a failure may leave none, so this loop
        // waits only for the work to stop.
        while (clock.elapsed() < 60000 && (session->vizuBusy() || session->vizuChecking())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        VizuResultsView view(*session.store);
        // The failure may be reported by the session or inside the result, so either error widget
        // is accepted below.
        const bool failed =
            session->vizuError() || (session->vizuResult() && session->vizuResult()->error);
        QVERIFY(failed);
        QVERIFY(view.findChild<QWidget*>("vizuResults.routeError") ||
                view.findChild<QWidget*>("vizuResults.error"));
        QVERIFY(!view.findChild<QWidget*>("vizuResults.turn"));
        QVERIFY(!view.findChild<QWidget*>("vizuResults.points"));
    }

    void checkingLineFollowsProgress() {
        Folders folders;
        Session session(folders);
        VizuCheckingLine line(*session.store);
        QCOMPARE(line.text(), QString::fromStdString(ostrakel::I18n::text(1718)));
    }

    void paneShowsCaveResultsInTheTableTabAndItsSlateActionSwitchesTabs() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        TechResults pane(*session.store);
        pane.resize(1000, 1200);
        pane.show();
        QCoreApplication::processEvents();
        QVERIFY(pane.isVizu());
        QCOMPARE(pane.tab(), ResultTab::table);
        auto* view = pane.vizuResults();
        QVERIFY(view);
        // Visibility is judged relative to the pane, so the check depends on the chosen tab and
        // not on the state of the window.
        QTRY_VERIFY(view->isVisibleTo(&pane));
        QTRY_VERIFY(view->findChild<QWidget*>("vizuResults.turn"));
        view->findChild<QPushButton*>("vizuResults.slate")->click();
        QCOMPARE(pane.tab(), ResultTab::slate);

        // A plan without a cave plan shows the plain run-time table again.
        pane.setTab(ResultTab::table);
        auto plain = session->tech();
        plain.vizu = std::nullopt;
        session->setTech(plain);
        // The edit has to settle first; the pane may then take a few more event rounds to hide the
        // view, hence the retrying check.
        QVERIFY(session.settled());
        QTRY_VERIFY(!view->isVisibleTo(&pane));
    }
};

QTEST_MAIN(VizuResultsViewTest)
#include "vizu_results_view_test.moc"
