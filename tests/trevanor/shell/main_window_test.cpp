// The main window: first page, sidebar, section pages, rebuilds, alerts and the More pane.
#include "trevanor/profile/profile_view.hpp"
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/help/manual_window.hpp"
#include "trevanor/shell/gear_menu.hpp"
#include "trevanor/shell/home_page.hpp"
#include "trevanor/shell/more_page.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_requests.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using trevanor::AppSection;
using trevanor::MacPane;
using trevanor::MainWindow;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

// Finds a button anywhere below the window by its object name, whatever its concrete class, and
// gives null when there is none. The tests use both outcomes: a null result is how they show that
// a sidebar row was not built, while calls that dereference the result at once rely on the button
// being there.
QAbstractButton* button(QWidget& window, const char* name) {
    return window.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// Presses a button by name as the tests' usual step. It runs pending events, checks that the
// button exists and is visible, presses it, then runs events again so that the caller's next line
// sees the page that came of it. A failed check normally returns from this helper only: the test
// is marked failed, but its own following lines still run.
void click(QWidget& window, const char* name) {
    // A page put in place shows once the event loop has run.
    QCoreApplication::processEvents();
    // Looked up after the events have run and on each call, since a rebuild may have replaced the
    // button a caller saw earlier under the same name.
    auto* b = button(window, name);
    QVERIFY2(b, name);
    QVERIFY2(b->isVisible(), name);
    // QAbstractButton::click() acts even when another widget lies on top of the button. Tests that
    // care about covering use childAt and a mouse press at a point instead.
    b->click();
    QCoreApplication::processEvents();
}

} // namespace

