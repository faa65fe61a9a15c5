// The recreational planner in the state: one calculation per burst of edits, its published
// values, and the plan inputs the help screens ask for.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/state/rec_calculation.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/text/i18n.hpp"

namespace trevanor::tests::store_rec_test {

using namespace trevanor;
using namespace trevanor::tests;

class StoreRecTest : public QObject {
    Q_OBJECT

private slots:
    void burstOfEditsGivesOneCalculationOfTheLastState() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        int finished = 0;
        connect(session.store.get(), &Store::busyChanged, this,
                [&] { finished += session->recPlanner().recBusy() ? 0 : 1; });
        auto rec = session->recPlanner().rec();
        for (const double depth : {12.0, 15.0, 21.0}) {
            rec.dives.front().depthM = depth;
            session->recPlanner().setRec(rec);
            QVERIFY(session->recPlanner().recBusy());
            QVERIFY(session->recPlanner().recResults().empty() &&
                    session->recPlanner().ndlTable().empty());
            QCoreApplication::processEvents();
        }
        QVERIFY(session.settled());
        QCOMPARE(finished, 1);
        const auto expected = calculateRec(session->recPlanner().rec(), {});
        QCOMPARE(session->recPlanner().recResults().size(), std::size_t{1});
        QCOMPARE(session->recPlanner().recResults().front().runtimeMin,
                 expected.results.front().runtimeMin);
        QCOMPARE(session->recPlanner().recNdls(), expected.ndls);
        QVERIFY(session->recPlanner().ndlTable() == expected.table);
        QVERIFY(!session->recPlanner().recError());
        // The gas lines are on while their switch is absent.
        QCOMPARE(session->recPlanner().recGasMax().size(), std::size_t{1});
        QVERIFY(session->recPlanner().recGasMax().front().has_value());
        QVERIFY(session->savePending() || folders.exists("rec.json"));
    }

    void helpScreensGetStablePlansAndWhatEachDiveInherits() {
        Folders folders;
        Session session(folders);
        auto rec = session->recPlanner().rec();
        rec.dives.push_back(RecDive{ostrakel::Uuid::random(), 15, 20, 45});
        session->recPlanner().setRec(rec);
        QVERIFY(session.settled());
        QVERIFY(!session->recPlanner().recInput(-1) && !session->recPlanner().recInput(2));
        QCOMPARE(*session->recPlanner().recInput(1), *session->recPlanner().recInput(1));
        QCOMPARE(session->recPlanner().recInput(1)->id.text(),
                 std::string("00000000-0000-4000-8000-000000000101"));
        QVERIFY(!session->recPlanner().recPrevious(0));
        const auto previous = session->recPlanner().recPrevious(1);
        QVERIFY(previous);
        QCOMPARE(previous->surfaceIntervalMin, 45.0);
        QCOMPARE(previous->otu, session->recPlanner().recResults().front().otu);

        // After a failed first dive the second inherits an impossible interval.
        rec.dives.front().depthM = -3;
        session->recPlanner().setRec(rec);
        QVERIFY(session.settled());
        QVERIFY(session->recPlanner().recResults().front().error);
        QCOMPARE(session->recPlanner().recPrevious(1)->surfaceIntervalMin, -1.0);
    }

    void timeOutIsReportedAndLeavesTheOutputsEmpty() {
        Folders folders;
        StoreTiming timing;
        timing.planTimeout = std::chrono::nanoseconds(0);
        Session session(folders, {}, timing);
        QVERIFY(session.settled());
        QCOMPARE(session->recPlanner().recError().value_or(""), ostrakel::I18n::text(386));
        QVERIFY(session->recPlanner().recResults().empty());
        QVERIFY(!session->recPlanner().recBusy());
    }
};

TREVANOR_QT_MAIN(StoreRecTest)
} // namespace trevanor::tests::store_rec_test
#include "store_rec_test.moc"
