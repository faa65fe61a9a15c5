// Whole syncs of the state against the stand-in account server: what is pushed and pulled, the
// records held as conflicts and their settling, failures and the automatic sync's switches.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/auto_sync.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_sync_road_test {

namespace trevanor::tests {

using nlohmann::json;
using ostrakel::tests::FakeAccountServer;

namespace {

constexpr const char* email = "diver@example.org";
constexpr const char* password = "correct horse";

// Milliseconds on the same clock scale the automatic sync's policy uses, so a test can compare the
// result with retryAt() directly or place a server stamp ahead of it: adding 3'600'000 gives a
// stamp one hour in the future.
std::int64_t nowMs() {
    return ostrakel::AutoSyncPolicy::nowMs(std::chrono::system_clock::now());
}

/// A state on its own data folder, its account pointed at the stand-in server.
struct Online {
    // Members are destroyed in reverse order, so this order matters: the Store, declared last,
    // goes first, while its defaults, the server and the data folder still exist. Keep anything
    // the Store uses above it.
    Folders folders;
    FakeAccountServer server;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    // By default the launch and timed syncs are switched off, so the only syncs in a test are
    // those it asks for, and request counts and failure counts stay exact. Pass false for noSync
    // only to test the automatic sync itself.
    explicit Online(bool noSync = true, bool signIn = true) {
        // The user must exist on the server before the login below, which uses the same email and
        // password.
        server.addUser(email, password, "Ada Diver");
        // One secret store is shared by the short-lived client and by the Store, so that what the
        // login keeps there can be found again when the Store opens the account in the same
        // folder.
        const auto secrets =
            std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret");
        {
            // The account exists before the state starts, as on a relaunch.
            ostrakel::SyncClient client(folders.dir() / "account.json",
                                        std::make_shared<ostrakel::CurlHttpClient>(), secrets);
            client.setServer(server.baseUrl());
            if (signIn) {
                client.login(email, password, "Trevanor Linux");
            }
        }
        // The environment is passed in as a value instead of being read from the process, so one
        // test can run with the variable and the next without it.
        ostrakel::LaunchEnvironment env;
        if (noSync) {
            env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", ""}};
        }
        // Made before the Store because the setup below dereferences it.
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        store = std::make_unique<Store>(Store::Setup{.dir = folders.dir(),
                                                     .defaults = *defaults,
                                                     .env = env,
                                                     .isolated = false,
                                                     .secrets = secrets});
    }
    // Lets a test write online->plans() for the Store and online.server for the harness. After
    // store.reset() it returns null, so only the dot form may be used from then on.
    Store* operator->() const { return store.get(); }

