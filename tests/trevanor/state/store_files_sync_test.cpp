// The trip book in whole syncs of the state against the stand-in account server: trips and
// photo records pushed, pulled and held as conflicts, photo files moved, the photo quota, and
// what the account switch does to trips and photos.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_files_sync_test {

namespace trevanor::tests {

using nlohmann::json;
using ostrakel::tests::FakeAccountServer;

namespace {

// Each test adds this account to its server before it builds a device, since the device signs in
// with it while it is constructed.
constexpr const char* email = "diver@example.org";
constexpr const char* password = "correct horse";

// The bytes begin with the JPEG marker and are filled up to exactly the size asked for: 64 gives
// the marker and 61 fill bytes. A size below three would cut the marker short. Equal arguments
// give equal bytes, so a transferred file can be compared with a new call.
std::string jpeg(std::size_t size, char fill = 'j') {
    std::string bytes("\xFF\xD8\xFF", 3);
    bytes.resize(size, fill);
    return bytes;
}

// The id is taken as written, upper or lower case, and all other fields keep their defaults. The
// conflict test counts on the destination being empty.
ostrakel::Trip trip(const std::string& id, const std::string& name) {
    ostrakel::Trip t;
    t.id = id;
    t.name = name;
    return t;
}

/// One device: a state on its own data folder, signed in to the shared server's account.
struct Device {
    // Members are destroyed in reverse order: the store goes first, then the defaults it was set
    // up with, and last the folder that holds the files.
    Folders folders;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    // The account must already exist on the server. A client of its own signs in here, on the same
    // account.json and the same secret store that the store is given afterwards, so the store
    // starts out signed in. The block ends that client before the store opens the folder.
    explicit Device(FakeAccountServer& server) {
        const auto secrets =
            std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret");
        {
            ostrakel::SyncClient client(folders.dir() / "account.json",
                                        std::make_shared<ostrakel::CurlHttpClient>(), secrets);
            client.setServer(server.baseUrl());
            client.login(email, password, "Trevanor Linux");
        }
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        store = std::make_unique<Store>(
            Store::Setup{.dir = folders.dir(),
                         .defaults = *defaults,
                         .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", ""}},
                         .isolated = false,
                         .secrets = secrets});
    }
    Store* operator->() const { return store.get(); }
    ostrakel::TripBook& book() const { return store->trips().tripBook(); }

