// One dialog at a time: the planner's questions never stand as a second modal over an open one.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/place/vizu_intro_sheet.hpp"
#include "trevanor/cave/vizu_sheet_section.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/help/help_tour.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace trevanor::tests::one_modal_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Drives the planner, the cave wizard, the main window and the dive log as real widgets, and
// checks that questions competing for the screen leave one modal window open at a time. The tests
// build a Folders and a Session on it, raise prompts through the store, turn the event loop and
// answer by clicking buttons found by object name. visibleModals() gives the count at one moment,
// while ModalWatch keeps the highest count seen, so a short-lived stack is caught as well. Saved
// cards have to be written before the Session is built, and tests with a case table start afresh
// for each case.
void writeOpenWaterCard(const Folders& folders) {
    // The adjacent raw literals are joined into one string, a JSON array holding a single card.
    folders.write("certifications.json",
                  R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"padi",)"
                  R"("level":"Open Water"}])");
}

/// The modal windows on screen now: more than one is a modal over a modal.
int visibleModals() {
    // Computed afresh from Qt's list of top-level widgets at each call, so it tells nothing about
    // a modal that has already come and gone; ModalWatch covers that.
    int count = 0;
    for (auto* window : QApplication::topLevelWidgets()) {
        // isModal() is true for window-modal and application-modal windows alike, so a sheet and a
        // message box count the same. A closed dialog still waiting for deletion stays in the
        // list, and isVisible() leaves it out.
        if (window->isVisible() && window->isModal()) {
            ++count;
        }
    }
    return count;
}

/// The box of that name on screen; one answered may wait to be deleted.
QMessageBox* shownBox(QWidget& root, const char* name) {
    // findChild would return a single match, perhaps the answered box, and miss a new one of the
    // same name. Because of the QMessageBox type, a question embedded in a sheet under the same
    // name is not found here; tests look for that one as a plain QWidget.
    for (auto* box : root.findChildren<QMessageBox*>(QString::fromLatin1(name))) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

/// Watches every modal the event loop shows while it runs, and keeps the largest nesting seen.
class ModalWatch : public QObject {
public:
    // A filter on the application object sees the events of the widgets in the GUI thread, so no
    // window has to be registered. Qt drops the filter when the watch is destroyed, which lets
    // each test or case keep its own local watch.
    ModalWatch() { qApp->installEventFilter(this); }
    // Comparing this with 1 proves two things: a modal did show while the watch lived, and no
    // second one stood beside it. It stays 0 if no modal was up at any window's Show event.
    int deepest = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // isWidgetType() has to come before the cast, because QWindow objects receive Show events
        // too. A widget already counts as visible when its Show event is delivered, so the count
        // below includes the window that is just appearing.
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // A box shown over an open sheet makes this max(1, 2) = 2, and it stays 2 after the
            // box closes.
            deepest = std::max(deepest, visibleModals());
        }
        // Returning false passes the event on to its receiver; true would swallow the Show event
        // and disturb the windows under test.
        return false;
    }
};

/// A store holding the sample plan with the cave planner on.
struct SampleCave {
    // Must stay declared before the session: members are built in declaration order and the
    // session takes the folders in its initializer. Destruction runs the other way, so the session
    // goes first.
    Folders folders;
    Session session{folders};
    SampleCave() {
        // Runs in the constructor, so cave is already on before a test builds a host on this
        // store. The tests still check settled() themselves before they go on.
        session->setTech(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
    }
};

/// The wizard of a host shown on screen, or null if it never showed.
VizuWizardView* shownWizard(VizuWizardHost& host) {
    // Sized and shown first, since the wait below times out for a window that was not shown. The
    // returned view belongs to the host, and callers check it for null before using it.
    host.resize(1100, 800);
    host.show();
    return QTest::qWaitForWindowExposed(&host) ? host.findChild<VizuWizardView*>() : nullptr;
}

} // namespace