    /// One sync, waited for.
    bool sync(bool quiet = true) {
        // syncNow returns while the sync is still under way. qWaitFor keeps the event loop turning
        // until the busy flag falls, and the result is false if that takes longer than
        // workBoundMs. True means the sync ended, not that it succeeded.
        store->sync().syncNow(quiet);
        return QTest::qWaitFor([this] { return !store->sync().syncBusy(); }, workBoundMs);
    }
    // Looks through the records the server holds for the test user and returns a copy of the first
    // match, or nullopt if there is none. The id is compared exactly, so plans have to be looked
    // up by their lowercase text.
    std::optional<json> serverRecord(const std::string& collection, const std::string& id) const {
        for (const auto& record : server.records(email)) {
            if (record.value("collection", "") == collection && record.value("id", "") == id) {
                return record;
            }
        }
        return std::nullopt;
    }
};

// The sample gives a complete plan that can be encoded and decoded; the random id keeps it apart
// from the sample and from plans made by other calls.
ostrakel::PlanInput freshPlan(const std::string& name) {
    auto plan = ostrakel::PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = name;
    return plan;
}

// The id is written twice, on the record and inside its data, because applyPulled skips an item
// whose two ids differ. The date is a plain number, and a larger one is a newer dive.
json logRecord(const std::string& id, double date) {
    return json{{"collection", "log"},
                {"id", id},
                {"data", json{{"id", id}, {"date", date}, {"site", "Blue Hole"}}},
                {"updatedAt", 1000},
                {"deleted", false}};
}

/// The plan as another device stored it on the server at `updatedAt`.
void putPlan(FakeAccountServer& server, const ostrakel::PlanInput& plan, std::int64_t updatedAt) {
    // Writes straight into the server's records without going through the Store, so the Store
    // learns of it only at its next sync. The id is in lowercase, as in the Store's own pushes, so
    // this replaces the pushed record instead of standing beside it.
    server.putRecord(email,
                     json{{"collection", "plans"},
                          {"id", plan.id.lowercaseText()},
                          {"data", ostrakel::toJson(ostrakel::PlanRecordStyle::syncJson(plan))},
                          {"updatedAt", updatedAt},
                          {"deleted", false}});
}

// Looks the text up in the language in force at the time of the call, so a comparison with the
// Store's message does not depend on which language the test runs in.
std::string nav(std::string_view id) {
    return ostrakel::FourSectionNav::text(id, ostrakel::I18n::language());
}

} // namespace

// Each test builds its own Online, so no records, conflicts or failure counts carry over. The
// usual course is to change the saved plans, sync, change or script the server, sync again, and
// then compare the Store, its files and the server's records. Since syncs and pushes end later, on
// the event loop, each check of their outcome has to follow a wait.
class StoreSyncRoadTest : public QObject {
    Q_OBJECT
private slots:
    void localChangeIsPushedAndTheHashesAdvance() {
        Online online;
        const auto plan = freshPlan("Pushed");
        online->plans().setSaved({plan});
        // Checked before the sync so that the opposite answer after it shows the sync cleared the
        // mark, not that the edit was never noticed.
        QVERIFY(online->sync().hasUnsyncedChanges());
        QVERIFY(online.sync());
        const auto record = online.serverRecord("plans", plan.id.lowercaseText());
        // Guards the dereference that follows: a failed QVERIFY returns from the test at once.
        QVERIFY(record.has_value());
        QCOMPARE(QString::fromStdString((*record)["data"].value("name", "")),
                 QStringLiteral("Pushed"));
        const auto account = online->sync().client().account();
        // Hashes are kept under the collection, a slash and the lowercase id. A hash here,
        // together with the server time, is what lets the next check find nothing left to push.
        QVERIFY(account.hashes.contains("plans/" + plan.id.lowercaseText()));
        QVERIFY(account.lastServerTime > 0);
        QVERIFY(!online->sync().hasUnsyncedChanges());
        QVERIFY(online.folders.exists("sync-bases.json"));
        QVERIFY(online.folders.exists("sync-extras.json"));
    }

    void aSyncThatChangesNothingRedrawsNothing() {
        Online online;
        // One sync is not enough to reach a quiet state: the first pushes the plan and the second
        // receives that push back. Only the third has nothing to do.
        online->plans().setSaved({freshPlan("Pushed")});
        QVERIFY(online.sync());
        QVERIFY(online.sync()); // the own push comes back once
        // The spy is made after the two settling syncs, so their signals are not counted.
        QSignalSpy changes(online.store.get(), &Store::changed);
        QVERIFY(online.sync());
        // A set, because a field may be announced several times in one sync and only whether it
        // was announced matters.
        std::set<Store::Field> told;
        for (const auto& change : changes) {
            told.insert(change.at(0).value<Store::Field>());
        }
        for (const auto field :
             {Store::Field::saved, Store::Field::log, Store::Field::certifications,
              Store::Field::trips, Store::Field::syncConflicts}) {
            QVERIFY2(!told.contains(field), qPrintable(QString::number(static_cast<int>(field))));
        }
        // The status is announced even by an empty sync. This also proves that the spy was
        // listening, without which the absences above would mean nothing.
        QVERIFY(told.contains(Store::Field::syncStatus));
    }

    void pulledRecordsAreAppliedNewestFirst() {
        Online online;
        // The older dive is stored first, so a log that simply kept the order given here would end
        // with Dive-New second and fail the check on index 0.
        online.server.putRecord(email, logRecord("dive-old", 700000000));
        online.server.putRecord(email, logRecord("Dive-New", 800000000));
        QVERIFY(online.sync(false));
        QCOMPARE(online->log().size(), std::size_t{2});
        // The id keeps the capitals it was pulled with; only comparisons of ids ignore case, as
        // the deletion test shows.
        QCOMPARE(QString::fromStdString(online->log()[0].id()), QStringLiteral("Dive-New"));
        // The single non-zero number in the expected status is 2, for the two dives received.
        QCOMPARE(QString::fromStdString(online->sync().syncStatus()),
                 QString::fromStdString(ostrakel::I18n::text(715, 0, 2, 0, 0)));
        // Applying pulled records must not count as a local change, or the next sync would send
        // the same dives back.
        QVERIFY(!online->sync().hasUnsyncedChanges());
        // The pulled records reached their file with the sync's save.
        QVERIFY(online.folders.read("divelog.json").find("Dive-New") != std::string::npos);
    }

