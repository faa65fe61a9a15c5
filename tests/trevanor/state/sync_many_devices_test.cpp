// Two and three devices on one account, each on its own data folder, edit plans, log entries,
// trips and certification cards offline and sync in seeded random orders (clocks an hour off, a
// device killed mid-sync, a push reply lost after the server did the work): no edit is lost,
// no record duplicated or brought back, and once every conflict is answered the devices hold
// the same records. TREVANOR_SYNC_ROUNDS (rounds per run) and TREVANOR_SYNC_SEED replay
// other rounds.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_resolution.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <fmt/format.h>

#include <functional>
#include <random>

namespace trevanor::tests::sync_many_devices_test {

namespace trevanor::tests {

using ostrakel::tests::FakeAccountServer;
using namespace std::chrono_literals;

namespace {

constexpr const char* email = "diver@example.org";
constexpr const char* password = "correct horse";

enum class Kind { plan, log, trip, card };
constexpr Kind kinds[] = {Kind::plan, Kind::log, Kind::trip, Kind::card};

/// Two fields a diver edits per kind; the plan's second one is a number, which "keep both"
/// cannot join: it ends as one of the values written.
constexpr const char* fieldNames[][2] = {
    {"name", "sacBottom"}, {"notes", "site"}, {"notes", "name"}, {"notes", "instructor"}};

bool numeric(Kind kind, int field) {
    return kind == Kind::plan && field == 1;
}

/// kind, id -> field values as text.
using Fields = std::array<std::string, 2>;
using Records = std::map<std::pair<Kind, std::string>, Fields>;

/// Waits until `done` holds, checking it every millisecond while events run: the hundreds of
/// syncs of a run would spend most of their time in coarser polling.
template <class Done> bool waitFor(Done done, int timeoutMs = 30000) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs) {
            loop.quit();
        }
    });
    check.start(1);
    loop.exec();
    return done();
}

std::string uuidFrom(std::mt19937_64& random) {
    const auto a = random();
    const auto b = random();
    return fmt::format("{:08x}-{:04x}-4{:03x}-8{:03x}-{:012x}", a >> 32, (a >> 16) & 0xffff,
                       a & 0xfff, b >> 52 & 0xfff, b & 0xffffffffffffULL);
}

std::string number(double value) {
    return fmt::format("{}", value);
}

/// Folders in memory where there is such a file system: every save flushes its files, and a
/// run makes thousands of saves.
std::unique_ptr<Folders> memoryFolders() {
    const QByteArray before = qgetenv("TMPDIR");
    const bool hadBefore = qEnvironmentVariableIsSet("TMPDIR");
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        qputenv("TMPDIR", "/dev/shm");
    }
    auto folders = std::make_unique<Folders>();
    if (hadBefore) {
        qputenv("TMPDIR", before);
    } else {
        qunsetenv("TMPDIR");
    }
    return folders;
}

/// The stand-in server reached in process: the same requests, answers, scripts and lost replies
/// as over loopback, without a socket per request. The seeded rounds test the sync road, not the
/// wire, which the named cases below still cross.
class InProcessHttp : public ostrakel::HttpClient {
public:
    explicit InProcessHttp(FakeAccountServer& server) : server_(server), base_(server.baseUrl()) {}

    ostrakel::HttpReply send(const ostrakel::HttpRequest& request) override {
        if (!request.url.starts_with(base_)) {
            throw ostrakel::NetworkError(ostrakel::NetworkError::Code::cannotFindHost, request.url);
        }
        std::vector<std::pair<std::string, std::string>> headers;
        for (const auto& header : request.headers) {
            headers.emplace_back(header.name, header.value);
        }
        const auto served = server_.serve(request.method, request.url.substr(base_.size()), headers,
                                          request.body.value_or(std::string()));
        if (served.lost) {
            throw ostrakel::NetworkError(ostrakel::NetworkError::Code::networkConnectionLost,
                                         "the reply broke off");
        }
        ostrakel::HttpReply reply;
        reply.status = served.status;
        reply.body = served.body;
        reply.contentLength = static_cast<std::int64_t>(served.body.size());
        for (const auto& [name, value] : served.headers) {
            if (QString::fromStdString(name).compare(QStringLiteral("Content-Type"),
                                                     Qt::CaseInsensitive) == 0) {
                reply.contentType = value;
            }
            reply.headers.push_back({name, value});
        }
        return reply;
    }

private:
    FakeAccountServer& server_;
    std::string base_;
};

