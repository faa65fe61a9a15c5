// Ctrl+Q over the main window, or leaving the page for another, asks first while typed work of
// one of its pages would be lost: the account sign-in being typed, the first-run interview under
// way.
#include "trevanor/shell/main_window.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/guided/onboarding_view.hpp"
#include "trevanor/guided/pane/plan_tab_view.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string_view>

namespace trevanor::tests::main_window_quit_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Looked up afresh on each call, because the tests read a null result as "the question has gone".
// That means gone from the window's children at any depth, not merely hidden, so checks that it is
// shown also ask isVisible().
InlineQuestion* question(QWidget& window) {
    return window.findChild<InlineQuestion*>(QStringLiteral("discardAsk"));
}

// Null when the current page holds no PlanTabView, or when that view shows something other than
// the interview; the cast tells these apart from a running first run. The window must already have
// a current page. Callers fetch the view again for each step instead of keeping the pointer.
OnboardingView* onboarding(MainWindow& window) {
    auto* view = window.currentPage()->findChild<PlanTabView*>();
    return view ? qobject_cast<OnboardingView*>(view->page()) : nullptr;
}

// In screen coordinates, so that widgets with different parents can be compared with intersects()
// and contains().
QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Fills both fields of the sign-in and submits nothing, so the text stays as unsaved work. The
// window must be showing the account form already, since the fields are used as found. Comparing
// through string_view compares the characters of the name, not the pointers.
void typeSignIn(MainWindow& window) {
    for (const char* name : {"account.email", "account.password"}) {
        auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name));
        field->setFocus();
        QTest::keyClicks(field, name == std::string_view("account.email")
                                    ? QStringLiteral("ana@example.org")
                                    : QStringLiteral("Blue 7"));
    }
}

// Callers run this before they build the MainWindow, so that the window comes up on the interview;
// they then confirm it with onboarding(window). Note that the first key is set to false and the
// other two to true.
void firstRun(Session& session) {
    session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
    session->defaults().setBool("termsPlateLater", true);
    session->defaults().setBool(ostrakel::Fix181Gate::firstRunKey, true);
}

} // namespace