    // Feeds applyPulled directly, one item at a time, so each reason for skipping is seen alone.
    // The third plan item has matching ids and a known collection, so only the decoding of its
    // data can stop it.
    void pulledItemsThatDoNotFitAreSkipped() {
        Online online;
        const struct {
            const char* name;
            json item;
        } cases[] = {
            {"id differs from the data", json{{"collection", "log"},
                                              {"id", "a"},
                                              {"data", json{{"id", "b"}}},
                                              {"updatedAt", 1},
                                              {"deleted", false}}},
            {"unknown collection", json{{"collection", "gadgets"},
                                        {"id", "g"},
                                        {"data", json{{"id", "g"}}},
                                        {"updatedAt", 1},
                                        {"deleted", false}}},
            {"plan that does not decode", json{{"collection", "plans"},
                                               {"id", "p"},
                                               {"data", json{{"id", "p"}}},
                                               {"updatedAt", 1},
                                               {"deleted", false}}},
        };
        for (const auto& c : cases) {
            // A skipped item must also stay out of acceptedItems, so that it is not treated
            // further on as a record the Store now holds.
            const auto counts = online->sync().applyPulled({ostrakel::syncItemFromJson(c.item)});
            QVERIFY2(counts.skipped == 1 && counts.received == 0 && counts.acceptedItems.empty(),
                     c.name);
        }
        QVERIFY(online->log().empty());
        QVERIFY(online->saved().empty());
    }

    void deletionsRemoveEveryMatchAndCountOnce() {
        Online online;
        online.server.putRecord(email, logRecord("dive-1", 700000000));
        QVERIFY(online.sync());
        QCOMPARE(online->log().size(), std::size_t{1});
        // Three deletions give a count of one. "DIVE-1" removes the dive stored as "dive-1", as
        // ids match without regard to case; the id that is not held and the unknown collection
        // count neither as deleted nor as skipped.
        const auto counts =
            online->sync().applyPulled({ostrakel::SyncItem{"log", "DIVE-1", std::nullopt, 5, true},
                                        ostrakel::SyncItem{"log", "missing", std::nullopt, 5, true},
                                        ostrakel::SyncItem{"gadgets", "x", std::nullopt, 5, true}});
        QCOMPARE(counts.deleted, 1);
        QCOMPARE(counts.skipped, 0);
        QVERIFY(online->log().empty());
    }

    void recordChangedOnBothSidesIsHeldAsAConflict() {
        Online online;
        auto plan = freshPlan("Mine");
        online->plans().setSaved({plan});
        // This first sync gives both sides a common version, the base. Without it the later check
        // of conflictHasBase could not hold.
        QVERIFY(online.sync());
        plan.name = "Mine, edited";
        online->plans().setSaved({plan});
        // Copied after the local edit, so the two versions differ in their name alone.
        auto theirs = plan;
        theirs.name = "Theirs";
        // The stamp lies an hour ahead of this machine's clock, so the server's version is the
        // newer one by time, and yet it must not simply replace the local edit.
        putPlan(online.server, theirs, nowMs() + 3'600'000);
        QVERIFY(online.sync());
        QCOMPARE(online->sync().syncConflicts().size(), std::size_t{1});
        const auto conflict = online->sync().syncConflicts().front();
        QCOMPARE(QString::fromStdString(conflict.collection), QStringLiteral("plans"));
        // Neither pushed nor applied while held.
        QCOMPARE(QString::fromStdString(online->saved().front().name),
                 QStringLiteral("Mine, edited"));
        QVERIFY(online->sync().hasUnsyncedChanges());
        QVERIFY(online->sync().conflictHasBase(conflict));

        // The server changed the record again after the conflict was shown: the conflict
        // stays, now against that version, and says so.
        theirs.name = "Theirs, again";
        // Two hours ahead, so newer than the version the held conflict was made against. The
        // conflict object passed below still carries the older one, which is how the Store can
        // tell that the choice was made on outdated data.
        putPlan(online.server, theirs, nowMs() + 7'200'000);
        bool done = false;
        online->sync().resolveSyncConflictKeepMine(conflict, [&] { done = true; });
        // The callback fires in this case too, although nothing was settled: it reports the end of
        // the attempt, and the conflict list and message tell how it went.
        QVERIFY(QTest::qWaitFor([&] { return done; }, workBoundMs));
        QCOMPARE(online->sync().syncConflicts().size(), std::size_t{1});
        QCOMPARE(online->message(), nav("conflictPushNewer"));
        QCOMPARE(QString::fromStdString(
                     ostrakel::toJson(*online->sync().syncConflicts().front().theirs.data)
                         .value("name", "")),
                 QStringLiteral("Theirs, again"));

        // Decided against the newest version, keep mine goes through even though the server's
        // stamp is ahead of this clock, and settles the base.
        done = false;
        // Takes the conflict from the Store's list again, not the earlier copy: the copy still
        // refers to the version named "Theirs" and would be turned down once more.
        online->sync().resolveSyncConflictKeepMine(online->sync().syncConflicts().front(),
                                                   [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, workBoundMs));
        QVERIFY(online->sync().syncConflicts().empty());
        const auto record = online.serverRecord("plans", plan.id.lowercaseText());
        QCOMPARE(QString::fromStdString((*record)["data"].value("name", "")),
                 QStringLiteral("Mine, edited"));
        // The version just pushed becomes the new base, so a later edit on either side is compared
        // with it and not with the version from before the conflict. at() throws if the base is
        // absent, which also fails the test.
        const auto base = online->sync().syncBases().at("plans/" + plan.id.lowercaseText());
        QCOMPARE(QString::fromStdString(ostrakel::toJson(base).value("name", "")),
                 QStringLiteral("Mine, edited"));
    }