/// One device: a state on its own folder, signed in to the shared server, its clock `skew` off.
struct Device {
    std::unique_ptr<Folders> folderOwner = memoryFolders();
    Folders& folders = *folderOwner;
    std::shared_ptr<ostrakel::FileSecretStore> secrets;
    std::unique_ptr<Defaults> defaults;
    std::chrono::milliseconds skew;
    /// Over loopback when null.
    std::shared_ptr<ostrakel::HttpClient> http;
    std::unique_ptr<Store> store;

    Device(FakeAccountServer& server, std::chrono::milliseconds clockSkew, bool inProcess = false)
        : secrets(std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret")),
          defaults(std::make_unique<Defaults>(Defaults::configFolder())), skew(clockSkew) {
        if (inProcess) {
            http = std::make_shared<InProcessHttp>(server);
        }
        {
            ostrakel::SyncClient client(folders.dir() / "account.json",
                                        http ? http : std::make_shared<ostrakel::CurlHttpClient>(),
                                        secrets);
            client.setServer(server.baseUrl());
            client.login(email, password, "Trevanor Linux");
        }
        open();
    }
    Store* operator->() const { return store.get(); }

    void open() {
        store.reset();
        StoreTiming timing;
        timing.clockSkew = skew;
        store = std::make_unique<Store>(
            Store::Setup{.dir = folders.dir(),
                         .defaults = *defaults,
                         .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", ""}},
                         .isolated = false,
                         .timing = timing,
                         .http = http,
                         .secrets = secrets});
    }

    bool idle() const {
        return waitFor([this] { return !store->sync().syncBusy(); }, 30000);
    }
    bool sync() {
        store->sync().syncNow(true);
        return idle();
    }

    // --- The records as the diver edits them ---

    Records records() const {
        Records out;
        for (const auto& plan : store->saved()) {
            out[{Kind::plan, plan.id.lowercaseText()}] = {plan.name,
                                                          number(plan.settings.sacBottom)};
        }
        for (const auto& entry : store->diveLog().logEntries()) {
            out[{Kind::log, entry.id.lowercaseText()}] = {entry.notes, entry.site};
        }
        for (const auto& trip : store->trips().tripBook().sorted(0, "UTC")) {
            out[{Kind::trip, trip.id}] = {trip.notes, trip.name};
        }
        for (const auto& card : store->certCards().certificationCards()) {
            out[{Kind::card, card.id.lowercaseText()}] = {card.notes, card.instructor};
        }
        return out;
    }

    void create(Kind kind, const std::string& id, const Fields& values) {
        const auto uuid = *ostrakel::Uuid::parse(id);
        switch (kind) {
        case Kind::plan: {
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.id = uuid;
            plan.name = values[0];
            plan.settings.sacBottom = std::stod(values[1]);
            plan.savedAt = ostrakel::Date::now();
            auto saved = store->saved();
            saved.push_back(plan);
            store->plans().setSaved(saved);
            break;
        }
        case Kind::log: {
            ostrakel::DiveLogEntry entry;
            entry.id = uuid;
            entry.notes = values[0];
            entry.site = values[1];
            entry.maxDepthM = 18.4;
            entry.durationMin = 42;
            store->logDrafts().saveLogDraft(entry);
            break;
        }
        case Kind::trip: {
            ostrakel::Trip trip;
            trip.id = id;
            trip.notes = values[0];
            trip.name = values[1];
            QVERIFY(store->trips().tripBook().upsert(trip));
            break;
        }
        case Kind::card: {
            ostrakel::DiverCertification card;
            card.id = uuid;
            card.level = "Cave";
            card.notes = values[0];
            card.instructor = values[1];
            store->certCards().upsertCertification(card);
            break;
        }
        }
        QVERIFY(store->persist());
    }

    void edit(Kind kind, const std::string& id, int field, const std::string& value) {
        const auto uuid = ostrakel::Uuid::parse(id);
        switch (kind) {
        case Kind::plan: {
            auto saved = store->saved();
            for (auto& plan : saved) {
                if (plan.id == *uuid) {
                    if (field == 0) {
                        plan.name = value;
                    } else {
                        plan.settings.sacBottom = std::stod(value);
                    }
                    plan.savedAt = ostrakel::Date::now();
                }
            }
            store->plans().setSaved(saved);
            break;
        }
        case Kind::log:
            for (auto entry : store->diveLog().logEntries()) {
                if (entry.id == *uuid) {
                    (field == 0 ? entry.notes : entry.site) = value;
                    store->diveLog().updateLog(entry);
                }
            }
            break;
        case Kind::trip: {
            auto trip = store->trips().tripBook().trip(id);
            QVERIFY(trip);
            (field == 0 ? trip->notes : trip->name) = value;
            QVERIFY(store->trips().tripBook().upsert(*trip));
            break;
        }
        case Kind::card:
            for (auto card : store->certCards().certificationCards()) {
                if (card.id == *uuid) {
                    (field == 0 ? card.notes : card.instructor) = value;
                    card.updatedAt = ostrakel::Date::now();
                    store->certCards().upsertCertification(card);
                }
            }
            break;
        }
        QVERIFY(store->persist());
    }

    void remove(Kind kind, const std::string& id) {
        const auto uuid = ostrakel::Uuid::parse(id);
        switch (kind) {
        case Kind::plan: {
            auto saved = store->saved();
            std::erase_if(saved, [&](const auto& p) { return p.id == *uuid; });
            store->plans().setSaved(saved);
            break;
        }
        case Kind::log:
            store->diveLog().deleteLog(*uuid);
            break;
        case Kind::trip:
            store->trips().tripBook().remove(id);
            break;
        case Kind::card:
            for (const auto& card : store->certCards().certificationCards()) {
                if (card.id == *uuid) {
                    store->certCards().deleteCertification(card);
                }
            }
            break;
        }
        QVERIFY(store->persist());
    }

    /// Answers every held conflict as a careful diver would: a deletion against an edit keeps
    /// the edited record; otherwise both texts are kept and, for a number, `pickTheirs` says
    /// which side. Returns false when an answer did not end.
    bool answerAll(std::mt19937_64& random) {
        for (int guard = 0; guard < 8 && !store->sync().syncConflicts().empty(); ++guard) {
            const auto conflict = store->sync().syncConflicts().front();
            const bool deletedHere = !conflict.mine || conflict.mine->deleted;
            const bool deletedThere = conflict.theirs.deleted || !conflict.theirs.data;
            bool done = false;
            if (deletedHere && deletedThere) {
                store->sync().resolveSyncConflictTakeServer(conflict);
                done = true;
            } else if (deletedHere) {
                store->sync().resolveSyncConflictTakeServer(conflict);
                done = true;
            } else if (deletedThere) {
                store->sync().resolveSyncConflictKeepMine(conflict, [&] { done = true; });
            } else {
                const auto rows =
                    ostrakel::SyncResolution::rows(conflict, store->sync().conflictBase(conflict));
                std::map<std::string, ostrakel::SyncResolution::Pick> picks;
                for (const auto& row : rows) {
                    picks[row.path] = ostrakel::SyncResolution::joinable(row)
                                          ? ostrakel::SyncResolution::Pick::both
                                      : random() % 2 ? ostrakel::SyncResolution::Pick::theirs
                                                     : ostrakel::SyncResolution::Pick::mine;
                }
                store->sync().resolveSyncConflictFields(conflict, picks, [&] { done = true; });
            }
            if (!waitFor([&] { return done; }, 30000)) {
                return false;
            }
        }
        return true;
    }

    /// Every synced record in the wire's form, by key: the same bytes on every device.
    std::map<std::string, std::string> wire() const {
        std::map<std::string, std::string> out;
        for (const auto& item : store->sync().localSnapshot()) {
            out[item.collection + "/" + item.id] =
                item.data ? ostrakel::toJson(*item.data).dump() : std::string("null");
        }
        return out;
    }
};

/// What one round wrote, for the checks once it is over.
struct RoundLog {
    /// Every value written to a field this round.
    std::map<std::pair<Kind, std::string>, std::array<std::vector<std::string>, 2>> writes;
    std::set<std::pair<Kind, std::string>> deleted;
    std::set<std::pair<Kind, std::string>> created;
};

struct Rounds {
    std::mt19937_64 random;
    FakeAccountServer server;
    std::vector<std::unique_ptr<Device>> devices;
    Records model; ///< the records every device holds between rounds
    int token = 0;

