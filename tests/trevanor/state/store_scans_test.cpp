// Scans of certification cards and insurance policies in whole syncs of the state against the
// stand-in account server: sent, fetched, kept through a pull, removed with their records.
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_scans.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_scans_test {

namespace trevanor::tests {

using nlohmann::json;
using ostrakel::tests::FakeAccountServer;

namespace {

// Every test registers this account on its server with addUser before a Device is built, because
// the Device constructor logs in with the same pair. The server helpers take the e-mail to choose
// whose records and files they touch.
constexpr const char* email = "diver@example.org";
constexpr const char* password = "correct horse";
// The same identifier in two spellings. Local records and file names use the upper-case form,
// while server records and paths use the lower-case one in cardKey, so the two constants have to
// change together.
constexpr const char* cardId = "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
constexpr const char* cardKey = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// Builds bytes that begin with a JPEG signature and are padded to the exact size: jpeg(120) is 4
// signature bytes and 116 fill bytes. A size below 4 would cut the signature short.
std::string jpeg(std::size_t size, char fill = 'j') {
    std::string bytes("\xFF\xD8\xFF\xE0", 4);
    bytes.resize(size, fill);
    return bytes;
}

// Works like jpeg() with the 8-byte PDF marker: pdf(300) is the marker and 292 bytes of padding.
std::string pdf(std::size_t size) {
    std::string bytes("%PDF-1.7");
    bytes.resize(size, 'p');
    return bytes;
}

// The size has to equal the length of the bytes a test writes as the scan, so callers pass the
// same number here and to jpeg(). The member futureKey stands in for one the program does not know
// and is checked again after a round trip.
json cardWithScan(std::size_t size) {
    return json{{"id", cardId},
                {"agency", "padi"},
                {"level", "Open Water"},
                {"fileName", std::string(cardId) + ".jpg"},
                {"fileType", "jpg"},
                {"fileSize", size},
                {"originalFileName", "front.jpg"},
                {"createdAt", 700'000'000.0},
                {"updatedAt", 700'000'000.0},
                {"futureKey", "kept"}};
}

// The file name is derived from the policy's own id, so a test makes the policy once and uses that
// object both to lay out the folder and to check the result. Calling this again would not give a
// policy to compare with.
ostrakel::InsurancePolicy policyWithScan(std::size_t size) {
    ostrakel::InsurancePolicy policy;
    policy.plan = "Master";
    policy.fileName = policy.id.text() + ".pdf";
    policy.fileType = ostrakel::CertificateFileType::pdf;
    policy.fileSize = static_cast<std::int64_t>(size);
    return policy;
}

/// One device: a state on its own data folder, signed in to the shared server's account;
/// `before` lays out the data folder before the state starts.
struct Device {
    // Members are destroyed in reverse order, so the store goes first, then the defaults it was
    // given, and the data folder last.
    Folders folders;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    // The order matters: the data folder is laid out first, then the login runs on it, and only
    // then does the store start and find both the records and the account in place.
    Device(FakeAccountServer& server, const std::function<void(Folders&)>& before = {}) {
        // Calling an empty std::function throws, so a device without a layout step has to skip it.
        if (before) {
            before(folders);
        }
        // One secret store object is shared by the login client and the store, so what the login
        // keeps there is at hand when the store starts.
        const auto secrets =
            std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret");
        {
            // The client lives only in this block, so it is gone before the store opens the same
            // folder.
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
    // Lets a test write a->scans() for the store and a.folders for the device's own members. The
    // pointer is only lent; the device keeps ownership.
    Store* operator->() const { return store.get(); }

    // True means that the run ended within the time bound, not that it succeeded: a run whose
    // upload is answered with 500 also returns true. Tests therefore check the status text or the
    // server as well.
    bool sync() {
        store->sync().syncNow(true);
        // The wait keeps processing Qt events while it polls, so work that reports back through
        // the event loop can finish.
        return QTest::qWaitFor([this] { return !store->sync().syncBusy(); }, workBoundMs);
    }
    // Gives the first card as JSON, which also shows members that have no typed field, such as
    // futureKey.
    json card() const { return store->certifications().at(0).json(); }
};

// Builds the tail of the status text, with files sent first and files received second. Callers
// compare it with ends_with, which leaves the text before it free.
std::string filesPart(int sent, int received) {
    return " \u00B7 " + ostrakel::I18n::text(725, sent, received);
}

/// Another device's version of the card; an old stamp, so that this device's own later push
/// of the merged card is no conflict.
void pushCard(FakeAccountServer& server, json data, std::int64_t updatedAt) {
    // Writes straight into the server's account, so no second Device is needed to play the other
    // side. The record is keyed by cardKey, the lower-case form.
    server.putRecord(email, json{{"collection", "certifications"},
                                 {"id", cardKey},
                                 {"data", std::move(data)},
                                 {"updatedAt", updatedAt},
                                 {"deleted", false}});
}

} // namespace

// Each test has its own server, declared before the devices so that it outlives them. A test seeds
// a device's folder, runs whole syncs and then compares the server's files with the folder and the
// records.
class StoreScansTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected status texts come from the same table, so both
    // sides must use one language.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void scansReachAnotherDevice() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        const auto policy = policyWithScan(300);
        Device a(server, [&](Folders& f) {
            // The file holds a list of records, so even a single card is wrapped in an array.
            f.write("certifications.json", json::array({cardWithScan(120)}).dump());
            f.write("insurance.json",
                    json::array({ostrakel::toJson(policy, ostrakel::DateCoding::store)}).dump());
            fs::create_directories(f.file("certificates"));
            fs::create_directories(f.file("insurance"));
            f.write("certificates/" + std::string(cardId) + ".jpg", jpeg(120));
            f.write("insurance/" + *policy.fileName, pdf(300));
        });
        QCOMPARE(a->scans().certFiles().directory(), a.folders.file("certificates"));
        QCOMPARE(a->scans().insuranceFiles().directory(), a.folders.file("insurance"));
        QVERIFY(a.sync());
        // One card scan and one policy scan make two files sent and none received.
        QVERIFY2(a->sync().syncStatus().ends_with(filesPart(2, 0)), a->sync().syncStatus().c_str());
        // The server's answer is an optional, so this fails both when the file is missing and when
        // its bytes differ.
        QCOMPARE(server.certificateFile(email, cardKey), std::optional(jpeg(120)));
        // A policy's scan is looked up under syncFileID(), whereas a card's is looked up under its
        // record id.
        QCOMPARE(server.certificateFile(email, policy.syncFileID()), std::optional(pdf(300)));

        // The second device starts with no layout step, so every record and scan it shows after
        // the sync came from the server.
        Device b(server);
        QVERIFY(b.sync());
        QVERIFY2(b->sync().syncStatus().ends_with(filesPart(0, 2)), b->sync().syncStatus().c_str());
        QCOMPARE(b.folders.read("certificates/" + std::string(cardId) + ".jpg"), jpeg(120));
        QCOMPARE(b.folders.read("insurance/" + *policy.fileName), pdf(300));
        QCOMPARE(b.card().value("originalFileName", ""), std::string("front.jpg"));
        // The unknown member has passed through device a, the server and device b.
        QCOMPARE(b.card().value("futureKey", ""), std::string("kept"));
        QCOMPARE(b->insurance().at(0).fileName, policy.fileName);

        // Nothing moves again while both sides agree.
        server.clearRequests();
        QVERIFY(a.sync());
        QVERIFY(b.sync());
        QCOMPARE(server.count("PUT", "/v1/certifications/" + std::string(cardKey) + "/file"),
                 std::size_t(0));
        QCOMPARE(server.count("GET", "/v1/certifications/" + std::string(cardKey) + "/file"),
                 std::size_t(0));
        // Each sync asks once for the list of files, so the two syncs make two requests, while the
        // counts above show that the card's file itself did not travel.
        QCOMPARE(server.count("GET", "/v1/certifications/files"), std::size_t(2));
    }

    void aServerScanFillsARecordWithoutOne() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server, [](Folders& f) {
            f.write("certifications.json",
                    json::array({json{{"id", cardId}, {"level", "Open Water"}}}).dump());
        });
        // The scan is put on the server without any record naming it; the device holds a card with
        // only an id and a level.
        server.putCertificateFile(email, cardKey, jpeg(77), "image/jpeg", "card.jpg");
        QVERIFY(a.sync());
        QVERIFY2(a->sync().syncStatus().ends_with(filesPart(0, 1)), a->sync().syncStatus().c_str());
        const auto card = a.card();
        // The local name is built from the card's id, while the server's name card.jpg is kept
        // separately as the original name.
        QCOMPARE(card.value("fileName", ""), std::string(cardId) + ".jpg");
        QCOMPARE(card.value("fileType", ""), std::string("jpg"));
        QCOMPARE(card.value("fileSize", 0), 77);
        QCOMPARE(card.value("originalFileName", ""), std::string("card.jpg"));
        QCOMPARE(a.folders.read("certificates/" + std::string(cardId) + ".jpg"), jpeg(77));
        // The filled record was saved and goes out with the next sync as a change of its own.
        QVERIFY(a.folders.read("certifications.json").find("card.jpg") != std::string::npos);
        QVERIFY(a->sync().hasUnsyncedChanges());
    }

    void aPulledRecordKeepsOrDropsTheLocalScan() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        const std::string scan = "certificates/" + std::string(cardId) + ".jpg";
        Device a(server, [&](Folders& f) {
            f.write("certifications.json", json::array({cardWithScan(50)}).dump());
            fs::create_directories(f.file("certificates"));
            f.write(scan, jpeg(50));
        });
        QVERIFY(a.sync());

        // Another device's edit that does not name the scan keeps it here.
        auto edited = cardWithScan(50);
        // Taking out all four members leaves a record that says nothing about a scan, which must
        // not be read as a removal.
        for (const char* key : {"fileName", "fileType", "fileSize", "originalFileName"}) {
            edited.erase(key);
        }
        edited["level"] = "Advanced";
        pushCard(server, edited, 1000);
        QVERIFY(a.sync());
        // The merge takes the level from the server and the scan's members from the local card.
        QCOMPARE(a.card().value("level", ""), std::string("Advanced"));
        QCOMPARE(a.card().value("fileName", ""), std::string(cardId) + ".jpg");
        QVERIFY(a.folders.exists(scan));
        QVERIFY(server.certificateFile(email, cardKey));
        // The merged card, which names the scan again, goes back to the server.
        QVERIFY(a.sync());
        QVERIFY(!a->sync().hasUnsyncedChanges());

        // A removal there removes the file here and, being later, the server's copy.
        auto removed = edited;
        // Only this stamp marks the removal. The record starts from the edited card, which already
        // lacked the file members, and that absence alone kept the scan.
        removed["scanRemovedAt"] = std::int64_t{1'900'000'000'000};
        pushCard(server, removed, 2000);
        QVERIFY(a.sync());
        QVERIFY(!a.card().contains("fileName"));
        QVERIFY(!a.folders.exists(scan));
        QVERIFY(!server.certificateFile(email, cardKey));
        // Exactly one delete request: the file on the server went through this device's sync, not
        // through pushCard, which writes only the record.
        QCOMPARE(server.count("DELETE", "/v1/certifications/" + std::string(cardKey) + "/file"),
                 std::size_t(1));
    }

    void aPulledDeletionRemovesTheScan() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        const auto policy = policyWithScan(64);
        const std::string scan = "certificates/" + std::string(cardId) + ".jpg";
        Device a(server, [&](Folders& f) {
            f.write("certifications.json", json::array({cardWithScan(50)}).dump());
            f.write("insurance.json",
                    json::array({ostrakel::toJson(policy, ostrakel::DateCoding::store)}).dump());
            fs::create_directories(f.file("certificates"));
            fs::create_directories(f.file("insurance"));
            f.write(scan, jpeg(50));
            f.write("insurance/" + *policy.fileName, pdf(64));
        });
        QVERIFY(a.sync());
        // Both pairs spell out std::string because the braced list needs one common element type.
        // The ids are in lower case, as in the server's records.
        for (const auto& [collection, id] :
             {std::pair{std::string("certifications"), std::string(cardKey)},
              std::pair{std::string("insurance"), policy.id.lowercaseText()}}) {
            // A deletion carries no data and so names no file; the scans have to go on the
            // strength of the collection and id alone.
            server.putRecord(email, json{{"collection", collection},
                                         {"id", id},
                                         {"updatedAt", std::int64_t{4'000'000'000'000}},
                                         {"deleted", true}});
        }
        QVERIFY(a.sync());
        QVERIFY(a->certifications().empty());
        QVERIFY(a->insurance().empty());
        QVERIFY(!a.folders.exists(scan));
        QVERIFY(!a.folders.exists("insurance/" + *policy.fileName));
    }

    void aFailingScanTransferFailsTheSync() {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        Device a(server, [](Folders& f) {
            f.write("certifications.json", json::array({cardWithScan(50)}).dump());
            fs::create_directories(f.file("certificates"));
            f.write("certificates/" + std::string(cardId) + ".jpg", jpeg(50));
        });
        // The scripted answer serves one upload: the second sync below gets through without the
        // script being changed.
        server.script("PUT", "/v1/certifications/" + std::string(cardKey) + "/file",
                      {.status = 500, .body = R"({"detail":"disk full"})"});
        QVERIFY(a.sync());
        QVERIFY(!server.certificateFile(email, cardKey));
        // One sent file would be the tail of a successful run, so the failed upload must not be
        // counted as sent.
        QVERIFY(!a->sync().syncStatus().ends_with(filesPart(1, 0)));
        QVERIFY(a.folders.exists("certificates/" + std::string(cardId) + ".jpg"));
        // The next run tries again.
        QVERIFY(a.sync());
        // The retry can succeed because the failed run left the local scan in its folder.
        QCOMPARE(server.certificateFile(email, cardKey), std::optional(jpeg(50)));
    }
};

} // namespace trevanor::tests

// The name is looked up from inside the outer namespace, so trevanor here finds the nested
// namespace that holds the class.
TREVANOR_QT_MAIN(trevanor::tests::StoreScansTest)
} // namespace trevanor::tests::store_scans_test
#include "store_scans_test.moc"
