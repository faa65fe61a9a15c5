// The notice bar beside the page: a long log read to its last row while a notice shows, the bar
// last to Tab and never handed the keys by a page, its text still as notices come and are
// stepped through, and a count of what is left to read.
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <cstdlib>
#include <functional>
#include <vector>

namespace trevanor::tests::notice_bar_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// The place of the notice shown among those waiting, oldest first.
QString positionText(long long position, long long count) {
    // The words come from the catalogue in the language set at the moment of the call, so a test
    // has to call this while its own language is still in force. A place of 2 among 3 fills the
    // text with those two numbers.
    return QString::fromStdString(ostrakel::I18n::text(28502, position, count));
}

// Gives false when no page is in sight within workBoundMs. The wait asks only for a visible page,
// not for one of its controls, so a test that needs a table or a field waits for that itself.
bool openSection(MainWindow& window, AppSection section) {
    window.navigate([section](Navigation& nav) { nav.setSection(section); });
    return QTest::qWaitFor(
        [&] { return window.currentPage() != nullptr && window.currentPage()->isVisible(); },
        workBoundMs);
}

// Entry 0 is the newest dive and each next one is a day older and a metre deeper, so no two are
// alike: dives(25) runs from 10 m down to 34 m, the last being 24 days older than the first.
std::vector<ostrakel::DiveLogEntry> dives(int count) {
    std::vector<ostrakel::DiveLogEntry> out;
    for (int i = 0; i < count; ++i) {
        ostrakel::DiveLogEntry entry;
        entry.date = ostrakel::Date::fromSecondsSince1970(1'790'000'000.0 - i * 86'400.0);
        entry.maxDepthM = 10 + i;
        entry.durationMin = 30;
        out.push_back(entry);
    }
    return out;
}

// Tests look up the bar's labels and buttons through this pointer before they say any notice, so
// the bar has to exist while it is still hidden.
QFrame* barOf(MainWindow& window) {
    return window.findChild<QFrame*>("alert.bar");
}

/// The keys are on a control of the page shown, not on the bar.
bool keysOnPage(MainWindow& window) {
    // With no focus widget at all the answer is no. A widget does not count as its own ancestor in
    // Qt, so focus on the bare page, rather than on a control inside it, is a no as well.
    QWidget* keys = QApplication::focusWidget();
    return keys != nullptr && window.currentPage() != nullptr &&
           window.currentPage()->isAncestorOf(keys) && !barOf(window)->isAncestorOf(keys);
}

// Serves the failure messages: the class name stands beside the object name because a control
// without a name would otherwise print as nothing but a blank.
QString keysName() {
    QWidget* keys = QApplication::focusWidget();
    return keys ? keys->objectName() + QLatin1Char(' ') + keys->metaObject()->className()
                : QStringLiteral("nothing");
}

/// The cave planner's Details sheet, the questions of the plan as it opens answered first.
QDialog* openCaveDetails(MainWindow& window, Session& session) {
    // Gives null when the planner, an answer to one of its questions or the sheet itself does not
    // come within the bound, so a caller checks the pointer before using it.
    window.navigate([](Navigation& nav) { nav.setSection(AppSection::ocTech); });
    session->defaults().setBool("vizuProfileIntroSeen", true);
    session->setTech(ostrakel::VizuEdit::enable(session->tech()));
    if (!session.settled() ||
        !QTest::qWaitFor([&] { return window.findChild<VizuWizardView*>() != nullptr; },
                         workBoundMs)) {
        return nullptr;
    }
    // Each round deals with one modal dialog, and the first round that finds none ends the loop:
    // two questions take two rounds and the third breaks out. A dialog with none of the three
    // buttons is never answered, so the wait below runs out and the result is null.
    for (int step = 0; step < 6; ++step) {
        // A dialog may be opened by a posted event, so the queue is emptied before asking whether
        // one is up; otherwise the loop could end just ahead of a question.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            break;
        }
        // One press a round: the click may close this dialog or bring up the next, so the search
        // stops there and the next round starts from whatever is then active.
        for (const char* answer : {"cert.continue", "vizuIntro.ok", "equipment.typical"}) {
            if (auto* b = modal->findChild<QPushButton*>(answer); b && b->isVisible()) {
                b->click();
                break;
            }
        }
        // Only the address of the dialog is compared, never what it points to, so the wait holds
        // even if the answered dialog has been deleted by then.
        if (!QTest::qWaitFor([modal] { return QApplication::activeModalWidget() != modal; },
                             workBoundMs)) {
            return nullptr;
        }
    }
    window.findChild<VizuWizardView*>()->setDetailsOpen(true);
    QDialog* sheet = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looked up again at every poll, since the sheet may not exist yet when the wait
            // begins. The variable outside the lambda keeps the last find for the return.
            sheet = window.findChild<QDialog*>("vizu.sheet.details");
            return sheet && sheet->isVisible();
        },
        workBoundMs);
    return shown ? sheet : nullptr;
}

