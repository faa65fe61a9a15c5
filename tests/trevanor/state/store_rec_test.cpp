// The recreational planner in the state: one calculation per burst of edits, its published
// values, and the plan inputs the help screens ask for.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/state/rec_calculation.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

namespace trevanor::tests::store_rec_test {

using namespace trevanor;
using namespace trevanor::tests;

// An edit goes in through setRec, which empties the outputs at once and marks the planner busy;
// results, limits and table come back together when the calculation ends. The tests therefore wait
// for settled() before they read any output.
class StoreRecTest : public QObject {
    Q_OBJECT

private slots:
    void burstOfEditsGivesOneCalculationOfTheLastState() {
        Folders folders;
        Session session(folders);
        // The calculation made at start has to be over before counting begins, or it would be
        // counted as well.
        QVERIFY(session.settled());
        int finished = 0;
        // busyChanged is a shared signal, so it is counted only when the recreational planner is
        // idle at that moment; the signal for becoming busy adds 0.
        connect(session.store.get(), &Store::busyChanged, this,
                [&] { finished += session->recPlanner().recBusy() ? 0 : 1; });
        auto rec = session->recPlanner().rec();
        // Each edit must clear the old outputs immediately, so that values for 12 m are not shown
        // beside a dive to 15 m.
        for (const double depth : {12.0, 15.0, 21.0}) {
            rec.dives.front().depthM = depth;
            session->recPlanner().setRec(rec);
            QVERIFY(session->recPlanner().recBusy());
            QVERIFY(session->recPlanner().recResults().empty() &&
                    session->recPlanner().ndlTable().empty());
            // Lets pending events run between the edits, so the single calculation does not merely
            // result from the loop having had no turn.
            QCoreApplication::processEvents();
        }
        QVERIFY(session.settled());
        QCOMPARE(finished, 1);
        // Calculated directly from the last state, the dive to 21 m. A result left over from 12 m
        // or 15 m would differ from it.
        const auto expected =
            calculateRec(session->recPlanner().rec(), {}, ostrakel::UnitSystem::metric);
        QCOMPARE(session->recPlanner().recResults().size(), std::size_t{1});
        QCOMPARE(session->recPlanner().recResults().front().runtimeMin,
                 expected.results.front().runtimeMin);
        QCOMPARE(session->recPlanner().recNdls(), expected.ndls);
        QVERIFY(session->recPlanner().ndlTable() == expected.table);
        QVERIFY(!session->recPlanner().recError());
        // The gas lines are on while their switch is absent.
        QCOMPARE(session->recPlanner().recGasMax().size(), std::size_t{1});
        QVERIFY(session->recPlanner().recGasMax().front().has_value());
        // Either is enough: the save may still be waiting or may already have written the file.
        QVERIFY(session->savePending() || folders.exists("rec.json"));
    }

    void helpScreensGetStablePlansAndWhatEachDiveInherits() {
        Folders folders;
        Session session(folders);
        auto rec = session->recPlanner().rec();
        // The values after the id are depth 15 m, duration 20 min and surface interval 45 min; the
        // interval comes back in recPrevious(1) below.
        rec.dives.push_back(RecDive{ostrakel::Uuid::random(), 15, 20, 45});
        session->recPlanner().setRec(rec);
        QVERIFY(session.settled());
        // Two dives make 0 and 1 the valid positions. One step outside on either side gives an
        // empty result instead of a failure.
        QVERIFY(!session->recPlanner().recInput(-1) && !session->recPlanner().recInput(2));
        // Two calls must give equal plans, id included. A random id per call would make each look
        // like a new plan, so the id is fixed by the dive's position.
        QCOMPARE(*session->recPlanner().recInput(1), *session->recPlanner().recInput(1));
        QCOMPARE(session->recPlanner().recInput(1)->id.text(),
                 std::string("00000000-0000-4000-8000-000000000101"));
        // The first dive has nothing before it, so there is nothing to inherit.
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
        // The diver's interval of 45 min is replaced by -1, so the second dive cannot pass as a
        // normal repetitive dive with no load from the first.
        QCOMPARE(session->recPlanner().recPrevious(1)->surfaceIntervalMin, -1.0);
    }