    Rounds(std::uint64_t seed, std::size_t count) : random(seed) {
        server.addUser(email, password, "Ada Diver");
        const std::chrono::milliseconds skews[] = {0ms, 1h, -1h};
        for (std::size_t i = 0; i < count; ++i) {
            devices.push_back(std::make_unique<Device>(server, skews[i % 3], true));
        }
    }

    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random() % n); }

    std::string nextValue(Kind kind, int field) {
        ++token;
        return numeric(kind, field) ? number(10 + token % 20) : fmt::format("t{}", token);
    }

    /// Offline edits of one round on every device: at most one operation per record and
    /// device, so each write is an edit the diver made on purpose.
    void editOffline(RoundLog& log) {
        for (std::size_t d = 0; d < devices.size(); ++d) {
            auto& device = *devices[d];
            std::set<std::pair<Kind, std::string>> touched;
            const auto operations = 1 + pick(3);
            for (std::size_t op = 0; op < operations; ++op) {
                const auto choice = pick(10);
                if (model.size() < 4 || choice == 0) {
                    const Kind kind = kinds[pick(4)];
                    const auto id = uuidFrom(random);
                    const Fields values{nextValue(kind, 0), nextValue(kind, 1)};
                    device.create(kind, id, values);
                    log.created.insert({kind, id});
                    for (int f = 0; f < 2; ++f) {
                        log.writes[{kind, id}][static_cast<std::size_t>(f)].push_back(
                            values[static_cast<std::size_t>(f)]);
                    }
                    continue;
                }
                auto it = model.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(pick(model.size())));
                const auto key = it->first;
                if (!touched.insert(key).second) {
                    continue;
                }
                if (choice == 1) {
                    device.remove(key.first, key.second);
                    log.deleted.insert(key);
                } else {
                    const int field = static_cast<int>(pick(2));
                    const auto value = nextValue(key.first, field);
                    device.edit(key.first, key.second, field, value);
                    log.writes[key][static_cast<std::size_t>(field)].push_back(value);
                }
            }
        }
    }

    /// Syncs in a random order; now and then a device is killed while its sync runs (its
    /// state abandoned and its folder reopened) or a push reply is lost after the server
    /// stored it.
    bool syncRandomly() {
        const auto syncs = devices.size() + pick(devices.size());
        for (std::size_t i = 0; i < syncs; ++i) {
            auto& device = *devices[pick(devices.size())];
            const auto event = pick(12);
            if (event == 0) {
                const auto before = server.count("PUT", "/v1/sync");
                const auto pulls = server.count("GET", "/v1/sync");
                device->sync().syncNow(true);
                // Killed once the server has seen the push (or, with nothing to push, the pull).
                const bool reached = waitFor(
                    [&] {
                        return server.count("PUT", "/v1/sync") > before ||
                               (server.count("GET", "/v1/sync") > pulls &&
                                !device->sync().syncBusy());
                    },
                    30000);
                device.open();
                if (!reached) {
                    return false;
                }
                continue;
            }
            if (event == 1) {
                server.loseReplies("PUT", "/v1/sync");
            }
            if (!device.sync()) {
                return false;
            }
        }
        return true;
    }

    /// Answers, then syncs every device in turn until a whole pass has nothing held and
    /// nothing to send.
    bool settle() {
        for (int pass = 0; pass < 12; ++pass) {
            // Quiet once a whole pass sent nothing: every device then pulled the last push.
            const auto pushes = server.count("PUT", "/v1/sync");
            bool answered = false;
            for (auto& device : devices) {
                answered = answered || !device->store->sync().syncConflicts().empty();
                if (!device->answerAll(random) || !device->sync()) {
                    return false;
                }
                answered = answered || !device->store->sync().syncConflicts().empty();
            }
            if (!answered && server.count("PUT", "/v1/sync") == pushes) {
                return std::none_of(devices.begin(), devices.end(), [](const auto& device) {
                    return device->store->sync().hasUnsyncedChanges();
                });
            }
        }
        return false;
    }

    /// Checks a settled round against what it wrote; empty when every edit survived.
    std::string check(const RoundLog& log) const {
        const auto records = devices.front()->records();
        const auto wire = devices.front()->wire();
        for (std::size_t d = 1; d < devices.size(); ++d) {
            if (devices[d]->records() != records) {
                return fmt::format("device {} holds other records", d);
            }
            if (devices[d]->wire() != wire) {
                return fmt::format("device {} holds other bytes", d);
            }
        }
        // Plans compare as stored values, saved times to the last digit.
        auto byId = [](std::vector<ostrakel::PlanInput> plans) {
            std::sort(plans.begin(), plans.end(),
                      [](const auto& a, const auto& b) { return a.id < b.id; });
            return plans;
        };
        for (std::size_t d = 1; d < devices.size(); ++d) {
            if (byId(devices[d]->store->saved()) != byId(devices.front()->store->saved())) {
                return fmt::format("device {} stored other plan values", d);
            }
        }
        for (const auto& [key, fields] : log.writes) {
            const auto found = records.find(key);
            if (found == records.end()) {
                // Only a deletion nobody edited against may remove it.
                if (!log.deleted.contains(key) || log.created.contains(key)) {
                    return fmt::format("record {} was lost", key.second);
                }
                return fmt::format("record {} was deleted over an edit", key.second);
            }
            for (std::size_t f = 0; f < 2; ++f) {
                const auto& written = fields[f];
                const auto& now = found->second[f];
                if (written.empty()) {
                    continue;
                }
                if (numeric(key.first, static_cast<int>(f))) {
                    if (std::find(written.begin(), written.end(), now) == written.end()) {
                        return fmt::format("{} of {} is {}, none of the values written",
                                           fieldNames[static_cast<int>(key.first)][f], key.second,
                                           now);
                    }
                    continue;
                }
                for (const auto& value : written) {
                    if (now.find(value) == std::string::npos) {
                        return fmt::format("the edit {} of {} of {} was lost (now {})", value,
                                           fieldNames[static_cast<int>(key.first)][f], key.second,
                                           now);
                    }
                }
            }
        }
        for (const auto& key : log.deleted) {
            if (!log.writes.contains(key) && records.contains(key)) {
                return fmt::format("deleted record {} came back", key.second);
            }
        }
        for (const auto& [key, fields] : model) {
            if (!log.deleted.contains(key) && !log.writes.contains(key) &&
                records.find(key) == records.end()) {
                return fmt::format("untouched record {} was lost", key.second);
            }
        }
        const auto synced = std::count_if(wire.begin(), wire.end(), [](const auto& w) {
            for (const char* prefix : {"plans/", "log/", "trips/", "certifications/"}) {
                if (w.first.starts_with(prefix)) {
                    return true;
                }
            }
            return false;
        });
        if (static_cast<std::size_t>(synced) != records.size()) {
            return "a record is duplicated or missing from the sync";
        }
        return {};
    }

    /// Runs `count` rounds; the first failure names its round.
    std::string run(int count) {
        for (int round = 0; round < count; ++round) {
            RoundLog log;
            editOffline(log);
            if (QTest::currentTestFailed()) {
                return fmt::format("round {}: an edit failed", round);
            }
            if (!syncRandomly()) {
                return fmt::format("round {}: a sync did not end", round);
            }
            if (!settle()) {
                return fmt::format("round {}: the devices did not settle", round);
            }
            if (auto failure = check(log); !failure.empty()) {
                return fmt::format("round {}: {}", round, failure);
            }
            model = devices.front()->records();
        }
        return {};
    }
};

