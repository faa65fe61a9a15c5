// Two devices on one account, each on its own data folder, editing the same plan while the
// server is away: both sync, in both orders, with equal and with skewed clocks, and no change
// is lost in silence.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/secret_store.hpp"

namespace trevanor::tests::store_sync_devices_test {

namespace trevanor::tests {

using ostrakel::tests::FakeAccountServer;

namespace {

// The same pair registers the user on the fake server and signs in both devices, which is what
// puts them on one account.
constexpr const char* email = "diver@example.org";
constexpr const char* password = "correct horse";

/// One device: a state on its own folder, signed in to the shared server, its clock `skew` off.
struct Device {
    // Members are destroyed in reverse order, so the store goes first, while the settings and the
    // folder it was built on still exist. Keep it declared last.
    Folders folders;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    // Signs in with a short-lived client that leaves its account file and secret in the device's
    // folder. The store is built afterwards over the same folder and the same secret store, and so
    // starts out signed in. The server must be running and know the user before a Device is made.
    Device(const FakeAccountServer& server, std::chrono::milliseconds skew) {
        const auto secrets =
            std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret");
        {
            ostrakel::SyncClient client(folders.dir() / "account.json",
                                        std::make_shared<ostrakel::CurlHttpClient>(), secrets);
            client.setServer(server.baseUrl());
            client.login(email, password, "Trevanor Linux");
        }
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        StoreTiming timing;
        // Gives this device a clock of its own within one process: a positive skew puts it ahead,
        // a negative one behind.
        timing.clockSkew = skew;
        store = std::make_unique<Store>(
            Store::Setup{.dir = folders.dir(),
                         .defaults = *defaults,
                         .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", ""}},
                         .isolated = false,
                         .timing = timing,
                         .secrets = secrets});
    }
    // The arrow reaches the store and the dot reaches the device, so a->plans() is the program's
    // own interface and a.sync() the helper below.
    Store* operator->() const { return store.get(); }

    // Starts a sync and keeps the event loop running until it is no longer busy. True means it
    // ended within the time bound, not that it succeeded, so the tests check the resulting plans
    // and conflicts as well.
    bool sync() {
        store->sync().syncNow(true);
        return QTest::qWaitFor([this] { return !store->sync().syncBusy(); }, workBoundMs);
    }
    // Needs at least one saved plan, since front() of an empty list is undefined; a new device has
    // one only after setSaved() or a first sync.
    ostrakel::PlanInput plan() const { return store->saved().front(); }
    // Changes a copy and hands it back as the whole list, so the device is expected to hold one
    // plan and a second would be dropped. savedAt is renewed the way a fresh save would do it.
    void edit(const std::function<void(ostrakel::PlanInput&)>& change) {
        auto plan = store->saved().front();
        change(plan);
        plan.savedAt = ostrakel::Date::now();
        store->plans().setSaved({plan});
    }
};

using namespace std::chrono_literals;

} // namespace

// The tests share one pattern: A saves a plan and both devices sync, which gives them a common
// starting point. Both then edit without syncing in between, and the order of the later syncs
// decides who meets whose change.
class StoreSyncDevicesTest : public QObject {
    Q_OBJECT
private slots:
    // The edits touch different fields, so they have to merge without asking. With clocks an hour
    // apart, letting the newer record win as a whole would lose one of the edits, and which one
    // would depend on the clocks.
    void offlineEditsOfOnePlanSurviveBothSyncs() {
        const struct {
            const char* name;
            std::chrono::milliseconds skewA, skewB;
            bool aFirst;
        } clocks[] = {
            {"equal clocks, A syncs first", 0ms, 0ms, true},
            {"equal clocks, B syncs first", 0ms, 0ms, false},
            {"A an hour ahead, A first", 1h, 0ms, true},
            {"A an hour ahead, B first", 1h, 0ms, false},
            {"B an hour behind, A first", 0ms, -1h, true},
            {"B an hour behind, B first", 0ms, -1h, false},
        };
        for (const auto& c : clocks) {
            // Different fields: both changes end on both devices and on the server.
            FakeAccountServer server;
            server.addUser(email, password, "Ada Diver");
            Device a(server, c.skewA);
            Device b(server, c.skewB);
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.id = ostrakel::Uuid::random();
            plan.name = "Shared";
            a->plans().setSaved({plan});
            QVERIFY2(a.sync(), c.name);
            QVERIFY2(b.sync(), c.name);
            // B must have received the plan before the edits begin; without that common version
            // there would be nothing to tell the two changes apart by.
            QVERIFY2(b->saved().size() == 1, c.name);

            // Offline: A renames the plan, B changes the gradient factors.
            a.edit([](auto& p) { p.name = "Renamed on A"; });
            b.edit([](auto& p) {
                p.settings.sacBottom = 22;
                p.settings.sacDeco = 17;
            });
            Device& first = c.aFirst ? a : b;
            Device& second = c.aFirst ? b : a;
            QVERIFY2(first.sync(), c.name);
            QVERIFY2(second.sync(), c.name);
            // Three syncs are needed: the first device sends its edit, the second fetches it,
            // merges its own and sends the result, and the first then fetches the merged plan.
            QVERIFY2(first.sync(), c.name);
            for (Device* device : {&a, &b}) {
                QVERIFY2(device->store->sync().syncConflicts().empty(), c.name);
                QVERIFY2(device->plan().name == "Renamed on A", c.name);
                QVERIFY2(device->plan().settings.sacBottom == 22 &&
                             device->plan().settings.sacDeco == 17,
                         c.name);
                // A device that still had something to send would mean the two had not settled on
                // the same plan.
                QVERIFY2(!device->store->sync().hasUnsyncedChanges(), c.name);
            }
        }
    }