// Qt Test runs each private slot as a separate test; the class has no fields, so nothing carries
// over between them. A failing QVERIFY or QCOMPARE returns from the slot, so in a test with a case
// table the remaining cases are not run. The case name passed to the macros tells which case
// failed.
class OneModalTest : public QObject {
    Q_OBJECT

private slots:
    void questionsComeOneAtATime() {
        // A new plan asks for the equipment and, after that answer, the cards' check.
        Folders folders;
        // The saved card is what the later check compares the plan with, so it is in place before
        // the session is built.
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        // Installed before the view exists, so the very first modal the planner shows is already
        // counted.
        ModalWatch watch;
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        // Called with the planner already on screen, so the question has to reach a live view; the
        // tour test below raises it before the view is built.
        session->plans().newTechPlan(false);
        QVERIFY(session->cert().equipmentPrompt());
        // Asks for the cards' check while the equipment question is still unanswered, so both want
        // the screen at the same moment.
        session->cert().checkPrompt();
        QMessageBox* equipment = nullptr;
        // QTRY_VERIFY turns the event loop and evaluates the condition again until it holds or the
        // time runs out. The assignment inside it looks the box up anew on each try.
        QTRY_VERIFY((equipment = view.findChild<QMessageBox*>("equipment.prompt")) &&
                    equipment->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), equipment);
        // The check is held back, not merely placed behind the equipment box.
        QVERIFY(!shownBox(view, "cert.confirm"));
        equipment->findChild<QPushButton*>("equipment.typical")->click();
        QMessageBox* confirm = nullptr;
        QTRY_VERIFY((confirm = shownBox(view, "cert.confirm")));
        QCOMPARE(QApplication::activeModalWidget(), confirm);
        // Answering the last question must leave the planner with no modal at all, which the next
        // line waits for.
        confirm->findChild<QPushButton*>("cert.change")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(watch.deepest, 1);
    }

    void theTourWaitsForTheEquipmentQuestion() {
        // A new plan opens the planner with the equipment question pending: its tour comes
        // only once the question is answered, never beside it.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // Raised before the view is built, so the question is already pending when the planner
        // first looks for something to show.
        session->plans().newTechPlan(false);
        QVERIFY(session->cert().equipmentPrompt());
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QMessageBox* equipment = nullptr;
        QTRY_VERIFY((equipment = view.findChild<QMessageBox*>("equipment.prompt")) &&
                    equipment->isVisible());
        // The tour object is present as a child of the view even while it is hidden, so finding it
        // proves nothing about whether it is shown.
        auto* tour = view.findChild<HelpTour*>();
        QVERIFY(tour);
        // Both first looks (the question's and the tour's) have run.
        for (int pass = 0; pass < 3; ++pass) {
            // Something that must not appear cannot be polled for, as QTRY_VERIFY would succeed at
            // once. The loop is turned a fixed number of times instead: events posted during one
            // pass are taken up by the next, so a deferred call that posts another still gets its
            // turn before the checks.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QVERIFY(!tour->isVisible());
        QVERIFY(!tour->shown());
        equipment->findChild<QPushButton*>("equipment.typical")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(tour->isVisible());
        // Having waited, the tour begins at its first step; none was passed over while the
        // question stood.
        QCOMPARE(tour->index(), 0);
    }

    void theCaveIntroAndTheEquipmentQuestionTakeTurns() {
        // A new cave plan raises both the one-time intro and the equipment question, in either
        // order: the second shows once the first is closed, never over it.
        struct Case {
            const char* name;
            // True turns cave on before the view is built, so the intro and the equipment question
            // are both pending as it opens. False turns it on with the equipment box already up.
            bool caveBeforeShown;
        };
        const Case cases[] = {{"cave plan when the planner opens", true},
                              {"cave chosen with the question open", false}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            ModalWatch watch;
            session->plans().newTechPlan(false);
            QVERIFY(session->cert().equipmentPrompt());
            if (c.caveBeforeShown) {
                session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            }
            TechPlannerView view(*session.store);
            view.resize(1200, 800);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            if (!c.caveBeforeShown) {
                // Waiting for the box first fixes the order of this case: the intro must find the
                // question already open when cave is turned on.
                QTRY_VERIFY(shownBox(view, "equipment.prompt"));
                session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            }
            // The store holds both prompts as wanted at once; which of them is on screen is
            // decided by the view. These two checks make sure there really is a competition before
            // the order is tested.
            QVERIFY2(session->caves().vizuIntroVisible(), c.name);
            QVERIFY2(session->cert().equipmentPrompt(), c.name);
            // Does for the intro what shownBox() does for message boxes: several sheets of that
            // name may exist, and only a visible one counts.
            auto introShown = [&view]() -> VizuIntroSheet* {
                for (auto* sheet : view.findChildren<VizuIntroSheet*>("vizuIntro")) {
                    if (sheet->isVisible()) {
                        return sheet;
                    }
                }
                return nullptr;
            };
            // Wait for the first modal before turning the loop further; otherwise the count below
            // could be taken while nothing has appeared yet.
            QTRY_VERIFY2(QApplication::activeModalWidget(), c.name);
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QCOMPARE(visibleModals(), 1);
            // With both pending from the start, the intro goes first and the equipment question
            // follows once it is closed.
            if (c.caveBeforeShown) {
                auto* intro = introShown();
                QVERIFY2(intro, c.name);
                QVERIFY2(!shownBox(view, "equipment.prompt"), c.name);
                intro->findChild<QPushButton*>("vizuIntro.ok")->click();
                QMessageBox* equipment = nullptr;
                QTRY_VERIFY2((equipment = shownBox(view, "equipment.prompt")), c.name);
                QCOMPARE(QApplication::activeModalWidget(), equipment);
                equipment->findChild<QPushButton*>("equipment.typical")->click();
            } else {
                QVERIFY2(!introShown(), c.name);
                // The box is used without a null check because it was waited for above, and
                // nothing has answered it since.
                shownBox(view, "equipment.prompt")
                    ->findChild<QPushButton*>("equipment.typical")
                    ->click();
                VizuIntroSheet* intro = nullptr;
                QTRY_VERIFY2((intro = introShown()), c.name);
                QCOMPARE(QApplication::activeModalWidget(), intro);
                intro->findChild<QPushButton*>("vizuIntro.ok")->click();
            }
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            // Closing the windows must also clear both prompts in the store; a prompt left set
            // would still be asking for the screen.
            QVERIFY2(!session->caves().vizuIntroVisible(), c.name);
            QVERIFY2(!session->cert().equipmentPrompt(), c.name);
            QCOMPARE(watch.deepest, 1);
        }
    }

    void theCaveIntroAndTheCardsCheckNeverStack() {
        // A cave plan beyond the cards raises the one-time intro and the cards' check: the
        // check is asked inside the intro or after it, never in a box over it.
        struct Case {
            const char* name;
            bool caveBeforeShown;
        };
        const Case cases[] = {{"cave plan when the planner opens", true},
                              {"cave chosen after the planner opened", false}};
        for (const auto& c : cases) {
            Folders folders;
            // Unlike the test above, no new plan is made here: the session's own plan is used, and
            // with this card it raises the check.
            writeOpenWaterCard(folders);
            Session session(folders);
            QVERIFY(session.settled());
            ModalWatch watch;
            if (c.caveBeforeShown) {
                session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            }
            TechPlannerView view(*session.store);
            view.resize(1200, 800);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            if (!c.caveBeforeShown) {
                QMessageBox* first = nullptr;
                // The opening plan already goes beyond the card and raises a check of its own. It
                // is answered before cave is turned on, so the modal looked at later comes from
                // the cave plan.
                QTRY_VERIFY2((first = shownBox(view, "cert.confirm")), c.name);
                first->findChild<QPushButton*>("cert.change")->click();
                QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
                session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            }
            QVERIFY2(session->caves().vizuIntroVisible(), c.name);
            // The check may reach the store later than the intro flag, so it is polled, while the
            // flag above must already be set.
            QTRY_VERIFY2(session->cert().confirmPrompt(), c.name);
            QTRY_VERIFY2(QApplication::activeModalWidget(), c.name);
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QCOMPARE(visibleModals(), 1);
            QCOMPARE(watch.deepest, 1);
            // Whatever is open is answered or closed until the planner stands alone.
            for (int step = 0; step < 6 && QApplication::activeModalWidget(); ++step) {
                QWidget* modal = QApplication::activeModalWidget();
                // The intro is recognised by its own button. A modal without it is taken to be the
                // check's box, handled in the other branch.
                if (auto* ok = modal->findChild<QPushButton*>("vizuIntro.ok");
                    ok && ok->isVisible()) {
                    // The sheet stands over the planner's window, not loose beside it.
                    QVERIFY2(modal->windowHandle() &&
                                 modal->windowHandle()->transientParent() == view.windowHandle(),
                             c.name);
                    // The check may be embedded in the sheet. It is answered before the sheet is
                    // closed, since an unanswered check moves on to a box of its own over the
                    // planner.
                    if (auto* inside = modal->findChild<QPushButton*>("cert.change")) {
                        inside->click();
                    }
                    ok->click();
                } else if (auto* change = modal->findChild<QPushButton*>("cert.change")) {
                    change->click();
                }
                // The old pointer is only compared here, not followed, as the modal may already be
                // deleted. The wait ends when no modal is left or when the next one has taken its
                // place.
                QTRY_VERIFY2(QApplication::activeModalWidget() != modal, c.name);
                QCOMPARE(visibleModals(), QApplication::activeModalWidget() ? 1 : 0);
            }
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            QCOMPARE(watch.deepest, 1);
        }
    }

    void theBetaSheetAndTheCardsCheckNeverStackInTheWindow() {
        // First start in the window: a cave plan beyond the cards opens the planner, or cave is
        // chosen on an open planner. The beta sheet and the check take turns or share the sheet.
        struct Case {
            const char* name;
            // True sets the cave plan before the planner section is opened; false sets it after
            // the opening check has been answered.
            bool caveBeforeOpened;
        };
        const Case cases[] = {{"cave plan when the planner opens", true},
                              {"cave chosen on the open planner", false}};
        for (const auto& c : cases) {
            Folders folders;
            writeOpenWaterCard(folders);
            Session session(folders);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Installed after the window is up but before the planner section opens, so the modals
            // that the planner brings are counted.
            ModalWatch watch;
            if (c.caveBeforeOpened) {
                session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            }
            window.navigate([](Navigation& nav) { nav.setSection(AppSection::ocTech); });
            // The planner's view is looked for only after the navigation and polled, as it may not
            // be there right away.
            QTRY_VERIFY2(window.findChild<TechPlannerView*>(), c.name);
            if (!c.caveBeforeOpened) {
                QTRY_VERIFY2(QApplication::activeModalWidget(), c.name);
                // The first modal on an open planner is expected to be the check for the Open
                // Water card; its answer clears the screen before cave is chosen.
                QApplication::activeModalWidget()->findChild<QPushButton*>("cert.change")->click();
                QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
                session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            }
            QVERIFY(session.settled());
            QTRY_VERIFY2(QApplication::activeModalWidget(), c.name);
            bool sheetSeen = false;
            for (int step = 0; step < 8 && QApplication::activeModalWidget(); ++step) {
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                // Taken at each step after the loop has been turned, so a second modal that comes
                // late beside the current one is noticed as well.
                QCOMPARE(visibleModals(), 1);
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* sheet = qobject_cast<VizuIntroSheet*>(modal)) {
                    sheetSeen = true;
                    // The sheet may or may not hold the check, depending on which came first; both
                    // arrangements are accepted as long as they do not stack.
                    if (auto* inside = sheet->findChild<QPushButton*>("cert.change")) {
                        inside->click();
                    }
                    sheet->findChild<QPushButton*>("vizuIntro.ok")->click();
                } else if (auto* change = modal->findChild<QPushButton*>("cert.change")) {
                    // Reached when the check stands in a box of its own instead of inside the
                    // sheet.
                    change->click();
                } else if (auto* typical = modal->findChild<QPushButton*>("equipment.typical")) {
                    // An equipment question is answered too if it comes, so it cannot block the
                    // way to the sheet.
                    typical->click();
                }
                QTRY_VERIFY2(QApplication::activeModalWidget() != modal, c.name);
            }
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            // Without this the test would pass on the check alone, with the beta sheet lost on the
            // way.
            QVERIFY2(sheetSeen, c.name);
            QCOMPARE(watch.deepest, 1);
        }
    }

    void aSyncsQuestionWaitsForTheOpenSheet() {
        // The account question comes when a sync answers, maybe with a sheet open: it shows
        // once the sheet is closed, never over it.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Anything the window asks at its start has to be gone first, or the sheet opened below
        // would itself be the second modal.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        ModalWatch watch;
        auto* sheet = new QDialog(&window);
        // The sheet deletes itself once closed, so its pointer is not used after reject() below.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        // open() returns at once, unlike exec(), so the test goes on in the same function while
        // the sheet stays modal.
        sheet->open();
        QCOMPARE(QApplication::activeModalWidget(), sheet);
        // Stands in for the answer of a sync: the prompt is set in the store directly, and the
        // next line confirms it is pending while the sheet is open.
        session->account().showSwitchPrompt();
        QVERIFY(session->account().switchPrompt());
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(QApplication::activeModalWidget(), sheet);
        // Looked up without regard to visibility: while the sheet is open the alert must not even
        // exist as a child of the window.
        QVERIFY(!window.findChild<QDialog*>("alert.accountSwitch"));
        sheet->reject();
        QDialog* alert = nullptr;
        QTRY_VERIFY((alert = window.findChild<QDialog*>("alert.accountSwitch")) &&
                    alert->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), alert);
        QCOMPARE(watch.deepest, 1);
        // Withdrawn through the store and not by a button, so this also shows that the open alert
        // follows the store and closes with its prompt.
        session->account().dismissSwitchPrompt();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void theCaveBetaSheetAndTheCardsCheckTakeTurnsInEitherOrder() {
        // On a planner already open: the beta sheet asked first takes the check inside it;
        // the check asked first keeps the sheet waiting; a sheet asked from inside the open
        // plan editor waits for the editor. Each box stands over the planner's own window.
        enum class First { sheet, check, editor };
        struct Case {
            const char* name;
            // Decides which branch of the switch below runs and so what is already open when the
            // other question is asked.
            First first;
        };
        const Case cases[] = {{"the beta sheet, then the check", First::sheet},
                              {"the check, then the beta sheet", First::check},
                              {"the beta sheet asked inside the plan editor", First::editor}};
        for (const auto& c : cases) {
            Folders folders;
            writeOpenWaterCard(folders);
            Session session(folders);
            QVERIFY(session.settled());
            TechPlannerView view(*session.store);
            view.resize(1200, 800);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // The check of the plan as it opens, answered: the planner stands alone.
            QMessageBox* opening = nullptr;
            QTRY_VERIFY2((opening = shownBox(view, "cert.confirm")), c.name);
            // Kept from the opening check before it is answered, so the same issues can be raised
            // again later at a chosen moment.
            const auto issues = *session->cert().confirmPrompt();
            opening->findChild<QPushButton*>("cert.change")->click();
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            // Marked as seen before cave is turned on, so the beta sheet does not come by itself;
            // each case raises it explicitly through setVizuIntroVisible().
            session->defaults().setBool("vizuProfileIntroSeen", true);
            session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            QVERIFY(session.settled());
            QTRY_VERIFY2(view.findChild<VizuWizardView*>(), c.name);
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            // Turning cave on may raise the check again. It is answered if it came, so every case
            // starts with no modal open.
            if (QApplication::activeModalWidget()) {
                QApplication::activeModalWidget()->findChild<QPushButton*>("cert.change")->click();
                QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            }
            // Starts only now, so the opening questions do not count; the cases below have to
            // supply the modal that brings it to 1.
            ModalWatch watch;
            auto introShown = [&view]() -> VizuIntroSheet* {
                for (auto* sheet : view.findChildren<VizuIntroSheet*>("vizuIntro")) {
                    if (sheet->isVisible()) {
                        return sheet;
                    }
                }
                return nullptr;
            };
            QWidget* editor = nullptr;
            switch (c.first) {
            case First::sheet:
                session->caves().setVizuIntroVisible(true);
                QTRY_VERIFY2(introShown(), c.name);
                session->cert().setConfirmPrompt(issues);
                // Looked up as a plain QWidget because the check is part of the sheet here, not a
                // message box. The sheet stays the active modal.
                QTRY_VERIFY2(introShown()->findChild<QWidget*>("cert.confirm"), c.name);
                QCOMPARE(QApplication::activeModalWidget(), introShown());
                break;
            case First::check: {
                session->cert().setConfirmPrompt(issues);
                QTRY_VERIFY2(shownBox(view, "cert.confirm"), c.name);
                session->caves().setVizuIntroVisible(true);
                // Gives a wrongly shown sheet the chance to appear before its absence is checked.
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                QVERIFY2(!introShown(), c.name);
                break;
            }
            case First::editor: {
                // The editor is opened through the wizard itself, and its object name is checked
                // so that another modal is not mistaken for it.
                view.findChild<VizuWizardView*>()->setEditorOpen(true);
                QTRY_VERIFY2((editor = QApplication::activeModalWidget()), c.name);
                QCOMPARE(editor->objectName(), QStringLiteral("vizu.sheet.editor"));
                session->caves().setVizuIntroVisible(true);
                // Both are asked with the editor open and fare differently: the check is taken
                // into the editor, while the beta sheet has to wait until the editor is closed.
                session->cert().setConfirmPrompt(issues);
                QTRY_VERIFY2(editor->findChild<QWidget*>("cert.confirm"), c.name);
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                QCOMPARE(QApplication::activeModalWidget(), editor);
                QVERIFY2(!introShown(), c.name);
                break;
            }
            }
            QCOMPARE(visibleModals(), 1);
            // Whatever is open is answered or closed until the planner stands alone; the beta
            // sheet shows on the way, over the planner's window.
            bool sheetSeen = false;
            // In the editor case the expected way takes three steps: the check is answered inside
            // the editor, the editor is rejected, then the beta sheet is confirmed. The limit of
            // six leaves room and still ends the loop if something keeps returning.
            for (int step = 0; step < 6 && QApplication::activeModalWidget(); ++step) {
                QWidget* modal = QApplication::activeModalWidget();
                QCOMPARE(visibleModals(), 1);
                if (auto* sheet = qobject_cast<VizuIntroSheet*>(modal)) {
                    sheetSeen = true;
                    // A native window handle may be missing, so it is tested before its transient
                    // parent is read. That parent must be the planner's window, which keeps the
                    // sheet above it.
                    QVERIFY2(sheet->windowHandle() &&
                                 sheet->windowHandle()->transientParent() == view.windowHandle(),
                             c.name);
                    if (auto* inside = sheet->findChild<QPushButton*>("cert.change")) {
                        inside->click();
                    }
                    sheet->findChild<QPushButton*>("vizuIntro.ok")->click();
                } else if (auto* change = modal->findChild<QPushButton*>("cert.change");
                           change && change->isVisible()) {
                    // Answered inside the editor, the question goes and the editor stays.
                    const QPointer<QPushButton> asked(change);
                    // The answer may delete the button during the click, which is why a QPointer
                    // watches it; it turns null on deletion.
                    change->click();
                    if (modal == editor) {
                        QTRY_VERIFY2(!asked || !asked->isVisible(), c.name);
                        QCOMPARE(QApplication::activeModalWidget(), editor);
                        // Skips the wait below for the modal to go, which would time out because
                        // the editor is meant to stay open. The next step finds it without a
                        // visible check and closes it.
                        continue;
                    }
                } else if (modal == editor) {
                    // Reached when the editor holds no visible check any more; closing it gives
                    // the waiting beta sheet its turn.
                    static_cast<QDialog*>(modal)->reject();
                }
                QTRY_VERIFY2(QApplication::activeModalWidget() != modal, c.name);
                // What waited for the box comes once the event loop has turned.
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
            }
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            // Holds for all three orders: however long the beta sheet had to wait, it must have
            // been shown before the planner stood alone.
            QVERIFY2(sheetSeen, c.name);
            QVERIFY2(!session->caves().vizuIntroVisible(), c.name);
            QCOMPARE(watch.deepest, 1);
        }
    }

    void theCaveWizardsSheetsAndTheCardsCheckNeverStack() {
        // A stage beyond the cards raises the check once the plan is calculated. A sheet of the
        // cave wizard open then takes the check inside it; a sheet asked while the check's box
        // is open waits for the answer. Either way one modal stands at a time.
        enum class Sheet { editor, details, slate, whatIf, depth };
        struct Case {
            const char* name;
            Sheet sheet;
            // True opens the sheet and then raises the check, which must go inside it. False
            // raises the check's box and then asks for the sheet, which must wait.
            bool sheetFirst;
        };
        const Case cases[] = {
            {"editor open, then the check", Sheet::editor, true},
            {"details open, then the check", Sheet::details, true},
            {"check, then the editor", Sheet::editor, false},
            {"check, then the details", Sheet::details, false},
            {"check, then the slate", Sheet::slate, false},
            {"check, then what if", Sheet::whatIf, false},
            {"check, then a point's depth", Sheet::depth, false},
        };
        for (const auto& c : cases) {
            Folders folders;
            // A cave card in place of the Open Water one; the check under test is raised later by
            // adding stages to the plan.
            folders.write("certifications.json",
                          R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"tdi",)"
                          R"("level":"Full Cave Diver"}])");
            Session session(folders);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.navigate([](Navigation& nav) { nav.setSection(AppSection::ocTech); });
            // Set before cave is turned on, as the beta sheet is not part of this test.
            session->defaults().setBool("vizuProfileIntroSeen", true);
            session->setTech(ostrakel::VizuEdit::enable(session->tech()));
            QVERIFY(session.settled());
            QTRY_VERIFY2(window.findChild<VizuWizardView*>(), c.name);
            // The questions of the plan as it opens are answered: the planner stands alone.
            for (int step = 0; step < 6; ++step) {
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) {
                    break;
                }
                // Tries the answers in turn and clicks the first visible one. The break below
                // leaves only this inner loop; the outer one goes on until no modal is left.
                for (const char* answer : {"cert.continue", "vizuIntro.ok", "equipment.typical"}) {
                    if (auto* b = modal->findChild<QPushButton*>(answer); b && b->isVisible()) {
                        b->click();
                        break;
                    }
                }
                // If none of the known buttons was found, nothing was clicked and this wait times
                // out, so an unexpected modal fails here under its case name.
                QTRY_VERIFY2(QApplication::activeModalWidget() != modal, c.name);
            }
            QVERIFY2(!QApplication::activeModalWidget(), c.name);
            auto* wizard = window.findChild<VizuWizardView*>();
            QVERIFY2(wizard, c.name);
            ModalWatch watch;
            // Captures by reference, so the same call serves both orders: before the check is
            // raised or while its box is open.
            const auto ask = [&] {
                switch (c.sheet) {
                case Sheet::editor:
                    wizard->setEditorOpen(true);
                    break;
                case Sheet::details:
                    wizard->setDetailsOpen(true);
                    break;
                case Sheet::slate:
                    // The toolbar offers no slate of this plan, which is not built: the
                    // wizard's own slate sheet.
                    wizard->setSlateOpen(true);
                    break;
                case Sheet::whatIf:
                    wizard->setWhatIfOpen(true);
                    break;
                case Sheet::depth:
                    // The depth sheet is asked for through the board's state in the store, while
                    // the other sheets are opened by the wizard's setters.
                    session->wizard().vizuBoardUI().change(
                        [](VizuBoardUI::Fields& f) { f.depthFor = 0; });
                    break;
                }
            };
            // Cave sheets are told apart by the prefix with its dot: "vizu.sheet.editor" matches,
            // while "cert.confirm" and "vizuIntro" do not and give null.
            const auto sheetShown = [&]() -> QWidget* {
                QWidget* modal = QApplication::activeModalWidget();
                return modal && modal->objectName().startsWith("vizu.") ? modal : nullptr;
            };
            if (c.sheetFirst) {
                ask();
                QTRY_VERIFY2(sheetShown(), c.name);
            }
            // Two stages where the card allows one.
            session->setTech(
                ostrakel::VizuEdit::update(session->tech(), [](ostrakel::VizuPlan& cave) {
                    // Replaces the whole list with two default stages, so the number of stages
                    // does not depend on what the plan held before.
                    cave.stages = {ostrakel::VizuStage{}, ostrakel::VizuStage{}};
                }));
            QVERIFY(session.settled());
            QTRY_VERIFY2(session->cert().confirmPrompt(), c.name);
            if (c.sheetFirst) {
                // Taken once before the wait, so the check has to turn up in the sheet that was
                // already open and not in a new one.
                QWidget* sheet = sheetShown();
                QTRY_VERIFY2(sheet && sheet->findChild<QWidget*>("cert.confirm"), c.name);
                QCOMPARE(QApplication::activeModalWidget(), sheet);
                // The check must not also appear as a box of its own beside the embedded one.
                QVERIFY2(!shownBox(window, "cert.confirm"), c.name);
                sheet->findChild<QPushButton*>("cert.continue")->click();
            } else {
                QMessageBox* box = nullptr;
                QTRY_VERIFY2((box = shownBox(window, "cert.confirm")), c.name);
                ask();
                // Time for the sheet to appear over the box if it did not wait.
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                // The sheet waits for the answer, and comes once it is given.
                QCOMPARE(QApplication::activeModalWidget(), box);
                QCOMPARE(visibleModals(), 1);
                box->findChild<QPushButton*>("cert.continue")->click();
                QTRY_VERIFY2(sheetShown(), c.name);
            }
            // The answer has to reach the store in both orders; the sheet itself stays open and is
            // closed only below.
            QTRY_VERIFY2(!session->cert().confirmPrompt(), c.name);
            QCOMPARE(visibleModals(), 1);
            QVERIFY2(watch.deepest == 1, c.name);
            // close() works for any of the sheets, so the test need not know each one's own
            // button. sheetShown() is not null here: the count above is 1, and both branches leave
            // a cave sheet as the open modal.
            sheetShown()->close();
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
        }
    }

    void aCheckOfAChangeInADialogIsShownInsideIt() {
        Folders folders;
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        QMessageBox* first = nullptr;
        QTRY_VERIFY((first = view.findChild<QMessageBox*>("cert.confirm")));
        // Kept so that the same check can be raised again while the test's own dialog is open.
        const auto issues = *session->cert().confirmPrompt();
        first->findChild<QPushButton*>("cert.change")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // A dialog of the planner is open when a change in it raises the check.
        ModalWatch watch;
        // Lives on the stack with the view as parent. It is declared after the view and so
        // destroyed first, which takes it out of the view's children before the view deletes them.
        QDialog dialog(&view);
        dialog.setObjectName(QStringLiteral("change.dialog"));
        auto* column = new QVBoxLayout(&dialog);
        auto* field = new QPushButton(QStringLiteral("Stage"), &dialog);
        column->addWidget(field);
        dialog.resize(500, 300);
        dialog.open();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        // Measured once the dialog is on screen, since the global position is only meaningful
        // then. It is compared again after the question has been added.
        const QPoint fieldAt = field->mapToGlobal(QPoint(0, 0));
        session->cert().setConfirmPrompt(issues);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = dialog.findChild<QWidget*>("cert.confirm")) &&
                    question->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        QVERIFY(!shownBox(view, "cert.confirm"));
        // window() gives the top-level widget that holds the question: the dialog here, which
        // proves it is embedded and not a window of its own.
        QCOMPARE(question->window(), &dialog);
        // The dialog's own content stays where it was.
        QCOMPARE(field->mapToGlobal(QPoint(0, 0)), fieldAt);
        QCOMPARE(watch.deepest, 1);
        question->findChild<QPushButton*>("cert.continue")->click();
        QTRY_VERIFY(!session->cert().confirmPrompt());
        // Continuing despite the check is recorded in the plan itself, as a non-empty certAck; the
        // step below has to clear it to have the check again.
        QVERIFY(session->tech().certAck && !session->tech().certAck->empty());
        QVERIFY(dialog.isVisible());

        // Unanswered when the dialog closes, the check follows the diver to the planner.
        dialog.open();
        ostrakel::PlanInput plan = session->tech();
        // Drops the earlier acknowledgement, so the same issues count as unanswered again.
        plan.certAck.reset();
        session->setTech(plan);
        // If setting the plan has not raised the check by now, it is raised by hand with the kept
        // issues; either way a question is pending in the open dialog.
        if (!session->cert().confirmPrompt()) {
            session->cert().setConfirmPrompt(issues);
        }
        QTRY_VERIFY(dialog.findChild<QWidget*>("cert.confirm"));
        // Closes the dialog with the question still inside it, so the check has to move into a box
        // over the planner.
        dialog.reject();
        QMessageBox* after = nullptr;
        QTRY_VERIFY((after = shownBox(view, "cert.confirm")));
        QCOMPARE(QApplication::activeModalWidget(), after);
        QCOMPARE(watch.deepest, 1);
        // Answers the last question so that no modal is left open when the test ends.
        after->findChild<QPushButton*>("cert.change")->click();
    }

    void theLogEditorAsksAboutChangesInsideItself() {
        // The dive sheet of the log is modal: throwing its changes away is asked inside it, by
        // Cancel and by Escape alike, and only a yes closes it.
        struct Case {
            const char* name;
            bool escape;
        };
        const Case cases[] = {{"cancel button", false}, {"escape key", true}};
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            DiveLogView log(*session.store, {});
            log.resize(1000, 800);
            log.show();
            // The entry is only handed to the editor, not put into the log, so the log starts
            // empty and must still be empty after the changes are discarded.
            ostrakel::DiveLogEntry entry;
            entry.site = "Reef";
            entry.maxDepthM = 18;
            entry.durationMin = 40;
            ModalWatch watch;
            // A box over the sheet would hold the test in its own loop: answered "no" here, it
            // is counted and the test goes on to fail.
            int boxes = 0;
            // A timer also fires inside the nested event loop of a modal box, so it can end that
            // loop from within. boxes is declared before it and therefore outlives the lambda that
            // refers to it.
            QTimer guard;
            connect(&guard, &QTimer::timeout, [&boxes] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++boxes;
                    box->reject();
                }
            });
            guard.start(20);
            log.edit(entry);
            DiveLogEditor* sheet = nullptr;
            QTRY_VERIFY((sheet = log.findChild<DiveLogEditor*>("log.editor")) &&
                        sheet->isVisible());
            QTRY_COMPARE(QApplication::activeModalWidget(), sheet);
            // The typed text lands after the existing "Reef", which gives "Reef North" and leaves
            // the editor with a change to lose.
            QTest::keyClicks(sheet->findChild<QLineEdit*>("log.site"), " North");
            // Both ways of leaving go through this one call, so the rest of the test is the same
            // for the button and the key.
            const auto close = [&] {
                if (c.escape) {
                    // Sent to the sheet itself, where QDialog treats Escape as reject.
                    QTest::keyClick(sheet, Qt::Key_Escape);
                } else {
                    sheet->findChild<QPushButton*>("log.cancel")->click();
                }
            };
            close();
            QWidget* question = nullptr;
            QTRY_VERIFY2((question = sheet->findChild<QWidget*>("log.discard")) &&
                             question->isVisible(),
                         c.name);
            QCOMPARE(question->window(), sheet);
            QCOMPARE(QApplication::activeModalWidget(), sheet);
            QVERIFY2(!shownBox(log, "log.discard"), c.name);
            // Enter keeps the edits.
            QVERIFY2(sheet->focusWidget() == question->findChild<QPushButton*>("log.discard.no"),
                     c.name);
            question->findChild<QPushButton*>("log.discard.no")->click();
            QTRY_VERIFY2(!sheet->findChild<QWidget*>("log.discard"), c.name);
            QVERIFY2(sheet->isVisible(), c.name);
            // Answering no must leave the typed text as it was, not only keep the sheet open.
            QCOMPARE(sheet->findChild<QLineEdit*>("log.site")->text(), QString("Reef North"));

            // The second attempt has to ask again; the earlier no does not count as an answer to
            // it.
            close();
            QTRY_VERIFY((question = sheet->findChild<QWidget*>("log.discard")) &&
                        question->isVisible());
            const QPointer<DiveLogEditor> closing(sheet);
            question->findChild<QPushButton*>("log.discard.yes")->click();
            // The sheet may be deleted or just hidden after yes, and both are accepted; the
            // QPointer makes the test possible without touching a deleted object.
            QTRY_VERIFY2(!closing || !closing->isVisible(), c.name);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(session->diveLog().logEntries().size(), std::size_t{0});
            QVERIFY2(watch.deepest == 1, c.name);
            // Checked in addition to the watch: the guard closes a stray box soon after it opens,
            // but the count keeps it.
            QVERIFY2(boxes == 0, c.name);
        }
    }

    void theCaveSheetTakesThePlaceOfThePlanSheet() {
        // The plan's change sheet carries the cave sheet's button: the cave sheet opened over it.
        SampleCave cave;
        QVERIFY(cave.session.settled());
        ModalWatch watch;
        VizuWizardHost host(*cave.session.store, ostrakel::VizuSteps::Step::gear, {});
        auto* view = shownWizard(host);
        QVERIFY(view);
        view->setEditorOpen(true);
        // Null is tested first on each try, as the sheet may not exist yet right after it is asked
        // for.
        QTRY_VERIFY(view->editorSheet() && view->editorSheet()->isVisible());
        QPushButton* open = nullptr;
        QTRY_VERIFY((open = view->editorSheet()->findChild<QPushButton*>(
                         "vizuSheetSection.open")) != nullptr);
        open->click();
        VizuSheetScreen* screen = nullptr;
        QTRY_VERIFY((screen = host.findChild<VizuSheetScreen*>()) != nullptr &&
                    screen->isVisible());
        // The plan's sheet has to be gone altogether, not only covered; from then on editorSheet()
        // gives null.
        QTRY_VERIFY(!view->editorSheet());
        QCOMPARE(QApplication::activeModalWidget(), screen);
        QCOMPARE(watch.deepest, 1);
        screen->findChild<QPushButton*>("vizuSheetScreen.close")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void theDetailsGiveWayToTheSheetTheyOpen() {
        // The details offer the photo of the plan and the slate: either takes the details'
        // place, and its close leaves the board alone, in every language.
        struct Case {
            const char* name;
            const char* language;
            // This and the next two fields are object names: the button pressed in the details,
            // the modal expected in their place and that modal's close button.
            const char* button;
            const char* sheet;
            const char* close;
        };
        const Case cases[] = {
            {"photo, English", "en", "vizu.details.photo", "vizu.settings", "vizu.settings.close"},
            {"photo, Russian", "ru", "vizu.details.photo", "vizu.settings", "vizu.settings.close"},
            {"slate, Russian", "ru", "vizuResults.slate", "vizu.sheet.slate", "vizu.sheet.close"},
        };
        for (const auto& c : cases) {
            // Declared before the store and the widgets, so they are built under this language and
            // destroyed before it goes out of scope.
            ostrakel::tests::ScopedLanguage language(c.language);
            SampleCave cave;
            QVERIFY(cave.session.settled());
            ModalWatch watch;
            VizuWizardHost host(*cave.session.store, ostrakel::VizuSteps::Step::gear, {});
            auto* view = shownWizard(host);
            QVERIFY2(view, c.name);
            view->setDetailsOpen(true);
            QPushButton* open = nullptr;
            // The button must be enabled as well as visible, since click() does nothing on a
            // disabled one.
            QTRY_VERIFY2(view->detailsSheet() &&
                             (open = view->detailsSheet()->findChild<QPushButton*>(c.button)) &&
                             open->isVisible() && open->isEnabled(),
                         c.name);
            open->click();
            QWidget* sheet = nullptr;
            // Until the change is complete the active modal may still be the details, so the name
            // is compared on each try.
            QTRY_VERIFY2((sheet = QApplication::activeModalWidget()) &&
                             sheet->objectName() == QLatin1String(c.sheet),
                         c.name);
            QTRY_VERIFY2(!view->detailsSheet(), c.name);
            QCOMPARE(visibleModals(), 1);
            QVERIFY2(watch.deepest == 1, c.name);
            sheet->findChild<QPushButton*>(c.close)->click();
            QTRY_VERIFY2(!QApplication::activeModalWidget(), c.name);
            QCOMPARE(visibleModals(), 0);
            // The photo sheet's open flag in the store must be off too, not only its window
            // closed; for the slate the same check shows it was not left on.
            QVERIFY2(!cave.session->wizard().vizuBoardUI().fields().settingsOpen, c.name);
            // Nothing asked is left pending to rise again on the next change of the plan.
            cave.session->wizard().vizuBoardUI().change([](VizuBoardUI::Fields&) {});
            QCoreApplication::processEvents();
            QVERIFY2(!QApplication::activeModalWidget(), c.name);
        }
    }
};

// The class carries Q_OBJECT and is defined in this source file, so the generated moc code is
// included below it, where the full definition is known.
TREVANOR_QT_MAIN(trevanor::tests::one_modal_test::OneModalTest)

} // namespace trevanor::tests::one_modal_test

#include "one_modal_test.moc"
