// Garmin Connect in the state: sign-in with a code, taking over another tool's sign-in, the
// manual import and the automatic import's due rule and timer, and the profile download,
// against a stand-in service.
#include "store_fixture.hpp"
#include "tests/fake_server/fake_garmin_server.hpp"
#include "tests/ostrakel/divefile/divefile_fixtures.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_import.hpp"

#include "ostrakel/divelog/dive_log_merge.hpp"
#include "ostrakel/divelog/garmin_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_garmin_test {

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

/// A FIT file of depth records every second from `startMs`: (depth m, temperature °C) each.
std::string fitDive(double startMs, const std::vector<std::pair<double, int>>& samples) {
    divefile_fixtures::FitWriter fit;
    fit.define(0, 20, {{253, 4}, {92, 4}, {13, 1}});
    const auto ts = static_cast<std::uint64_t>(startMs / 1000 - 631065600.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        fit.data(0, {ts + i, static_cast<std::uint64_t>(samples[i].first * 1000),
                     static_cast<std::uint64_t>(samples[i].second)});
    }
    const auto bytes = fit.file();
    return {bytes.begin(), bytes.end()};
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
        store->garmin().login("ann@example.org", "pw", std::nullopt,
                              [&](const auto&) { finished = true; });
        QTRY_VERIFY(finished);
        QVERIFY(store->garmin().client().isSignedIn());
        server.clearRequests();
    }
    void autoImport(bool force = false) {
        bool finished = false;
        store->garmin().autoImport(force, [&] { finished = true; });
        QTRY_VERIFY(finished);
    }
    void loadProfiles(std::vector<ostrakel::DiveLogEntry> entries) {
        bool finished = false;
        store->garmin().loadProfiles(std::move(entries), [&] { finished = true; });
        QTRY_VERIFY(finished);
    }
    std::size_t fileRequests(std::int64_t id) const {
        return server.requests("/download-service/files/activity/" + std::to_string(id)).size();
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
        rig->garmin().login("ann@example.org", "pw", std::nullopt, done);
        QTRY_VERIFY(finished);
        QCOMPARE(result->kind, ostrakel::GarminConnectClient::LoginResult::Kind::mfaRequired);
        QVERIFY(!rig->garmin().busy());
        // An empty code goes out as no code: the password step again.
        finished = false;
        rig->garmin().login("ann@example.org", "pw", std::string(), done);
        QTRY_VERIFY(finished);
        QCOMPARE(rig.server.requests("/mobile/api/mfa/verifyCode").size(), std::size_t(0));
        finished = false;
        rig->garmin().login("ann@example.org", "", std::string("123456"), done);
        QTRY_VERIFY(finished);
        QCOMPARE(result->value, std::string("Ann Diver"));
        QCOMPARE(rig->garmin().name().value_or(""), std::string("Ann Diver"));
        QCOMPARE(rig->message(), text(565, "Ann Diver"));
        // The tokens survive a relaunch; the password is nowhere in the data folder.
        rig.start();
        QCOMPARE(rig->garmin().name().value_or(""), std::string("Ann Diver"));
        QVERIFY(rig.folders.read("test.secret").find("\"pw\"") == std::string::npos);
    }

    void failedSignInSaysWhy() {
        Rig rig;
        rig.start();
        bool finished = false;
        std::optional<ostrakel::GarminConnectClient::LoginResult> result{
            ostrakel::GarminConnectClient::LoginResult{}};
        rig->garmin().login("ann@example.org", "wrong", std::nullopt, [&](const auto& r) {
            result = r;
            finished = true;
        });
        QTRY_VERIFY(finished);
        QVERIFY(!result);
        QCOMPARE(rig->message(), text(568, text(583)));
    }

    void adoptLocalSignIn() {
        Rig rig;
        rig.start();
        QVERIFY(!rig->garmin().hasLocalLogin());
        bool finished = false;
        rig->garmin().adoptLocalLogin([&] { finished = true; });
        QVERIFY(finished);
        QCOMPARE(rig->message(), text(570));
        // Another tool's tokens that the service refuses: signed out again, failure said.
        QDir(rig.home.path()).mkpath(".garminconnect");
        std::ofstream(rig.home.path().toStdString() + "/.garminconnect/garmin_tokens.json")
            << R"({"di_token":"stale","di_client_id":"c"})";
        QVERIFY(rig->garmin().hasLocalLogin());
        finished = false;
        rig->garmin().adoptLocalLogin([&] { finished = true; });
        QTRY_VERIFY(finished);
        QVERIFY(!rig->garmin().client().isSignedIn());
        QCOMPARE(rig->message(), text(568, ostrakel::GarminError::http(401).errorDescription()));
        // In the isolated build nothing is offered or read.
        rig.start(true);
        QVERIFY(!rig->garmin().hasLocalLogin());
    }

    void manualImportMergesSavesAndRecords() {
        Rig rig;
        rig.start();
        bool finished = false;
        rig->garmin().importDives(10, [&] { finished = true; });
        QVERIFY(finished);
        QCOMPARE(rig->message(), text(582));
        rig.signIn();
        rig.server.setActivities(nlohmann::json::array(
            {activity(5, 1.7e12), activity(6, 1.7e12 + 4e6), {{"activityId", "bad"}}}));
        finished = false;
        rig->garmin().importDives(100, [&] { finished = true; });
        QTRY_VERIFY(finished);
        QCOMPARE(rig->message(), text(567, 2, 0));
        QCOMPARE(rig->log().size(), std::size_t(2));
        const auto entries = rig->diveLog().logEntries();
        QCOMPARE(entries[0].garminActivityId.value_or(0), std::int64_t(6));
        QCOMPARE(entries[0].id, ostrakel::DiveLog::garminEntryID(6));
        QVERIFY(rig->garmin().lastAutoImport());
        QVERIFY(rig.defaults->doubleValue(StoreGarmin::lastImportKey));
        QVERIFY(!rig->garmin().busy());
        QVERIFY(rig->imports().lastImport());
        QCOMPARE(rig->imports().lastImport()->text(), text(567, 2, 0));
    }

    void profileDownloadAttachesSkipsAndStopsAtRateLimit() {
        Rig rig;
        rig.start();
        rig.loadProfiles({});
        QCOMPARE(rig->message(), text(582));
        rig.signIn();
        rig.server.setActivities(
            nlohmann::json::array({activity(5, 1.7e12), activity(6, 1.7e12 + 1e7),
                                   activity(7, 1.7e12 + 2e7), activity(8, 1.7e12 + 3e7)}));
        bool imported = false;
        rig->garmin().importDives(10, [&] { imported = true; });
        QTRY_VERIFY(imported);
        // 8 already has a profile this build cannot read: it is kept, never downloaded over.
        const nlohmann::json held = nlohmann::json::array(
            {{{"id", ostrakel::DiveLog::garminEntryID(8).text()}, {"t", "newer form"}}});
        rig.folders.write("diveprofiles.json", held.dump());
        rig.start();
        rig.signIn();
        auto log = rig->diveLog().logEntries();
        QCOMPARE(log.size(), std::size_t(4));
        QCOMPARE(rig->diveProfiles().size(), std::size_t(1));
        // 5: a dive every second for 12 s; 6: no file; 7: a file with a single sample.
        std::vector<std::pair<double, int>> dive;
        for (int i = 0; i <= 12; ++i) {
            dive.emplace_back(i <= 6 ? 2.0 * i : 24.0 - 2.0 * i, i < 6 ? 20 : 18);
        }
        rig.server.setFile("5", fitDive(1.7e12, dive));
        rig.server.setFile("7", fitDive(1.7e12 + 2e7, {{3.0, 20}}));
        ostrakel::DiveLogEntry byHand;
        log.push_back(byHand); // no activity: skipped, not counted
        rig.server.clearRequests();
        rig.loadProfiles(log);
        QCOMPARE(rig->message(), text(902, 1, 0, 2));
        QVERIFY(!rig->garmin().busy());
        QCOMPARE(rig.fileRequests(8), std::size_t(0));
        QCOMPARE(rig->diveProfiles().size(), std::size_t(2));
        QVERIFY(rig.folders.read("diveprofiles.json").find("newer form") != std::string::npos);
        const auto entry5 = *std::find_if(log.begin(), log.end(), [](const auto& e) {
            return e.garminActivityId == std::int64_t(5);
        });
        const auto profile = rig->diveLog().diveProfileFor(entry5);
        QVERIFY(profile);
        QCOMPARE(profile->id, entry5.id);
        // A 4 s step, and the deepest sample at 6 s kept with it.
        QCOMPARE(profile->t, (std::vector<std::int64_t>{0, 4, 6, 10, 12}));
        QCOMPARE(profile->d, (std::vector<std::int64_t>{0, 800, 1200, 400, 0}));
        // The entry takes the profile's average depth and lowest temperature; with the deepest
        // sample kept the average is the dive's own, 6 m.
        const auto entries = rig->diveLog().logEntries();
        const auto filled = *std::find_if(entries.begin(), entries.end(),
                                          [&](const auto& e) { return e.id == entry5.id; });
        QCOMPARE(filled.avgDepthM.value_or(-1), 6.0);
        QCOMPARE(filled.minTempC.value_or(-1), 18.0);
        // Saved at once: a relaunch reads the profile back.
        rig.start();
        QCOMPARE(rig->diveLog().diveProfileFor(entry5), profile);

        // Again: 5 has its profile now and is not fetched; a rate limit on 7 ends the run
        // before 6 is tried (the log runs newest first: 8, 7, 6, 5).
        rig.signIn();
        rig.server.script("/download-service/files/activity/7", {429, "{}"});
        rig.loadProfiles(rig->diveLog().logEntries());
        QCOMPARE(rig->message(), text(902, 0, 0, 1));
        QCOMPARE(rig.fileRequests(5), std::size_t(0));
        QCOMPARE(rig.fileRequests(7), std::size_t(1));
        QCOMPARE(rig.fileRequests(6), std::size_t(0));
        QCOMPARE(rig->diveProfiles().size(), std::size_t(2));
    }

    void automaticImportDueRuleAndTimer() {
        Rig rig;
        rig.start();
        rig.autoImport();
        QVERIFY(!rig->garmin().timer().isActive()); // signed out: no chain
        rig.signIn();
        rig.server.setActivities(nlohmann::json::array());
        // Nine minutes after the last import: no fetch, only a new timer.
        const double now = ostrakel::Date::now().secondsSince1970();
        rig.defaults->setDouble(StoreGarmin::lastImportKey, now - 540);
        rig.start();
        rig.autoImport();
        QCOMPARE(rig.listRequests(), std::size_t(0));
        QVERIFY(rig->garmin().timer().isActive());
        QCOMPARE(rig->garmin().timer().interval(), 3'600'000); // empty log
        // Ten minutes: it fetches; nothing new is not saved but the time is recorded.
        rig.defaults->setDouble(StoreGarmin::lastImportKey, now - 600);
        rig.start();
        const auto logBefore = rig.folders.read("divelog.json");
        rig.autoImport();
        QCOMPARE(rig.listRequests(), std::size_t(1));
        QCOMPARE(rig.folders.read("divelog.json"), logBefore);
        QVERIFY(rig->garmin().lastAutoImport()->secondsSince1970() >= now);
        // A last import in the future counts as due; a dive that ended 23 h ago shortens the
        // period.
        rig.server.setActivities(
            nlohmann::json::array({activity(9, (now - 23 * 3600 - 2700) * 1000)}));
        rig.defaults->setDouble(StoreGarmin::lastImportKey, now + 600);
        rig.start();
        rig.autoImport();
        QCOMPARE(rig.listRequests(), std::size_t(2));
        QCOMPARE(rig->log().size(), std::size_t(1));
        QCOMPARE(rig->garmin().timer().interval(), 900'000);
        QVERIFY(rig->message().empty() || rig->message() != text(567, 1, 0));
    }
};

TREVANOR_QT_MAIN(StoreGarminTest)
} // namespace trevanor::tests::store_garmin_test
#include "store_garmin_test.moc"