    // Both devices rename the plan, so neither change can be taken quietly. Whoever syncs second
    // holds the conflict, whichever clock is ahead.
    void theSameFieldChangedTwiceReachesTheConflictScreen() {
        const struct {
            const char* name;
            std::chrono::milliseconds skewA, skewB;
            bool aFirst;
        } clocks[] = {
            {"equal clocks, A first", 0ms, 0ms, true},
            {"equal clocks, B first", 0ms, 0ms, false},
            {"second device behind", 0ms, -1h, true},
            {"second device ahead", 0ms, 1h, true},
        };
        for (const auto& c : clocks) {
            FakeAccountServer server;
            server.addUser(email, password, "Ada Diver");
            Device a(server, c.skewA);
            Device b(server, c.skewB);
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.id = ostrakel::Uuid::random();
            plan.name = "Shared";
            a->plans().setSaved({plan});
            QVERIFY2(a.sync() && b.sync(), c.name);

            a.edit([](auto& p) { p.name = "Name from A"; });
            b.edit([](auto& p) { p.name = "Name from B"; });
            Device& first = c.aFirst ? a : b;
            Device& second = c.aFirst ? b : a;
            const std::string firstName = c.aFirst ? "Name from A" : "Name from B";
            const std::string secondName = c.aFirst ? "Name from B" : "Name from A";
            // && runs the second sync only after the first has ended, and the outcome depends on
            // that order.
            QVERIFY2(first.sync() && second.sync(), c.name);

            // The first device's change stays on the server; the second holds a conflict.
            QVERIFY2(first->sync().syncConflicts().empty(), c.name);
            QVERIFY2(second->sync().syncConflicts().size() == 1, c.name);
            QVERIFY2(second.plan().name == secondName, c.name);
            QVERIFY2(first.sync(), c.name);
            // Syncing the first device again brings it nothing new: the second device's name is
            // held back until the conflict is resolved.
            QVERIFY2(first.plan().name == firstName, c.name);

            // Keep mine wins, whatever the second device's clock says.
            bool done = false;
            // Resolving takes a round trip to the server and reports back through the callback, so
            // the test waits for the flag before it looks at the conflicts.
            second->sync().resolveSyncConflictKeepMine(second->sync().syncConflicts().front(),
                                                       [&] { done = true; });
            QVERIFY2(QTest::qWaitFor([&] { return done; }, workBoundMs), c.name);
            QVERIFY2(second->sync().syncConflicts().empty(), c.name);
            QVERIFY2(first.sync(), c.name);
            // The second device's name reaches the first only through the server, so this proves
            // that the choice was sent and not just kept locally.
            QVERIFY2(first.plan().name == secondName, c.name);
        }
    }

    // A's clock is two hours ahead, so by time alone its version would look newer than the merge
    // made on B. The merged plan still has to replace it.
    void mergeWinsWithTheClockBehind() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server, 2h);
        Device b(server, 0ms);
        auto plan = ostrakel::PlanInput::sampleTech();
        plan.id = ostrakel::Uuid::random();
        plan.name = "Shared";
        a->plans().setSaved({plan});
        QVERIFY(a.sync() && b.sync());
        a.edit([](auto& p) {
            p.name = "From A";
            p.settings.sacBottom = 24;
        });
        b.edit([](auto& p) {
            p.name = "From B";
            p.settings.sacDeco = 12;
        });
        QVERIFY(a.sync() && b.sync());
        // One colliding field holds back the whole plan as a single conflict, although the other
        // two changes do not touch each other.
        QCOMPARE(b->sync().syncConflicts().size(), std::size_t{1});
        // Merging field by field needs the last common version: comparing both sides with it shows
        // which of them changed a field.
        QVERIFY(b->sync().conflictHasBase(b->sync().syncConflicts().front()));
        bool done = false;
        b->sync().resolveSyncConflictMerge(b->sync().syncConflicts().front(), [&] { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, workBoundMs));
        QVERIFY(b->sync().syncConflicts().empty());
        QVERIFY(a.sync());
        // The merge keeps every change that did not collide; the local name stood.
        QCOMPARE(QString::fromStdString(a.plan().name), QStringLiteral("From B"));
        // A alone changed sacBottom to 24 and B alone changed sacDeco to 12, so both values
        // survive; the name changed on both sides and is taken from B, where the merge was made.
        QCOMPARE(a.plan().settings.sacBottom, 24.0);
        QCOMPARE(a.plan().settings.sacDeco, 12.0);
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::StoreSyncDevicesTest)
} // namespace trevanor::tests::store_sync_devices_test
#include "store_sync_devices_test.moc"