    void takeServerAppliesThroughThePulledRoad() {
        Online online;
        auto plan = freshPlan("Mine");
        online->plans().setSaved({plan});
        QVERIFY(online.sync());
        plan.name = "Mine, edited";
        online->plans().setSaved({plan});
        auto theirs = plan;
        theirs.name = "Theirs";
        putPlan(online.server, theirs, nowMs() + 3'600'000);
        QVERIFY(online.sync());
        QCOMPARE(online->sync().syncConflicts().size(), std::size_t{1});
        // Counted just before the choice, so the comparison after it shows that taking the
        // server's version works from the copy held in the conflict and sends no request.
        const auto requests = online.server.requests().size();

        // The applied version is no local change for the automatic sync.
        online->sync().resolveSyncConflictTakeServer(online->sync().syncConflicts().front());
        QCOMPARE(online.server.requests().size(), requests);
        QVERIFY(online->sync().syncConflicts().empty());
        QCOMPARE(QString::fromStdString(online->saved().front().name), QStringLiteral("Theirs"));
        // Zero means no change is waiting. Any other value would have the automatic sync push the
        // server's own version back to it.
        QCOMPARE(online->sync().autoSync().policy().pendingChangeAt(), std::int64_t{0});
        // Read without waiting: the plan is already in its file when the call returns.
        QVERIFY(online.folders.read("plans.json").find("Theirs") != std::string::npos);
    }

    void failedPushLeavesTheConflictAsItWas() {
        Online online;
        auto plan = freshPlan("Mine");
        online->plans().setSaved({plan});
        QVERIFY(online.sync());
        plan.name = "Mine, edited";
        online->plans().setSaved({plan});
        auto theirs = plan;
        theirs.name = "Theirs";
        putPlan(online.server, theirs, nowMs() + 3'600'000);
        QVERIFY(online.sync());
        // Copies, not references, taken before the attempt; comparing them as a whole afterwards
        // would catch any change in the conflict or in the bases.
        const auto before = online->sync().syncConflicts();
        const auto bases = online->sync().syncBases();
        // Scripted only after the sync above has finished, so the error meets the push made by
        // keep mine and not an earlier one.
        online.server.script(
            "PUT", "/v1/sync",
            FakeAccountServer::Reply{.status = 500, .body = R"({"error":"server"})"});
        bool done = false;
        online->sync().resolveSyncConflictKeepMine(before.front(), [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, workBoundMs));
        // A failed push must lose nothing: the conflict stays to be decided again, the base is
        // unchanged and the local edit is still there.
        QVERIFY(online->sync().syncConflicts() == before);
        QVERIFY(online->sync().syncBases() == bases);
        QCOMPARE(QString::fromStdString(online->saved().front().name),
                 QStringLiteral("Mine, edited"));
        QCOMPARE(online->message(), nav("conflictPushFailed"));
    }

