// Every road to the recreational planner, the gas tools, the saved plans and both technical
// planners opens the real page.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/rec/rec_planner_view.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/shell/settings_window.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tools/tools_view.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdlib>

namespace trevanor::tests::section_pages_test {

using trevanor::AppSection;
using trevanor::MacPane;
using trevanor::MainWindow;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

// Clicks a button as the diver could, so it must exist and be visible. A failed check returns from
// this helper alone, and the calling test runs on.
void press(QWidget& window, const char* name) {
    QCoreApplication::processEvents();
    // processEvents by itself does not carry out a deleteLater made outside a running event loop.
    // Sending these events removes replaced pages, whose buttons findChild might otherwise return
    // in place of the current ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b && b->isVisible(), name);
    b->click();
    // Lets the events posted by the click run, so that callers can look at the current page at
    // once.
    QCoreApplication::processEvents();
}

// A missing page gives false as well, since qobject_cast passes null through.
template <class Page> bool showing(MainWindow& window) {
    return qobject_cast<Page*>(window.currentPage()) != nullptr;
}

/// Each Tab from the language goes down the page (or right along one row), never back up, and
/// the walk comes through every control before leaving the page.
void walkTopToBottom(QWidget* rows, QWidget* language) {
    QList<QWidget*> seen;
    QPoint last(-1, -1);
    // The bound only keeps the walk from running on without end; normally it stops at the check
    // below.
    for (int i = 0; i < 400; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // Ends when no widget has the focus, when the focus has left the rows, or when it returns
        // to a control already visited.
        if (focus == nullptr || !rows->isAncestorOf(focus) || seen.contains(focus)) {
            break;
        }
        seen << focus;
        // Measured on the content and not on the view, so scrolling along with the focus does not
        // change a control's place.
        const QPoint at = focus->mapTo(rows, QPoint(0, 0));
        // Up to 2 px of difference counts as the same row. After a control at y 100, one at 103 is
        // further down, one at 101 passes only if it lies further right, and one at 97 fails.
        const bool down = at.y() > last.y() + 2;
        const bool sameRow = std::abs(at.y() - last.y()) <= 2 && at.x() > last.x();
        // The first control has nothing before it to compare with, so it passes wherever it lies.
        QVERIFY2(seen.size() == 1 || down || sameRow,
                 qPrintable(QStringLiteral("%1 at %2,%3 after %4,%5")
                                .arg(focus->objectName().isEmpty()
                                         ? QString::fromLatin1(focus->metaObject()->className())
                                         : focus->objectName())
                                .arg(at.x())
                                .arg(at.y())
                                .arg(last.x())
                                .arg(last.y())));
        last = at;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Catches a walk that broke off early, in which the order of a few controls would say little.
    // It also guarantees the entries that front() and at(1) read below.
    QVERIFY(seen.size() > 10);
    QCOMPARE(seen.front(), language);
    // Shift+Tab from the control after the language comes back to it, and from the language
    // leaves the page: nothing of the page comes before it.
    seen.at(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(seen.at(1), Qt::Key_Backtab);
    QTRY_VERIFY(language->hasFocus());
    QTest::keyClick(language, Qt::Key_Backtab);
    QTRY_VERIFY(!language->hasFocus());
    // Losing the focus is not enough, as it could have gone to another control of the page. With
    // no focus widget at all, isAncestorOf gives false and the check passes.
    QVERIFY(!rows->isAncestorOf(QApplication::focusWidget()));
}

} // namespace

// Tests build their objects in the order folders, session, window. Locals are destroyed in
// reverse, so the window and its pages go while the session they read is still there, and the
// session goes before its folders.
class SectionPagesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so a test that failed halfway in Russian does not pass its language
    // on to the next.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void moreReachesToolsPlansAndBothPlanners() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        press(window, "side.more");
        press(window, "nav.more.calc");
        QVERIFY(showing<trevanor::ToolsView>(window));
        // Back has to bring up the More page again, otherwise the next press finds no visible row.
        press(window, "nav.back");
        press(window, "nav.more.plans");
        QVERIFY(showing<trevanor::SavedPlansView>(window));
        press(window, "nav.back");
        press(window, "nav.more.oc");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ocTech));
        // Both technical planners work on the session's one plan, so the section alone is not
        // enough: the plan must be of the matching kind.
        QVERIFY(!session->tech().isCCR());
        press(window, "nav.back");
        press(window, "nav.more.ccr");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ccr));
        // The plan was open circuit a moment ago, so opening this planner has to have changed it.
        QVERIFY(session->tech().isCCR());
    }

    void classicRowsAndHome() {
        Folders folders;
        Session session(folders);
        // Switched off before the window is built, so that its sidebar comes up with rows for the
        // planner, the tools and the plans, which the presses below need.
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        press(window, "side.noDeco");
        QVERIFY(showing<trevanor::RecPlannerView>(window));
        press(window, "side.tools");
        QVERIFY(showing<trevanor::ToolsView>(window));
        press(window, "side.plans");
        QVERIFY(showing<trevanor::SavedPlansView>(window));
        // Goes home directly before each row, because opening a row puts another page in place of
        // the home page.
        window.navigate([](trevanor::Navigation& nav) { nav.setPane(MacPane::home()); });
        press(window, "home.row.noDeco");
        QVERIFY(showing<trevanor::RecPlannerView>(window));
        window.navigate([](trevanor::Navigation& nav) { nav.setPane(MacPane::home()); });
        press(window, "home.row.tools");
        QVERIFY(showing<trevanor::ToolsView>(window));
        window.navigate([](trevanor::Navigation& nav) { nav.setPane(MacPane::home()); });
        press(window, "home.row.plans");
        QVERIFY(showing<trevanor::SavedPlansView>(window));
    }

    void everySettingsRoadOpensTheOnePage() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        window.findChild<QAction*>("menu.settings")->trigger();
        QCoreApplication::processEvents();
        // The page is recognised by its object name, which does not depend on the language.
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.settings"));
        QVERIFY(window.currentPage()->findChild<trevanor::BreathingSection*>());
        QVERIFY(window.currentPage()->findChild<trevanor::GasPricesSection*>());
        QVERIFY(window.currentPage()->findChild<trevanor::CertSettingsSection*>());
        // No window of its own any more.
        QVERIFY(window.findChildren<trevanor::SettingsWindow*>().size() == 1);
        // The second road, through More, has to end on the same page as the menu did.
        press(window, "side.more");
        press(window, "nav.more.settings");
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.settings"));

        // The language is chosen on the page too, and the page follows at once.
        auto* choice = window.currentPage()->findChild<QComboBox*>("settings.language.choice");
        QVERIFY(choice);
        QCOMPARE(choice->currentData().toString().toStdString(), session->kits().language());
        const int russian = choice->findData(QStringLiteral("ru"));
        QVERIFY(russian >= 0);
        // English is chosen first, so the step to Russian is a real change whatever language the
        // session began with.
        const int english = choice->findData(QStringLiteral("en"));
        choice->setCurrentIndex(english);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it itself.
        emit choice->activated(english);
        QTRY_COMPARE(session->kits().language(), std::string("en"));
        // Looks the box up again at each try, because a language change can replace the page and
        // leave the old pointer dangling. The box found last is the one used for Russian.
        QTRY_VERIFY(
            (choice = window.currentPage()->findChild<QComboBox*>("settings.language.choice")) &&
            choice->currentData() == QStringLiteral("en"));
        choice->setCurrentIndex(russian);
        emit choice->activated(russian);
        QTRY_COMPARE(session->kits().language(), std::string("ru"));
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.settings"));
        // The expected title is looked up in the language in force, so this shows that page and
        // language agree. The check after it pins that language to Russian.
        QTRY_COMPARE(window.currentPage()->findChild<QGroupBox*>("settings.language")->title(),
                     QString::fromStdString(ostrakel::I18n::text(382)));
        QCOMPARE(ostrakel::I18n::language(), std::string("ru"));
        // The I18n language is set through static calls and outlives this session, so it is put
        // back.
        session->kits().changeLanguage("en");
    }

    void tabWalksTheSettingsPageTopToBottom() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1024, 700);
        window.show();
        // The focus checks need the window on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>("menu.settings")->trigger();
        QCoreApplication::processEvents();
        QWidget* page = window.currentPage();
        QCOMPARE(page->objectName(), QStringLiteral("page.settings"));
        auto* scroll = page->findChild<QScrollArea*>("settings.scroll");
        QVERIFY(scroll);
        // Places on the scrolled content: the view follows the focus.
        QWidget* rows = scroll->widget();
        auto* language = page->findChild<QComboBox*>("settings.language.choice");
        // Entering the page by Tab lands on its first control, the language.
        language->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(language->hasFocus());
        walkTopToBottom(rows, language);
        // A check that fails inside walkTopToBottom returns only from there, so the test has to
        // ask and stop by itself.
        if (QTest::currentTestFailed()) {
            return;
        }
        // The scroll area is the parent of the rows and not one of them, so the walk would end
        // without complaint if Tab landed on it. It must not be a stop of its own.
        QVERIFY(QApplication::focusWidget() != scroll);
        // From the page's header (its back button), one Tab reaches the language.
        auto* back = window.findChild<QWidget*>("nav.back");
        QVERIFY(back && back->isVisible());
        back->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(back->hasFocus());
        QTest::keyClick(back, Qt::Key_Tab);
        // Nothing may stand between the header and the first control, so a single Tab has to be
        // enough.
        QTRY_VERIFY(language->hasFocus());
    }

    void aLanguageSwitchKeepsTheFocusAndTheTabOrder() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1024, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>("menu.settings")->trigger();
        QCoreApplication::processEvents();
        // There and back: the page built in Russian, then in English again.
        for (const char* code : {"ru", "en"}) {
            // A QPointer turns null when its box is deleted, so it can still be asked after the
            // page has been replaced.
            QPointer<QComboBox> used =
                window.currentPage()->findChild<QComboBox*>("settings.language.choice");
            QVERIFY(used);
            // Gives the box the focus as a click would, which is the state the rebuilt page has to
            // carry over.
            used->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(used->hasFocus());
            const int index = used->findData(QString::fromLatin1(code));
            used->setCurrentIndex(index);
            emit used->activated(index);
            QTRY_COMPARE(session->kits().language(), std::string(code));
            // The page is built anew in the language, the keys still on the language box.
            QTRY_VERIFY(used.isNull() || !used->isVisible());
            // Read only after the old box has gone from view; earlier, this could still be the
            // page about to be replaced.
            QWidget* page = window.currentPage();
            QCOMPARE(page->objectName(), QStringLiteral("page.settings"));
            auto* language = page->findChild<QComboBox*>("settings.language.choice");
            QVERIFY(language);
            // This is a new box, so it has the focus only if the page handed it on. On failure the
            // message names the widget that has it instead.
            QTRY_VERIFY2(language->hasFocus(),
                         qPrintable(QApplication::focusWidget()
                                        ? QApplication::focusWidget()->objectName()
                                        : QStringLiteral("none")));
            QCOMPARE(language->currentData().toString(), QString::fromLatin1(code));
            // The new page has a tab order of its own, so it is walked again after each switch, in
            // Russian and then in English.
            walkTopToBottom(page->findChild<QScrollArea*>("settings.scroll")->widget(), language);
            if (QTest::currentTestFailed()) {
                return;
            }
            auto* back = window.findChild<QWidget*>("nav.back");
            back->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(back->hasFocus());
            // The header's button has to lead to the new language box, not just have led to the
            // old one.
            QTest::keyClick(back, Qt::Key_Tab);
            QTRY_VERIFY(language->hasFocus());
        }
    }

    void openSettingsBuiltAnewKeepTheirPlaceInTheTabOrder() {
        // Settings open in a window of their own follow the language change themselves.
        Folders folders;
        Session session(folders);
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        // Stands before the settings in the tab order, as a known place from which to enter them.
        auto* first = new QPushButton(QStringLiteral("first"), &host);
        column->addWidget(first);
        auto* settings = new trevanor::SettingsWindow(*session.store, true, &host);
        // Makes the settings an ordinary child widget that can sit in the host's layout and share
        // its tab order with the button.
        settings->setWindowFlags(Qt::Widget);
        column->addWidget(settings, 1);
        host.resize(700, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QPointer<QComboBox> used = settings->findChild<QComboBox*>("settings.language.choice");
        QVERIFY(used);
        used->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(used->hasFocus());
        // Changed through the state and not through the box, so the settings have to notice it by
        // themselves.
        session->kits().changeLanguage("ru");
        // Looked up with no wait: the new box has to be there once changeLanguage returns, and
        // findChild has to reach it and not the old one, even if that still awaits deletion.
        auto* language = settings->findChild<QComboBox*>("settings.language.choice");
        QVERIFY(language && language != used);
        QCOMPARE(language->currentData().toString(), QStringLiteral("ru"));
        QTRY_VERIFY(language->hasFocus());
        walkTopToBottom(settings->findChild<QScrollArea*>("settings.scroll")->widget(), language);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Qt adds new widgets at the end of a window's focus chain. This checks that the rebuilt
        // rows are still entered from the button before them, with the language first.
        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(language->hasFocus());
        session->kits().changeLanguage("en");
    }

    void everySectionOpensAScreenOfItsOwn() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        for (const auto section : trevanor::allSections) {
            // Opens each section in turn in one window, so each page is also built right after
            // another was replaced.
            window.navigate([section](trevanor::Navigation& nav) { nav.setSection(section); });
            QCoreApplication::processEvents();
            const auto id = std::string(trevanor::sectionId(section));
            QVERIFY2(window.currentPage() != nullptr, id.c_str());
            // A layout or a single child is enough here: the check rules out a bare, empty widget
            // and says nothing about the content.
            QVERIFY2(window.currentPage()->layout() != nullptr ||
                         !window.currentPage()->children().isEmpty(),
                     id.c_str());
        }
        // The pages replaced on the way go while the state they read still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void anOpenedPlanShowsInItsPlanner() {
        Folders folders;
        Session session(folders);
        auto plan = ostrakel::PlanInput::sampleCCR();
        // A fresh id makes the plan recognisable, so the last check can tell it from the plan the
        // session already held.
        plan.id = ostrakel::Uuid::random();
        // Saved before the window exists, so the list has its row when the page is first opened.
        session->plans().setSaved({plan});
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.navigate([](trevanor::Navigation& nav) {
            nav.go(trevanor::GoFrom::morePane, AppSection::plans);
        });
        QVERIFY(showing<trevanor::SavedPlansView>(window));
        // The row may appear a little later than the page, and press looks only once, so the wait
        // comes first.
        QTRY_VERIFY(window.findChild<QAbstractButton*>("plans.row.0.open") &&
                    window.findChild<QAbstractButton*>("plans.row.0.open")->isVisible());
        press(window, "plans.row.0.open");
        // The saved plan is a CCR sample, so opening it has to lead to the CCR planner and not to
        // the open circuit one.
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ccr));
        QCOMPARE(session->tech().id, plan.id);
    }
};

TREVANOR_QT_MAIN(SectionPagesTest)
} // namespace trevanor::tests::section_pages_test
#include "section_pages_test.moc"
