// The cave views over the state. The results column: a worked cave plan's cards, the section
// chart model, the target move and its recalculation, the slate action, the route error and the
// pane's table tab. The route form: point edits and their recalculation, refused input, the
// remove and add limits, currents, the quick line, marks and the plan form's slot.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/cave/vizu_card.hpp"
#include "trevanor/cave/vizu_cells_grid.hpp"
#include "trevanor/cave/vizu_checking_line.hpp"
#include "trevanor/cave/vizu_mode_section.hpp"
#include "trevanor/cave/vizu_results_view.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/cave/vizu_section_chart.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/planner/bailout_settings_view.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_section_chart.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_route_rows.hpp"
#include "ostrakel/cave/team/bailout_settings_rows.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace trevanor::tests::vizu_views_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Runs the event loop until the cave work is at rest and the stored result belongs to the plan now
// in the store. Without the isFor test a result kept from before a setTech could end the wait too
// early. It returns false on timeout, so callers wrap it in QVERIFY. A result that carries an
// error also ends the wait, so tests that need a good plan check the result's error themselves.
bool waitForVizu(Session& session, int timeoutMs = workBoundMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!session->vizu().vizuBusy() && !session->vizu().vizuChecking() &&
            session->vizu().vizuResult() && session->vizu().vizuResult()->isFor(session->tech())) {
            // Views built or changed by the new result may still have layout work pending, so it
            // is settled before the caller measures or searches them.
            settleLayouts();
            return true;
        }
    }
    return false;
}

// Joins the text of each label at any depth below the root, hidden ones included, with one line
// per label. Tests ask whether a sentence is contained in it, so a sentence is found only if a
// single label holds it whole. Button texts are not part of it.
QString allText(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        out << label->text();
    }
    return out.join('\n');
}

/// Runs the deletions the rebuilt views left behind, so lookups find only live widgets.
void flush() {
    // Qt does not deliver deferred deletions through processEvents in a test that runs outside an
    // event loop, so they are sent by hand first. Otherwise findChild could return a widget that
    // its view has already replaced under the same object name. The processEvents after it handles
    // what the deletions and rebuilds have posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Counts the rows of the results' point table. A missing card or grid gives -1 rather than 0, so a
// view caught before its cards exist is not mistaken for one with an empty table, and a polling
// comparison simply tries again.
qsizetype pointRows(const QWidget& view) {
    auto* card = view.findChild<QWidget*>("vizuResults.points");
    auto* grid = card ? card->findChild<VizuCellsGrid*>() : nullptr;
    return grid ? qsizetype(grid->rows().size()) : -1;
}

/// Types `text` into a number field and presses Return.
void type(NumField* field, const QString& text) {
    // QVERIFY here marks the test as failed but returns only from this helper. The existing text
    // is selected first, so the typed figure replaces it instead of being added to it. The flush
    // follows because a committed value can make the form rebuild its rows; after such a rebuild
    // the caller must look the field up again.
    QVERIFY(field);
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    flush();
}

// The launch environment that opens a session on the cave sample. Tests that need a worked cave
// plan pass it to Session and then wait with waitForVizu, as the result is computed after the
// session has started.
ostrakel::LaunchEnvironment caveSample() {
    return ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}};
}

} // namespace

/// Every mark's tag of the chart, once laid out, lies inside the plot: outside it stand the
/// axes' figures and the chart's edge.
void expectTagsInsidePlot(VizuSectionChart& chart) {
    QList<QGraphicsSimpleTextItem*> tags;
    for (auto* item : chart.view()->chart()->childItems()) {
        // The chart's child items include more than the tags, so a tag is recognised by being a
        // simple text item at z value 10. If the chart drew its tags at another z value this list
        // would stay empty and the check below would fail.
        if (auto* tag = dynamic_cast<QGraphicsSimpleTextItem*>(item); tag && tag->zValue() == 10) {
            tags << tag;
        }
    }
    const auto inside = [&] {
        // The plot area is read again at each try, because it moves while the chart is being laid
        // out. Half a pixel of slack on each side absorbs rounding: with the plot's left edge at
        // 40, a tag starting at 39.6 passes and one starting at 39.4 does not.
        const QRectF area = chart.view()->chart()->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
        return std::all_of(tags.begin(), tags.end(), [&](QGraphicsSimpleTextItem* tag) {
            // A tag's bounding rectangle is in its own coordinates. Mapping it to the parent, the
            // chart, puts it in the same coordinates as the plot area.
            return area.contains(tag->mapRectToParent(tag->boundingRect()));
        });
    };
    // The tags are collected once and only their places are polled. The emptiness test is needed
    // because all_of is true for an empty list, so a chart without tags would pass unseen.
    QTRY_VERIFY_WITH_TIMEOUT(!tags.isEmpty() && inside(), 5000);
}

