// Every road to the Trips section ends on the trips page: its sidebar row, the home page and a
// request from the log or the planner.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trips_page.hpp"

#include "ostrakel/trips/trip_book.hpp"

#include <QAbstractButton>
#include <QTest>

namespace trevanor::tests::main_window_trips_test {

using namespace trevanor;
using namespace trevanor::tests;

class MainWindowTripsTest : public QObject {
    Q_OBJECT

private slots:
    void theSidebarRowOpensTheTripsPage() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QAbstractButton* row = nullptr;
        for (auto* button : window.findChildren<QAbstractButton*>()) {
            // The validity check matters: a button without the property would convert to 0 and
            // could pass for the section with that value.
            if (button->property("paneSection").isValid() &&
                button->property("paneSection").toInt() == static_cast<int>(AppSection::trips)) {
                row = button;
            }
        }
        QVERIFY(row);
        row->click();
        // Polls while events run, so the page may change after the click returns. The name is
        // compared first; the cast below then proves the page's type as well.
        QTRY_COMPARE(window.currentPage()->objectName(), QStringLiteral("page.trips"));
        QVERIFY(qobject_cast<TripsPage*>(window.currentPage()));
    }

    void aRequestForATripShowsItInTheTripsSection() {
        Folders folders;
        Session session(folders);
        ostrakel::Trip first;
        first.id = "a";
        first.name = "First";
        ostrakel::Trip second;
        second.id = "b";
        second.name = "Second";
        // Two trips are stored and the one added first is requested, so a page that simply showed
        // the latest addition would fail.
        QVERIFY(session->tripBook().upsert(first));
        QVERIFY(session->tripBook().upsert(second));
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        // The request goes through the session's state, with no call on the window, which has to
        // change section by itself.
        session->tripUI().openTrip("a");
        QTRY_COMPARE(window.currentPage()->objectName(), QStringLiteral("page.trips"));
        auto* page = qobject_cast<TripsPage*>(window.currentPage());
        QVERIFY(page);
        // Compared without waiting: once the trips page is current, the requested trip must
        // already be selected. The explicit std::string gives both sides the one type QCOMPARE
        // needs.
        QCOMPARE(page->selected(), std::string("a"));
    }
};

TREVANOR_QT_MAIN(MainWindowTripsTest)
} // namespace trevanor::tests::main_window_trips_test
#include "main_window_trips_test.moc"