    void oneReserveWithTheGuidedPlannerAndTheRoundFillOfTheDiversUnits() {
        using ostrakel::UnitQuantity;
        using ostrakel::UnitSystem;
        ostrakel::I18n::setLanguage("en");
        // Formats in the units currently set, so the same pressure in bar reads differently for
        // each row of the table.
        const auto pressure = [](double bar) {
            return QString::fromStdString(ostrakel::Units::format(bar, UnitQuantity::pressure));
        };
        // 3000 psi is about 206.8 bar, a little more than the metric 200 bar fill. Switching units
        // therefore moves the stored pressure and not just its display.
        const double imperialFill = 3000 / ostrakel::Units::psiPerBar;
        const struct {
            const char* name;
            UnitSystem units;
            double fill;
            QString fillShown;
            QString reserveShown;
        } systems[] = {
            {"imperial", UnitSystem::imperial, imperialFill, "3\u202F000 psi", "750 psi"},
            {"metric again", UnitSystem::metric, 200, "200 bar", "50 bar"},
        };
        Folders folders;
        {
            Session session(folders);
            QVERIFY(session.settled());
            QCOMPARE(session->recPlanner().rec().pressureBar, 200.0);
            // The order matters: imperial turns the default 200 bar into 3000 psi, and the second
            // row checks the way back to exactly the metric fill.
            for (const auto& c : systems) {
                session->kits().setUnits(c.units);
                QVERIFY2(session.settled(), c.name);
                const RecState& rec = session->recPlanner().rec();
                // Compared with a tolerance, because the imperial fill comes from a division.
                QVERIFY2(std::fabs(rec.pressureBar - c.fill) < 1e-9, c.name);
                QCOMPARE(pressure(rec.pressureBar), c.fillShown);
                // The reserve the two planners keep for the same plan, and how both name it.
                const double reserve = session->recPlanner().recInput(0)->settings.reserveBar;
                QCOMPARE(reserve, session->guided().duzeduridContext().settings.reserveBar);
                QCOMPARE(pressure(reserve), c.reserveShown);
            }

            // A dive the cylinder cannot carry names the reserve as the guided planner does.
            session->kits().setUnits(UnitSystem::imperial);
            RecState shortOfGas = session->recPlanner().rec();
            shortOfGas.cylinderL = 5;
            // 5 L at about 207 bar hold roughly 1030 L. At 18 m the pressure is about 2.8 bar, so
            // 45 min use about 126 times the surface consumption per minute; the gas would last
            // only at some 8 L/min.
            shortOfGas.dives.front() = RecDive{ostrakel::Uuid::random(), 18, 45, 60};
            session->recPlanner().setRec(shortOfGas);
            QVERIFY(session.settled());
            QString warnings;
            for (const auto& w : session->recPlanner().recResults().front().warnings) {
                warnings += QString::fromStdString(w.text) + "\n";
            }
            // 725 psi is 50 bar converted, the metric reserve. Seeing it would mean that the
            // warning took its reserve from the wrong units.
            QVERIFY2(warnings.contains("750 psi") && !warnings.contains("725"),
                     qPrintable(warnings));

            // A fill the diver typed is theirs in any units.
            RecState typed = session->recPlanner().rec();
            // 230 bar is neither system's round fill, so the switch to metric must leave it alone.
            typed.pressureBar = 230;
            session->recPlanner().setRec(typed);
            session->kits().setUnits(UnitSystem::metric);
            QVERIFY(session.settled());
            QCOMPARE(session->recPlanner().rec().pressureBar, 230.0);
            // Back to the round metric fill and written out, ready for the next session to read.
            typed.pressureBar = 200;
            session->recPlanner().setRec(typed);
            QVERIFY(session->persist());
        }
        // A round fill stored in metric reads as 3000 psi when the app starts in imperial.
        ostrakel::Units::set(UnitSystem::imperial);
        {
            // The inner scope ends this Defaults object before the session opens, so the session
            // finds the units already stored.
            Defaults defaults(Defaults::configFolder());
            defaults.setText("units", "imperial");
        }
        Session again(folders);
        QVERIFY(again.settled());
        QVERIFY(std::fabs(again->recPlanner().rec().pressureBar - imperialFill) < 1e-9);
        // The 45 min come from the dive saved above, which shows that the stored plan was read and
        // only its fill adapted.
        QCOMPARE(again->recPlanner().rec().dives.front().durationMin, 45.0);
        // The units are shared by the whole process, so they are put back to metric for the tests
        // that follow.
        again->kits().setUnits(UnitSystem::metric);
        QVERIFY(again.settled());
    }

    void timeOutIsReportedAndLeavesTheOutputsEmpty() {
        Folders folders;
        StoreTiming timing;
        // A limit of zero makes the calculation at start run out of time; no edit is needed.
        timing.planTimeout = std::chrono::nanoseconds(0);
        Session session(folders, {}, timing);
        QVERIFY(session.settled());
        // With value_or a missing error compares as an empty text and fails the check readably.
        QCOMPARE(session->recPlanner().recError().value_or(""), ostrakel::I18n::text(386));
        QVERIFY(session->recPlanner().recResults().empty());
        QVERIFY(!session->recPlanner().recBusy());
    }
};

TREVANOR_QT_MAIN(StoreRecTest)
} // namespace trevanor::tests::store_rec_test
#include "store_rec_test.moc"