// Each private slot but init is a test of its own, with fresh folders, session and window. They
// are declared in that order so that the window is destroyed first, while the store it was built
// on still exists. A launch is described by the env map, pages are changed through clicks or
// navigate(), and results are read back from the navigation, the store and widgets found by object
// name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test slot. The language is held outside the session, so
    // without this a test that left German or Russian behind would change the literal English
    // texts expected by the next one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void firstLaunchOpensThePlanPane() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Trevanor"));
        // Other tests below resize to this same 900 by 600 when they need the smallest window, so
        // a change here has to be carried over to them.
        QVERIFY(window.minimumSize() == QSize(900, 600));
        for (const char* row : {"side.plan", "side.log", "side.atlas", "side.trips", "side.more"}) {
            QVERIFY2(button(window, row), row);
        }
        // The sites row belongs to the classic sidebar, checked in its own test with the switch
        // off. Its absence shows that an untouched store gets the four-section form.
        QVERIFY(!button(window, "side.sites"));
        QVERIFY(button(window, "side.plan")->isChecked());
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.plan"));
        // The back item exists but is hidden. The call dereferences the lookup, so removing the
        // item from the window instead of hiding it would crash here rather than fail.
        QVERIFY(!button(window, "nav.back")->isVisible());
    }

    void sectionFromLaunchWithBackToThePlan() {
        Folders folders;
        Session session(folders);
        // With both variables given, the section wins: the pane value "log" leaves no trace, the
        // Plan row is lit and back leads to the Plan pane. The launch value is "saved" while the
        // page it opens is called page.plans.
        const ostrakel::LaunchEnvironment env{{"TREVANOR_SECTION", "saved"},
                                              {"TREVANOR_PANE", "log"}};
        MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.plans"));
        QVERIFY(button(window, "side.plan")->isChecked());
        QCOMPARE(button(window, "nav.back")->text(), QStringLiteral("Plan"));
        click(window, "nav.back");
        QVERIFY(window.navigation().pane() == MacPane::plan());
        // Back at a pane there is no section at all, rather than a section standing for the pane.
        QCOMPARE(window.navigation().section(), std::nullopt);
    }

    void importSectionIsTheImportPageAndLeadsToTheLog() {
        Folders folders;
        Session session(folders);
        // Noted before the window exists, so the import page has the result from its first build.
        session->imports().noteImport(trevanor::Said::asGiven("2 dives found"));
        MainWindow window(
            {.store = *session.store, .env = {{"TREVANOR_SECTION", "import"}}, .isolated = true});
        window.show();
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.importDives"));
        // Measured in window coordinates, so that the heights of different pages can be compared
        // even if their parents differ. The value is compared again after going back to the import
        // page and once more on the log opened from the sidebar.
        const int pageTop = window.currentPage()->mapTo(&window, QPoint(0, 0)).y();
        click(window, "import.openLog");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::log));
        // The log opened from the import page leads back to it, and the back item takes no
        // room of its own: the pages start at one height with it and without it.
        const QString importTitle = QString::fromStdString(
            MacPane::old(AppSection::importDives).title(ostrakel::I18n::language()));
        QCOMPARE(button(window, "nav.back")->text(), importTitle);
        click(window, "nav.back");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::importDives));
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.importDives"));
        const int withBack = window.currentPage()->mapTo(&window, QPoint(0, 0)).y();
        QCOMPARE(withBack, pageTop);
        // The same log page reached from the sidebar has no page behind it, so the back item goes
        // away. Whether back is offered depends on how a page was opened, not on which page it is.
        click(window, "side.log");
        QVERIFY(!button(window, "nav.back")->isVisible());
        QCOMPARE(window.currentPage()->mapTo(&window, QPoint(0, 0)).y(), pageTop);
    }

    void gasSetSectionHandsTheSetToThePlanner() {
        Folders folders;
        Session session(folders);
        MainWindow window(
            {.store = *session.store, .env = {{"TREVANOR_SECTION", "gasset"}}, .isolated = true});
        window.show();
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("gasSetPage"));
        // A copy, taken before the press. The expected plan name is worked out from the draft as
        // it stood then, whatever the hand-over does to the draft afterwards.
        const auto set = session->drafts().gasSet().draft();
        click(window, "gasSetToPlanner");
        QCOMPARE(session->tech().name, ostrakel::GasProposal::planName(set));
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ocTech));
    }

    void classicSidebarWhenTheSwitchIsOff() {
        Folders folders;
        Session session(folders);
        // Written before the window is built, so that the sidebar is built with the switch already
        // off.
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
        MainWindow window(
            {.store = *session.store, .env = {{"TREVANOR_PANE", "more"}}, .isolated = true});
        window.show();
        for (const char* row : {"side.sites", "side.noDeco", "side.about", "side.home"}) {
            QVERIFY2(button(window, row), row);
        }
        QVERIFY(!button(window, "side.more"));
        // The launch asked for the More pane, which has no row in the classic sidebar, so the
        // window falls back to the Plan pane instead of showing a pane that no row can light.
        QVERIFY(window.navigation().pane() == MacPane::plan());
        click(window, "side.noDeco");
        // The recreational page carries its own title, not the section's.
        QCOMPARE(window.findChild<QLabel*>("nav.title")->text(),
                 QString::fromStdString(ostrakel::I18n::text(70)));
    }

    void morePaneRowsAndBack() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        click(window, "side.more");
        QVERIFY(window.findChild<trevanor::MorePage*>());
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("nav.more.page"));
        // Two levels inside one pane: nav.more leads from the More page to nav.common, and
        // nav.common.back returns. The gear is hidden on the inner level and shown again on the
        // outer one, which is why it is checked on both sides of the step.
        click(window, "nav.more");
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("nav.common"));
        QVERIFY(!window.findChild<QToolButton*>("nav.gear")->isVisible());
        click(window, "nav.common.back");
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("nav.more.page"));
        QVERIFY(window.findChild<QToolButton*>("nav.gear")->isVisible());

        // The manual opens in one window, however often it is asked for.
        click(window, "manual.open");
        // The second request comes by the menu rather than by the page's button, so both ways have
        // to share one window. The count below looks among the main window's descendants, so the
        // manual has to stay in its object tree to be found.
        window.findChild<QAction*>("menu.manual")->trigger();
        QTRY_COMPARE(window.findChildren<trevanor::ManualWindow*>().size(), 1);
        QVERIFY(window.findChild<trevanor::ManualWindow*>()->isVisible());

        click(window, "nav.more.calc");
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.tools"));
        // The row lit is the one the page was opened from and goes back to.
        QVERIFY(button(window, "side.more")->isChecked());
        QVERIFY(!button(window, "side.plan")->isChecked());
        // The back item names the place it leads to. The same calculator page would be labelled
        // otherwise if it had been opened from elsewhere.
        QCOMPARE(button(window, "nav.back")->text(), QStringLiteral("More"));
        click(window, "nav.back");
        QVERIFY(window.navigation().pane() == MacPane::more());
        // The caves row opens the caves page; the photo plan entry lives there now.
        QVERIFY(!window.findChild<QPushButton*>("photoPlanOpen"));
        click(window, "nav.more.caves");
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.caves"));
        QVERIFY(window.currentPage()->findChild<QPushButton*>("photoPlanOpen"));
        QVERIFY(button(window, "side.more")->isChecked());
        QVERIFY(!button(window, "side.plan")->isChecked());
        click(window, "nav.back");
        QVERIFY(window.navigation().pane() == MacPane::more());

        // The step-by-step row asks for the guided planner each time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The line above deletes the widgets that were set aside with deleteLater. processEvents
        // alone leaves such deletions waiting, and until they are done a lookup by name may return
        // a button of a replaced page instead of the one on show.
        click(window, "nav.more.guide");
        // The request is a count, not a flag, so that a second ask can be told from the first even
        // though both end on the same pane. It goes from 1 to 2 below.
        QCOMPARE(session->requests().guideRequest(), 1);
        QVERIFY(window.navigation().pane() == MacPane::plan());
        click(window, "side.more");
        click(window, "nav.more.guide");
        QCOMPARE(session->requests().guideRequest(), 2);
    }

    void unitsAndLanguageRebuildTheDetail() {
        Folders folders;
        Session session(folders);
        MainWindow window(
            {.store = *session.store, .env = {{"TREVANOR_SECTION", "settings"}}, .isolated = true});
        window.show();
        // A QPointer becomes null when its widget is destroyed. That is the proof of a rebuild
        // here: the new page carries the same object name as the old one, so the name alone could
        // not tell them apart.
        QPointer<QWidget> before = window.currentPage();
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // Waiting is needed because a replaced page may be deleted only from the event loop. The
        // QTRY macros run deferred deletions between their attempts.
        QTRY_VERIFY(!before);
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.settings"));
        QCOMPARE(window.navigation().section(), std::optional(AppSection::settings));
        // A real page: the settings rows, not a title alone.
        QVERIFY(window.currentPage()->findChild<QWidget*>("settings.account"));

        // navigate() applies the change and puts the page in place before it returns, so the
        // page's name can be checked on the next line without waiting.
        window.navigate([](trevanor::Navigation& nav) { nav.setPane(MacPane::home()); });
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.home"));
        auto* german = window.findChild<QAction*>("home.language.de");
        QVERIFY(german);
        // Pointed at the home page before the language is switched. The switch may destroy the
        // action just found along with its page, so the check on its tick below looks it up again.
        before = window.currentPage();
        german->trigger();
        QTRY_VERIFY(!before);
        QCOMPARE(session->kits().language(), std::string("de"));
        // The choice is written to the stored defaults as well as to the running session, so both
        // are checked.
        QCOMPARE(session->defaults().textValue("appLanguage"), std::optional<std::string>("de"));
        // The sidebar lies outside the page and has to follow the language too. The expected title
        // is asked for in "de" by name, while the home button below is compared with the current
        // language's text, which also shows that the shared text table was switched.
        QCOMPARE(button(window, "side.more")->text(),
                 QString::fromStdString(ostrakel::FourSectionNav::title(
                     ostrakel::FourSectionNav::Section::more, "de")));
        QCOMPARE(button(window, "home.settings")->text(),
                 QString::fromStdString(ostrakel::I18n::text(400)));
        QVERIFY(window.findChild<QAction*>("home.language.de")->isChecked());
        // A code without a label of its own comes back unchanged, so "fr" gives "fr", while
        // "zh-Hant" gives the language's own name for itself.
        QCOMPARE(trevanor::HomePage::languageLabel("fr"), QStringLiteral("fr"));
        QCOMPARE(trevanor::HomePage::languageLabel("zh-Hant"), QStringLiteral("繁體中文"));
    }

    void homeRowsNavigateAndTheDefaultsLineOpensTheProfile() {
        Folders folders;
        Session session(folders);
        MainWindow window(
            {.store = *session.store, .env = {{"TREVANOR_PANE", "home"}}, .isolated = true});
        window.show();
        click(window, "home.row.caves");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::caves));
        QVERIFY(window.findChild<QWidget*>("page.caves"));
        // Back from a page opened on Home leads to the Plan pane, not to Home. This is why the
        // test has to navigate to Home again before it presses the defaults line.
        click(window, "nav.back");
        QVERIFY(window.navigation().pane() == MacPane::plan());
        window.navigate([](trevanor::Navigation& nav) { nav.setPane(MacPane::home()); });
        click(window, "home.defaultsLine");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::profile));
        // The profile page shows its equipment tab, which takes the scroll request.
        auto* profile = qobject_cast<trevanor::ProfileView*>(window.currentPage());
        // The cast gives null if another page is shown, so this check has to come before the tab
        // is read.
        QVERIFY(profile);
        QCOMPARE(profile->tab(), trevanor::ProfileView::Tab::equipment);
        // The two requests are used up at different times. The one for the equipment tab is
        // already cleared when the page stands, so it is checked at once, while the scroll is
        // cleared a little later and has to be waited for.
        QVERIFY(!session->requests().openEquipmentRequest());
        QTRY_VERIFY(!session->requests().scrollToPlanDefaults());
    }

    void noticeAndUndoAlerts() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        session->sayAsGiven("Saved.");
        // The bar, its text and its buttons are found once and read through many messages. This
        // holds only as long as the window keeps one bar and changes its contents; a bar built
        // anew for each message would leave these pointers dangling.
        auto* bar = window.findChild<QFrame*>("alert.bar");
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        auto* text = window.findChild<QLabel*>("alert.bar.text");
        QCOMPARE(text->text(), QStringLiteral("Saved."));
        // The Undo button is part of the bar even for a plain notice and is merely hidden.
        QVERIFY(!window.findChild<QAbstractButton*>("alert.undo.undo")->isVisible());
        // A message is never a modal box that stops the work.
        QVERIFY(window.findChildren<QMessageBox*>().isEmpty());
        // The newest message is shown first with its place among those waiting; the same text
        // said again at once is not queued twice. The arrows step back to the older ones without
        // losing any.
        session->sayAsGiven("Saved again.");
        session->sayAsGiven("Saved again.");
        session->sayAsGiven("No connection.");
        QTRY_COMPARE(text->text(), QStringLiteral("No connection."));
        auto* more = window.findChild<QLabel*>("alert.bar.more");
        QVERIFY(more->isVisible());
        // Position, then count. Four messages were said after the window opened but two were the
        // same, so three rows wait. Positions run from the oldest as 1, which makes the newest row
        // 3 of 3.
        QCOMPARE(more->text().toStdString(), ostrakel::I18n::text(28502, 3, 3));
        auto* older = window.findChild<QAbstractButton*>("alert.bar.older");
        auto* newer = window.findChild<QAbstractButton*>("alert.bar.newer");
        // At the newest row there is nothing newer to step to. At the oldest, further down, the
        // two arrows change roles.
        QVERIFY(older->isEnabled() && !newer->isEnabled());
        // Said twice, it says so in its own text.
        const QString twice = QStringLiteral("Saved again. (2 times)");
        // The repeat is counted in the row's own text. "Saved again." was said twice in a row and
        // reads "Saved again. (2 times)" at position 2 of 3.
        older->click();
        QCOMPARE(text->text(), twice);
        older->click();
        QCOMPARE(text->text(), QStringLiteral("Saved."));
        QVERIFY(!older->isEnabled() && newer->isEnabled());
        newer->click();
        QCOMPARE(text->text(), twice);
        // OK puts away the one shown; the next newer follows.
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        // Text and visibility are waited for together, so that a moment in which the bar is hidden
        // between two notices, or still holds the old text, does not end the wait.
        QTRY_VERIFY(bar->isVisible() && text->text() == QStringLiteral("No connection."));
        QCOMPARE(session->notices().size(), std::size_t{2});
        // The list runs from oldest to newest. With the middle row put away, "Saved." is at the
        // front and "No connection." behind it.
        QCOMPARE(session->notices().front(), std::string("Saved."));
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        // The newest row was put away and has no newer one after it, so the bar turns to the older
        // one. The place label then goes, as a single row needs no position.
        QTRY_VERIFY(bar->isVisible() && text->text() == QStringLiteral("Saved."));
        QVERIFY(!more->isVisible());
        QVERIFY(session->showMessage());
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        QTRY_VERIFY(!session->showMessage());
        QVERIFY(!bar->isVisible());

        // The bar lies over the page: the page keeps its place when a notice comes and goes.
        auto* page = window.currentPage();
        // Taken in screen coordinates before the notice, so that any shift of the page caused by a
        // layout making room for the bar would show as a difference, both while the bar is up and
        // after it has gone.
        const QPoint before = page->mapToGlobal(QPoint(0, 0));
        session->sayAsGiven("Saved once more.");
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(page->mapToGlobal(QPoint(0, 0)), before);
        QVERIFY(bar->geometry().bottom() <= bar->parentWidget()->height());
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        QTRY_VERIFY(!bar->isVisible());
        QCOMPARE(page->mapToGlobal(QPoint(0, 0)), before);

        // A change with something to take back: the plan left for a new one.
        const auto left = session->tech();
        // The old plan has to be copied before this call, because the new plan takes its place in
        // the store. That copy is then handed back as the plan an Undo would restore.
        session->plans().newTechPlan(std::nullopt);
        QVERIFY(session.settled());
        session->plans().setPlanBeforeChange(left);
        session->sayWithUndo(trevanor::Said::asGiven("Replaced."));
        // One message for one change: the text once, with its Undo beside it.
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(window.findChild<QLabel*>("alert.bar.text")->text(), QStringLiteral("Replaced."));
        QVERIFY(window.findChild<QAbstractButton*>("alert.undo.undo")->isVisible());
        // An undoable change uses the same single bar as a plain notice. A second bar or a message
        // box beside it would tell the diver about one change twice.
        QCOMPARE(window.findChildren<QFrame*>("alert.bar").size(), 1);
        QVERIFY(window.findChildren<QMessageBox*>().isEmpty());
        if (session->plans().planBeforeChange()) {
            // OK on such a notice accepts the change: the offer is withdrawn and the plan kept for
            // it is dropped with it, so a later Undo cannot bring back a plan from long before.
            window.findChild<QAbstractButton*>("alert.bar.ok")->click();
            QTRY_VERIFY(!session->showUndoMessage());
            QVERIFY(!session->plans().planBeforeChange());
        }
    }

    void aNoticeLeavesTheFootButtonsOfEverySectionToPress() {
        // The guard above over every section: a button at a page's foot, outside its scroll
        // area, is as much the diver's to press as one inside it.
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Covered buttons are gathered over the whole run instead of failing at the first, so one
        // failure names each section and button concerned. The counter beside the list guards
        // against a run that found no button to check and would pass empty.
        QStringList covered;
        int checked = 0;
        for (const auto section : trevanor::allSections) {
            const QString name = QString::fromUtf8(trevanor::sectionId(section));
            // The previous section's notice is put away before the next page opens. Each page is
            // thus laid out first and the bar comes up over it afterwards, as when a notice
            // arrives during work.
            session->setShowMessage(false);
            window.navigate([section](trevanor::Navigation& nav) { nav.setSection(section); });
            QCoreApplication::processEvents();
            QWidget* page = window.currentPage();
            QVERIFY2(page, qPrintable(name));
            session->sayAsGiven("Saved.");
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QTRY_VERIFY2(bar->isVisible(), qPrintable(name));
            QCoreApplication::processEvents();
            QWidget* over = bar->parentWidget();
            for (auto* b : page->findChildren<QAbstractButton*>()) {
                // Left out are hidden buttons, buttons in a window of their own such as a popup,
                // and the bar's own buttons, which naturally lie within its area.
                if (!b->isVisible() || b->window() != &window || bar->isAncestorOf(b)) {
                    continue;
                }
                bool scrolled = false;
                // Climbs from the button's parent up to the page, which is itself not tested. A
                // button inside a scroll area passes through it on the way and is skipped, since
                // it can be scrolled clear of the bar. One in a fixed row at the foot meets no
                // scroll area and is counted.
                for (QWidget* up = b->parentWidget(); up && up != page; up = up->parentWidget()) {
                    scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(up) != nullptr;
                }
                if (scrolled) {
                    continue;
                }
                ++checked;
                // The button's rectangle is moved into the coordinates of the bar's parent,
                // because that is the system bar->geometry() is given in. Comparing rectangles
                // from two systems would give a meaningless answer.
                const QRect at(b->mapTo(over, QPoint(0, 0)), b->size());
                if (at.intersects(bar->geometry())) {
                    covered.append(name + QStringLiteral(": ") + b->objectName());
                }
            }
        }
        QVERIFY(checked > 0);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral(", "))));

        // The profile's Apply, under a notice, is pressed where the diver sees it.
        session->setShowMessage(false);
        window.navigate(
            [](trevanor::Navigation& nav) { nav.setSection(trevanor::AppSection::profile); });
        session->sayAsGiven("Saved.");
        auto* save = window.findChild<QAbstractButton*>("profile.personal.save");
        QTRY_VERIFY(save && save->isVisible());
        auto* bar = window.findChild<QFrame*>("alert.bar");
        QTRY_VERIFY(bar->isVisible());
        QCoreApplication::processEvents();
        const QPoint centre = save->mapTo(&window, save->rect().center());
        // childAt gives the innermost visible widget at the point, so a bar lying over the button
        // would be found in its place. The button may hold child widgets of its own, and hitting
        // one of those counts as hitting the button.
        QWidget* hit = window.childAt(centre);
        QVERIFY(hit == save || save->isAncestorOf(hit));
    }

    void anUndoShowsWithItsOwnNoticeOnly() {
        // A change's Undo rides on its own notice: later notices about other things carry none,
        // stepping back brings it again, and answering one notice loses none of the others.
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        session->setShowMessage(false);
        // Kept for the Undo further down, which has to bring back exactly this value and not a
        // rounded one.
        const double rateBefore = session->tech().settings.sacBottom;
        auto* bar = window.findChild<QFrame*>("alert.bar");
        auto* text = window.findChild<QLabel*>("alert.bar.text");
        auto* more = window.findChild<QLabel*>("alert.bar.more");
        auto* undo = window.findChild<QAbstractButton*>("alert.undo.undo");
        auto* ok = window.findChild<QAbstractButton*>("alert.bar.ok");
        auto* older = window.findChild<QAbstractButton*>("alert.bar.older");
        auto* newer = window.findChild<QAbstractButton*>("alert.bar.newer");
        QVERIFY(bar && text && more && undo && ok && older && newer);
        const auto placeText = [](long long position, long long count) {
            return QString::fromStdString(ostrakel::I18n::text(28502, position, count));
        };

        session->kits().takeToolRate(30);
        // As the units of the moment take it: whole litres, or the hundredth of a cubic foot.
        const double rateTaken = session->tech().settings.sacBottom;
        // The rate may be rounded in the units in use, hence the tolerance. 30 litres are about
        // 1.0594 cubic feet; kept as 1.06 that is about 30.02 litres, well within 0.1. Later
        // checks compare with the value really taken, not with 30.
        QVERIFY(std::abs(rateTaken - 30.0) < 0.1);
        // The notice's wording is read from the session instead of being written out here, and it
        // serves below to recognise this row among the others.
        const QString taken = QString::fromStdString(session->message());
        QTRY_VERIFY(bar->isVisible() && text->text() == taken);
        QVERIFY(undo->isVisible());
        session->sayAsGiven("Certificate saved.");
        session->sayAsGiven("Nothing found.");
        QTRY_COMPARE(text->text(), QStringLiteral("Nothing found."));
        QVERIFY(!undo->isVisible());
        QVERIFY(more->isVisible() && older->isVisible() && newer->isVisible());
        QCOMPARE(more->text(), placeText(3, 3));

        // The place says how many lie on either side of the one shown.
        struct Counted {
            QAbstractButton* press;
            QString text;
            bool undo;
            long long position;
        };
        // The walk starts at the newest of three rows, position 3. Two steps older pass 2 and
        // reach 1, the only row with an Undo, and two steps newer lead back to 3. The order
        // matters, since each step starts where the last one ended.
        const Counted steps[] = {{older, QStringLiteral("Certificate saved."), false, 2},
                                 {older, taken, true, 1},
                                 {newer, QStringLiteral("Certificate saved."), false, 2},
                                 {newer, QStringLiteral("Nothing found."), false, 3}};
        for (const auto& step : steps) {
            step.press->click();
            QCOMPARE(text->text(), step.text);
            QCOMPARE(undo->isVisible(), step.undo);
            QVERIFY(more->isVisible());
            QCOMPARE(more->text(), placeText(step.position, 3));
        }

        // OK on a later notice leaves the change and its offer alone.
        ok->click();
        // Putting away row 3 of 3 leaves two rows. The offer stays open in the session although
        // the bar hides its button, because the row now shown, 2 of 2, is not the one the offer
        // belongs to.
        QTRY_COMPARE(session->waiting().size(), std::size_t{2});
        QCOMPARE(session->tech().settings.sacBottom, rateTaken);
        QVERIFY(session->showUndoMessage());
        QTRY_VERIFY(bar->isVisible() && !undo->isVisible());
        QCOMPARE(text->text(), QStringLiteral("Certificate saved."));
        QCOMPARE(more->text(), placeText(2, 2));

        // Undo on its own notice takes the change back; the other notice still waits.
        older->click();
        QCOMPARE(text->text(), taken);
        QVERIFY(undo->isVisible());
        undo->click();
        QTRY_COMPARE(session->tech().settings.sacBottom, rateBefore);
        QVERIFY(!session->showUndoMessage());
        // Checked by content and not by number: the undone change's notice is gone, while the one
        // about the certificate is still among those waiting.
        const auto left = session->notices();
        QVERIFY(std::find(left.begin(), left.end(), "Certificate saved.") != left.end());
        QVERIFY(std::find(left.begin(), left.end(), taken.toStdString()) == left.end());
        QTRY_VERIFY(bar->isVisible() && !undo->isVisible());

        // A newer offer takes over: the older notice keeps its text but no longer its Undo,
        // and OK on the offer keeps the change for good.
        session->kits().takeToolRate(30);
        // A second undoable change right after the first. One offer is held at a time, so the
        // rate's notice stays in the row without its Undo, and only the gas notice can be taken
        // back from here on.
        session->kits().useToolGas(ostrakel::Gas(0.32, 0));
        QTRY_VERIFY(undo->isVisible());
        older->click();
        QCOMPARE(text->text(), taken);
        QVERIFY(!undo->isVisible());
        newer->click();
        QVERIFY(undo->isVisible());
        // Rows from earlier in the test are still waiting, so the check is on one row fewer and
        // not on a fixed number.
        const auto before = session->waiting().size();
        ok->click();
        QTRY_COMPARE(session->waiting().size(), before - 1);
        QVERIFY(!session->showUndoMessage());
        QVERIFY(!session->plans().planBeforeChange());
        QCOMPARE(session->tech().cylinders.front().gas, ostrakel::Gas(0.32, 0));
    }

    void aSaveMadeTwiceShowsThatItHappenedAgain() {
        Folders folders;
        // Every repeat here counts as said at once, however long the machine takes.
        trevanor::StoreTiming timing = trevanor::tests::testTiming();
        // Repeats join one row only when they come within this time of each other. An hour is far
        // longer than the test runs, so a slow machine cannot split the three saves into separate
        // rows.
        timing.noticeJoin = std::chrono::hours(1);
        Session session(folders, {}, timing);
        session->kits().changeLanguage("en");
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        session->setShowMessage(false);
        session->plans().saveCurrent();
        auto* bar = window.findChild<QFrame*>("alert.bar");
        auto* text = window.findChild<QLabel*>("alert.bar.text");
        auto* more = window.findChild<QLabel*>("alert.bar.more");
        QVERIFY(bar && text && more);
        QTRY_VERIFY(bar->isVisible());
        // The plain text of the first notice, read before a count is added to it. Later
        // expectations are built around it.
        const std::string saved = text->text().toStdString();
        // The count stands in the notice it counts, not beside the count of the others.
        const auto said = [&](long long times) {
            return QString::fromStdString(ostrakel::I18n::text(
                ostrakel::CountedText{ostrakel::TextId{27450}, ostrakel::TextId{27451},
                                      ostrakel::TextId{27452}}
                    .of(ostrakel::pluralForm(ostrakel::I18n::language(), times)),
                times, saved));
        };

        // One row, counted: the diver sees the second save happen.
        session->plans().saveCurrent();
        QTRY_COMPARE(text->text(), said(2));
        QCOMPARE(text->text(), QString::fromStdString(saved + " (2 times)"));
        // Two saves make one row, so there are no others to step through and the place label stays
        // hidden.
        QVERIFY(!more->isVisible());

        // Said again while another is the newest: it comes to the front, still one row.
        session->say(ostrakel::TextId{798});
        QTRY_VERIFY(!text->text().startsWith(QString::fromStdString(saved)));
        session->plans().saveCurrent();
        QTRY_COMPARE(text->text(), said(3));
        // Three saves and one other notice make two rows. The third save moved its row behind the
        // other one in age, so it is now the newest and reads 2 of 2.
        QCOMPARE(session->waiting().size(), std::size_t{2});
        QCOMPARE(more->text().toStdString(), ostrakel::I18n::text(28502, 2, 2));
        // The count follows the language as the text does.
        session->kits().changeLanguage("ru");
        // The language changes while the notice is up, and the text already shown is put into
        // Russian together with its count. A notice kept as finished English text would still
        // begin with the words saved above.
        QTRY_VERIFY(text->text().endsWith(QStringLiteral("(3 раза)")));
        QVERIFY(!text->text().startsWith(QString::fromStdString(saved)));
        session->kits().changeLanguage("en");
    }

    void aNoticeLeavesEveryButtonOfThePageToPress() {
        // The bar takes room of its own at the page's foot: with a notice shown, each button of
        // More can be brought into view clear of the bar and pressed where it is seen, at the
        // smallest window and at an ordinary one, scrolled to the end before the notice or not.
        struct Case {
            const char* name;
            QSize size;
            bool atEnd;
            bool noticeFirst;
        };
        // Each size is tried in three orders: the notice arriving over a page at its top, over a
        // page scrolled to its end, and before the page is opened. The bar takes room from the
        // page at a different moment in each.
        const Case cases[] = {
            {"smallest window", {900, 600}, false, false},
            {"smallest window, scrolled to the end", {900, 600}, true, false},
            {"smallest window, the notice before the page", {900, 600}, false, true},
            {"ordinary window", {1200, 800}, false, false},
            {"ordinary window, scrolled to the end", {1200, 800}, true, false},
            {"ordinary window, the notice before the page", {1200, 800}, false, true}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(c.size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (c.noticeFirst) {
                session->sayAsGiven("Saved.");
            }
            click(window, "side.more");
            QTRY_COMPARE(window.currentPage()->objectName(), QStringLiteral("nav.more.page"));
            auto* page = window.currentPage();
            QScrollArea* area = nullptr;
            // A page may hold scroll areas that are hidden, so only a visible one is taken; if
            // several are visible, the last one found is used.
            for (auto* found : page->findChildren<QScrollArea*>()) {
                if (found->isVisible()) {
                    area = found;
                }
            }
            QVERIFY2(area, c.name);
            if (c.atEnd) {
                // The maximum as it is before the notice. The bar then takes its room from a page
                // that already stands at its end, where content at the foot is the easiest to
                // lose.
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            }
            if (!c.noticeFirst) {
                session->sayAsGiven("Saved.");
            }
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QTRY_VERIFY2(bar->isVisible(), c.name);
            QCoreApplication::processEvents();
            QWidget* over = bar->parentWidget();
            // The page's scroll bar stays whole in sight beside the bar, free to drag.
            const QScrollBar* scroll = area->verticalScrollBar();
            QTRY_VERIFY2(scroll->isVisible(), c.name);
            QVERIFY2(!QRect(scroll->mapTo(over, QPoint(0, 0)), scroll->size())
                          .intersects(bar->geometry()),
                     c.name);
            QList<QAbstractButton*> buttons;
            for (auto* b : area->widget()->findChildren<QAbstractButton*>()) {
                // Buttons hidden themselves or within a hidden group are left out, while those
                // merely scrolled out of sight are kept, as the loop below brings each into view.
                if (b->isVisibleTo(area->widget())) {
                    buttons.append(b);
                }
            }
            // Guards against a page that came up almost empty, on which the loop below would prove
            // nothing.
            QVERIFY2(buttons.size() > 3, c.name);
            for (auto* b : buttons) {
                // With both margins at zero the area scrolls no further than it must, so a button
                // may come to rest right at the edge of the viewport. That is the tightest place
                // for it beside the bar.
                area->ensureWidgetVisible(b, 0, 0);
                QCoreApplication::processEvents();
                const QRect at(b->mapTo(over, QPoint(0, 0)), b->size());
                const QString what = QStringLiteral("%1: %2").arg(c.name, b->objectName());
                QVERIFY2(!at.intersects(bar->geometry()), qPrintable(what));
                const QRect seen(area->viewport()->mapTo(over, QPoint(0, 0)),
                                 area->viewport()->size());
                // Being clear of the bar is not enough: the whole button also has to lie inside
                // the viewport, or part of it would be cut off at the edge.
                QVERIFY2(seen.contains(at), qPrintable(what));
            }
            // The last one is pressed where the diver sees it.
            auto* about = window.findChild<QAbstractButton*>("nav.more.about");
            QVERIFY2(buttons.contains(about), c.name);
            area->ensureWidgetVisible(about, 0, 0);
            QCoreApplication::processEvents();
            const QPoint centre = about->mapTo(&window, about->rect().center());
            QWidget* hit = window.childAt(centre);
            QVERIFY2(hit == about || about->isAncestorOf(hit), c.name);
            // A real mouse press sent to whatever widget lies topmost at that point, in that
            // widget's own coordinates. Unlike click(), it would go to the bar if the bar were in
            // the way, and the About page would not open.
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, centre));
            QTRY_COMPARE(window.currentPage()->objectName(), QStringLiteral("page.about"));
            // Opening another page does not answer the notice; it stays until it is put away.
            QVERIFY2(bar->isVisible(), c.name);
        }
    }

    void aLongReportInTheBarIsReadToItsLastLine() {
        // A report of seven lines, each long enough to wrap at the smallest window: every line
        // shows in full, in English and in Russian.
        struct Case {
            const char* language;
            QString line;
        };
        const Case cases[] = {
            {"en", QStringLiteral("dive-%1.fit: not a dive file, the file holds no dive samples "
                                  "and was left out of the import")},
            {"ru", QStringLiteral("dive-%1.fit: не файл погружения, в файле нет записей "
                                  "погружения, и он не импортирован")}};
        for (const auto& c : cases) {
            // Set before the session and the window are built, so that all their texts are made in
            // this language from the start.
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(window.minimumSize());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QStringList lines;
            for (int i = 1; i <= 7; ++i) {
                lines << c.line.arg(i);
            }
            session->sayAsGiven(lines.join('\n').toStdString());
            auto* bar = window.findChild<QFrame*>("alert.bar");
            auto* text = window.findChild<QLabel*>("alert.bar.text");
            QTRY_VERIFY2(bar->isVisible(), c.language);
            QCoreApplication::processEvents();
            // The bar stands inside the window, and its text has the height its lines need.
            const auto wholeLines = [&] {
                QCoreApplication::processEvents();
                const QRect shownText(text->mapTo(bar, QPoint(0, 0)), text->size());
                return bar->rect().contains(shownText) &&
                       text->height() >= text->heightForWidth(text->width()) &&
                       bar->geometry().top() >= 0 &&
                       bar->geometry().bottom() < bar->parentWidget()->height();
            };
            QVERIFY2(wholeLines(), c.language);
            // Folded, it shows its first lines whole and offers the rest; shown in full, all
            // seven lines stand in the bar.
            auto* details = window.findChild<QAbstractButton*>("alert.bar.details");
            QVERIFY2(details, c.language);
            const QStringList shown = text->text().split('\n');
            // The folded text has to be an unbroken run of the first lines, each in full. If three
            // of the seven were shown, they would have to equal lines one to three, and the
            // details button would have to be visible because 3 is less than 7. With all seven
            // shown it would have to be hidden.
            QVERIFY2(shown == lines.mid(0, shown.size()), c.language);
            QVERIFY2(details->isVisible() == (shown.size() < lines.size()), c.language);
            if (details->isVisible()) {
                // The page above keeps most of its room.
                QVERIFY2(bar->height() <= bar->parentWidget()->height() / 3, c.language);
                details->click();
                QTRY_COMPARE(text->text(), lines.join('\n'));
                QVERIFY2(wholeLines(), c.language);
                // The same button folds the text again, and the bar has to return to as many lines
                // as it showed before.
                details->click();
                QTRY_COMPARE(text->text().split('\n').size(), shown.size());
            }
            QCOMPARE(text->text().isEmpty(), false);
        }
        // A failed check above returns before this line is reached; init sets English again for
        // the next test in any case.
        ostrakel::I18n::setLanguage("en");
    }

    void anUndoTakenBackByHandLeavesTheBar() {
        // The gas a tool gave, put back in the planner by hand: the notice stays to be read, its
        // Undo, which would do nothing now, goes from the bar at once.
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session->setShowMessage(false);
        // The plan before the tool touched it, kept for its first cylinder's gas, which is put
        // back by hand below.
        const auto before = session->tech();
        auto* bar = window.findChild<QFrame*>("alert.bar");
        auto* undo = window.findChild<QAbstractButton*>("alert.undo.undo");
        session->kits().useToolGas(ostrakel::Gas::nitrox(36));
        QTRY_VERIFY(bar->isVisible() && undo->isVisible());
        auto plan = session->tech();
        plan.cylinders.front().gas = before.cylinders.front().gas;
        // Only the gas is put back and the plan handed over as an ordinary edit. With it the plan
        // no longer differs from the one the offer would restore, and the store withdraws the
        // offer by itself, without anyone pressing Undo or OK.
        session->setTech(std::move(plan));
        QTRY_VERIFY(!undo->isVisible());
        QVERIFY(bar->isVisible());
    }

    void aNoticeStaysOverThePagesOpenedAfterIt() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session->sayAsGiven("Saved.");
        auto* bar = window.findChild<QFrame*>("alert.bar");
        QTRY_VERIFY(bar->isVisible());
        // In Qt a child widget made later lies above its older siblings. Pages opened after the
        // bar was shown could therefore cover it, so each step checks afresh that the bar is still
        // on top.
        for (const auto section : {AppSection::settings, AppSection::log, AppSection::ocTech}) {
            window.navigate([section](trevanor::Navigation& nav) { nav.setSection(section); });
            // What lies topmost over the bar's middle is the bar or a part of it.
            QTRY_VERIFY([&] {
                auto* found = bar->parentWidget()->childAt(bar->geometry().center());
                return found == bar || bar->isAncestorOf(found);
            }());
            QVERIFY(bar->isVisible());
        }
    }

    void receivedPlanShowsThePlannerAndOffersUndo() {
        Folders folders;
        Session session(folders);
        const ostrakel::LaunchEnvironment env{{"TREVANOR_SECTION", "saved"}};
        MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.plans"));
        const auto before = session->tech();
        // The session's own plan is sent out and received again. It comes back as a new plan with
        // an id of its own, so the id tells the received plan from the one before, although their
        // contents match. Receiving also moves the window from the saved plans to the technical
        // planner.
        session->links().receivePlanText(ostrakel::PlanShare::encode(before));
        QVERIFY(session->tech().id != before.id);
        QVERIFY(window.navigation().section() == AppSection::ocTech);
        QTRY_VERIFY(window.findChild<QAbstractButton*>("alert.undo.undo")->isVisible());
        window.findChild<QAbstractButton*>("alert.undo.undo")->click();
        QTRY_COMPARE(session->tech().id, before.id);

        // An opened share link goes to the account server; the isolated build has none.
        window.openLink(QStringLiteral("https://trevanor.app/p/abcdefgh"));
        QTRY_VERIFY(session->showMessage() && !session->showUndoMessage());
        // With no plan fetched there is nothing to take back: the notice comes without an Undo and
        // the plan in the planner stays as it was.
        QCOMPARE(session->tech().id, before.id);
    }

    void theFileMenuActsOnlyOnThePlanOfThePlannerShown() {
        // From the recreational planner the menu saved and copied the technical plan, which
        // that page does not show, and said so as if it were the plan on screen.
        struct Case {
            const char* name;
            std::optional<AppSection> section; ///< none: the Plan pane's guided planner
            bool acts;
        };
        const Case cases[] = {
            {"recreational", AppSection::noDeco, false}, {"guided", std::nullopt, false},
            {"my plans", AppSection::plans, false},      {"log", AppSection::log, false},
            {"technical", AppSection::ocTech, true},     {"rebreather", AppSection::ccr, true},
        };
        const QString before = QStringLiteral("before");
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage("en");
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            window.navigate([&c](trevanor::Navigation& nav) {
                if (c.section) {
                    nav.setSection(*c.section);
                } else {
                    nav.setPane(MacPane::plan());
                }
            });
            QVERIFY2(session.settled(), c.name);
            auto* newPlan = window.findChild<QAction*>("menu.new");
            auto* save = window.findChild<QAction*>("menu.save");
            auto* wetNotes = window.findChild<QAction*>("menu.wetNotes");
            QVERIFY2(newPlan && save && wetNotes, c.name);
            // A known text put there before the actions run. The clipboard is shared by the whole
            // application, so each case has to set it again, or a text copied in an earlier case
            // could pass for this one's.
            QGuiApplication::clipboard()->setText(before);
            // Triggered in each case without looking at whether the action is enabled. Qt ignores
            // trigger() on a disabled action, so the cases where the menu must not act are told
            // apart by their results: nothing saved, the clipboard untouched, the same plan id.
            save->trigger();
            wetNotes->trigger();
            // Read after saving and copying but before New plan, so that a changed id can only
            // come from New plan.
            const auto shown = session->tech().id;
            if (c.acts) {
                QVERIFY2(save->isEnabled() && wetNotes->isEnabled(), c.name);
                const auto id = session->tech().id;
                QVERIFY2(std::any_of(session->saved().begin(), session->saved().end(),
                                     [&id](const auto& plan) { return plan.id == id; }),
                         c.name);
                const auto notes = session->plans().wetNotesText();
                QVERIFY2(notes, c.name);
                QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(*notes));
                newPlan->trigger();
                QVERIFY2(session->tech().id != shown, c.name);
            } else {
                newPlan->trigger();
                const QString reason = QString::fromStdString(ostrakel::I18n::text(30850));
                for (QAction* action : {newPlan, save, wetNotes}) {
                    QVERIFY2(!action->isEnabled(), c.name);
                    QCOMPARE(action->toolTip(), reason);
                }
                // The session is fresh in each case, so an empty list means that Save did nothing
                // here.
                QVERIFY2(session->saved().empty(), c.name);
                QCOMPARE(QGuiApplication::clipboard()->text(), before);
                QVERIFY2(session->tech().id == shown, c.name);
            }
        }
        // The page changed: the actions follow it.
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        // The action is found once and kept while the pages change. navigate() updates it before
        // returning, so its state is checked without waiting.
        auto* save = window.findChild<QAction*>("menu.save");
        window.navigate([](trevanor::Navigation& nav) { nav.setSection(AppSection::ocTech); });
        QVERIFY(save->isEnabled());
        window.navigate([](trevanor::Navigation& nav) { nav.setSection(AppSection::noDeco); });
        QVERIFY(!save->isEnabled());
    }

    void theFileMenuSavesTheGuidedPlanByItsOwnSave() {
        // The guided result showed a plan with a Save of its own while the File menu's Save was
        // off, saying the page showed no plan.
        using ostrakel::ProvMode;
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        auto& model = session->guided().duzedurid();
        model.selectMode(ProvMode::rec);
        // Depth 24 and time 35 are the answers the first saved version rests on. The time is
        // raised to 40 later, which is what makes the second version a different dive.
        model.update(ProvMode::rec, [](ostrakel::ModeTree tree) {
            tree.answers.depth = 24;
            tree.answers.time = 35;
            return tree;
        });
        model.computePlan(ProvMode::rec, true, false);
        // Answers, calculation and save come in this order, all before the window is built. The
        // saved plan is kept to show at the end that the later save did not overwrite it.
        const auto first = model.savePlan(ProvMode::rec, "Reef");
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.navigate([](trevanor::Navigation& nav) { nav.setSection(AppSection::plans); });
        QTRY_VERIFY(window.findChild<QAbstractButton*>("plans.row.0.open"));
        window.findChild<QAbstractButton*>("plans.row.0.open")->click();
        QTRY_VERIFY(window.navigation().pane() == MacPane::plan());

        auto* save = window.findChild<QAction*>("menu.save");
        QVERIFY(save);
        // Looks for the page's own Save on every call. The page may be rebuilt when the model
        // changes, and it may hold several buttons of this name, so the one visible now is taken.
        // The result is null when none is shown, which callers have to check before using it.
        const auto ownSave = [&]() -> QPushButton* {
            for (auto* button : window.currentPage()->findChildren<QPushButton*>("plan.save")) {
                if (button->isVisible()) {
                    return button;
                }
            }
            return nullptr;
        };
        // The menu's Save counts as off for a given reason only if it is disabled and its tooltip
        // is exactly that text, so one reason cannot pass for another.
        const auto says = [&](int id) {
            return !save->isEnabled() &&
                   save->toolTip() == QString::fromStdString(ostrakel::I18n::text(id));
        };
        struct Step {
            const char* name;
            std::function<void()> change;
            bool offered; ///< the menu's Save is on, as the page's own is
            int reason;   ///< why it is off
        };
        // The steps build on each other and have to stay in this order. An unchanged saved plan
        // has nothing to save. Changing the time from 35 to 40 leaves a result that no longer fits
        // the answers, so Save stays off with another reason. Only the new calculation turns it
        // on.
        const Step steps[] = {
            {"as saved", [] {}, false, 31060},
            {"answers changed",
             [&] {
                 model.edit(ProvMode::rec, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                     a.time = 40;
                     return a;
                 });
             },
             false, 31061},
            {"worked out again", [&] { model.computePlan(ProvMode::rec, true, false); }, true, 0},
        };
        for (const Step& step : steps) {
            step.change();
            QTRY_VERIFY2(ownSave() != nullptr, step.name);
            if (step.offered) {
                QTRY_VERIFY2(save->isEnabled() && ownSave()->isEnabled(), step.name);
            } else {
                QTRY_VERIFY2(says(step.reason), step.name);
            }
        }
        // The menu's Save is the page's own: the changed dive saved as its next version beside
        // the first, and the Save shown as done.
        save->trigger();
        QTRY_VERIFY(says(31060));
        QVERIFY(ownSave()->property("saved").toBool());
        QCOMPARE(session->saved().size(), std::size_t{2});
        // The newest version stands first in the list, so the plan saved before the window opened
        // is now at the back, unchanged. The one in front has the longer bottom time, as 40 is
        // more than 35.
        QVERIFY(session->saved().back() == first);
        const auto& next = session->saved().front();
        QVERIFY(ostrakel::PlanFormatter::bottomTimeMinutes(next) >
                ostrakel::PlanFormatter::bottomTimeMinutes(first));
        QVERIFY(session->message().find(ostrakel::PlanCodes::shownName(next)) != std::string::npos);
        // New plan and the wet notes act on the technical plan, which this page does not show.
        for (QAction* action : {window.findChild<QAction*>("menu.new"),
                                window.findChild<QAction*>("menu.wetNotes")}) {
            QVERIFY(!action->isEnabled());
            QCOMPARE(action->toolTip(), QString::fromStdString(ostrakel::I18n::text(30850)));
        }
    }

    void theOpenSharedMenuOpensAnOfflineShareInTheInterfaceLanguage() {
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("ru");
        const ostrakel::LaunchEnvironment env{{"TREVANOR_SECTION", "saved"}};
        MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();
        auto shared = ostrakel::PlanInput::sampleCCR();
        shared.name = "From the boat";
        // The share text sits below a line of ordinary words, as when a whole message is pasted,
        // and the plan has to be found in it all the same.
        const std::string text = "Plan for Sunday:\n" + ostrakel::PlanShare::encode(shared);
        QStringList buttons;
        // Queued before the action is triggered, because the dialog runs its own event loop and
        // trigger() returns only once it is closed. The timer fires inside that loop, when the
        // dialog is there to be filled in and accepted. Queued afterwards, it would come too late
        // and the test would hang.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QInputDialog*>("openShared.dialog");
            QVERIFY(dialog);
            for (auto* b : dialog->findChildren<QAbstractButton*>()) {
                // The button texts are copied while the dialog exists and checked after it has
                // closed.
                buttons << b->text();
            }
            dialog->setTextValue(QString::fromStdString(text));
            dialog->accept();
        });
        auto* action = window.findChild<QAction*>("menu.openShared");
        QVERIFY(action);
        action->trigger();
        // Both labels are compared with the program's own texts in Russian, and the check below
        // rules out the English word that Qt's standard button would bring.
        QVERIFY2(buttons.contains(QString::fromStdString(ostrakel::I18n::text(2117))),
                 qPrintable(buttons.join('|')));
        QVERIFY2(buttons.contains(QString::fromStdString(ostrakel::I18n::text(579))),
                 qPrintable(buttons.join('|')));
        QVERIFY(!buttons.contains(QStringLiteral("Cancel")));
        // The share text carries the plan itself, so it opens without any server being asked.
        QCOMPARE(session->tech().name, std::string("From the boat"));
        session->kits().changeLanguage("en");
    }

    void openedLinksChooseTheirScreen() {
        Folders folders;
        Session session(folders);
        auto saved = ostrakel::PlanInput::sampleCCR();
        session->plans().setSaved({saved});
        const ostrakel::LaunchEnvironment env{{"TREVANOR_SECTION", "saved"}};
        MainWindow window({.store = *session.store, .env = env, .isolated = true});
        window.show();

        // A saved plan's link opens it in its own planner and is done with.
        window.openLink(QString::fromStdString("trevanor://plan/" + saved.id.lowercaseText()));
        // The link carries the id in lower case and still finds the saved plan, so ids are matched
        // whatever case the link is written in.
        QCOMPARE(session->tech().id, saved.id);
        // The plan decides the planner: a rebreather plan opens in the rebreather section,
        // although the window stood on the saved plans.
        QVERIFY(window.navigation().section() == AppSection::ccr);
        QVERIFY(!session->links().pendingLink());

        // A log entry's link waits for the log screen.
        window.openLink(QStringLiteral("trevanor://log/7f3a"));
        QVERIFY(window.navigation().section() == AppSection::log);
        QVERIFY(session->links().pendingLink());
        QCOMPARE(session->links().pendingLink()->id, std::string("7f3a"));
        // A link to a log entry leaves the plan opened by the earlier link where it is.
        QCOMPARE(session->tech().id, saved.id);
    }

    void gearUpdateLines() {
        struct Case {
            std::optional<std::string> latest;
            std::string installed;
            std::string key;
            std::string argument;
        };
        // Versions are compared number by number: 1.10 is newer than 1.9, although it sorts
        // earlier as text, and 2.0 equals an installed 2, whose text is the one shown. An unknown
        // installed version counts as older than any found, and no found version means the check
        // failed.
        const Case cases[] = {
            {std::nullopt, "1.2", "fsUpdateFail", ""},
            {std::string("1.10"), "1.9", "fsUpdateAvailable", "1.10"},
            {std::string("2.0"), "2", "fsUpdateLatest", "2"},
            {std::string("1.2"), "", "fsUpdateAvailable", "1.2"},
        };
        for (const auto& c : cases) {
            // The failure text takes no version, so it is fetched without an argument, unlike the
            // other two.
            const auto expected = c.key == "fsUpdateFail"
                                      ? ostrakel::FourSectionNav::text(c.key, "en")
                                      : ostrakel::FourSectionNav::text(c.key, c.argument, "en");
            QCOMPARE(trevanor::GearMenuButton::updateNote(c.latest, c.installed, "en"), expected);
        }

        // An isolated build asks nothing and the prompt says the check failed.
        Folders folders;
        Session session(folders);
        MainWindow window(
            {.store = *session.store, .env = {{"TREVANOR_PANE", "more"}}, .isolated = true});
        window.show();
        auto* gear = window.findChild<trevanor::GearMenuButton*>();
        QVERIFY(gear);
        gear->menu()->findChild<QAction*>("gear.update")->trigger();
        QMessageBox* prompt = nullptr;
        // The assignment inside the check keeps the pointer found by the successful attempt. The
        // prompt does not block: trigger() has already returned, and the box appears once its
        // answer is in.
        QTRY_VERIFY((prompt = window.findChild<QMessageBox*>("gear.updatePrompt")));
        QCOMPARE(prompt->text(),
                 QString::fromStdString(ostrakel::FourSectionNav::text("fsUpdateFail", "en")));
        prompt->findChild<QAbstractButton*>("gear.updateLater")->click();
        // The prompt has to be destroyed and not just hidden, because a hidden box would still be
        // found by its name and a second check would meet two of them.
        QTRY_VERIFY(!window.findChild<QMessageBox*>("gear.updatePrompt"));
        gear->menu()->findChild<QAction*>("gear.about")->trigger();
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.about"));
    }
};

#include "main_window_test.moc"

namespace trevanor::tests::main_window_test {

TREVANOR_QT_MAIN(MainWindowTest)
} // namespace trevanor::tests::main_window_test
