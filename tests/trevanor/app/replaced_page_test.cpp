// A page built anew in place of another: the one replaced runs nothing more, and goes with the
// window even when its deferred deletion has not come yet.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string_view>

namespace trevanor::tests::replaced_page_test {

using namespace trevanor;
using namespace trevanor::tests;

// For a units change and then a language change, the test opens the technical planner, keeps a
// QPointer to its page, makes the change through the store and waits for the window to show a
// different page. The nested scopes set the order of teardown: window first, then session and
// folders, then a last run of the event queue. The QPointer outlives them all, so it can tell
// whether the old page is gone at each stage.
class ReplacedPageTest : public QObject {
    Q_OBJECT

private slots:
    // Language and units are process-wide, and a failed check returns early from the test, so they
    // are reset here rather than at its end.
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void aReplacedPageNeverOutlivesItsStore() {
        struct Case {
            const char* name;
            std::function<void(Store&)> rebuild;
        };
        const Case cases[] = {
            {"units", [](Store& store) { store.kits().setUnits(ostrakel::UnitSystem::imperial); }},
            {"language", [](Store& store) { store.kits().changeLanguage("ru"); }},
        };
        for (const auto& c : cases) {
            QPointer<QWidget> before;
            {
                Folders folders;
                Session session(folders);
                {
                    MainWindow window({.store = *session.store, .env = {}, .isolated = true});
                    window.resize(1200, 560);
                    window.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&window));
                    // Kept in a local because the iterator found below points into this vector.
                    const auto families = screenFamilies();
                    const auto tech =
                        std::find_if(families.begin(), families.end(), [](const auto& family) {
                            // Compared as a string_view so that the characters are matched, not
                            // the pointers.
                            return std::string_view(family.name) == "technical planner";
                        });
                    QVERIFY(tech != families.end());
                    openFamily(window, *tech);
                    QVERIFY2(session.settled(), c.name);
                    before = window.currentPage();
                    c.rebuild(*session.store);
                    // If the old page is already deleted, the guard reads null and any current
                    // page counts as different.
                    QTRY_VERIFY2(window.currentPage() != before.data(), c.name);
                    // The page replaced waits on no timer of its own.
                    if (before) {
                        // The search is recursive, so timers of nested widgets count too; a
                        // stopped timer may remain.
                        const auto timers = before->findChildren<QTimer*>();
                        for (const QTimer* timer : timers) {
                            QVERIFY2(!timer->isActive(), c.name);
                        }
                    }
                    session.store->kits().changeLanguage("en");
                    session.store->kits().setUnits(ostrakel::UnitSystem::metric);
                    QVERIFY2(session.settled(), c.name);
                }
                // No events run between the window's destruction and this check, so a page still
                // waiting for deferred deletion must have gone with the window.
                QVERIFY2(before.isNull(), c.name);
            }
            // Whatever the pages left queued runs now, with the state gone.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::replaced_page_test::ReplacedPageTest)

} // namespace trevanor::tests::replaced_page_test

#include "replaced_page_test.moc"