    void keepMineWithoutALocalVersionDropsTheConflictOffline() {
        Online online;
        // The empty third value is the missing local version. With nothing of its own to push,
        // keep mine has no use for the server.
        ostrakel::SyncRecordConflict conflict{
            "plans", "abc", std::nullopt,
            ostrakel::SyncItem{"plans", "abc", ostrakel::AnyJSON::Object{}, 5, false}};
        // The same conflict is held twice, so the empty list afterwards shows that all matching
        // entries go, not just the first. No callback is passed and nothing is waited for, since
        // the work is done within the call.
        online->sync().setSyncConflicts({conflict, conflict});
        const auto requests = online.server.requests().size();
        online->sync().resolveSyncConflictKeepMine(conflict);
        QVERIFY(online->sync().syncConflicts().empty());
        QCOMPARE(online.server.requests().size(), requests);
    }

    void failedSyncBacksOff() {
        Online online;
        // The script answers one request only; the second sync in this test gets the server's
        // normal reply and succeeds.
        online.server.script(
            "GET", "/v1/sync",
            FakeAccountServer::Reply{.status = 500, .body = R"({"error":"server"})"});
        QVERIFY(online.sync(true));
        QCOMPARE(online->sync().autoSync().policy().failures(), 1);
        // The present time is read after the failure, so the delay itself has to be a little
        // longer than the 25 seconds checked here.
        QVERIFY(online->sync().autoSync().policy().retryAt() >= nowMs() + 25000);
        QVERIFY(!online->showMessage());
        // Only the first ten characters are compared, because the expected text is filled with an
        // empty detail while the real status may carry the error's own.
        QVERIFY(QString::fromStdString(online->sync().syncStatus())
                    .startsWith(QString::fromStdString(ostrakel::I18n::text(717, "")).left(10)));
        // The flag that marks pulled changes being applied has to be down after a failure too;
        // left up, it would outlast the sync it belongs to.
        QVERIFY(!online->sync().autoSync().applying);
        QVERIFY(online.sync(true));
        // One success sets the count back to zero, so a later failure starts again from the first
        // delay.
        QCOMPARE(online->sync().autoSync().policy().failures(), 0);
    }

    void theOutcomeFollowsALanguageSwitch() {
        // In UTF-8 the letters of the Russian alphabet start with the byte D0 or D1, so finding
        // either one is enough to tell Russian text from English here.
        const auto cyrillic = [](const std::string& text) {
            return text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos;
        };
        // The language is shared by the whole process; this puts it back at the end, also when a
        // check fails and returns early.
        const ostrakel::tests::ScopedLanguage restored(ostrakel::I18n::language());
        for (const bool fails : {true, false}) {
            const char* what = fails ? "failed" : "synced";
            Online online;
            online->kits().changeLanguage("en");
            if (fails) {
                online.server.script(
                    "GET", "/v1/sync",
                    FakeAccountServer::Reply{.status = 500, .body = R"({"error":"server"})"});
            }
            // Not quiet, so the outcome goes to the notice as well as to the status line and both
            // can be followed through the switch.
            QVERIFY2(online.sync(false), what);
            const std::string english = online->sync().syncStatus();
            QVERIFY2(!english.empty() && !cyrillic(english), english.c_str());
            QCOMPARE(online->message(), english);

            // The notice and the status line were both said in English; both read Russian now.
            online->kits().changeLanguage("ru");
            const std::string russian = online->sync().syncStatus();
            QVERIFY2(cyrillic(russian), russian.c_str());
            QCOMPARE(online->message(), russian);
            online->kits().changeLanguage("en");
            // Returning to English must give exactly the first text, numbers or error included,
            // which works only if the outcome is kept and worded anew for each language.
            QCOMPARE(online->sync().syncStatus(), english);
        }
    }

