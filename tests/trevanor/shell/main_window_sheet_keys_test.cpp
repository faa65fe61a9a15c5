// A sheet of the main window gives the keys back when it closes, so the very next shortcut
// reaches the window; and it leaves the notice bar's room at the window's foot.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/controls/inline_question.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace trevanor::tests::main_window_sheet_keys_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The wait ends as soon as any current page is visible. Whether the section has the control a test
// needs is decided by the callers, which look for it and return null when it is missing.
bool openSection(MainWindow& window, AppSection section) {
    window.navigate([section](Navigation& nav) { nav.setSection(section); });
    return QTest::qWaitFor(
        [&] { return window.currentPage() != nullptr && window.currentPage()->isVisible(); },
        workBoundMs);
}

// Polls until some dialog below the window is visible and returns null after workBoundMs. If
// several are visible at once, the last in child order is returned.
QDialog* shownSheet(MainWindow& window) {
    QDialog* sheet = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (auto* dialog : window.findChildren<QDialog*>()) {
                if (dialog->isVisible()) {
                    sheet = dialog;
                }
            }
            return sheet != nullptr;
        },
        workBoundMs);
    return sheet;
}

/// Brings `widget` to the front of every stack and tab holding it.
void bringForward(QWidget* widget) {
    for (QWidget* at = widget; at != nullptr && at->parentWidget() != nullptr;
         at = at->parentWidget()) {
        QWidget* holder = at->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(holder)) {
            // A QTabWidget keeps its pages in a QStackedWidget of its own. Switching through the
            // tab widget keeps the tab bar in step with the page shown, so the stack is set
            // directly only when no tab widget owns it.
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                tabs->setCurrentWidget(at);
            } else {
                stack->setCurrentWidget(at);
            }
        }
    }
}

// Screen coordinates, which is also what frameGeometry() gives for a dialog that is a window of
// its own; the two can therefore be compared directly.
QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// The session is unused here, but the parameter keeps the signature the same as newDive's, so that
// each of these functions fits the open member of the test's cases.
QDialog* newTrip(MainWindow& window, Session&) {
    if (!openSection(window, AppSection::trips)) {
        return nullptr;
    }
    auto* add = window.findChild<QAbstractButton*>("trip-new");
    if (add == nullptr) {
        return nullptr;
    }
    add->click();
    return shownSheet(window);
}

QDialog* newSite(MainWindow& window, Session&) {
    if (!openSection(window, AppSection::sites)) {
        return nullptr;
    }
    // Adding a site is a QAction and not a button, so it is triggered directly without opening a
    // menu.
    auto* action = window.findChild<QAction*>("sites.add.site");
    if (action == nullptr) {
        return nullptr;
    }
    action->trigger();
    return shownSheet(window);
}

QDialog* newDive(MainWindow& window, Session& session) {
    if (!openSection(window, AppSection::log)) {
        return nullptr;
    }
    // No button is pressed: placing a draft in the session is what makes the window show the
    // sheet.
    session->logDrafts().setLogDraft(LogDraft{});
    return shownSheet(window);
}

QDialog* newCard(MainWindow& window, Session&) {
    if (!openSection(window, AppSection::profile)) {
        return nullptr;
    }
    auto* add = window.findChild<QAbstractButton*>("cert.add");
    if (add == nullptr) {
        return nullptr;
    }
    // The button may lie on a page that is not in front, so its stacks and tabs are switched first
    // and its visibility awaited before the click.
    bringForward(add);
    if (!QTest::qWaitFor([&] { return add->isVisible(); }, workBoundMs)) {
        return nullptr;
    }
    add->click();
    return shownSheet(window);
}

// A failed QVERIFY leaves only this function, so the test has to ask currentTestFailed() after
// calling it. The same holds for discardTyped.
void cancel(QDialog* sheet) {
    auto* button = sheet->findChild<QPushButton*>("editor-cancel");
    QVERIFY(button != nullptr);
    button->click();
}

