// The dive log of the state: reading the stored entries and logging the current plan.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/i18n.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace trevanor::tests::store_divelog_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

std::string entryRecord(const std::string& id, double weightsKg) {
    ostrakel::DiveLogEntry entry;
    entry.id = *ostrakel::Uuid::parse(id);
    entry.site = "Stored";
    entry.weightsKg = weightsKg;
    nlohmann::json json = ostrakel::toJson(entry, ostrakel::DateCoding::store);
    json["future"] = "kept";
    return json.dump();
}

} // namespace

class StoreDivelogTest : public QObject {
    Q_OBJECT

private slots:
    void storedProfileFoundByIdIgnoringCase() {
        Folders folders;
        const std::string id = "6F1B7C2E-8D4A-4E0B-9C1D-2A3B4C5D6E7F";
        const std::string other = "0A1B2C3D-8D4A-4E0B-9C1D-2A3B4C5D6E7F";
        folders.write("divelog.json", "[" + entryRecord(id, 6) + "," + entryRecord(other, 4) + "]");
        // The first profile is written in lower case by another build; the second does not read.
        folders.write("diveprofiles.json",
                      R"([{"id":"6f1b7c2e-8d4a-4e0b-9c1d-2a3b4c5d6e7f","start":1,"t":[0,60],)"
                      R"("d":[0,900],"c":[],"source":"fit","updatedAt":2},)"
                      R"({"id":"0A1B2C3D-8D4A-4E0B-9C1D-2A3B4C5D6E7F","start":1,"t":"x",)"
                      R"("d":[0],"c":[],"source":"fit","updatedAt":2}])");
        Session session(folders);
        const auto entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{2});
        const auto found = session->diveLog().diveProfileFor(entries[0]);
        QVERIFY(found);
        QCOMPARE(found->d, (std::vector<std::int64_t>{0, 900}));
        QVERIFY(!session->diveLog().diveProfileFor(entries[1]));
        QVERIFY(!session->diveLog().diveProfileFor(ostrakel::DiveLogEntry{}));
    }

    void storedEntriesReadAndUnreadableOnesStay() {
        Folders folders;
        const std::string id = "6F1B7C2E-8D4A-4E0B-9C1D-2A3B4C5D6E7F";
        // A known entry, one this build cannot read as an entry, and one the store holds aside.
        folders.write("divelog.json",
                      "[" + entryRecord(id, 6) + R"(,{"id":"L2","mode":"scr"},{"noId":true}])");
        Session session(folders);
        // Logged at once: the log switch that opens a draft first is off.
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        QCOMPARE(session->log().size(), std::size_t{2});
        const auto entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{1});
        QCOMPARE(entries.front().id.text(), id);
        QCOMPARE(entries.front().weightsKg, 6.0);

        session->diveLog().addLogFromPlan(7.5);
        const auto file = folders.read("divelog.json");
        QVERIFY(file.find("\"future\"") != std::string::npos);
        QVERIFY(file.find("\"scr\"") != std::string::npos);
        QVERIFY(file.find("noId") != std::string::npos);
    }

    void loggingThePlanAddsOneEntryOnTop() {
        Folders folders;
        folders.write("divelog.json",
                      "[" + entryRecord("6F1B7C2E-8D4A-4E0B-9C1D-2A3B4C5D6E7F", 6) + "]");
        Session session(folders);
        // Logged at once: the log switch that opens a draft first is off.
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        QVERIFY(session.settled());
        session->diveLog().addLogFromPlan(7.5);
        QCOMPARE(session->message(), ostrakel::I18n::text(558));
        auto entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{2});
        QCOMPARE(entries.front().weightsKg, 7.5);
        QCOMPARE(entries.front().planId, std::optional(session->tech().id));
        QCOMPARE(entries.front().durationMin, session->plans().result().runtimeMin);

        // Without a weight the plan's own is logged; the log survives a relaunch.
        auto plan = session->tech();
        plan.settings.weightsKg = 4;
        session->setTech(plan);
        session->diveLog().addLogFromPlan(std::nullopt);
        session.start();
        entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{3});
        QCOMPARE(entries.front().weightsKg, 4.0);
        QCOMPARE(entries.back().site, std::string("Stored"));
    }

    void aChangeOrDeletionSaysWhatWasDoneAndTheAddedNoticeWaitsOn() {
        Folders folders;
        folders.write("divelog.json",
                      "[" + entryRecord("6F1B7C2E-8D4A-4E0B-9C1D-2A3B4C5D6E7F", 6) + "]");
        Session session(folders);
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        QVERIFY(session.settled());
        const auto addedTimes = [&]() -> int {
            for (const auto& notice : session->waiting()) {
                if (notice.said == Said::text(558)) {
                    return notice.times;
                }
            }
            return 0;
        };
        session->diveLog().addLogFromPlan(7.5);
        QCOMPARE(session->notices().back(), ostrakel::I18n::text(558));
        auto added = session->diveLog().logEntries().front();
        // Each word about a dive is a notice of its own, the newest; the one that the dive was
        // added stays to be read behind it, whatever became of the dive since.
        struct Word {
            const char* what;
            std::function<void()> act;
            int text;
        };
        const Word words[] = {
            {"the added dive changed",
             [&] {
                 added.maxDepthM += 2;
                 session->diveLog().updateLog(added);
             },
             23960},
            {"the stored dive changed",
             [&] {
                 auto stored = session->diveLog().logEntries().back();
                 stored.site = "Renamed";
                 session->diveLog().updateLog(stored);
             },
             23960},
            {"the added dive deleted", [&] { session->diveLog().deleteLog(added.id); }, 23961},
        };
        for (const auto& word : words) {
            word.act();
            QVERIFY2(session->message() == ostrakel::I18n::text(word.text), word.what);
            QVERIFY2(session->notices().back() == ostrakel::I18n::text(word.text), word.what);
            QVERIFY2(addedTimes() == 1, word.what);
        }
        // Three dives added and one of them deleted: all three were added, and it says so.
        for (double kg : {4.0, 5.0}) {
            session->diveLog().addLogFromPlan(kg);
        }
        QCOMPARE(addedTimes(), 3);
        session->diveLog().deleteLog(session->diveLog().logEntries().front().id);
        QCOMPARE(addedTimes(), 3);
        QCOMPARE(session->notices().back(), ostrakel::I18n::text(23961));
        // An unknown dive deleted says nothing.
        const auto before = session->notices();
        session->diveLog().deleteLog(ostrakel::Uuid::random());
        QCOMPARE(session->notices(), before);
        // A notice the diver closed counts nothing: a later one counts from one.
        while (!session->waiting().empty()) {
            session->dismissNotice(0);
        }
        session->diveLog().addLogFromPlan(8);
        QCOMPARE(addedTimes(), 1);
    }

    void aSaveThatChangesNothingWritesAndSaysNothing() {
        Folders folders;
        // The record carries a key of a newer build, kept on every change.
        folders.write("divelog.json",
                      "[" + entryRecord("6F1B7C2E-8D4A-4E0B-9C1D-2A3B4C5D6E7F", 6) + "]");
        Session session(folders);
        QVERIFY(session.settled());
        const auto file = folders.read("divelog.json");
        const auto notices = session->notices();
        QSignalSpy published(session.store.get(), &Store::changed);
        const auto entry = session->diveLog().logEntries().front();
        session->diveLog().updateLog(entry);
        QVERIFY(session.settled());
        QCOMPARE(session->notices(), notices);
        QCOMPARE(folders.read("divelog.json"), file);
        QVERIFY(published.isEmpty());
        // A real change still says so and keeps the newer build's key.
        auto changed = entry;
        changed.site = "Renamed";
        session->diveLog().updateLog(changed);
        QCOMPARE(session->message(), ostrakel::I18n::text(23960));
        QVERIFY(folders.read("divelog.json").find("\"future\"") != std::string::npos);
    }

    void aDamagedLogFileIsKeptAsideBeforeTheLogIsWritten() {
        Folders folders;
        const std::string damaged = "[{\"id\": \"L1\", broken";
        folders.write("divelog.json", damaged);
        Session session(folders);
        // Logged at once: the log switch that opens a draft first is off.
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        QVERIFY(session.settled());
        session->diveLog().addLogFromPlan(5);
        QCOMPARE(session->diveLog().logEntries().size(), std::size_t{1});
        bool kept = false;
        for (const auto& copy : fs::directory_iterator(folders.file("safety-copies"))) {
            std::ifstream in(copy.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            kept = kept || bytes == damaged;
        }
        QVERIFY(kept);
    }

    void anEntryOutOfRangeIsRefused() {
        Folders folders;
        Session session(folders);
        // Logged at once: the log switch that opens a draft first is off.
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        QVERIFY(session.settled());
        session->diveLog().addLogFromPlan(40.5);
        QCOMPARE(session->message(), ostrakel::I18n::text(15));
        QVERIFY(session->log().empty());
        session->diveLog().addLogFromPlan(40);
        QCOMPARE(session->log().size(), std::size_t{1});
    }
};

TREVANOR_QT_MAIN(StoreDivelogTest)
} // namespace trevanor::tests::store_divelog_test
#include "store_divelog_test.moc"
