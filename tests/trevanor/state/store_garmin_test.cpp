// Garmin Connect in the state: sign-in with a code, taking over another tool's sign-in, the
// manual import and the automatic import's due rule and timer, against a stand-in service.
#include "store_fixture.hpp"
#include "tests/fake_server/fake_garmin_server.hpp"

#include "ostrakel/divelog/dive_log_merge.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::I18n::text;

namespace {

nlohmann::json activity(std::int64_t id, double startMs) {
    return {{"activityId", id},
            {"activityName", "Reef"},
            {"activityType", {{"typeKey", "single_gas_diving"}}},
            {"beginTimestamp", startMs},
            {"duration", 2700},
            {"maxDepth", 2500}};
}

struct Rig {
    Folders folders;
    QTemporaryDir home{QDir::tempPath() + "/trevanor-home-XXXXXX"};
    ostrakel::tests::FakeGarminServer server;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    Rig() { server.setAccount("ann@example.org", "pw", std::nullopt, "Ann Diver"); }
    Store* operator->() const { return store.get(); }
    void start(bool isolated = false) {
        store.reset();
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        const auto base = server.baseUrl();
        store = std::make_unique<Store>(Store::Setup{
            .dir = folders.dir(),
            .defaults = *defaults,
            .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"},
                                               {"HOME", home.path().toStdString()}},
            .isolated = isolated,
            .timing = {},
            .secrets = std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret"),
            .garminServices = ostrakel::GarminServices{base, base, base, base}});
    }
    void signIn() {
        bool finished = false;
        store->garminLogin("ann@example.org", "pw", std::nullopt,
                           [&](const auto&) { finished = true; });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QVERIFY(store->garmin().isSignedIn());
        server.clearRequests();
    }
    void autoImport(bool force = false) {
        bool finished = false;
        store->autoImportGarmin(force, [&] { finished = true; });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    }
    std::size_t listRequests() const {
        return server.requests("/activitylist-service/activities/search/activities").size();
    }
};

} // namespace

class StoreGarminTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void signInWithCodeSaysNameAndEmptyCodeIsNoCode() {
        Rig rig;
        rig.server.setAccount("ann@example.org", "pw", "123456", "Ann Diver");
        rig.start();
        std::optional<ostrakel::GarminConnectClient::LoginResult> result;
        bool finished = false;
        auto done = [&](const auto& r) {
            result = r;
            finished = true;
        };
        rig->garminLogin("ann@example.org", "pw", std::nullopt, done);
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QCOMPARE(result->kind, ostrakel::GarminConnectClient::LoginResult::Kind::mfaRequired);
        QVERIFY(!rig->garminBusy());
        // An empty code goes out as no code: the password step again.
        finished = false;
        rig->garminLogin("ann@example.org", "pw", std::string(), done);
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QCOMPARE(rig.server.requests("/mobile/api/mfa/verifyCode").size(), std::size_t(0));
        finished = false;
        rig->garminLogin("ann@example.org", "", std::string("123456"), done);
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QCOMPARE(result->value, std::string("Ann Diver"));
        QCOMPARE(rig->garminName().value_or(""), std::string("Ann Diver"));
        QCOMPARE(rig->message(), text(565, "Ann Diver"));
        // The tokens survive a relaunch; the password is nowhere in the data folder.
        rig.start();
        QCOMPARE(rig->garminName().value_or(""), std::string("Ann Diver"));
        QVERIFY(rig.folders.read("test.secret").find("\"pw\"") == std::string::npos);
    }

    void failedSignInSaysWhy() {
        Rig rig;
        rig.start();
        bool finished = false;
        std::optional<ostrakel::GarminConnectClient::LoginResult> result{
            ostrakel::GarminConnectClient::LoginResult{}};
        rig->garminLogin("ann@example.org", "wrong", std::nullopt, [&](const auto& r) {
            result = r;
            finished = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QVERIFY(!result);
        QCOMPARE(rig->message(), text(568, text(583)));
    }

    void adoptLocalSignIn() {
        Rig rig;
        rig.start();
        QVERIFY(!rig->hasLocalGarminLogin());
        bool finished = false;
        rig->adoptLocalGarminLogin([&] { finished = true; });
        QVERIFY(finished);
        QCOMPARE(rig->message(), text(570));
        // Another tool's tokens that the service refuses: signed out again, failure said.
        QDir(rig.home.path()).mkpath(".garminconnect");
        std::ofstream(rig.home.path().toStdString() + "/.garminconnect/garmin_tokens.json")
            << R"({"di_token":"stale","di_client_id":"c"})";
        QVERIFY(rig->hasLocalGarminLogin());
        finished = false;
        rig->adoptLocalGarminLogin([&] { finished = true; });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QVERIFY(!rig->garmin().isSignedIn());
        QCOMPARE(rig->message(), text(568, std::string("HTTP 401")));
        // In the isolated build nothing is offered or read.
        rig.start(true);
        QVERIFY(!rig->hasLocalGarminLogin());
    }

    void manualImportMergesSavesAndRecords() {
        Rig rig;
        rig.start();
        bool finished = false;
        rig->importFromGarmin(10, [&] { finished = true; });
        QVERIFY(finished);
        QCOMPARE(rig->message(), text(582));
        rig.signIn();
        rig.server.setActivities(nlohmann::json::array(
            {activity(5, 1.7e12), activity(6, 1.7e12 + 4e6), {{"activityId", "bad"}}}));
        finished = false;
        rig->importFromGarmin(100, [&] { finished = true; });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QCOMPARE(rig->message(), text(567, 2, 0));
        QCOMPARE(rig->log().size(), std::size_t(2));
        const auto entries = rig->logEntries();
        QCOMPARE(entries[0].garminActivityId.value_or(0), std::int64_t(6));
        QCOMPARE(entries[0].id, ostrakel::DiveLog::garminEntryID(6));
        QVERIFY(rig->garminLastAutoImport());
        QVERIFY(rig.defaults->doubleValue(Store::garminLastImportKey));
        QVERIFY(!rig->garminBusy());
    }

    void automaticImportDueRuleAndTimer() {
        Rig rig;
        rig.start();
        rig.autoImport();
        QVERIFY(!rig->garminTimer().isActive()); // signed out: no chain
        rig.signIn();
        rig.server.setActivities(nlohmann::json::array());
        // Nine minutes after the last import: no fetch, only a new timer.
        const double now = ostrakel::Date::now().secondsSince1970();
        rig.defaults->setDouble(Store::garminLastImportKey, now - 540);
        rig.start();
        rig.autoImport();
        QCOMPARE(rig.listRequests(), std::size_t(0));
        QVERIFY(rig->garminTimer().isActive());
        QCOMPARE(rig->garminTimer().interval(), 3'600'000); // empty log
        // Ten minutes: it fetches; nothing new is not saved but the time is recorded.
        rig.defaults->setDouble(Store::garminLastImportKey, now - 600);
        rig.start();
        const auto logBefore = rig.folders.read("divelog.json");
        rig.autoImport();
        QCOMPARE(rig.listRequests(), std::size_t(1));
        QCOMPARE(rig.folders.read("divelog.json"), logBefore);
        QVERIFY(rig->garminLastAutoImport()->secondsSince1970() >= now);
        // A last import in the future counts as due; a dive that ended 23 h ago shortens the
        // period.
        rig.server.setActivities(
            nlohmann::json::array({activity(9, (now - 23 * 3600 - 2700) * 1000)}));
        rig.defaults->setDouble(Store::garminLastImportKey, now + 600);
        rig.start();
        rig.autoImport();
        QCOMPARE(rig.listRequests(), std::size_t(2));
        QCOMPARE(rig->log().size(), std::size_t(1));
        QCOMPARE(rig->garminTimer().interval(), 900'000);
        QVERIFY(rig->message().empty() || rig->message() != text(567, 1, 0));
    }
};

QTEST_MAIN(StoreGarminTest)
#include "store_garmin_test.moc"