// The typing comes first because it is what makes Escape ask; the question is then answered with
// Discard, which closes the sheet.
void discardTyped(QDialog* sheet) {
    auto* name = sheet->findChild<QLineEdit*>("siteEditor.name");
    QVERIFY(name != nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Blue Hole"));
    QTest::keyClick(name, Qt::Key_Escape);
    auto* ask = sheet->findChild<InlineQuestion*>(QStringLiteral("discardAsk"));
    QVERIFY(ask != nullptr && ask->isVisible());
    ask->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
}

// The key goes to the focused widget if that belongs to the sheet, otherwise to the sheet itself,
// so it is never sent to the main window behind.
void closeByKey(QDialog* sheet) {
    QWidget* keys = QApplication::focusWidget();
    QTest::keyClick(keys != nullptr && keys->window() == sheet ? keys : sheet, Qt::Key_W,
                    Qt::ControlModifier);
}

/// What a key pressed now goes to, as the window system would send it.
QWidget* keyTarget(MainWindow& window) {
    QWidget* keys = QApplication::focusWidget();
    return keys != nullptr ? keys : &window;
}

} // namespace

// The tests follow a sheet from opening to closing and look at what the main window is left with:
// the active window, the keyboard focus and the room for the notice bar. Window is declared after
// Session in each, so it is destroyed first.
class MainWindowSheetKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowKeys::install(*QCoreApplication::instance()); }
    void init() { ostrakel::I18n::setLanguage("en"); }
    // Drops the last handler, whose captured counter ended with its test.
    void cleanupTestCase() { WindowKeys::setEndApp({}); }

    // However the sheet went (Cancel, Discard of typed work, Ctrl+W), the window is active again
    // with the keys where they were, and one press of Ctrl+, or Ctrl+Q does its work.
    void theFirstShortcutAfterASheetClosesIsHeard() {
        struct Case {
            const char* name;
            std::function<QDialog*(MainWindow&, Session&)> open;
            std::function<void(QDialog*)> close;
        };
        // Each case pairs one way of opening with one way of closing, so three kinds of sheet and
        // three ways out are covered in three cases.
        const Case cases[] = {{"new trip, Cancel", newTrip, cancel},
                              {"new site, Discard", newSite, discardTyped},
                              {"new dive, Ctrl+W", newDive, closeByKey}};
        for (const auto& c : cases) {
            // Each case runs twice with a new session and window, so that either shortcut is the
            // first one pressed after the sheet has closed.
            for (const bool quit : {false, true}) {
                Folders folders;
                Session session(folders);
                int ended = 0;
                WindowKeys::setEndApp([&] { ++ended; });
                MainWindow window({.store = *session.store, .env = {}, .isolated = true});
                window.resize(1200, 760);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QTRY_COMPARE(QApplication::activeWindow(), &window);
                QDialog* sheet = c.open(window, session);
                QVERIFY2(sheet != nullptr, c.name);
                // Taken while the sheet is open: QWidget::focusWidget() gives the window's own
                // last focused child, even when another window is active. The QPointer becomes
                // null if that child is deleted, and the comparison below is then skipped.
                QPointer<QWidget> before = window.focusWidget();
                QTRY_COMPARE(QApplication::activeWindow(), sheet);
                c.close(sheet);
                // A QVERIFY that fails in the closing function returns from that function only, so
                // the test has to stop here by itself.
                if (QTest::currentTestFailed()) {
                    return;
                }
                // The modal state has to end first; only then can the main window become active
                // and receive keys.
                QTRY_VERIFY2(QApplication::activeModalWidget() == nullptr, c.name);
                QTRY_COMPARE(QApplication::activeWindow(), &window);
                if (before && before->isVisible()) {
                    QCOMPARE(QApplication::focusWidget(), before.data());
                }
                auto* settings = window.findChild<QAction*>("menu.settings");
                QVERIFY(settings != nullptr);
                // Connected before the key is pressed, so that the count covers exactly this one
                // press.
                QSignalSpy opened(settings, &QAction::triggered);
                if (quit) {
                    QTest::keyClick(keyTarget(window), Qt::Key_Q, Qt::ControlModifier);
                    QTRY_COMPARE(ended, 1);
                } else {
                    QTest::keyClick(keyTarget(window), Qt::Key_Comma, Qt::ControlModifier);
                    // No waiting and no second press: the shortcut must have triggered the action
                    // once by the time keyClick returns.
                    QVERIFY2(opened.count() == 1, c.name);
                    QCOMPARE(window.currentPage()->window(), &window);
                    QTRY_VERIFY2(window.findChild<QLineEdit*>("account.email") != nullptr, c.name);
                }
                // The page left goes before the store it shows.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }

    // The certification sheet stops above the notice bar as the others do: a notice said while
    // it is open is read whole beside its Cancel and Apply.
    void escapeOnTheDiscardQuestionKeepsEditingInTheField() {
        struct Case {
            const char* name;
            AppSection section;
            const char* add;
            const char* field;
        };
        const Case cases[] = {{"dive", AppSection::log, "log.new", "log.site"},
                              {"trip", AppSection::trips, "trip-new", "trip-name"}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1100, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(openSection(window, c.section), c.name);
            auto* add = window.currentPage()->findChild<QAbstractButton*>(c.add);
            QVERIFY2(add, c.name);
            add->click();
            QDialog* sheet = shownSheet(window);
            QVERIFY2(sheet, c.name);
            auto* field = sheet->findChild<QLineEdit*>(QString::fromLatin1(c.field));
            QVERIFY2(field && field->isVisible(), c.name);
            field->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(field, QStringLiteral("Dahab"));
            // Only a visible question counts, since one already answered may still be a child of
            // the sheet. Null means that none is being asked.
            const auto question = [sheet] {
                for (auto* each : sheet->findChildren<InlineQuestion*>()) {
                    if (each->isVisible()) {
                        return each;
                    }
                }
                return static_cast<InlineQuestion*>(nullptr);
            };

            QTest::keyClick(field, Qt::Key_Escape);
            QTRY_VERIFY2(question(), c.name);
            // Over the sheet's foot: the field just typed in and everything above it in sight.
            const QRect asked = question()->geometry();
            // The field may be nested deep in the form, so its position is mapped into the sheet's
            // coordinates to be compared with the question's geometry.
            const QRect typed(field->mapTo(sheet, QPoint(0, 0)), field->size());
            // QRect::bottom() is the last row inside the rectangle: a field at y 100 with a height
            // of 30 ends at 129, so the question may begin at 130 at the earliest.
            QVERIFY2(!asked.intersects(typed) && asked.top() > typed.bottom(), c.name);
            // The question must reach to within about 20 pixels of the sheet's foot: in a sheet
            // 600 high its bottom has to be at 580 or lower down.
            QVERIFY2(asked.bottom() >= sheet->height() - 20, c.name);

            // Escape answers with the safe answer, wherever the keys are in the sheet.
            QWidget* keys = sheet->focusWidget();
            // The keys must have moved into the question by themselves; the next Escape is sent to
            // that widget and not to the text field.
            QVERIFY2(keys && question()->isAncestorOf(keys), c.name);
            QTest::keyClick(keys, Qt::Key_Escape);
            QTRY_VERIFY2(!question(), c.name);
            QVERIFY2(sheet->isVisible(), c.name);
            QCOMPARE(field->text(), QStringLiteral("Dahab"));
            // Keeping on editing includes the focus: typing can go on in the same field without a
            // click.
            QVERIFY2(sheet->focusWidget() == field, c.name);

            // Asked again, the deliberate answer still closes the sheet.
            QTest::keyClick(field, Qt::Key_Escape);
            QTRY_VERIFY2(question(), c.name);
            QPushButton* discard = nullptr;
            for (auto* button : question()->findChildren<QPushButton*>()) {
                discard = button; // the last answer is Discard
            }
            QVERIFY2(discard, c.name);
            discard->click();
            QTRY_VERIFY2(!sheet->isVisible(), c.name);
        }
    }

    // Opens the certification sheet at a roomy and at a small window size, then has a notice said
    // and requires that the two do not overlap.
    void theCardSheetLeavesTheNoticeBarInSight() {
        for (const QSize size : {QSize(1200, 760), QSize(900, 600)}) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QDialog* sheet = newCard(window, session);
            QVERIFY(sheet != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(sheet));
            // Said only after the sheet is exposed, so the bar appears while the sheet is already
            // in place.
            session->sayAsGiven("Saved: My sum");
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QVERIFY(bar != nullptr);
            QTRY_VERIFY(bar->isVisible());
            // Waits, because the sheet may settle into its final place only after the bar has been
            // shown. The frame is included, so a title bar or border may not cover the notice
            // either.
            QTRY_VERIFY2(!sheet->frameGeometry().intersects(globalRect(bar)),
                         qPrintable(QStringLiteral("%1×%2: sheet foot %3, bar top %4")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(sheet->frameGeometry().bottom())
                                        .arg(globalRect(bar).top())));
            // Closed before the iteration ends, so that no modal sheet is left when the window is
            // destroyed and the next size begins.
            sheet->reject();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        }
    }
};

TREVANOR_QT_MAIN(MainWindowSheetKeysTest)

} // namespace trevanor::tests::main_window_sheet_keys_test

#include "main_window_sheet_keys_test.moc"