// Qt Test runs each private slot as a test of its own. The tests that need a store make their own
// Folders and Session, so no plan passes from one to the next. Folders is declared first and so
// outlives the session that uses it. Language and units, however, are set for the whole process
// and must be put back.
class VizuViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function. The language is global, so a test that ends in
    // German, or stops early there, does not change the texts the next one compares.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // A pane narrower than a wide table keeps every card inside it: wide tables scroll
    // sideways within their card instead of pushing the whole column past the right edge.
    void narrowPaneKeepsCardsInside() {
        ostrakel::I18n::setLanguage("de");
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuResultsView view(*session.store);
        view.resize(520, 1400);
        view.show();
        QCoreApplication::processEvents();
        // The viewport is measured, not the view's 520, because a vertical scroll bar takes its
        // width from the viewport. Content no wider than this needs no sideways scrolling of the
        // whole column.
        const int width = view.viewport()->width();
        QVERIFY(view.widget()->width() <= width);
        auto cards = view.widget()->findChildren<VizuCard*>();
        QVERIFY(!cards.isEmpty());
        for (auto* card : cards) {
            if (card->isVisible()) {
                // Maps the card's right edge into the viewport's coordinates: a card that starts
                // at 12 and is 480 wide ends at 492. Hidden cards are passed over, since their
                // geometry need not have been laid out. On failure the message names the card.
                QVERIFY2(card->mapTo(view.viewport(), QPoint(card->width(), 0)).x() <= width,
                         qPrintable(card->objectName()));
            }
        }
    }

    // On a scooter the card's turn line is the slate's: where the scooter's limit turns the
    // dive before the gas does, the pressure breathed there, not the gas turn's.
    void aScooterTurnCardShowsTheSlatesTurnLine() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        QVERIFY(plan.vizu);
        plan.vizu.mutate().dpv = ostrakel::VizuDpv{};
        // The plan edited above is a copy, so nothing is recalculated until it is stored. The
        // second wait is needed because the sample's first result is not for the plan with the
        // scooter. The result reference is taken only after that wait.
        session->setTech(plan);
        QVERIFY(waitForVizu(session));
        const auto& result = *session->vizu().vizuResult();
        QVERIFY(!result.error);
        VizuResultsView view(*session.store);
        view.resize(900, 1400);
        view.show();
        QCoreApplication::processEvents();
        auto* turn = view.findChild<QWidget*>("vizuResults.turn");
        QVERIFY(turn);
        const auto shown = ostrakel::VizuTrackText::turnLine(session->tech(), result);
        QVERIFY(shown);
        QVERIFY2(allText(turn).contains(QString::fromStdString(*shown)), qPrintable(allText(turn)));
        const auto plain = ostrakel::VizuFormatter::turnLine(session->tech(), result);
        // The two turn lines may be absent or read the same. The plain gas turn line can be
        // required to be missing from the card only where it differs from the slate's, otherwise
        // this check would contradict the one above.
        if (plain && *plain != *shown) {
            QVERIFY(!allText(turn).contains(QString::fromStdString(*plain)));
        }
    }

    void sectionChartTagsStayInsideThePlot() {
        // A restriction at the surface and another at the far end: their tags would stand above
        // the plot's top and past its right edge.
        auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        input = ostrakel::VizuEdit::update(input, [](ostrakel::VizuPlan& p) {
            p.points[1].depthM = 0;
            p.points[1].kind = ostrakel::VizuPointKind::restriction;
            p.points.back().kind = ostrakel::VizuPointKind::restriction;
        });
        // The null result makes the chart draw from the plan alone, so no session or calculation
        // is needed to test where the tags go.
        VizuSectionChart chart(input, nullptr);
        QVERIFY(chart.model());
        chart.resize(420, 300);
        chart.show();
        expectTagsInsidePlot(chart);
    }

    void sectionChartTagsNeverCoverOneAnother() {
        // A new line with no route yet drew "Entry · depth?" over "Target · depth?".
        const struct {
            const char* name;
            int width;
        } cases[] = {{"no route yet", 420}, {"no route yet, a narrow chart", 260}};
        for (const auto& c : cases) {
            VizuSectionChart chart(ostrakel::VizuEdit::empty(ostrakel::PlanInput::sampleTech()),
                                   nullptr);
            QVERIFY2(chart.model(), c.name);
            chart.resize(c.width, 300);
            chart.show();
            // Besides checking the plot's bounds, this polls until the chart is laid out, so the
            // rectangles compared below are final ones and not those of a chart still at its first
            // size.
            expectTagsInsidePlot(chart);
            QList<QGraphicsSimpleTextItem*> tags;
            for (auto* item : chart.view()->chart()->childItems()) {
                if (auto* tag = dynamic_cast<QGraphicsSimpleTextItem*>(item);
                    tag && tag->zValue() == 10) {
                    tags << tag;
                }
            }
            // With fewer than two tags the loops below would compare nothing and the test would
            // pass without having tested anything.
            QVERIFY2(tags.size() >= 2, c.name);
            // Compares each pair once: three tags give the pairs 0-1, 0-2 and 1-2. The rectangles
            // are mapped to the chart first, as each tag's own rectangle knows nothing of its
            // position. Tags that only touch at an edge do not count as intersecting.
            for (qsizetype i = 0; i < tags.size(); ++i) {
                for (qsizetype j = i + 1; j < tags.size(); ++j) {
                    const QRectF a = tags[i]->mapRectToParent(tags[i]->boundingRect());
                    const QRectF b = tags[j]->mapRectToParent(tags[j]->boundingRect());
                    QVERIFY2(!a.intersects(b),
                             qPrintable(QStringLiteral("%1: \"%2\" over \"%3\"")
                                            .arg(QString::fromUtf8(c.name), tags[i]->text(),
                                                 tags[j]->text())));
                }
            }
        }
    }

    void workedCavePlanShowsTurnGasAndTimes() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(session->tech().vizu);
        QVERIFY(waitForVizu(session));
        const auto& result = *session->vizu().vizuResult();
        QVERIFY(!result.error);
        VizuResultsView view(*session.store);
        view.resize(900, 1400);
        view.show();
        QCoreApplication::processEvents();

        const auto& input = session->tech();
        auto* turn = view.findChild<QWidget*>("vizuResults.turn");
        QVERIFY(turn);
        // The expected sentence comes from the core's own formatter for the same plan and result.
        // The test thus checks that the card passes the core's words on, without fixing the
        // sample's figures here.
        const auto turnLine = ostrakel::VizuTrackText::turnLine(input, result);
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
        // The itinerary widget must exist exactly when the result has an itinerary, so the check
        // holds in both directions whatever the sample produces.
        QCOMPARE(view.findChild<QWidget*>("vizuItinerary") != nullptr, !result.itinerary.empty());

        auto* points = view.findChild<QWidget*>("vizuResults.points");
        QVERIFY(points);
        auto* grid = points->findChild<VizuCellsGrid*>();
        QVERIFY(grid);
        // The rows of the slate's point table: the plan as written.
        QCOMPARE(grid->rows(), ostrakel::VizuFormatter::pointCells(input, result));

        // The chart draws what the core's section model says for this plan and result.
        auto* chart = view.findChild<VizuSectionChart*>();
        QVERIFY(chart);
        QVERIFY(chart->model());
        // The models are compared by value. The result is passed along with the plan because the
        // chart in the results view draws both, unlike a chart built with a null result.
        QCOMPARE(*chart->model(), *ostrakel::VizuSectionChart::chart(input, &result));
        QCOMPARE(chart->view()->height(), 270);
        expectTagsInsidePlot(*chart);
        // A failed check inside expectTagsInsidePlot returns from that helper only. The test has
        // to ask for the failure and stop here itself.
        if (QTest::currentTestFailed()) {
            return;
        }
        // The legend has one entry for each kind of mark and one for each kind of zone, not one
        // for each mark drawn: three mark kinds and two zone kinds give five entries.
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
        // The view takes the slate action as an optional second argument. The counter is captured
        // by reference, and click calls the handler directly, so the count can be read straight
        // after it.
        VizuResultsView view(*session.store, [&opened] { ++opened; });
        auto* slate = view.findChild<QPushButton*>("vizuResults.slate");
        QVERIFY(slate);
        slate->click();
        QCOMPARE(opened, 1);
        // Without an action the button does nothing.
        VizuResultsView quiet(*session.store);
        quiet.findChild<QPushButton*>("vizuResults.slate")->click();
    }

    void targetMoveEditsThePlanAndTheViewFollows() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuResultsView view(*session.store);
        // This is a copy, not a reference into the store, so it still holds the old plan after the
        // move and can be fed to the core's own makeTarget for the expected points.
        const auto before = session->tech();
        const double last = before.vizu->points.back().distanceM;
        QVERIFY(last > 20);
        // Half the line rounded down to a whole metre: a target at 155 m moves to 77 m. The check
        // above keeps the new distance at 10 m or more, clear of the entry.
        const double to = std::floor(last / 2);
        view.makeTarget(to);
        // The target moves to that distance; the points short of it stay; a new target point
        // gets a fresh id, so the plans are compared point by point.
        const auto expected = ostrakel::VizuEdit::makeTarget(before, to);
        const auto& moved = session->tech().vizu->points;
        QCOMPARE(moved.size(), expected.vizu->points.size());
        QCOMPARE(moved.back().distanceM, to);
        // Leaves out the last point, whose id is new in each call; its distance is compared above.
        // Adding one to the index, rather than taking one from the size, keeps the unsigned
        // arithmetic from wrapping if the list were empty.
        for (std::size_t i = 0; i + 1 < moved.size(); ++i) {
            QCOMPARE(moved[i], expected.vizu->points[i]);
        }
        QVERIFY(waitForVizu(session));
        // The view was built before the move, so a matching row count shows that it rebuilt its
        // table for the new plan. It is polled because that rebuild need not be finished when the
        // result arrives.
        QTRY_COMPARE(pointRows(view), qsizetype(session->tech().vizu->points.size()));

        // A distance that is not a number leaves the plan as it was.
        const auto kept = session->tech();
        view.makeTarget(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(session->tech(), kept);
    }

    void theTurnMadeTheTargetPassesWithTheTimeAtTheTargetAndIsOneUndoStep() {
        // A 600 m line from 5 m to 25 m with ten minutes at the target: the turn comes on the
        // way in, and moved there the target takes those ten minutes too.
        Folders folders;
        Session session(folders);
        // The plan is put in place with setTech, while the rename below goes through the wizard
        // context, whose undo the test calls at the end. That gives the undo an earlier edit it
        // could wrongly take back too.
        session->setTech(ostrakel::testing::heldLine(10));
        // An edit before the move, which the undo of the move must keep.
        session->wizard().vizuWizardContext().edit([](const ostrakel::PlanInput& in) {
            auto next = in;
            next.name = "Before the move";
            return next;
        });
        QVERIFY(waitForVizu(session));
        const auto before = session->tech();
        // The expected distance is found by the same search, with the same budget, that the test
        // holds the button to. A different budget could end the search at a different distance.
        const auto expected =
            ostrakel::VizuVerdict::passingTurnM(before, ostrakel::VizuVerdict::searchBudget);
        QVERIFY(expected);
        VizuResultsView view(*session.store);
        auto* move = view.findChild<QPushButton*>("vizuResults.turn.target");
        QVERIFY(move);
        move->click();
        // The plan need not have changed when click returns, so the test polls until the stored
        // plan differs from the copy taken before it.
        QTRY_VERIFY_WITH_TIMEOUT(!(session->tech() == before), workBoundMs);
        QCOMPARE(session->tech().vizu->points.back().distanceM, *expected);
        // The hold must still be ten minutes. Otherwise the move could reach a passing plan by
        // shortening the time at the target instead of bringing the target nearer.
        QCOMPARE(session->tech().vizu->targetHoldMin, 10.0);
        QVERIFY(waitForVizu(session));
        const auto track = ostrakel::VizuTrack::of(*session->vizu().vizuResult());
        QVERIFY(track);
        // The verdict is taken from the recalculated result of the moved plan, so it confirms
        // independently of the search that the chosen distance passes.
        QCOMPARE(ostrakel::VizuVerdict::level(*track, *session->vizu().vizuResult()),
                 ostrakel::VizuVerdict::Level::green);

        // One press, one step: the undo gives back the plan as it was just before.
        session->wizard().vizuWizardContext().undo();
        // The copy was taken after the rename, so this fails both if the move left more than one
        // undo step and if its undo took the rename away as well.
        QCOMPARE(session->tech(), before);
    }

    void aLimitMadeTheTargetPassesWithTheTimeAtTheTargetAndIsOneUndoStep() {
        // Ten minutes at the target spend gas the limit as written does not count: moved to the
        // limit itself the plan would still fail, so the move goes to a passing reach within it.
        struct Case {
            const char* button;
        };
        for (const Case c : {Case{"vizuSheet.farthest"}}) {
            Folders folders;
            Session session(folders);
            session->setTech(ostrakel::testing::heldLine(10));
            session->wizard().vizuWizardContext().edit([](const ostrakel::PlanInput& in) {
                auto next = in;
                next.name = "Before the move";
                return next;
            });
            QVERIFY2(waitForVizu(session), c.button);
            const auto before = session->tech();
            VizuResultsView view(*session.store);
            QPushButton* move = nullptr;
            // The sheet's button appears only once its content is ready, so the lookup is
            // repeated. The assignment inside the condition keeps the pointer from the try that
            // succeeded.
            QTRY_VERIFY_WITH_TIMEOUT((move = view.findChild<QPushButton*>(c.button)) != nullptr,
                                     workBoundMs);
            const auto* sheet = view.findChild<VizuSheetContent*>()->shownSheet();
            QVERIFY2(sheet && sheet->farthestM, c.button);
            const double limitM = *sheet->farthestM;
            // Passing the limit as the last argument bounds the search, so the expected target is
            // the passing reach within the limit the sheet shows.
            const auto expected = ostrakel::VizuVerdict::passingTurnM(
                before, ostrakel::VizuVerdict::searchBudget, limitM);
            QVERIFY2(expected, c.button);
            // The reach must be strictly short of the limit. If both were equal, a button that
            // simply moved the target to the limit would pass this test too.
            QVERIFY2(*expected < limitM, c.button);
            move->click();
            QTRY_VERIFY_WITH_TIMEOUT(!(session->tech() == before), workBoundMs);
            QCOMPARE(session->tech().vizu->points.back().distanceM, *expected);
            QCOMPARE(session->tech().vizu->targetHoldMin, 10.0);
            QVERIFY2(waitForVizu(session), c.button);
            const auto track = ostrakel::VizuTrack::of(*session->vizu().vizuResult());
            QVERIFY2(track, c.button);
            QCOMPARE(ostrakel::VizuVerdict::level(*track, *session->vizu().vizuResult()),
                     ostrakel::VizuVerdict::Level::green);
            session->wizard().vizuWizardContext().undo();
            QCOMPARE(session->tech(), before);
        }
    }

    void resultWithErrorShowsTheRouteErrorInsteadOfCards() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        // Keeps only the entry, so the line has no target and the plan cannot be worked out.
        plan.vizu.mutate().points.resize(1);
        session->setTech(plan);
        QElapsedTimer clock;
        clock.start();
        // waitForVizu is no use here: it insists on a result, while a refused plan may leave only
        // an error. This loop waits just until the work is at rest, for at most 60 seconds.
        while (clock.elapsed() < 60000 &&
               (session->vizu().vizuBusy() || session->vizu().vizuChecking())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        VizuResultsView view(*session.store);
        // The refusal may arrive as the store's error or as a result that carries one. Either
        // counts, and the view has a message widget for each, so the next check accepts both
        // names.
        const bool failed = session->vizu().vizuError() ||
                            (session->vizu().vizuResult() && session->vizu().vizuResult()->error);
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
        // Compares the text the line has as soon as it is built, over a session opened without the
        // cave sample. The expected words are looked up by key, so the check follows the current
        // language.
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
        // isVisibleTo asks whether the view would show within the pane, which is what a tab switch
        // changes. It does not depend on the pane's own window being on screen.
        QTRY_VERIFY(view->isVisibleTo(&pane));
        QTRY_VERIFY(view->findChild<QWidget*>("vizuResults.turn"));
        // The test passes no action itself. The pane gives its results view one that selects the
        // slate tab, and the next line checks that link.
        view->findChild<QPushButton*>("vizuResults.slate")->click();
        QCOMPARE(pane.tab(), ResultTab::slate);

        // A plan without a cave plan shows the plain run-time table again.
        pane.setTab(ResultTab::table);
        auto plain = session->tech();
        plain.vizu = std::nullopt;
        session->setTech(plain);
        // settled is used instead of waitForVizu, which waits for a cave result and would run into
        // its timeout for a plan without a cave part.
        QVERIFY(session.settled());
        QTRY_VERIFY(!view->isVisibleTo(&pane));
    }

    void routeTableEditsAPointAndThePlanRecomputes() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        section.show();
        const auto before = session->tech();
        QVERIFY(before.vizu->points.size() >= 3);
        const auto id = before.vizu->points[1].id;
        // Rows are numbered as the plan's points are, with the entry as 0, so this is the first
        // point after the entry. Its id is kept above to show that the edit changes the point in
        // place rather than replacing it.
        auto* depth = section.findChild<NumField*>("vizuRoute.point.1.depth");
        type(depth, "22");
        const auto& point = session->tech().vizu->points[1];
        QCOMPARE(point.id, id);
        QCOMPARE(point.depthM, 22.0);
        QVERIFY(point.depthKnown);
        QVERIFY(waitForVizu(session));
        QVERIFY(session->vizu().vizuResult()->isFor(session->tech()));
        // The table shows the stored depth in the same field: a figure changes no row.
        QTRY_COMPARE(depth->value(), 22.0);
        // Comparing the pointers shows that the row's field is the very same object, so committing
        // a figure did not rebuild the table.
        QCOMPARE(section.findChild<NumField*>("vizuRoute.point.1.depth"), depth);
    }

    void refusedInputKeepsTheOldValueWithItsMessage() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        section.show();
        struct Case {
            const char* field;
            const char* typed;
        };
        // Each figure is one its field refuses: too large for the depth and the jump time, zero
        // for the swim speed and below zero for the hold.
        const Case cases[] = {
            {"vizuRoute.point.1.depth", "350"},
            {"vizuRoute.swim", "0"},
            {"vizu.jumpSetMin", "45"},
            {"vizuRoute.hold", "-3"},
        };
        for (const auto& c : cases) {
            const auto before = session->tech();
            auto* field = section.findChild<NumField*>(c.field);
            QVERIFY2(field, c.field);
            type(field, QString::fromLatin1(c.typed));
            // The whole plan is compared, so a refused figure may neither be stored nor be cut to
            // the nearest limit. The field must then hold a message saying why. The copy is taken
            // anew for each case, so a failure points to one field.
            QVERIFY2(session->tech() == before, c.field);
            QVERIFY2(!field->rejected().isEmpty(), c.field);
        }
    }

    void aThroughTripsHoldFieldTakesNoTyping() {
        // Only an out-and-back dive holds at the target; a traverse's field only gave its error.
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        section.show();
        QTRY_VERIFY(section.findChild<NumField*>("vizuRoute.hold"));
        QVERIFY(section.findChild<NumField*>("vizuRoute.hold")->isEnabled());
        auto plan = session->tech();
        plan.vizu.mutate().routeKind = ostrakel::VizuRouteKind::traverse;
        plan.vizu.mutate().targetHoldMin = 0;
        session->setTech(plan);
        QVERIFY(session.settled());
        // The field is looked up again at each try, so the check holds whether the form disables
        // the field it has or builds a new one.
        QTRY_VERIFY(section.findChild<NumField*>("vizuRoute.hold") &&
                    !section.findChild<NumField*>("vizuRoute.hold")->isEnabled());
        QCOMPARE(session->tech().vizu->targetHoldMin, 0.0);
    }

    void aCommittedCellKeepsTheFocusAndUnknownDepthsShowTheirHint() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        // Only the flag is cleared; the point keeps its depth figure. The view therefore has to go
        // by depthKnown and cannot tell an unknown depth from the number alone.
        plan.vizu.mutate().points[1].depthKnown = false;
        session->setTech(plan);
        QVERIFY(session.settled());
        VizuRouteSection section(*session.store, true);
        section.show();
        // A placeholder depth reads as no depth, never as 0.0.
        auto* unknown = section.findChild<QLineEdit*>("vizuRoute.point.1.depth.field");
        QVERIFY(unknown);
        QVERIFY(unknown->text().isEmpty());
        QVERIFY(!unknown->placeholderText().isEmpty());
        // The rebuilt table hands the focus back to the cell the diver was typing in.
        auto* far = section.findChild<QLineEdit*>("vizuRoute.point.2.distance.field");
        QVERIFY(far);
        far->setFocus();
        QTRY_VERIFY(far->hasFocus());
        far->selectAll();
        // Ten more than the stored distance, so the commit is a real change to the plan and not
        // the same figure typed again: 120 becomes 130.
        QTest::keyClicks(far, QString::number(session->tech().vizu->points[2].distanceM + 10));
        QTest::keyClick(far, Qt::Key_Return);
        flush();
        // The field is found again by name, because the edit may have replaced the row and the old
        // pointer may no longer be valid after the flush.
        auto* again = section.findChild<QLineEdit*>("vizuRoute.point.2.distance.field");
        QVERIFY(again);
        QTRY_VERIFY(again->hasFocus());
    }

    void anEditElsewhereLeavesTheFieldBeingTypedInAsItWas() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        section.show();
        // Keyboard focus needs a window that is really on screen, so the test waits for it to be
        // exposed before giving the field the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        auto* far = section.findChild<QLineEdit*>("vizuRoute.point.2.distance.field");
        QVERIFY(far);
        far->setFocus();
        QTRY_VERIFY(far->hasFocus());
        // A caret after the first character is the probe. Writing the text again with setText
        // would move it to the end, so a field refreshed without need would be found out even if
        // its text were the same.
        far->setCursorPosition(1);
        const QString shown = far->text();
        // Figures change elsewhere on the route, as a step of another field or a recalculation
        // does: the rows stay the same objects and the field keeps its focus and its caret.
        struct Case {
            const char* name;
            std::function<void(ostrakel::VizuPlan&)> change;
        };
        // None of these changes touches point 2, whose distance field is being watched. Each case
        // starts from the plan the last one left, so at the end the deeper depth and the name
        // "Room" are both in the store.
        const Case cases[] = {
            {"another point's depth", [](ostrakel::VizuPlan& p) { p.points[1].depthM += 3; }},
            {"the swim speed", [](ostrakel::VizuPlan& p) { p.swimSpeedMpm += 1; }},
            {"another point's name", [](ostrakel::VizuPlan& p) { p.points[1].name = "Room"; }},
        };
        for (const auto& c : cases) {
            auto plan = session->tech();
            c.change(plan.vizu.mutate());
            session->setTech(plan);
            QVERIFY2(session.settled(), c.name);
            QCoreApplication::processEvents();
            QVERIFY2(section.findChild<QLineEdit*>("vizuRoute.point.2.distance.field") == far,
                     c.name);
            QVERIFY2(far->hasFocus(), c.name);
            QCOMPARE(far->cursorPosition(), 1);
            QCOMPARE(far->text(), shown);
        }
        // The other half of the rule: the fields whose figures did change must show them. Without
        // this a form that ignored the changes altogether would pass.
        QCOMPARE(section.findChild<NumField*>("vizuRoute.point.1.depth")->value(),
                 session->tech().vizu->points[1].depthM);
        QCOMPARE(section.findChild<QLineEdit*>("vizuRoute.point.1.name")->text(),
                 QStringLiteral("Room"));
        // A new point is a new row: the table is built anew, and the field of that name holds
        // the focus again.
        session->setTech(ostrakel::VizuEdit::addPoint(session->tech()));
        QVERIFY(session.settled());
        QTRY_VERIFY(section.findChild<QLineEdit*>("vizuRoute.point.2.distance.field") != nullptr);
    }

    void entryRowAndRemoveButtons() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        QVERIFY(!section.findChild<NumField*>("vizuRoute.point.0.distance"));
        QVERIFY(!section.findChild<QComboBox*>("vizuRoute.point.0.kind"));
        // The entry row does have a remove button, but it stays disabled, because the line must
        // keep its entry. It has no distance or kind field at all.
        QVERIFY(!section.findChild<QToolButton*>("vizuRoute.point.0.remove")->isEnabled());
        const auto count = session->tech().vizu->points.size();
        QVERIFY(count >= 3);
        for (std::size_t i = 1; i < count; ++i) {
            QVERIFY(
                section.findChild<QToolButton*>(QStringLiteral("vizuRoute.point.%1.remove").arg(i))
                    ->isEnabled());
        }
        // Removing down to two points leaves no enabled remove button.
        while (session->tech().vizu->points.size() > 2) {
            // Removing row 1 moves the later points down, so row 1 exists again as long as points
            // remain to be removed: a line of four points takes two clicks. The button is looked
            // up anew each time, since the table is rebuilt.
            QTRY_VERIFY(section.findChild<QToolButton*>("vizuRoute.point.1.remove"));
            section.findChild<QToolButton*>("vizuRoute.point.1.remove")->click();
            flush();
        }
        // The pattern also matches the entry's button, hence two for the two points left. Polling
        // lets the last rebuild finish before the buttons are counted.
        QTRY_COMPARE(section
                         .findChildren<QToolButton*>(
                             QRegularExpression("^vizuRoute\\.point\\.\\d+\\.remove$"))
                         .size(),
                     2);
        for (auto* remove : section.findChildren<QToolButton*>(
                 QRegularExpression("^vizuRoute\\.point\\.\\d+\\.remove$"))) {
            QVERIFY(!remove->isEnabled());
        }
    }

    void addPointStopsAtThirtyOne() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        auto plan = session->tech();
        // Fills the plan up to 30 points, the entry included, before the form is built, so that
        // only the last permitted point is added through the button.
        while (plan.vizu->points.size() < 30) {
            plan = ostrakel::VizuEdit::addPoint(plan);
        }
        session->setTech(plan);
        VizuRouteSection section(*session.store, true);
        auto* add = section.findChild<QPushButton*>("vizuRoute.addPoint");
        QVERIFY(add->isEnabled());
        add->click();
        flush();
        QCOMPARE(session->tech().vizu->points.size(), std::size_t(31));
        // The new point rebuilds the form, so the button is a new object. The old pointer is only
        // compared, never followed, as the flush may have deleted it.
        QTRY_VERIFY(section.findChild<QPushButton*>("vizuRoute.addPoint") != add);
        QVERIFY(!section.findChild<QPushButton*>("vizuRoute.addPoint")->isEnabled());
    }

    void currentPickerStoresDirectionAndStrength() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        auto* current = section.findChild<QComboBox*>("vizuRoute.point.1.current");
        QVERIFY(current);
        QCOMPARE(current->count(), 7);
        const auto before = session->tech().vizu->points[1];
        const int at = current->findData(QStringLiteral("againstIn.weak"));
        // findData gives -1 for a tag the picker lacks, and entry 0 stands for no current, so a
        // usable entry must come after it.
        QVERIFY(at > 0);
        current->setCurrentIndex(at);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user.
        // The test sends it itself, so the form stores the choice as it would for a real pick.
        emit current->activated(at);
        flush();
        const auto expected = ostrakel::VizuEdit::withCurrent(
            before, ostrakel::VizuEdit::Current::againstIn, ostrakel::VizuEdit::Strength::weak);
        QCOMPARE(ostrakel::VizuRouteRows::currentTag(session->tech().vizu->points[1]),
                 std::string("againstIn.weak"));
        QCOMPARE(session->tech().vizu->points[1].inFactor, expected.inFactor);
        QCOMPARE(section.findChild<QComboBox*>("vizuRoute.point.1.current"), current);
        QCOMPARE(current->currentData().toString(), QStringLiteral("againstIn.weak"));
        emit current->activated(0);
        flush();
        QCOMPARE(ostrakel::VizuRouteRows::currentTag(session->tech().vizu->points[1]),
                 std::string("none"));
    }

    void quickLineBuildsAndKeepsItsNumbers() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        section.show();
        auto* toggle = section.findChild<QToolButton*>("vizuRoute.quick.toggle");
        QVERIFY(toggle);
        // The quick line's fields exist even while its group is folded, so they are found but not
        // visible. The group has to be opened before anything can be typed into them.
        QVERIFY(!section.findChild<NumField*>("vizuRoute.quick.entry")->isVisible());
        toggle->click();
        type(section.findChild<NumField*>("vizuRoute.quick.entry"), "20");
        type(section.findChild<NumField*>("vizuRoute.quick.max"), "10");
        section.findChild<QPushButton*>("vizuRoute.quick.build")->click();
        flush();
        double deepest = 0;
        for (const auto& p : session->tech().vizu->points) {
            deepest = std::max(deepest, p.depthM);
        }
        // The entry's 20 is larger than the 10 in the max field, so the deepest point of the built
        // line is the entry itself: the largest of 0, 20 and the shallower rest is 20.
        QCOMPARE(deepest, 20.0);
        // Building the line replaces the points and so the rows. The group must still be open
        // afterwards and hold the typed 20 and 10, so the diver can change one number and build
        // again.
        QTRY_VERIFY(section.findChild<NumField*>("vizuRoute.quick.entry")->isVisible());
        QCOMPARE(section.findChild<NumField*>("vizuRoute.quick.entry")->value(), 20.0);
        QCOMPARE(section.findChild<NumField*>("vizuRoute.quick.max")->value(), 10.0);
    }

    void markStepBelowFiveStoresNone() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        VizuRouteSection section(*session.store, true);
        section.show();
        section.findChild<QToolButton*>("vizuRoute.marks.toggle")->click();
        type(section.findChild<NumField*>("vizuRoute.marks.step"), "4");
        // A step of 4 is not refused but stored as no step at all, and the field then shows 0. The
        // 5 below is stored as typed, so the boundary lies between the two.
        QCOMPARE(session->tech().vizu->lineMarkStepM, std::optional<double>());
        QTRY_COMPARE(section.findChild<NumField*>("vizuRoute.marks.step")->value(), 0.0);
        type(section.findChild<NumField*>("vizuRoute.marks.step"), "5");
        QCOMPARE(session->tech().vizu->lineMarkStepM, std::optional<double>(5));
        section.findChild<QPushButton*>("vizuRoute.marks.add")->click();
        flush();
        QCOMPARE(session->tech().vizu->lineMarks.size(), std::size_t(1));
        QTRY_VERIFY(section.findChild<NumField*>("vizuRoute.mark.0"));
    }

    void planFormShowsTheRouteInPlaceOfTheLevels() {
        Folders folders;
        Session session(folders, caveSample());
        QVERIFY(waitForVizu(session));
        TechEditor form(*session.store);
        form.show();
        auto* route = form.findChild<QGroupBox*>("plan.section.route");
        auto* levels = form.findChild<QGroupBox*>("plan.section.levels");
        QVERIFY(route && levels);
        QVERIFY(route->isVisible());
        QVERIFY(!levels->isVisible());
        auto* section = route->findChild<VizuRouteSection*>();
        QVERIFY(section && section->withSource());
        auto plain = session->tech();
        plain.vizu = std::nullopt;
        session->setTech(plain);
        // Nothing is awaited after setTech: the form has to swap the two groups while the plan is
        // being stored.
        QVERIFY(!route->isVisible());
        QVERIFY(levels->isVisible());
    }

    void bailoutSettingsEditTheRebreatherPlan() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "ccr"}});
        QVERIFY(session->tech().isCCR());
        auto plan = session->tech();
        // Sets each bailout setting to a known state, so the defaults checked below do not depend
        // on what the sample brings along.
        plan.settings.bailoutSAC = std::nullopt;
        plan.settings.bailoutTurnPoint = std::nullopt;
        plan.settings.bailoutLevel = -1;
        plan.settings.bailoutAfterMinutes = std::nullopt;
        plan.settings.bailoutDelayMinutes = 0;
        session->setTech(plan);
        BailoutSettingsView view(*session.store);
        view.show();
        flush();

        // Defaults: no own rate, its note, the turn point, no delay.
        auto* own = view.findChild<QCheckBox*>("bailout.sacSwitch");
        QVERIFY(own && !own->isChecked());
        QCOMPARE(view.findChild<QLabel*>("bailout.sacNote")->text(),
                 QString::fromStdString(ostrakel::BailoutSettingsRows::rateNote(plan.settings)));
        QVERIFY(view.findChild<QLabel*>("bailout.turnPoint"));
        QVERIFY(!view.findChild<QComboBox*>("bailout.level"));
        QCOMPARE(view.findChild<NumField*>("bailout.delay")->value(), 0.0);
        own->click();
        flush();
        // The copy still holds the settings from before the click, so the expected starting rate
        // is the one the core offers a plan without a rate of its own.
        QCOMPARE(session->tech().settings.bailoutSAC,
                 std::optional<double>(ostrakel::BailoutSettingsRows::startingRate(plan.settings)));
        QVERIFY(view.findChild<NumField*>("bailout.sac"));

        // The level and minute: the picker starts on the last level.
        auto* mode = view.findChild<ChoiceChips*>("bailout.mode");
        QVERIFY(mode);
        // Sends the signal the chips give when the user picks one. False stands for bailing out at
        // a chosen level and minute, true for the turn point, as stored in bailoutTurnPoint.
        emit mode->selectionWritten(QVariant(false));
        flush();
        QCOMPARE(session->tech().settings.bailoutTurnPoint, std::optional<bool>(false));
        auto* level = view.findChild<QComboBox*>("bailout.level");
        QVERIFY(level);
        QCOMPARE(level->currentIndex(), 0);
        emit level->activated(1);
        flush();
        // The picker's first entry stands for the stored -1, the last level, so the entries run
        // one ahead of the stored index: entry 1 stores level 0.
        QCOMPARE(session->tech().settings.bailoutLevel, std::int64_t(0));
        view.findChild<QCheckBox*>("bailout.atMinute")->click();
        flush();
        // Ticking the box stores minute 0, which is not the same as no minute: an empty value
        // means the box is off, and unticking it below brings that back.
        QCOMPARE(session->tech().settings.bailoutAfterMinutes, std::optional<double>(0));
        QCOMPARE(view.findChild<NumField*>("bailout.afterMinutes")->value(), 0.0);
        type(view.findChild<NumField*>("bailout.afterMinutes"), "600");
        // The 600 is refused, so the stored minute stays at 0.
        QCOMPARE(session->tech().settings.bailoutAfterMinutes, std::optional<double>(0));
        view.findChild<QCheckBox*>("bailout.atMinute")->click();
        flush();
        QCOMPARE(session->tech().settings.bailoutAfterMinutes, std::optional<double>());
        QVERIFY(!view.findChild<NumField*>("bailout.afterMinutes"));

        // Back to the turn point: the level stays as chosen.
        emit view.findChild<ChoiceChips*>("bailout.mode")->selectionWritten(QVariant(true));
        flush();
        QVERIFY(!view.findChild<QComboBox*>("bailout.level"));
        QCOMPARE(session->tech().settings.bailoutLevel, std::int64_t(0));

        // The lost cylinder picker offers only deco and bailout cylinders after "none".
        auto* lost = view.findChild<QComboBox*>("bailout.lost");
        QCOMPARE(lost->count(),
                 int(ostrakel::BailoutSettingsRows::lostChoices(session->tech()).size()));
        // A plan without such cylinders offers only "none". The guard keeps the test from
        // choosing, and from reading, an entry that is not there.
        if (lost->count() > 1) {
            emit lost->activated(1);
            flush();
            QCOMPARE(session->tech().settings.bailoutLostCylinderId,
                     ostrakel::BailoutSettingsRows::lostChoices(session->tech())[1].first);
        }
    }

    void planFormShowsBailoutSettingsForRebreathersOnly() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "ccr"}});
        TechEditor form(*session.store);
        form.show();
        auto* box = form.findChild<QGroupBox*>("plan.section.bailout");
        QVERIFY(box && box->isVisible());
        auto oc = session->tech();
        oc.settings.mode = ostrakel::BreathingMode::oc;
        session->setTech(oc);
        // Read straight after setTech, so the form has to hide the group while the plan is being
        // stored.
        QVERIFY(!box->isVisible());
    }

    void modeChipsTurnTheCavePlanOnAndOff() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        QVERIFY(!session->tech().vizu);
        VizuModeSection section(*session.store);
        auto* mode = section.findChild<ChoiceChips*>("vizuMode.mode");
        QVERIFY(mode);
        QCOMPARE(mode->selection(), QVariant(false));
        QVERIFY(!section.findChild<ChoiceChips*>("vizuMode.configuration"));

        // The chip already chosen writes nothing.
        QSignalSpy edits(session.store.get(), &Store::techChanged);
        emit mode->selectionWritten(QVariant(false));
        QCOMPARE(edits.count(), 0);

        const auto before = session->tech();
        emit mode->selectionWritten(QVariant(true));
        flush();
        // The placeholder line to draw on: entry and target at 0 m, depths unknown.
        const auto& drawn = session->tech().vizu;
        QVERIFY(drawn);
        QCOMPARE(drawn->points.size(), ostrakel::VizuEdit::empty(before).vizu->points.size());
        QVERIFY(!drawn->points.back().depthKnown);
        auto* configuration = section.findChild<ChoiceChips*>("vizuMode.configuration");
        QVERIFY(configuration);

        // Sidemount changes the configuration and nothing of the cave plan.
        const auto cave = session->tech();
        emit configuration->selectionWritten(
            QVariant(int(ostrakel::EquipmentConfiguration::sidemount)));
        flush();
        QVERIFY(session->tech().settings.ocConfiguration ==
                ostrakel::EquipmentConfiguration::sidemount);
        // The cave plan is compared by value with a copy taken before the change, so the
        // configuration must be written to the settings alone.
        QCOMPARE(*session->tech().vizu, *cave.vizu);

        emit section.findChild<ChoiceChips*>("vizuMode.mode")->selectionWritten(QVariant(false));
        flush();
        QVERIFY(!session->tech().vizu);
        QVERIFY(!section.findChild<ChoiceChips*>("vizuMode.configuration"));
        // The switch to cave and back left the line untouched, so the open-water levels return as
        // they were.
        QCOMPARE(session->tech().levels, before.levels);
    }

    /// Back from cave mode the open-water plan is whole in either unit system: its own levels
    /// when the line was left as the switch made it, a new plan's when it began as a cave plan,
    /// the line folded when one was drawn; never a level at 0 m.
    void backToOpenWaterGivesAPlanWithItsDepth() {
        // The unit system is global like the language, and the tag names it in the messages, since
        // both rounds run the same checks.
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            ostrakel::Units::set(units);
            const char* tag = units == ostrakel::UnitSystem::metric ? "metric" : "imperial";
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            VizuModeSection section(*session.store);
            // The chips are looked up at each call, because a mode change can rebuild the section,
            // and the flush clears the old ones before the next lookup.
            const auto choose = [&section](bool cave) {
                emit section.findChild<ChoiceChips*>("vizuMode.mode")
                    ->selectionWritten(QVariant(cave));
                flush();
            };
            auto plan = session->tech();
            // Two levels, 42 m for 25 minutes and 24 m for 10, both on cylinder 0. They are read
            // back from the store below, so the comparison is with what the store really kept.
            plan.levels = {ostrakel::DiveLevel(ostrakel::Uuid::random(), 42, 25, 0),
                           ostrakel::DiveLevel(ostrakel::Uuid::random(), 24, 10, 0)};
            session->setTech(plan);
            const auto levels = session->tech().levels;

            choose(true);
            QVERIFY2(session->tech().vizu, tag);
            choose(false);
            QVERIFY2(session->tech().levels == levels, tag);

            // A line drawn meanwhile is what the diver planned: it folds at its own depth.
            choose(true);
            const auto drawn = ostrakel::VizuEdit::firstTarget(session->tech(), 150, 33.0,
                                                               std::nullopt, std::nullopt);
            QVERIFY2(drawn, tag);
            session->setTech(*drawn);
            choose(false);
            QCOMPARE(session->tech().levels.size(), std::size_t{1});
            // The drawn line replaces both earlier levels: one level remains, at the target's 33
            // m, and neither the 42 m nor the 24 m one comes back.
            QCOMPARE(session->tech().levels[0].depthM, 33.0);

            // Begun as a cave plan: the new plan's depth, on a cylinder the plan has.
            const auto fresh = session.store->plans().freshPlan(false);
            // The cave plan starts from a second fresh plan, not the copy above, so the levels are
            // compared below by depth and duration rather than as whole values.
            session->setTech(ostrakel::VizuEdit::empty(session.store->plans().freshPlan(false)));
            choose(false);
            const auto& back = session->tech();
            QVERIFY2(!back.vizu, tag);
            QVERIFY2(!back.levels.empty(), tag);
            QCOMPARE(back.levels.size(), fresh.levels.size());
            for (std::size_t i = 0; i < back.levels.size(); ++i) {
                QVERIFY2(back.levels[i].depthM > 0, tag);
                QCOMPARE(back.levels[i].depthM, fresh.levels[i].depthM);
                QCOMPARE(back.levels[i].durationMin, fresh.levels[i].durationMin);
                // A level's cylinder index must point into the plan's own list. The sign is tested
                // first, before the index is converted to an unsigned type.
                QVERIFY(back.levels[i].cylinderIndex >= 0 &&
                        std::size_t(back.levels[i].cylinderIndex) < back.cylinders.size());
            }
        }
        // init resets only the language, so the units are put back here for the tests that follow.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void rebreatherCavePlanShowsNoConfigurationChips() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "ccr"}});
        // Enables the cave plan on the rebreather sample before the section is built, so the mode
        // chips must start on true and the configuration chips, which write an open-circuit
        // setting, must be absent.
        session->setTech(ostrakel::VizuEdit::enable(session->tech()));
        VizuModeSection section(*session.store);
        QCOMPARE(section.findChild<ChoiceChips*>("vizuMode.mode")->selection(), QVariant(true));
        QVERIFY(!section.findChild<ChoiceChips*>("vizuMode.configuration"));
    }

    /// Keyed texts that a table lacks render as their own keys: none may show on the cave form
    /// or its results, in English or German. With TREVANOR_TEST_SHOTS set to a folder, the
    /// screens are saved there to be looked at.
    void formAndResultsShowNoRawKeys() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders, caveSample());
            QVERIFY(waitForVizu(session));
            // The window is declared after the session, so it is destroyed first, together with
            // the form and the pane it owns. Both hold a reference to the session's store and must
            // not outlive it.
            QWidget window;
            auto* row = new QHBoxLayout(&window);
            auto* scroll = new QScrollArea(&window);
            scroll->setWidgetResizable(true);
            auto* form = new TechEditor(*session.store);
            // The form is created without a parent; the scroll area takes ownership of it here.
            scroll->setWidget(form);
            row->addWidget(scroll, 1);
            auto* pane = new TechResults(*session.store, &window);
            row->addWidget(pane, 1);
            window.resize(1500, 1100);
            window.show();
            // Open the folded groups so their words are drawn too.
            for (auto* toggle :
                 form->findChildren<QToolButton*>(QRegularExpression("\\.toggle$"))) {
                toggle->click();
            }
            QVERIFY(waitForVizu(session));
            settleLayouts();
            // Matches a word of capitals and digits with at least one underscore in it, such as
            // ROUTE_TITLE. Plain capitals such as GAS have no underscore and pass.
            const QRegularExpression rawKey("\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b");
            for (const auto* label : window.findChildren<QLabel*>()) {
                QVERIFY2(!rawKey.match(label->text()).hasMatch(), qPrintable(label->text()));
            }
            // Push buttons, tool buttons and check boxes are all abstract buttons, so one search
            // covers their texts as well.
            for (const auto* button : window.findChildren<QAbstractButton*>()) {
                QVERIFY2(!rawKey.match(button->text()).hasMatch(), qPrintable(button->text()));
            }
            const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
            if (!folder.isEmpty()) {
                window.grab().save(QString::fromUtf8(folder) + "/vizu-" + language + ".png");
                if (auto* results = pane->vizuResults()) {
                    // Grabs the scroll area's content rather than the view, so the picture shows
                    // the whole column and not just the part scrolled into sight.
                    auto* content = results->widget();
                    content->grab().save(QString::fromUtf8(folder) + "/vizu-results-" + language +
                                         ".png");
                }
                form->grab().save(QString::fromUtf8(folder) + "/vizu-form-" + language + ".png");
            }
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(VizuViewsTest)
} // namespace trevanor::tests::vizu_views_test
#include "vizu_views_test.moc"