    // Starts a sync and runs the event loop until it has ended. True means only that it ended
    // within the bound, not that it succeeded: a sync that failed on a photo gives true as well,
    // so the tests read the outcome from the status. When it is not quiet, the status is also
    // shown as the message.
    bool sync(bool quiet = true) {
        store->sync().syncNow(quiet);
        return QTest::qWaitFor([this] { return !store->sync().syncBusy(); }, workBoundMs);
    }
    // The photo goes straight into the photo store, so the book has to read its records again
    // before it lists the new one. The record as stored is returned, for looking up the file
    // later.
    ostrakel::PhotoRecord addPhoto(const std::string& id, ostrakel::PhotoOwnerKind kind,
                                   const std::string& ownerId, std::size_t size = 64) {
        ostrakel::PhotoRecord templ;
        templ.id = id;
        templ.ownerKind = kind;
        templ.ownerId = ownerId;
        auto stored = book().photoStore().add(jpeg(size), templ);
        book().refreshPhotoRecords();
        return stored;
    }
};

// Collection and id must both match exactly, and a record lacking either key is passed over. The
// deleted flag is not looked at.
std::optional<json> serverRecord(const FakeAccountServer& server, const std::string& collection,
                                 const std::string& id, const std::string& account = email) {
    for (const auto& record : server.records(account)) {
        if (record.value("collection", "") == collection && record.value("id", "") == id) {
            return record;
        }
    }
    return std::nullopt;
}

// The end of the sync status, with the files sent and received. The tests compare only this
// ending, as the text before it is not their concern.
std::string filesPart(int sent, int received) {
    return " \u00B7 " + ostrakel::I18n::text(725, sent, received);
}

} // namespace

// Whole syncs are run over HTTP against a fake server that lives as long as its test. A test
// changes the trip book of a device, syncs, and then looks at the records and files on the server,
// at a second device or at the status the store reports. Changes by others are either made on a
// second device or put on the server directly. Devices share nothing but the server, so whatever
// reaches the second one has travelled through it.
class StoreFilesSyncTest : public QObject {
    Q_OBJECT
private slots:
    // The expected texts are looked up while the tests run, so the language is fixed once before
    // the first of them.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void tripsAndPhotosReachAnotherDevice() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server);
        // The trip is T1 while its photo names t1 as owner: ids match whatever their case. The
        // server files the record under t1, but the data inside keeps T1 as it was entered.
        QVERIFY(a.book().upsert(trip("T1", "Dahab")));
        const auto photo = a.addPhoto("p1", ostrakel::PhotoOwnerKind::trip, "t1");
        QVERIFY(a->sync().hasUnsyncedChanges());
        // The files moving are counted while the sync runs, and no longer once it ended.
        std::vector<std::pair<int, int>> moves;
        // The pairs are files done and files to move: 0 of 1, then 1 of 1, then both back to zero
        // at the end. The watch is cut after this sync, or the later ones of this device would add
        // to the list.
        const auto watch = QObject::connect(a.store.get(), &Store::changed, [&](Store::Field f) {
            if (f == Store::Field::syncFiles) {
                moves.push_back(a->sync().syncFiles());
            }
        });
        QVERIFY(a.sync());
        QObject::disconnect(watch);
        QCOMPARE(moves, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 0}}));
        QVERIFY(!a->sync().hasUnsyncedChanges());
        const auto stored = serverRecord(server, "trips", "t1");
        QVERIFY(stored);
        QCOMPARE((*stored)["data"].value("id", ""), std::string("T1"));
        QVERIFY(serverRecord(server, "photos", "p1"));
        QCOMPARE(server.photo(email, "p1"), std::optional(jpeg(64)));
        QVERIFY(a->sync().syncStatus().ends_with(filesPart(1, 0)));

        Device b(server);
        QVERIFY(b.sync());
        QCOMPARE(b.book().trips().size(), std::size_t(1));
        QCOMPARE(b.book().trips()[0].name, std::string("Dahab"));
        QCOMPARE(b.book().photoRecords().size(), std::size_t(1));
        // The record came from the first device, yet it finds the file on the second one, because
        // the photo has the same id on both.
        QCOMPARE(b.book().photoStore().data(photo), std::optional(jpeg(64)));
        QVERIFY(b->sync().syncStatus().ends_with(filesPart(0, 1)));
        QVERIFY(b.book().usage());
        QCOMPARE(b.book().usage()->count, std::optional<std::int64_t>(1));

        // A trip deleted on one device goes on the other with its photo and file.
        a.book().remove("t1");
        // The photo record goes together with the trip, before any sync. The next two syncs then
        // carry the deletion up from this device and down to the other.
        QVERIFY(a.book().photoRecords().empty());
        QVERIFY(a.sync());
        QVERIFY(b.sync());
        QVERIFY(b.book().trips().empty());
        QVERIFY(b.book().photoRecords().empty());
        QVERIFY(!b.book().photoStore().data(photo));
    }

    void tripEditedOnBothSidesIsHeldUntilSettled() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server);
        QVERIFY(a.book().upsert(trip("t1", "Dahab")));
        QVERIFY(a.sync());

        // Another device's edit, stamped later than anything this one pushes.
        auto theirs = trip("t1", "Dahab north");
        server.putRecord(email, json{{"collection", "trips"},
                                     {"id", "t1"},
                                     {"data", ostrakel::toJson(theirs)},
                                     {"updatedAt", std::int64_t{4'000'000'000'000}},
                                     {"deleted", false}});
        // The same field renamed here: a real collision (edits of other fields would merge).
        auto mine = a.book().trips()[0];
        mine.name = "Dahab south";
        // Changed on this side only, so it would not collide by itself. It shows whether the held
        // trip stays whole and whether settling replaces all of it or just the name.
        mine.destination = "Egypt";
        QVERIFY(a.book().upsert(mine));
        QVERIFY(a.sync());

        QCOMPARE(a->sync().syncConflicts().size(), std::size_t(1));
        // Taken as a copy, since settling the conflict removes it from the list.
        const auto conflict = a->sync().syncConflicts()[0];
        QCOMPARE(conflict.collection, std::string("trips"));
        QCOMPARE(a.book().trips()[0].name, std::string("Dahab south"));
        QCOMPARE(a.book().trips()[0].destination, std::string("Egypt"));
        // While the conflict is open the diver's own version stays in the book and still counts as
        // not synced.
        QVERIFY(a->sync().hasUnsyncedChanges());

        // The server's trip replaces the whole of the local one, so the destination becomes empty
        // again along with the change of name.
        a->sync().resolveSyncConflictTakeServer(conflict);
        QVERIFY(a->sync().syncConflicts().empty());
        QCOMPARE(a.book().trips()[0].name, std::string("Dahab north"));
        QCOMPARE(a.book().trips()[0].destination, std::string());
    }

    void pulledDeletionsTakeThePhotosOfTheirDivesAndSites() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server);
        const auto dive = a.addPhoto("p-dive", ostrakel::PhotoOwnerKind::dive, "d1");
        // The counterpart: its dive d2 is not deleted, so this photo has to survive the sync that
        // removes the other two.
        const auto other = a.addPhoto("p-other", ostrakel::PhotoOwnerKind::dive, "d2");
        a.book().setPrefs({true, true});
        const auto site = a.addPhoto("p-site", ostrakel::PhotoOwnerKind::site, "s1");
        QVERIFY(a.sync());
        // Another device deleted the dive and the site, which never reached this one.
        for (const auto& [collection, id] : {std::pair{"log", "D1"}, std::pair{"sites", "S1"}}) {
            server.putRecord(
                email,
                json{{"collection", collection}, {"id", id}, {"updatedAt", 99}, {"deleted", true}});
        }
        QVERIFY(a.sync());
        QCOMPARE(a.book().photoRecords().size(), std::size_t(1));
        QCOMPARE(a.book().photoRecords()[0].id, other.id);
        QVERIFY(!a.book().photoStore().data(dive));
        QVERIFY(!a.book().photoStore().data(site));
    }

    void photoQuotaRefusalIsReportedAndTheSyncSucceeds() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        // The first limit is for all photos together: the first one takes 80 of 100 bytes, and the
        // second would bring the sum to 160 and is refused. Each is far below the second limit.
        server.setPhotoLimits(100, 10'000);
        Device a(server);
        a.addPhoto("p1", ostrakel::PhotoOwnerKind::trip, "t1", 80);
        a.addPhoto("p2", ostrakel::PhotoOwnerKind::trip, "t1", 80);
        QVERIFY(a.sync(false));
        QVERIFY(a.book().quotaError());
        const auto description = a.book().quotaError()->errorDescription();
        QVERIFY(a->sync().syncStatus().ends_with(filesPart(1, 0) + "\n" + description));
        QCOMPARE(a->message(), a->sync().syncStatus());
        // A full quota does not make the sync a failed one: its time is recorded, and the refusal
        // is added to the status as a line of its own.
        QVERIFY(a->sync().syncAccount().lastSyncAt);
        QVERIFY(!server.photo(email, "p2"));
    }

    void failedPhotoTransferFailsTheSyncAndKeepsThePosition() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server);
        QVERIFY(a.book().upsert(trip("t1", "Dahab")));
        a.addPhoto("p1", ostrakel::PhotoOwnerKind::trip, "t1");
        // This answer serves one request only. The first sync fails on it, and the second reaches
        // the server's normal handling and delivers the photo.
        server.script("PUT", "/v1/photos/p1", {500, R"({"detail":"boom"})"});
        QVERIFY(a.sync());
        // Only the first ten bytes of the failure text are compared, since the rest depends on the
        // error put into it.
        QVERIFY(a->sync().syncStatus().starts_with(ostrakel::I18n::text(717, "").substr(0, 10)));
        // The position stays at the start although the trip was part of the same sync, so the next
        // sync asks for everything again instead of skipping what this one did not finish.
        QCOMPARE(a->sync().syncAccount().lastServerTime, std::int64_t(0));
        QVERIFY(a.book().photoStore().hasFile("p1"));
        QVERIFY(a.sync());
        QCOMPARE(server.photo(email, "p1"), std::optional(jpeg(64)));
    }

    void photoQuotaFromTheServersConfiguration() {
        // A fraction is cut off, not rounded: 750.8 gives 750. Zero, a negative number, a text or
        // a missing key all lead to 500. The refused answer carries a valid 2000 on purpose, so
        // the status alone must rule it out.
        const struct {
            const char* name;
            int status;
            const char* body;
            std::int64_t quotaMb;
        } cases[] = {
            {"a quota", 200, R"({"photoQuotaMb":2000})", 2000},
            {"a fraction", 200, R"({"photoQuotaMb":750.8})", 750},
            {"zero", 200, R"({"photoQuotaMb":0})", 500},
            {"negative", 200, R"({"photoQuotaMb":-4})", 500},
            {"a text", 200, R"({"photoQuotaMb":"2000"})", 500},
            {"missing", 200, R"({})", 500},
            {"refused", 500, R"({"photoQuotaMb":2000})", 500},
        };
        for (const auto& c : cases) {
            FakeAccountServer server;
            server.addUser(email, password, "Ada Diver");
            server.script("GET", "/v1/app/config", {c.status, c.body});
            Device a(server);
            bool done = false;
            // The callback comes after a refused answer as well; otherwise the wait below would
            // run out for that case.
            a->sync().refreshPhotoQuota([&] { done = true; });
            QVERIFY2(QTest::qWaitFor([&] { return done; }, workBoundMs), c.name);
            QVERIFY2(a.book().quotaMb() == c.quotaMb, c.name);
            // The quota outlives the run.
            a.store.reset();
            // The store is gone by now, and the defaults are read anew from their folder. The trip
            // book built on them can therefore know the quota only from what was written to disk.
            a.defaults = std::make_unique<Defaults>(Defaults::configFolder());
            QVERIFY2(ostrakel::TripBook(a.folders.dir(), ostrakel::Date::now, a.defaults.get())
                             .quotaMb() == c.quotaMb,
                     c.name);
        }
    }

    void accountSwitchWipesOrKeepsTripPhotos() {
        for (const bool wipe : {true, false}) {
            FakeAccountServer server;
            server.addUser(email, password, "Ada Diver");
            server.addUser("bo@example.org", "bo-password", "Bo");
            Device a(server);
            // Signing out leaves the account but not the data, so what is added next belongs to a
            // device that last used the first account.
            a->account().signOut();
            // A device holding nothing but a trip and a photo still asks.
            QVERIFY(a.book().upsert(trip("t1", "Dahab")));
            const auto photo = a.addPhoto("p1", ostrakel::PhotoOwnerKind::trip, "t1");
            bool finished = false;
            a->account().login("bo@example.org", "bo-password", false, {},
                               [&] { finished = true; });
            QVERIFY(
                QTest::qWaitFor([&] { return finished && !a->sync().syncBusy(); }, workBoundMs));
            // The sign-in stops at a question. The trip and the photo are neither removed nor
            // handed to the new account until one of the two answers is given.
            QVERIFY(a->account().switchPrompt());

            if (wipe) {
                a->account().resolveSwitchWipe();
            } else {
                a->account().resolveSwitchMerge();
            }
            // No sync is started by the test here, so after a merge it is the answer itself that
            // has to send the trip and the photo to the new account.
            QVERIFY(QTest::qWaitFor([&] { return !a->sync().syncBusy(); }, workBoundMs));
            // Wiping must leave nothing on the device and nothing on the new account. Keeping must
            // leave trip, record and file in place and bring both the trip and the photo to the
            // server.
            QCOMPARE(a.book().trips().empty(), wipe);
            QCOMPARE(a.book().photoRecords().empty(), wipe);
            QCOMPARE(a.book().photoStore().data(photo).has_value(), !wipe);
            QCOMPARE(server.photo("bo@example.org", "p1").has_value(), !wipe);
            QCOMPARE(serverRecord(server, "trips", "t1", "bo@example.org").has_value(), !wipe);
        }
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::StoreFilesSyncTest)
} // namespace trevanor::tests::store_files_sync_test
#include "store_files_sync_test.moc"