int roundsWanted() {
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("TREVANOR_SYNC_ROUNDS", &ok);
    return ok && rounds > 0 ? rounds : 25;
}

std::uint64_t seedWanted() {
    bool ok = false;
    const auto seed = qEnvironmentVariable("TREVANOR_SYNC_SEED").toULongLong(&ok);
    return ok ? seed : 20261229;
}

} // namespace

class SyncManyDevices : public QObject {
    Q_OBJECT
private slots:
    // Twenty runs of twenty-five rounds: five hundred in all, each run well within a test
    // function's time even on a sanitized build of a busy machine.
    void seededRounds_data() {
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("run");
        for (const int devices : {2, 3}) {
            for (int run = 0; run < 10; ++run) {
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 devices, run %2").arg(devices).arg(run)))
                    << devices << run;
            }
        }
    }
    void seededRounds() {
        QFETCH(int, devices);
        QFETCH(int, run);
        const auto seed = seedWanted() + static_cast<std::uint64_t>(devices * 100 + run);
        Rounds rounds(seed, static_cast<std::size_t>(devices));
        const auto failure = rounds.run(roundsWanted());
        QVERIFY2(failure.empty(), fmt::format("seed {}: {}", seed, failure).c_str());
    }

    void laterThenRestartNeverPushesOverTheOtherDevice() {
        // A edits a log entry and syncs; B edited the same entry offline, syncs and is shown
        // the conflict; the diver picks Later (or quits); B starts again and syncs.
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server, 0ms);
        Device b(server, 0ms);
        const std::string id = "5c1e0000-0000-4000-8000-0000000000a1";
        a.create(Kind::log, id, {"shared notes", "Blue Hole"});
        QVERIFY(a.sync() && b.sync());
        a.edit(Kind::log, id, 0, "notes from A");
        b.edit(Kind::log, id, 0, "notes from B");
        QVERIFY(a.sync() && b.sync());
        QCOMPARE(b->sync().syncConflicts().size(), std::size_t{1});
        b->sync().holdForLater(b->sync().syncConflicts().front());
        QVERIFY(b.sync());
        QVERIFY(b->sync().syncConflicts().size() == 1 && b->sync().waitingConflicts().empty());
        b.open();
        QCOMPARE(b->sync().syncConflicts().size(), std::size_t{1});
        QCOMPARE(b->sync().waitingConflicts().size(), std::size_t{1});
        QVERIFY(b.sync());
        QVERIFY(a.sync());
        // A's edit stands everywhere; B's waits for the diver on B.
        QCOMPARE(a.records().at({Kind::log, id})[0], std::string("notes from A"));
        QCOMPARE(b.records().at({Kind::log, id})[0], std::string("notes from B"));
        QVERIFY(b->sync().heldInConflict("log", id));
        QVERIFY(b->sync().heldLine().find("1") != std::string::npos);

