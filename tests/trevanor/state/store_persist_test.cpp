// Saving: the late save after a burst, the immediate save that cancels it, failures reported
// once while every other file is still written, and the save on quit.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/platform/termination_signals.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/persist_on_quit.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>
#include <csignal>

namespace trevanor::tests::store_persist_test {

using namespace trevanor;
using namespace trevanor::tests;

/// Ignores every request to close.
class Stubborn : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class StorePersistTest : public QObject {
    Q_OBJECT

private slots:
    void burstOfLateSavesWritesOnceAfterTheLast() {
        Folders folders;
        StoreTiming timing;
        timing.saveDelay = std::chrono::milliseconds(1500);
        Session session(folders, {}, timing);
        QVERIFY(session.settled());
        QTRY_VERIFY(!session->savePending()); // the save asked for by the start-up calculations
        QSignalSpy saves(session.store.get(), &Store::persisted);
        QElapsedTimer clock;
        clock.start();
        qint64 savedAt = -1;
        connect(session.store.get(), &Store::persisted, this,
                [&savedAt, &clock] { savedAt = clock.elapsed(); });
        // Ten calls over longer than the delay: each starts the delay again.
        qint64 lastCall = 0;
        qint64 longestGap = 0;
        for (int i = 0; i < 10; ++i) {
            longestGap = std::max(longestGap, clock.elapsed() - lastCall);
            lastCall = clock.elapsed();
            session->persistLater();
            // Timers fire in the order they fall due: a save timer the call did not start again
            // would fire before this one once the delay had passed since the first call.
            QVERIFY(timersFired(static_cast<int>(timing.saveDelay.count() / 5)));
        }
        // A machine too busy to call again within the delay saves in between, as it should.
        const bool calledInTime = longestGap < timing.saveDelay.count() &&
                                  clock.elapsed() - lastCall < timing.saveDelay.count();
        if (calledInTime) {
            QVERIFY(saves.isEmpty());
        }
        QTRY_VERIFY(!session->savePending());
        QVERIFY(!saves.isEmpty());
        if (calledInTime) {
            QCOMPARE(saves.count(), 1);
        }
        // The timer may fire a twentieth early.
        QVERIFY2(savedAt - lastCall >= timing.saveDelay.count() * 19 / 20,
                 qPrintable(QString::number(savedAt - lastCall)));
        disconnect(session.store.get(), &Store::persisted, this, nullptr);
    }

    void immediateSaveCancelsThePendingOne() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        QTRY_VERIFY(!session->savePending());
        QSignalSpy saves(session.store.get(), &Store::persisted);
        session->persistLater();
        QVERIFY(session->persist());
        QVERIFY(!session->savePending());
        QCOMPARE(saves.count(), 1);
        QVERIFY(folders.exists("current.json"));
        QVERIFY(folders.exists("rec.json"));
        QCOMPARE(session->defaults().textValue("units").value_or(""), std::string("metric"));
    }

    void failedFileIsReportedAndTheOthersAreStillWritten() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // A folder where "current.json" belongs makes that one write fail. A start-up save may
        // already have written the file on a slow machine.
        fs::remove(folders.file("current.json"));
        fs::create_directories(folders.file("current.json") / "inside");
        auto plan = session->tech();
        plan.name = "Kept in memory";
        session->setTech(plan);
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QVERIFY(!session->persist());
        QVERIFY(session->showMessage());
        QVERIFY(session->message().find("current.json") != std::string::npos);
        QVERIFY(folders.exists("rec.json"));
        QVERIFY(folders.exists("plans.json"));
        QVERIFY(folders.exists("caveprofiles.json"));
        QCOMPARE(session->defaults().textValue("units").value_or(""), std::string("imperial"));
        QCOMPARE(session->tech().name, std::string("Kept in memory"));
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void quittingWithinTheSaveDelayKeepsTheEdit() {
        // Last: the event loop runs and quits here, as when the user closes the window.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        persistOnQuit(*session.store);
        auto plan = session->tech();
        plan.name = "Edited just before quitting";
        session->setTech(plan);
        QVERIFY(session->savePending());

        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QTimer::singleShot(0, &window, &QWidget::close);
        QApplication::exec();

        QVERIFY(folders.read("current.json").find("Edited just before quitting") !=
                std::string::npos);
    }

    void terminationSignalQuitsAndSaves() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        persistOnQuit(*session.store);
        quitOnTerminationSignals();
        auto plan = session->tech();
        plan.name = "Edited before the session ended";
        session->setTech(plan);
        // A window that refuses to close (a sheet asking a question) must not keep the session
        // alive: the fallback timer turns a refused quit into a failure instead of a hang.
        Stubborn open;
        open.show();
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(folders.read("current.json").find("Edited before the session ended") !=
                std::string::npos);
    }
};

TREVANOR_QT_MAIN(StorePersistTest)
} // namespace trevanor::tests::store_persist_test
#include "store_persist_test.moc"