// Every test builds Folders, then Session, then MainWindow, so that they are destroyed in the
// reverse order and the window goes before the store it was given. A quit is observed through the
// handler passed to setEndApp, which counts instead of ending the test process: 0 means the quit
// was held back, 1 that it went through once.
class MainWindowQuitTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once on the application object, before any window exists; the Ctrl+Q presses in
    // these tests are handled through it.
    void initTestCase() { WindowKeys::install(*QCoreApplication::instance()); }
    // Runs before each test function, so a language left behind by the test that switches to
    // Russian does not reach the next one.
    void init() { ostrakel::I18n::setLanguage("en"); }
    // The last handler captures a counter by reference that was local to a finished test.
    // Replacing it with an empty function ensures that nothing can call into that dead variable.
    void cleanupTestCase() { WindowKeys::setEndApp({}); }

    // The untouched case is the control: Ctrl+Q must end the application with no question. The
    // other two are asked twice, first answered with Keep (the count stays 0) and then with
    // Discard (the count becomes 1).
    void typedSignInAsksBeforeTheQuit() {
        struct Case {
            const char* name;
            const char* field; ///< nullptr: nothing typed
        };
        // The e-mail and the password are typed in separate cases, so each has to count as typed
        // work by itself.
        const Case cases[] = {
            {"e-mail", "account.email"}, {"password", "account.password"}, {"untouched", nullptr}};
        for (const auto& c : cases) {
            Folders folders;
            // The environment makes the window open on the settings section, where the sign-in
            // fields are. It takes effect through session.env, which is handed to the window
            // below.
            Session session(folders, {{"TREVANOR_SECTION", "settings"}});
            int ended = 0;
            // Set again for every case, because the handler refers to this iteration's own
            // counter.
            WindowKeys::setEndApp([&] { ++ended; });
            MainWindow window({.store = *session.store, .env = session.env, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* email = window.findChild<QLineEdit*>(QStringLiteral("account.email"));
            QVERIFY2(email && email->isVisible(), c.name);
            if (c.field == nullptr) {
                QTest::keyClick(email, Qt::Key_Q, Qt::ControlModifier);
                // Waits, since the end of the application may arrive only after the event loop has
                // run.
                QTRY_COMPARE(ended, 1);
                QVERIFY2(!question(window), c.name);
                continue;
            }
            auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(c.field));
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("Blue 7"));
            QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
            // Checked without waiting: the question has to be up by the time the key press
            // returns, with the quit already held back.
            QVERIFY2(question(window) && question(window)->isVisible(), c.name);
            QVERIFY2(window.isVisible(), c.name);
            QCOMPARE(ended, 0);

            // Keep: the window and the typed text stay.
            question(window)->findChild<QPushButton*>(QStringLiteral("discardAsk.keep"))->click();
            // The question may leave its parent only after further events, so its removal is
            // awaited before the state it left behind is checked.
            QTRY_VERIFY2(!question(window), c.name);
            QVERIFY2(window.isVisible(), c.name);
            QCOMPARE(field->text(), QStringLiteral("Blue 7"));
            QCOMPARE(ended, 0);

            // Asked again, Discard goes on with the quit.
            QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
            // A second question shows that Keep answered only the first attempt and did not switch
            // the asking off.
            QVERIFY2(question(window), c.name);
            question(window)
                ->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))
                ->click();
            QTRY_COMPARE(ended, 1);
            QVERIFY2(!window.isVisible(), c.name);
        }
    }

    // The question of the window lies over its pages as a sheet does: the menu bar and the
    // sidebar, with the item the diver is on, stay in sight, and it speaks of a page.
    void theQuitQuestionLeavesTheMenuBarAndTheSidebarInSight() {
        struct Case {
            const char* name;
            const char* language;
            bool interview;
        };
        // The interview case gets an empty environment, because firstRun() decides where the
        // window opens; the sign-in cases need the settings section instead.
        const Case cases[] = {{"sign-in, en", "en", false},
                              {"sign-in, ru", "ru", false},
                              {"first run, en", "en", true}};
        for (const auto& c : cases) {
            ostrakel::tests::ScopedLanguage scoped(c.language);
            // Set before the window is built, so that the question and the text expected of it
            // further down are both taken in the same language.
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders, c.interview ? ostrakel::LaunchEnvironment{}
                                                 : ostrakel::LaunchEnvironment{
                                                       {"TREVANOR_SECTION", "settings"}});
            if (c.interview) {
                firstRun(session);
            }
            int ended = 0;
            WindowKeys::setEndApp([&] { ++ended; });
            MainWindow window({.store = *session.store, .env = session.env, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (c.interview) {
                QVERIFY2(onboarding(window), c.name);
                QTest::mouseClick(onboarding(window)->findChild<QPushButton*>("onb.training.aow"),
                                  Qt::LeftButton);
            } else {
                typeSignIn(window);
            }
            // Sent to the window itself and not to a field, so the question cannot depend on which
            // child receives the key.
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
            InlineQuestion* asked = question(window);
            QVERIFY2(asked && asked->isVisible(), c.name);
            const QRect at = globalRect(asked);
            auto* sidebar = window.findChild<QWidget*>(QStringLiteral("sidebar"));
            // The two intersects() checks keep the menu bar and the sidebar clear, and contains()
            // is stricter: no edge of the question may reach beyond the central widget either.
            QVERIFY2(!at.intersects(globalRect(window.menuBar())), c.name);
            QVERIFY2(!at.intersects(globalRect(sidebar)), c.name);
            QVERIFY2(globalRect(window.centralWidget()).contains(at), c.name);
            const QString note = asked->findChild<QLabel*>(QStringLiteral("question.text"))->text();
            QCOMPARE(note, QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{29240})));
            // Guards the comparison above: if both texts read the same in this language, that
            // check could not tell which of the two was shown.
            QVERIFY(note != QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{28844})));
            asked->findChild<QPushButton*>(QStringLiteral("discardAsk.keep"))->click();
            QTRY_VERIFY2(!question(window), c.name);
            QCOMPARE(ended, 0);
        }
    }

    // The page is built anew when the diver comes back to it, so leaving it with the sign-in
    // typed asks as the quit does: Keep stays with the text, Discard goes where the diver asked.
    void leavingTheTypedSignInAsksFirst() {
        Folders folders;
        Session session(folders, {{"TREVANOR_SECTION", "settings"}});
        MainWindow window({.store = *session.store, .env = session.env, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* email = window.findChild<QLineEdit*>(QStringLiteral("account.email"));
        QVERIFY(email && email->isVisible());
        // Kept as the identity of the page. After Discard it is only compared and never
        // dereferenced, because the page may have been deleted by then.
        QWidget* settings = window.currentPage();
        auto* log = window.findChild<QPushButton*>(QStringLiteral("side.log"));
        QVERIFY(log);

        typeSignIn(window);
        QTest::mouseClick(log, Qt::LeftButton);
        QVERIFY(question(window) && question(window)->isVisible());
        // While the question is open the move has not happened at all: the page is the same
        // object, and the clicked sidebar button does not show as checked.
        QCOMPARE(window.currentPage(), settings);
        QVERIFY(!log->isChecked());
        question(window)->findChild<QPushButton*>(QStringLiteral("discardAsk.keep"))->click();
        QTRY_VERIFY(!question(window));
        QCOMPARE(window.currentPage(), settings);
        // The pointer was found before the question was asked. Reading the text through it shows
        // that the very same field survived, not a rebuilt one filled in again.
        QCOMPARE(email->text(), QStringLiteral("ana@example.org"));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("account.password"))->text(),
                 QStringLiteral("Blue 7"));

        QTest::mouseClick(log, Qt::LeftButton);
        QVERIFY(question(window));
        question(window)->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
        // Both halves are needed: without the null check, a moment with no current page at all
        // would pass as having arrived.
        QTRY_VERIFY(window.currentPage() != settings && window.currentPage() != nullptr);
        QVERIFY(log->isChecked());
        QTRY_VERIFY(!question(window));

        // Nothing typed: the diver goes at once, and comes back to an empty form.
        window.openSettings();
        // Found anew on each try, since the earlier pointer belonged to the page that was left.
        QTRY_VERIFY(window.findChild<QLineEdit*>(QStringLiteral("account.email")) &&
                    window.findChild<QLineEdit*>(QStringLiteral("account.email"))->isVisible());
        QVERIFY(window.findChild<QLineEdit*>(QStringLiteral("account.email"))->text().isEmpty());
        QWidget* again = window.currentPage();
        QTest::mouseClick(log, Qt::LeftButton);
        QVERIFY(!question(window));
        QTRY_VERIFY(window.currentPage() != again && log->isChecked());
    }

    // Walks through steps that open an editor and change a setting but leave nothing typed, then
    // expects Ctrl+Q to end the application without asking. It runs with and without the first-run
    // settings.
    void nothingTypedQuitsAtOnceAfterACancelledEditAndAUnitsSwitch() {
        for (const bool first : {false, true}) {
            const char* where = first ? "first run" : "later run";
            Folders folders;
            Session session(folders);
            if (first) {
                firstRun(session);
            }
            int ended = 0;
            WindowKeys::setEndApp([&] { ++ended; });
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Events are processed before the lookup, so that what the previous click brought up
            // exists, and again afterwards, so that the effects of this click are in place. A
            // failed QVERIFY2 returns from the lambda only; the failure is recorded but the test
            // body runs on.
            const auto click = [&window](const char* name) {
                QCoreApplication::processEvents();
                auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
                QVERIFY2(button && button->isVisible(), name);
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
            };
            click("side.log");
            click("log.new");
            QDialog* editor = nullptr;
            // The assignment sits inside the condition so that it is repeated on each try; once
            // the check passes, editor holds the dialog that was seen visible.
            QTRY_VERIFY2((editor = window.logEditor()) && editor->isVisible(), where);
            QTest::keyClick(editor, Qt::Key_Escape);
            // Either outcome counts as closed: the window no longer has an editor, or it keeps one
            // that is hidden.
            QTRY_VERIFY2(!window.logEditor() || !window.logEditor()->isVisible(), where);
            window.openSettings();
            click("settings.units.1");
            // Makes sure the click really changed the units; otherwise the rest would pass without
            // having tested a switch.
            QVERIFY2(session->kits().units() == ostrakel::UnitSystem::imperial, where);
            click("side.log");
            // Asks for typed work directly before trying the quit, so a failure here points to
            // something left on the page and not to the handling of the key.
            QVERIFY2(!TypedWork::under(window.currentPage()), where);
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
            QTRY_COMPARE(ended, 1);
            QVERIFY2(!question(window), where);
            session->kits().setUnits(ostrakel::UnitSystem::metric);
            // The pages the switch replaced go before the window whose session they read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The untouched pass only turns a page and must quit at once. The answered pass gives two
    // answers, is stopped by Ctrl+Q and kept, then is stopped again by close() and discarded.
    void firstRunAnswersAskBeforeTheQuit() {
        for (const bool answered : {true, false}) {
            const char* where = answered ? "answered" : "untouched";
            Folders folders;
            Session session(folders);
            firstRun(session);
            int ended = 0;
            WindowKeys::setEndApp([&] { ++ended; });
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(onboarding(window), where);
            if (!answered) {
                // Turning the pages gives no answer.
                QTest::mouseClick(onboarding(window)->findChild<QPushButton*>("onb.next"),
                                  Qt::LeftButton);
                QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
                QTRY_COMPARE(ended, 1);
                QVERIFY2(!question(window), where);
                continue;
            }
            QTest::mouseClick(onboarding(window)->findChild<QPushButton*>("onb.training.aow"),
                              Qt::LeftButton);
            QTest::mouseClick(onboarding(window)->findChild<QPushButton*>("onb.next"),
                              Qt::LeftButton);
            QTest::mouseClick(onboarding(window)->findChild<QPushButton*>("onb.main.twin"),
                              Qt::LeftButton);
            // A copy taken before the question, to be compared with the answers found after Keep.
            const auto answers = onboarding(window)->answers();
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
            QVERIFY2(question(window) && question(window)->isVisible(), where);
            QCOMPARE(ended, 0);

            // Keep: the interview stays at its page with its answers.
            question(window)->findChild<QPushButton*>(QStringLiteral("discardAsk.keep"))->click();
            QTRY_VERIFY(!question(window));
            QVERIFY(window.isVisible());
            QVERIFY(onboarding(window));
            // Steps count from 0: "onb.next" was pressed once, so the interview stands at step 1,
            // and the answer given there did not move it on.
            QCOMPARE(onboarding(window)->step(), 1);
            QVERIFY(onboarding(window)->answers() == answers);
            QCOMPARE(ended, 0);

            // The window's own close button asks the same; Discard ends the application.
            window.close();
            // close() has been refused for now, so the window must still be visible behind the
            // question. Only Discard hides it and raises the count to 1.
            QVERIFY(question(window));
            QVERIFY(window.isVisible());
            question(window)
                ->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))
                ->click();
            QTRY_COMPARE(ended, 1);
            QVERIFY(!window.isVisible());
        }
    }
};

TREVANOR_QT_MAIN(MainWindowQuitTest)

} // namespace trevanor::tests::main_window_quit_test

#include "main_window_quit_test.moc"