        // Keeping both texts ends with both devices equal and nothing lost.
        const auto conflict = b->sync().syncConflicts().front();
        const auto rows =
            ostrakel::SyncResolution::rows(conflict, b->sync().conflictBase(conflict));
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(rows.front().path), QStringLiteral("notes"));
        bool done = false;
        b->sync().resolveSyncConflictFields(
            conflict, {{"notes", ostrakel::SyncResolution::Pick::both}}, [&] { done = true; });
        QVERIFY(waitFor([&] { return done; }, 30000));
        QVERIFY(b->sync().syncConflicts().empty());
        QVERIFY(a.sync() && b.sync());
        QCOMPARE(a.records(), b.records());
        QCOMPARE(a.records().at({Kind::log, id})[0], std::string("notes from B\n\nnotes from A"));
        QCOMPARE(a.wire(), b.wire());
    }

    void deleteAgainstEditAsksAndKeepsTheEditedRecord() {
        const struct {
            const char* name;
            bool deleterFirst;
            bool keepEdited;
        } cases[] = {
            {"deletion synced first, edit kept", true, true},
            {"edit synced first, edit kept", false, true},
            {"deletion synced first, deleted", true, false},
            {"edit synced first, deleted", false, false},
        };
        for (const auto& c : cases) {
            FakeAccountServer server;
            server.addUser(email, password, "Ada Diver");
            Device a(server, 0ms);
            Device b(server, -1h);
            const std::string id = "5c1e0000-0000-4000-8000-0000000000b2";
            a.create(Kind::card, id, {"card notes", "Ms Instructor"});
            QVERIFY2(a.sync() && b.sync(), c.name);
            a.remove(Kind::card, id);
            b.edit(Kind::card, id, 0, "edited on B");
            Device& first = c.deleterFirst ? a : b;
            Device& second = c.deleterFirst ? b : a;
            QVERIFY2(first.sync() && second.sync(), c.name);
            // Asked on the device that synced second; nothing moved meanwhile.
            QVERIFY2(first->sync().syncConflicts().empty(), c.name);
            QVERIFY2(second->sync().syncConflicts().size() == 1, c.name);
            QVERIFY2(first.sync(), c.name);
            second.open();
            QVERIFY2(second->sync().syncConflicts().size() == 1, c.name);
            QVERIFY2(second.sync() && first.sync(), c.name);
            QVERIFY2(!a.records().contains({Kind::card, id}), c.name);
            QVERIFY2(b.records().contains({Kind::card, id}), c.name);

            // The answer: on the deleting device "keep edited" takes the server's record, on
            // the editing one it keeps its own.
            const auto conflict = second->sync().syncConflicts().front();
            const bool deletedHere = !conflict.mine || conflict.mine->deleted;
            bool done = false;
            if (c.keepEdited == deletedHere) {
                second->sync().resolveSyncConflictTakeServer(conflict);
                done = true;
            } else {
                second->sync().resolveSyncConflictKeepMine(conflict, [&] { done = true; });
            }
            QVERIFY2(waitFor([&] { return done; }, 30000), c.name);
            QVERIFY2(second.sync() && first.sync() && second.sync(), c.name);
            QVERIFY2(a.records() == b.records(), c.name);
            QVERIFY2(a.records().contains({Kind::card, id}) == c.keepEdited, c.name);
            if (c.keepEdited) {
                QVERIFY2(a.records().at({Kind::card, id})[0] == "edited on B", c.name);
            }
        }
    }

    void aSyncWithNothingToSendWritesNoList() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server, 0ms);
        Device b(server, 0ms);
        const std::string id = "5c1e0000-0000-4000-8000-0000000000d4";
        a.create(Kind::plan, id, {"Wreck", "18"});
        QVERIFY(a.sync() && b.sync() && a.sync());
        // Writes of the lists: none when nothing changed, one for what a pull applied.
        const struct {
            const char* name;
            std::function<void()> before;
            qsizetype least, most;
        } cases[] = {
            {"nothing changed anywhere", [] {}, 0, 0},
            {"the other device's edit pulled",
             [&] {
                 b.edit(Kind::plan, id, 0, "Wreck from B");
                 QVERIFY(b.sync());
             },
             1, 1},
            {"an edit of its own sent", [&] { a.edit(Kind::plan, id, 0, "Wreck from A"); }, 1, 3},
        };
        for (const auto& c : cases) {
            c.before();
            QSignalSpy writes(a.store.get(), &Store::persisted);
            QVERIFY2(a.sync(), c.name);
            QVERIFY2(writes.size() >= c.least && writes.size() <= c.most,
                     qPrintable(QStringLiteral("%1: %2").arg(c.name).arg(writes.size())));
            QVERIFY2(!a->sync().hasUnsyncedChanges(), c.name);
        }
        // What the pull brought is on disk all the same: a new start finds it.
        QVERIFY(b.sync());
        a.open();
        b.open();
        QCOMPARE(a.records(), b.records());
        QCOMPARE(a.records().at({Kind::plan, id})[0], std::string("Wreck from A"));
    }

    void aDamagedConflictFileIsKeptAsideAndItsRecordsStayHeld() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server, 0ms);
        Device b(server, 0ms);
        const std::string id = "5c1e0000-0000-4000-8000-0000000000c3";
        a.create(Kind::trip, id, {"trip notes", "Yucatan"});
        QVERIFY(a.sync() && b.sync());
        a.edit(Kind::trip, id, 0, "notes from A");
        b.edit(Kind::trip, id, 0, "notes from B");
        QVERIFY(a.sync() && b.sync());
        QCOMPARE(b->sync().syncConflicts().size(), std::size_t{1});
        b.store.reset();
        b.folders.write("sync-conflicts.json", "{\"00000000 trips/");
        b.open();
        QVERIFY(b->sync().syncConflicts().empty());
        QVERIFY(QString::fromStdString(b->sync().syncStatus()).contains("safety-copies"));
        // The next sync finds the conflict again before it sends anything.
        QVERIFY(b.sync());
        QCOMPARE(b->sync().syncConflicts().size(), std::size_t{1});
        QVERIFY(a.sync());
        QCOMPARE(a.records().at({Kind::trip, id})[0], std::string("notes from A"));
        QCOMPARE(b.records().at({Kind::trip, id})[0], std::string("notes from B"));
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::SyncManyDevices)
} // namespace trevanor::tests::sync_many_devices_test
#include "sync_many_devices_test.moc"
