// Every road to the recreational planner, the gas tools, the saved plans and both technical
// planners opens the real page.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/rec/rec_planner_view.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/shell/settings_window.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tools/tools_view.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QAction>

namespace trevanor::tests::section_pages_test {

using trevanor::AppSection;
using trevanor::MacPane;
using trevanor::MainWindow;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

void press(QWidget& window, const char* name) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b && b->isVisible(), name);
    b->click();
    QCoreApplication::processEvents();
}

template <class Page> bool showing(MainWindow& window) {
    return qobject_cast<Page*>(window.currentPage()) != nullptr;
}

} // namespace

class SectionPagesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void moreReachesToolsPlansAndBothPlanners() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        press(window, "side.more");
        press(window, "nav.more.calc");
        QVERIFY(showing<trevanor::ToolsView>(window));
        press(window, "nav.back");
        press(window, "nav.more.plans");
        QVERIFY(showing<trevanor::SavedPlansView>(window));
        press(window, "nav.back");
        press(window, "nav.more.oc");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ocTech));
        QVERIFY(!session->tech().isCCR());
        press(window, "nav.back");
        press(window, "nav.more.ccr");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ccr));
        QVERIFY(session->tech().isCCR());
    }

    void classicRowsAndHome() {
        Folders folders;
        Session session(folders);
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        press(window, "side.noDeco");
        QVERIFY(showing<trevanor::RecPlannerView>(window));
        press(window, "side.tools");
        QVERIFY(showing<trevanor::ToolsView>(window));
        press(window, "side.plans");
        QVERIFY(showing<trevanor::SavedPlansView>(window));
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
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.settings"));
        QVERIFY(window.currentPage()->findChild<trevanor::BreathingSection*>());
        QVERIFY(window.currentPage()->findChild<trevanor::GasPricesSection*>());
        QVERIFY(window.currentPage()->findChild<trevanor::CertSettingsSection*>());
        // No window of its own any more.
        QVERIFY(window.findChildren<trevanor::SettingsWindow*>().size() == 1);
        press(window, "side.more");
        press(window, "nav.more.settings");
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("page.settings"));
    }

    void everySectionOpensAScreenOfItsOwn() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        for (const auto section : trevanor::allSections) {
            window.navigate([section](trevanor::Navigation& nav) { nav.setSection(section); });
            QCoreApplication::processEvents();
            const auto id = std::string(trevanor::sectionId(section));
            QVERIFY2(window.currentPage() != nullptr, id.c_str());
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
        plan.id = ostrakel::Uuid::random();
        session->plans().setSaved({plan});
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.navigate([](trevanor::Navigation& nav) {
            nav.go(trevanor::GoFrom::morePane, AppSection::plans);
        });
        QVERIFY(showing<trevanor::SavedPlansView>(window));
        QTRY_VERIFY(window.findChild<QAbstractButton*>("plans.row.0.open") &&
                    window.findChild<QAbstractButton*>("plans.row.0.open")->isVisible());
        press(window, "plans.row.0.open");
        QCOMPARE(window.navigation().section(), std::optional(AppSection::ccr));
        QCOMPARE(session->tech().id, plan.id);
    }
};

TREVANOR_QT_MAIN(SectionPagesTest)
} // namespace trevanor::tests::section_pages_test
#include "section_pages_test.moc"
