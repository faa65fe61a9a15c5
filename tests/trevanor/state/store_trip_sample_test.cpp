// The demo trip of a start-up sample: the trip, its dives in the log and its plan, once.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_demo.hpp"

#include <QTest>

#include <algorithm>

namespace trevanor::tests::store_trip_sample_test {

using namespace trevanor;
using namespace trevanor::tests;

// Starts two sessions, one after the other, on the same folders with the same launch variable set.
// The first must find the sample trip, its two dives and its plan, and passes its log and plan
// counts out of the inner block. The second compares those counts, so a sample added again at the
// next start would show up as growth.
class StoreTripSampleTest : public QObject {
    Q_OBJECT

private slots:
    void theSampleBringsItsTripDivesAndPlanOnce() {
        Folders folders;
        const ostrakel::LaunchEnvironment env{{"TREVANOR_SAMPLE", "trips"}};
        std::size_t logSize = 0;
        std::size_t savedSize = 0;
        {
            Session session(folders, env);
            QVERIFY(session.settled());
            QVERIFY(session->tripBook().trip(ostrakel::TripDemo::tripId));
            const auto log = session->tripLog();
            QCOMPARE(log.size(), 2u);
            QVERIFY(log[0].date.secondsSince2001 >= log[1].date.secondsSince2001); // newest first
            QCOMPARE(log[1].site, std::string("Carless Reef"));
            QVERIFY(!session->saved().empty());
            QCOMPARE(session->saved().front().name, std::string("Salem Express 32 m"));
            // QTRY_VERIFY keeps the event loop running while it retries, so the checks may arrive
            // after the first call.
            QTRY_VERIFY(
                !session->tripUI().checks(*session->tripBook().trip("demo-trip-red-sea")).empty());
            QVERIFY(session->persist());
            logSize = session->log().size();
            savedSize = session->saved().size();
        }
        Session again(folders, env);
        QVERIFY(again.settled());
        QCOMPARE(again->log().size(), logSize);
        QCOMPARE(again->saved().size(), savedSize);
        // Adding the sample at both starts would give 2 here.
        QCOMPARE(again->tripBook().trips().size(), 1u);
    }
};

TREVANOR_QT_MAIN(StoreTripSampleTest)
} // namespace trevanor::tests::store_trip_sample_test
#include "store_trip_sample_test.moc"