    // A quiet sync never shows a notice here, whether signed in or not, but a signed-in one still
    // sets the status. Signed out, an asked-for sync explains itself in the notice and leaves the
    // status empty.
    void messagesQuietAndNot() {
        const struct {
            const char* name;
            bool signedIn;
            bool quiet;
            bool message;
            bool statusSet;
        } cases[] = {
            {"signed out, quiet", false, true, false, false},
            {"signed out, asked", false, false, true, false},
            {"synced, quiet", true, true, false, true},
            {"synced, asked", true, false, true, true},
        };
        for (const auto& c : cases) {
            Online online(true, c.signedIn);
            // The wait's result is not checked, as the table below judges the outcome.
            online.sync(c.quiet);
            QVERIFY2(online->showMessage() == c.message, c.name);
            // Reads as "emptiness is the opposite of statusSet": the check passes when the status
            // is empty and should be, or filled and should be.
            QVERIFY2(online->sync().syncStatus().empty() != c.statusSet, c.name);
            if (!c.signedIn && c.message) {
                QCOMPARE(online->message(), ostrakel::I18n::text(718));
            }
            if (c.signedIn && c.message) {
                QCOMPARE(online->message(), online->sync().syncStatus());
            }
        }
    }

    void noSyncStopsAutomaticSyncOnly() {
        const struct {
            const char* name;
            bool noSync;
            bool recorded;
        } cases[] = {{"variable set, even empty", true, false}, {"variable absent", false, true}};
        for (const auto& c : cases) {
            Online online(c.noSync);
            // The launch sync of a signed-in account runs unless switched off.
            QVERIFY(QTest::qWaitFor([&] { return !online->sync().syncBusy(); }, workBoundMs));
            // Before its start is handled, a launch sync looks the same as no sync at all, so the
            // first wait may pass too early. Turning the event loop once lets it begin, and the
            // second wait then sees it through, so that it cannot pick up the plan saved below.
            QCoreApplication::processEvents();
            QVERIFY(QTest::qWaitFor([&] { return !online->sync().syncBusy(); }, workBoundMs));
            online->plans().setSaved({freshPlan("Watched")});
            // With the variable set the edit is neither noted as pending nor given a timer;
            // without it both happen at once, inside setSaved.
            QVERIFY2((online->sync().autoSync().policy().pendingChangeAt() != 0) == c.recorded,
                     c.name);
            QVERIFY2(online->sync().autoSync().timerArmed() == c.recorded, c.name);
            // A sync asked for by hand works in both cases, which is the "only" in the test's
            // name.
            QVERIFY2(online.sync(), c.name);
            QVERIFY2(online.serverRecord("plans", online->saved().front().id.lowercaseText()),
                     c.name);
        }
    }

    void launchSyncRunsForASignedInAccount() {
        Online online(false);
        // Waits for the status and not for the busy flag, since the flag is also down before the
        // launch sync has begun.
        QVERIFY(QTest::qWaitFor([&] { return !online->sync().syncStatus().empty(); }, workBoundMs));
        QVERIFY(online.server.count("GET", "/v1/sync") >= 1);
        QVERIFY(!online->showMessage());
    }

    void quittingDoesNotWaitForAServerThatDoesNotAnswer() {
        Online online;
        // The server keeps silent until the test lets it answer, or for the work bound: a state
        // that waited for the answer would end only once the server had been let go.
        online.server.hold("GET", "/v1/sync", std::chrono::milliseconds(workBoundMs));
        online->sync().syncNow(true);
        // The store may be dropped only once the server holds the request; dropped earlier, it
        // might end before there was an answer to wait for.
        QVERIFY(QTest::qWaitFor([&] { return online.server.held() == 1; }, workBoundMs));
        QVERIFY(online->sync().syncBusy());
        online.store.reset();
        // The request is still held after the Store is gone, so its destructor came back without
        // the answer.
        QCOMPARE(online.server.held(), std::size_t{1});
        online.server.release();
    }

    void secondCallWhileRunningReturnsAtOnce() {
        Online online;
        online.server.hold("GET", "/v1/sync", std::chrono::milliseconds(workBoundMs));
        online->sync().syncNow(true);
        // The flag is up as soon as syncNow returns, with no turn of the event loop between, and
        // that is what makes the second call see a running sync.
        QVERIFY(online->sync().syncBusy());
        online->sync().syncNow(false);
        QVERIFY(!online->showMessage());
        online.server.release();
        QVERIFY(QTest::qWaitFor([&] { return !online->sync().syncBusy(); }, workBoundMs));
        // One request in all: the second call was dropped, not queued to run after the first.
        QCOMPARE(online.server.count("GET", "/v1/sync"), std::size_t{1});
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::StoreSyncRoadTest)
} // namespace trevanor::tests::store_sync_road_test
#include "store_sync_road_test.moc"