// Takes a session it has no use for so that its signature matches openCaveDetails, and one table
// of cases can hold a pointer to either.
QDialog* openLogEditor(MainWindow& window, Session& /*session*/) {
    if (!openSection(window, AppSection::log)) {
        return nullptr;
    }
    auto* add = window.currentPage()->findChild<QAbstractButton*>("log.new");
    if (!add) {
        return nullptr;
    }
    add->click();
    const bool shown = QTest::qWaitFor(
        [&] { return window.logEditor() && window.logEditor()->isVisible(); }, workBoundMs);
    return shown ? window.logEditor() : nullptr;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, init() apart. The class
// has Q_OBJECT inside a .cpp file, which is why the generated .moc is included at the very end.
class NoticeBarTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test. A failed check returns from its test at once and skips
    // the language reset at that test's end, so English is set again here for the next one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Runs the same check with the bar arriving on a page already laid out and with a notice said
    // before the page opens, as the list has to make room for the bar in either order.
    void everyRowOfALongLogScrollsClearOfTheBar() {
        struct Case {
            const char* name;
            const char* language;
            bool noticeFirst;
        };
        const Case cases[] = {{"en, the notice after the page", "en", false},
                              {"ru, the notice before the page", "ru", true}};
        for (const auto& c : cases) {
            ostrakel::tests::ScopedLanguage scoped(c.language);
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            // Written before the session is made, so that the dives are there when it loads its
            // folder; the table is later expected to hold exactly these 25 rows.
            folders.write("divelog.json", logFile(dives(25)));
            Session session(folders);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            session->setShowMessage(false);
            if (c.noticeFirst) {
                session->sayAsGiven("Imported 25 dives.");
            }
            QVERIFY2(openSection(window, AppSection::log), c.name);
            auto* table = window.findChild<QTableView*>("log.table");
            // The number of the last row is taken from the model further down, so the test waits
            // here until the whole log is in the table.
            QTRY_VERIFY2(table && table->isVisible() && table->model()->rowCount() == 25, c.name);
            session->sayAsGiven("Imported 25 dives.");
            session->sayAsGiven("The file reef.uddf is not a dive file.");
            QFrame* bar = barOf(window);
            QTRY_VERIFY2(bar->isVisible(), c.name);
            // The bar's geometry() is in the coordinates of its parent, so each cell is mapped to
            // that same widget before the two rectangles are compared.
            const QWidget* over = bar->parentWidget();
            const int last = table->model()->rowCount() - 1;
            // Scrolled to its end, the oldest dive stands whole above the bar: its first cell
            // and its last, where its edit and delete buttons are.
            const auto lastRowClear = [&] {
                // The scroll is repeated at each poll: the range may still grow while the bar's
                // room is being added, and an end reached earlier would then no longer be the end.
                QScrollBar* scroll = table->verticalScrollBar();
                scroll->setValue(scroll->maximum());
                for (int column : {0, table->model()->columnCount() - 1}) {
                    const QRect cell = table->visualRect(table->model()->index(last, column));
                    const QRect shown(table->viewport()->mapTo(over, cell.topLeft()), cell.size());
                    // Both halves are needed. A cell cut off by the viewport's edge might not
                    // touch the bar at all, and a cell whole within the viewport might still lie
                    // under the bar.
                    if (!table->viewport()->rect().contains(cell) ||
                        shown.intersects(bar->geometry())) {
                        return false;
                    }
                }
                return true;
            };
            QTRY_VERIFY2(lastRowClear(), c.name);
            // The notices read, the list has its own reach again once it is scrolled back up.
            while (session->showMessage()) {
                window.findChild<QAbstractButton*>("alert.bar.ok")->click();
            }
            QTRY_VERIFY2(!bar->isVisible(), c.name);
            table->verticalScrollBar()->setValue(0);
            // The plain range is the height of all rows less the height in view, and never below
            // zero: rows of 750 pixels in a view of 500 give 250. Room left over from the bar
            // would make the maximum larger than that.
            QTRY_COMPARE(
                table->verticalScrollBar()->maximum(),
                std::max(0, table->verticalHeader()->length() - table->viewport()->height()));
        }
        ostrakel::I18n::setLanguage("en");
    }

    void theBarIsLastToTabAndNoPageHandsItTheKeys() {
        Folders folders;
        folders.write("divelog.json", logFile(dives(3)));
        Session session(folders);
        QVERIFY(session.settled());
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt reports a focus widget only while a window of the application is active, so the keys
        // cannot be followed until this has taken effect.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Two notices rather than one: with a single one waiting the arrows are disabled, and Tab
        // passes over disabled controls.
        session->sayAsGiven("Certification saved.");
        session->sayAsGiven("Imported 3 dives.");
        QFrame* bar = barOf(window);
        QTRY_VERIFY(bar->isVisible());

        // The log opened: its first control has the keys, and Tab reaches the bar only after
        // every control of the page.
        QVERIFY(openSection(window, AppSection::log));
        QTRY_VERIFY2(keysOnPage(window), qPrintable(keysName()));
        QWidget* page = window.currentPage();
        QWidget* start = QApplication::focusWidget();
        int lastOfPage = 0;
        int firstOfBar = -1;
        QWidget* keys = start;
        // The limit ends the walk even if the focus never comes back to where it started. Stops
        // are counted from 1, which leaves -1 free to mean that the bar was not met.
        for (int stop = 1; stop < 400; ++stop) {
            // The key goes to whichever control has the focus now, so each press carries on from
            // the stop before it.
            QTest::keyClick(keys, Qt::Key_Tab);
            keys = QApplication::focusWidget();
            QVERIFY(keys);
            // Past the bar, Tab goes round to the window's start.
            if (keys == start || (firstOfBar > 0 && !bar->isAncestorOf(keys))) {
                break;
            }
            if (bar->isAncestorOf(keys) && firstOfBar < 0) {
                firstOfBar = stop;
            } else if (page->isAncestorOf(keys)) {
                lastOfPage = stop;
            }
        }
        QVERIFY2(firstOfBar > 0, "Tab never reached the bar");
        QVERIFY2(lastOfPage < firstOfBar,
                 qPrintable(QStringLiteral("page control at stop %1 after the bar at stop %2")
                                .arg(lastOfPage)
                                .arg(firstOfBar)));

        // Pages opened by the keys from another page: the keys land on the new page.
        for (const char* row : {"nav.more.sites", "nav.more.plans"}) {
            window.findChild<QAbstractButton*>("side.more")->click();
            QTRY_VERIFY2(window.currentPage() &&
                             window.currentPage()->objectName() == QStringLiteral("nav.more.page"),
                         row);
            auto* go = window.currentPage()->findChild<QAbstractButton*>(QString::fromLatin1(row));
            QTRY_VERIFY2(go && go->isVisible(), row);
            // Focus is given with the Tab reason and the row is pressed with Space, so the page
            // changes as it would for someone who uses no mouse.
            go->setFocus(Qt::TabFocusReason);
            // The old page may be deleted when the new one opens. A QPointer then turns null
            // instead of dangling, and the comparison below still tells that the page has changed.
            QPointer<QWidget> from = window.currentPage();
            QTest::keyClick(go, Qt::Key_Space);
            QTRY_VERIFY2(window.currentPage() != from, row);
            QTRY_VERIFY2(keysOnPage(window),
                         qPrintable(QString::fromLatin1(row) + QStringLiteral(": ") + keysName()));
        }
        QVERIFY(openSection(window, AppSection::profile));
        QTRY_VERIFY2(keysOnPage(window), qPrintable(keysName()));

        // Apply on the personal data, pressed by the keys: the keys stay on the page.
        QVERIFY(openSection(window, AppSection::profile));
        auto* name = window.findChild<QLineEdit*>("profile.personal.name");
        QTRY_VERIFY(name && name->isVisible());
        name->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(name, "Ann");
        auto* apply = window.findChild<QAbstractButton*>("profile.personal.save");
        // Apply is looked at only after the name has been typed, and the test waits for it to be
        // enabled, because a disabled button takes neither focus nor the Space key.
        QTRY_VERIFY(apply && apply->isVisible() && apply->isEnabled());
        apply->setFocus(Qt::TabFocusReason);
        QTest::keyClick(apply, Qt::Key_Space);
        // If the press disables Apply, Qt moves the focus on to another control by itself, and the
        // bar is one of the places it could land. The wait allows for the focus settling a little
        // later.
        QTRY_VERIFY2(keysOnPage(window), qPrintable(keysName()));
    }

    void keysHandedOnToTheBarGoBackToThePage() {
        // After a page's content changed the keys stood on the bar's "‹" while two notices
        // waited: a control that goes hands the keys on, and the bar is no place for them.
        Folders folders;
        folders.write("divelog.json", logFile(dives(3)));
        Session session(folders);
        QVERIFY(session.settled());
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        session->sayAsGiven("Certification saved.");
        session->sayAsGiven("Imported 3 dives.");
        QTRY_VERIFY(barOf(window)->isVisible());
        QVERIFY(openSection(window, AppSection::log));
        QTRY_VERIFY2(keysOnPage(window), qPrintable(keysName()));
        // Focus is set straight on the bar's controls with a reason that is not Tab, which stands
        // for keys passed on by a control that went away. The first round ends with the keys on
        // the page, so the second starts from there too.
        for (const char* name : {"alert.bar.older", "alert.bar.ok"}) {
            auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
            // setFocus() does not move the keys to a hidden or disabled control, and the check
            // after it would then pass without the bar having had them. The older arrow is enabled
            // here because two notices wait.
            QVERIFY2(control && control->isVisible() && control->isEnabled(), name);
            control->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY2(keysOnPage(window),
                         qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + keysName()));
        }
    }

    void theTextStaysPutAndThePlaceTellsWhatIsLeftToRead() {
        struct Case {
            const char* language;
            QString twice;
        };
        // The repeat count follows the plural rules of the language, so the expected text is
        // spelled out for each: two is "2 times" in English and "2 раза" in Russian.
        const Case cases[] = {{"en", QStringLiteral("Saved. (2 times)")},
                              {"ru", QStringLiteral("Saved. (2 раза)")}};
        for (const auto& c : cases) {
            ostrakel::tests::ScopedLanguage scoped(c.language);
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            // Every repeat below counts as said at once, however long the machine takes.
            StoreTiming timing = testTiming();
            timing.noticeJoin = std::chrono::hours(1);
            Session session(folders, {}, timing);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            session->setShowMessage(false);
            QFrame* bar = barOf(window);
            auto* text = bar->findChild<QLabel*>("alert.bar.text");
            auto* more = bar->findChild<QLabel*>("alert.bar.more");
            auto* older = bar->findChild<QAbstractButton*>("alert.bar.older");
            auto* newer = bar->findChild<QAbstractButton*>("alert.bar.newer");
            // Measured from the bar's own left edge, so it changes only when something inside the
            // bar pushes the text sideways, such as arrows or a count taking up new room.
            const auto textAt = [&] { return text->mapTo(bar, QPoint(0, 0)).x(); };

            session->sayAsGiven("Saved.");
            QTRY_VERIFY2(bar->isVisible(), c.language);
            QCoreApplication::processEvents();
            // Taken with a single notice, when no count is shown and the arrows are off. Every
            // later step is held to this place, so the events are processed first to let the
            // layout finish.
            const int x = textAt();
            // One notice: the arrows keep their room, with nothing to step to.
            QVERIFY2(older->isVisible() && !older->isEnabled(), c.language);
            QVERIFY2(newer->isVisible() && !newer->isEnabled(), c.language);
            QVERIFY2(!more->isVisible(), c.language);

            struct Step {
                const char* what;
                std::function<void()> act;
                QString shown;
                long long position;
                long long count;
            };
            // The steps build on one another and cannot be reordered. A new notice is shown at
            // once, so the third stands at 3 of 3, and two steps back reach "Saved." at 1 of 3.
            // Saying "Saved." again adds no fourth: it joins the first, moves to the newest place
            // with its repeat count, and stands at 3 of 3. OK then removes it, leaving "No
            // connection." and "Imported 3 dives.", with the latter shown at 2 of 2.
            const Step steps[] = {
                {"a second notice", [&] { session->sayAsGiven("No connection."); },
                 QStringLiteral("No connection."), 2, 2},
                {"a third notice", [&] { session->sayAsGiven("Imported 3 dives."); },
                 QStringLiteral("Imported 3 dives."), 3, 3},
                {"one back", [&] { older->click(); }, QStringLiteral("No connection."), 2, 3},
                {"back to the oldest", [&] { older->click(); }, QStringLiteral("Saved."), 1, 3},
                {"one forward", [&] { newer->click(); }, QStringLiteral("No connection."), 2, 3},
                {"the first said again", [&] { session->sayAsGiven("Saved."); }, c.twice, 3, 3},
                {"the newest put away",
                 [&] { bar->findChild<QAbstractButton*>("alert.bar.ok")->click(); },
                 QStringLiteral("Imported 3 dives."), 2, 2},
            };
            for (const auto& step : steps) {
                const QString what = QStringLiteral("%1: %2").arg(c.language, step.what);
                step.act();
                QTRY_COMPARE(text->text(), step.shown);
                QCoreApplication::processEvents();
                QVERIFY2(textAt() == x, qPrintable(what));
                // At least two notices wait after every step, the last included, so the count has
                // to be in sight each time.
                QVERIFY2(more->isVisible(), qPrintable(what));
                QVERIFY2(more->text() == positionText(step.position, step.count), qPrintable(what));
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    void aMapsControlsStayClearOfTheBar() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session->setShowMessage(false);
        QVERIFY(openSection(window, AppSection::sites));
        SlippyMap* map = nullptr;
        // The search is part of the awaited condition, so it is repeated until the page has its
        // map, and the pointer is set by the time the wait succeeds.
        QTRY_VERIFY((map = window.currentPage()->findChild<SlippyMap*>()) && map->isVisible());
        auto* credit = map->findChild<QLabel*>("mapAttribution");
        QVERIFY(credit);
        QFrame* bar = barOf(window);
        // Gives the line just under the credit's last row of pixels, in the coordinates the bar's
        // geometry uses. A credit 16 high at 700 has its foot at 716, and a bar whose top is 716
        // touches it without covering it, hence the "or equal" below.
        const auto creditFoot = [&] {
            return credit->mapTo(bar->parentWidget(), QPoint(0, credit->height())).y();
        };
        // Read before any notice is said: this is the place the credit must come back to once the
        // bar has gone.
        const int freeFoot = creditFoot();
        session->sayAsGiven("Imported 2 dives.");
        QTRY_VERIFY(bar->isVisible());
        // The bar covers the map's foot: the map's credit sits above it, where it can be read.
        const QRect mapBox(map->mapTo(bar->parentWidget(), QPoint(0, 0)), map->size());
        // Makes sure the bar really reaches over the map; if the two did not meet, the credit
        // could pass the next check without having moved.
        QVERIFY(mapBox.intersects(bar->geometry()));
        QTRY_VERIFY(creditFoot() <= bar->geometry().top());
        // With the bar gone, it goes back to the map's foot.
        bar->findChild<QAbstractButton*>("alert.bar.ok")->click();
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(creditFoot(), freeFoot);
    }

    void theBarsButtonsStayPutWhateverTheNoticesLength() {
        // The bar grows up from the window's foot with a notice of more lines: its arrows, its
        // Undo and its OK keep their place as notices come and the diver steps through them.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session->setShowMessage(false);
        QFrame* bar = barOf(window);
        auto* text = bar->findChild<QLabel*>("alert.bar.text");
        const QStringList names{"alert.bar.older", "alert.bar.newer", "alert.bar.ok"};
        // Heights are taken on the screen, not within the bar: as the bar grows upward its own top
        // moves, and a button that stands still would get a new y inside it. Each entry joins name
        // and height, so a failure shows which button moved. Sideways moves are not compared.
        const auto places = [&] {
            QStringList at;
            for (const QString& name : names) {
                const auto* button = bar->findChild<QWidget*>(name);
                at << QStringLiteral("%1 %2").arg(name).arg(button->mapToGlobal(QPoint()).y());
            }
            return at;
        };
        session->sayAsGiven("Saved.");
        QTRY_VERIFY(bar->isVisible());
        settleLayouts();
        const QStringList before = places();
        auto* older = bar->findChild<QAbstractButton*>("alert.bar.older");
        auto* newer = bar->findChild<QAbstractButton*>("alert.bar.newer");
        // The order matters: there is an older notice to go back to only after the second has been
        // said, and a newer one only after stepping back.
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"a notice of two lines",
             [&] { session->sayAsGiven("Dives found: 2; failed: 1.\ntwo.uddf: cut short."); }},
            {"back to the one-line notice", [&] { older->click(); }},
            {"forward to the two lines", [&] { newer->click(); }},
        };
        for (const auto& [what, act] : steps) {
            // The text before the step is kept so that the wait can tell when the step has taken
            // effect. This works because neighbouring steps show different notices.
            const QString shown = text->text();
            act();
            QTRY_VERIFY2(text->text() != shown, what);
            settleLayouts();
            QVERIFY2(places() == before,
                     qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") +
                                places().join(QStringLiteral(", ")) + QStringLiteral(" not ") +
                                before.join(QStringLiteral(", "))));
        }
    }

    void aLongNoticeKeepsToTheRoomTheSheetsLeave() {
        // Lines of an import report, and one long line that wraps.
        const QString report = QStringLiteral(
            "Found 4 dives; new 2; failed 2.\nbroken.uddf: not a dive file.\ncut.uddf: the file "
            "is cut short.\ntwo_tanks.uddf, dive 2: no depth profile can be made of its "
            "samples.");
        // Twelve times 30 characters, 360 in all with no line break, so its height comes from
        // wrapping alone, while the report brings four lines of its own.
        const QString wrapped =
            QString(QStringLiteral("A notice that runs on and on. ")).repeated(12);
        for (const QString& said : {report, wrapped}) {
            const char* what = said == report ? "report" : "wrapped";
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(900, 600);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(openSection(window, AppSection::log));
            session->setShowMessage(false);
            QFrame* bar = barOf(window);
            session->sayAsGiven(said.toStdString());
            QTRY_VERIFY2(bar->isVisible(), what);
            QCoreApplication::processEvents();
            // The height with the whole window to itself, kept so that the end of the test can
            // tell that the bar has grown back fully after the sheet.
            const int open = bar->height();
            auto* add = window.currentPage()->findChild<QAbstractButton*>("log.new");
            QVERIFY2(add, what);
            add->click();
            QDialog* editor = nullptr;
            QTRY_VERIFY2((editor = window.logEditor()) && editor->isVisible(), what);
            // The editor is a window of its own, so both boxes are taken in screen coordinates,
            // the sheet's with its frame. The bar must also be visible, as a hidden one would keep
            // clear of the sheet without being readable.
            const auto clear = [&] {
                const QRect sheet = editor->frameGeometry();
                const QRect notice(bar->mapToGlobal(QPoint(0, 0)), bar->size());
                return bar->isVisible() && !sheet.intersects(notice);
            };
            QTRY_VERIFY2(clear(), what);
            // Whole lines only, the rest still to be read once the sheet goes; a paragraph is
            // cut short with an ellipsis.
            auto* details = bar->findChild<QAbstractButton*>("alert.bar.details");
            auto* text = bar->findChild<QLabel*>("alert.bar.text");
            // The two texts are shortened in different ways, so each has its own sign: the report
            // offers the details button, and the paragraph ends in the character U+2026.
            QVERIFY2(said == report ? details->isVisible() : text->text().endsWith(QChar(0x2026)),
                     what);
            editor->reject();
            QTRY_VERIFY2(!editor->isVisible(), what);
            QTRY_COMPARE(bar->height(), open);
        }
    }

    void aSheetOverTheWindowLeavesNoDeadButtonOnTheBar() {
        // A modal sheet takes the window's clicks: the notice stays in sight above it, but its
        // buttons say they cannot be pressed until the sheet goes, and then work again.
        struct Case {
            const char* name;
            // A plain function pointer is enough, as both openers are free functions that take the
            // window and the session and give back the sheet, or null.
            QDialog* (*open)(MainWindow&, Session&);
        };
        const Case cases[] = {{"cave details", openCaveDetails}, {"log editor", openLogEditor}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            session->setShowMessage(false);
            // Closing may delete the sheet, depending on how it was made. The QPointer turns null
            // in that case, and the wait after close() accepts either a deleted sheet or a hidden
            // one.
            QPointer<QDialog> sheet = c.open(window, session);
            QVERIFY2(sheet && sheet->isVisible(), c.name);
            // The premise of the test: the buttons are to be off because this sheet holds the
            // window's input, so it has to be the active modal one and not merely visible.
            QCOMPARE(QApplication::activeModalWidget(), sheet.data());
            // With two notices the older arrow has somewhere to go, so the sheet is the only
            // reason left for it to be off. The newer arrow is not checked, since it is off anyway
            // while the newest notice is shown.
            session->sayAsGiven("Plan copied.");
            session->sayAsGiven("Saved.");
            QFrame* bar = barOf(window);
            QTRY_VERIFY2(bar->isVisible(), c.name);
            for (const char* name : {"alert.bar.ok", "alert.bar.older"}) {
                auto* button = bar->findChild<QAbstractButton*>(name);
                QVERIFY2(button && button->isVisible(), name);
                QVERIFY2(!button->isEnabled(), qPrintable(QStringLiteral("%1: %2 offered")
                                                              .arg(QLatin1String(c.name))
                                                              .arg(QLatin1String(name))));
            }
            sheet->close();
            QTRY_VERIFY2(!sheet || !sheet->isVisible(), c.name);
            auto* ok = bar->findChild<QAbstractButton*>("alert.bar.ok");
            QTRY_VERIFY2(ok->isEnabled(), c.name);
            QVERIFY2(bar->findChild<QAbstractButton*>("alert.bar.older")->isEnabled(), c.name);
            ok->click();
            // Two notices were said and one OK pressed, so exactly one is left. This shows that
            // the button works again and does not merely look enabled.
            QCOMPARE(session->waiting().size(), std::size_t{1});
        }
    }

    void theCountSitsOnTheMessagesLine() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session->setShowMessage(false);
        QFrame* bar = barOf(window);
        auto* text = bar->findChild<QLabel*>("alert.bar.text");
        auto* more = bar->findChild<QLabel*>("alert.bar.more");
        session->sayAsGiven("Saved.");
        session->sayAsGiven("Plan copied.");
        QTRY_VERIFY(bar->isVisible() && more->isVisible());
        for (const char* language : {"en", "ru", "zh"}) {
            // The language is changed through the session while the window is open, so the same
            // two labels are measured again with new texts and perhaps another font height.
            session->kits().changeLanguage(language);
            settleLayouts();
            // Both labels centre their text: the centres of their boxes are those of the lines.
            const int message = text->mapTo(bar, text->rect().center()).y();
            const int count = more->mapTo(bar, more->rect().center()).y();
            // One pixel is allowed for whole-number rounding. A box 20 high has its centre at 9
            // and one 17 high at 8; placed 2 lower to sit in the middle, the second gives 10
            // against 9 although both share a line.
            QVERIFY2(std::abs(message - count) <= 1,
                     qPrintable(QStringLiteral("%1: message at %2, count at %3")
                                    .arg(QLatin1String(language))
                                    .arg(message)
                                    .arg(count)));
        }
    }
};

TREVANOR_QT_MAIN(NoticeBarTest)

} // namespace trevanor::tests::notice_bar_test

#include "notice_bar_test.moc"
