// The community feed model: the cache file, the switch rule and the refresh outcomes.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_community_model.hpp"

#include "tests/fake_server/fake_account_server.hpp"
#include "tests/support/memory_secret_store.hpp"

#include "ostrakel/community/atlas_feed_client.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/settings.hpp"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace trevanor::tests::atlas_community_model_test {

using namespace trevanor;
using Server = ostrakel::tests::FakeAccountServer;

namespace {

const std::string feedPath = "/v1/atlas/feed";

// Builds one feed page with the `count` revisions that follow `from`: page(3, 2, false) holds 4
// and 5 and ends the feed, while page(0, 0, false) is a valid page with no items. `more` tells the
// client whether to ask again.
std::string page(int from, int count, bool more) {
    std::string items;
    for (int s = from + 1; s <= from + count; ++s) {
        // The comma goes before each item but the first, so an empty page still gives valid JSON.
        items += (items.empty() ? "" : ",") + std::string(R"({"seq":)") + std::to_string(s) +
                 R"(,"key":"c#k)" + std::to_string(s) + R"(","op":"set","value":1})";
    }
    return R"({"schema":"atlas-sync/1.0","datasetId":"atlas-main","items":[)" + items +
           "],\"more\":" + (more ? "true" : "false") + "}";
}

/// A data folder, user defaults in memory and a client of the stand-in server.
struct Rig {
    // Declared first, so the folder is removed last, after the server and the client have gone.
    QTemporaryDir tmp;
    std::filesystem::path dir = std::filesystem::path(tmp.path().toStdString()) / "data";
    ostrakel::MemorySettings defaults;
    Server server;
    std::unique_ptr<ostrakel::SyncClient> client;

    Rig() {
        std::filesystem::create_directories(dir);
        client = std::make_unique<ostrakel::SyncClient>(
            dir / "account.json", std::make_shared<ostrakel::CurlHttpClient>(),
            std::make_shared<ostrakel::tests::MemorySecretStore>());
        client->setServer(server.baseUrl());
    }

    // Each call acts as a new start of the program over the same folder and defaults, which is how
    // the tests check what was saved. The model gets a plain pointer to the rig's client, so the
    // rig must outlive it; makeClient returns null because that client is already set.
    std::unique_ptr<AtlasCommunityModel> model(bool testerBuild = true) {
        auto m = std::make_unique<AtlasCommunityModel>(AtlasCommunityModel::Setup{
            .dir = dir, .defaults = defaults, .testerBuild = testerBuild, .makeClient = [] {
                return std::shared_ptr<ostrakel::SyncClient>();
            }});
        m->setClient(client.get());
        return m;
    }

    void feed(std::string body, int status = 200, int times = 1, int after = 0) {
        server.script("GET", feedPath, Server::Reply{.status = status, .body = std::move(body)},
                      times, after);
    }

    // Empty when there is no cache file, which is how a test tells that nothing was written. The
    // read is given a limit of 1,048,576 bytes.
    std::optional<std::string> file() const {
        return ostrakel::AtomicFile::read(dir / "atlas-cache.json", 1u << 20);
    }
};

/// Runs one refresh to its end.
void refreshed(AtlasCommunityModel& m) {
    // The spy is in place before the refresh starts, so a quick finish can't be missed. A failed
    // QVERIFY leaves only this helper: the test is marked as failed, but its remaining lines still
    // run.
    QSignalSpy done(&m, &AtlasCommunityModel::refreshed);
    m.refresh();
    QVERIFY(m.busy());
    QVERIFY(done.wait(workBoundMs));
    QVERIFY(!m.busy());
}

} // namespace

// Each test makes its own Rig, so server scripts, settings and cache files don't carry over from
// one to another.
class AtlasCommunityModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Covers a missing file, two unreadable ones and a good one. None of these starts may raise an
    // error or begin a refresh by itself.
    void startsFromTheFileOrEmpty() {
        Rig rig;
        auto fresh = rig.model();
        QCOMPARE(fresh->cache(), ostrakel::AtlasCache{});
        QVERIFY(!fresh->note());
        QVERIFY(!fresh->busy());
        QCOMPARE(fresh->file(), rig.dir / "atlas-cache.json");

        // One text is broken JSON, the other starts with bytes that are not valid UTF-8. Both give
        // an empty cache, and the file keeps its content.
        for (const std::string& bad : {std::string("{not json"), std::string("\xff\xfe{}")}) {
            ostrakel::AtomicFile::write(rig.dir / "atlas-cache.json", bad);
            QCOMPARE(rig.model()->cache(), ostrakel::AtlasCache{});
            QCOMPARE(rig.file(), std::optional<std::string>(bad)); // left in place
        }
        const ostrakel::AtlasCache stored{.datasetId = "atlas-main", .seq = 7};
        // Written with toText() and read by a new model, so this also checks that the format
        // survives the round trip.
        ostrakel::AtomicFile::write(rig.dir / "atlas-cache.json", stored.toText());
        QCOMPARE(rig.model()->cache(), stored);
    }

    // Follows the switch through three situations: set but ignored outside a tester build, obeyed
    // and stored in a tester build, and overridden by the process-wide switch.
    void switchRule() {
        Rig rig;
        rig.defaults.setBool("atlasCommunity.debugOn", true);
        // A release build ignores the testers' switch.
        auto release = rig.model(false);
        QVERIFY(release->debugOn());
        QVERIFY(!release->communityOn());
        // With the community feed off, a refresh must do nothing at all: no busy state, no note
        // and no request.
        release->refresh();
        QVERIFY(!release->busy());
        QVERIFY(!release->note());
        QCOMPARE(rig.server.count("GET", feedPath), std::size_t{0});

        auto tester = rig.model();
        tester->setDebugOn(false);
        // The choice is written to the defaults at once, not when the model goes away.
        QCOMPARE(rig.defaults.boolValue("atlasCommunity.debugOn"), std::optional<bool>(false));
        tester->refresh();
        QVERIFY(!tester->busy());
        tester->setDebugOn(true);
        QCOMPARE(rig.defaults.boolValue("atlasCommunity.debugOn"), std::optional<bool>(true));
        QVERIFY(rig.model()->debugOn()); // a new start reads the last value
        rig.feed(page(0, 0, false));
        refreshed(*tester);
        // A count of exactly one shows that the refresh tried while the switch was off sent
        // nothing.
        QCOMPARE(rig.server.count("GET", feedPath), std::size_t{1});

        // The process switch opens it in any build.
        ostrakel::AtlasCommunity::setEnabled(true);
        // The answer is stored and the switch turned off again before the check. A failing QVERIFY
        // returns at once and would otherwise leave the feed on for the tests that follow.
        const bool on = rig.model(false)->communityOn();
        ostrakel::AtlasCommunity::setEnabled(false);
        QVERIFY(on);
    }

    // The first page brings revisions 1 to 3 and says there is more, the second brings 4 and 5.
    // One refresh must fetch both and end at revision 5.
    void changedPullIsKeptAndWritten() {
        Rig rig;
        rig.defaults.setBool("atlasCommunity.debugOn", true);
        auto m = rig.model();
        rig.feed(page(0, 3, true));
        rig.feed(page(3, 2, false)); // scripts answer in order
        refreshed(*m);
        QCOMPARE(m->cache().seq, std::int64_t{5});
        QCOMPARE(m->note(), std::optional<std::string>("Atlas data updated: revision 5"));
        QCOMPARE(rig.file(), std::optional<std::string>(m->cache().toText()));
        // A new model must start from what this one saved.
        QCOMPARE(rig.model()->cache(), m->cache());
        // The second request asks for what comes after 3, the last revision of the first page, and
        // not from the beginning again.
        QCOMPARE(rig.server.requests("GET", feedPath).back().target,
                 std::string("/v1/atlas/feed?since=3&limit=500"));
    }

    // A failed refresh ends in a readable note and leaves the saved data as it was. The last part
    // checks the mixed case, where one page arrived before the failure.
    void errorsEndInTheNote() {
        struct Case {
            const char* name;
            std::string body;
            int status;
            const char* note;
        };
        // The server's own "detail" text goes into the note. The second case answers with status
        // 200, so it is the schema in the body, not the status, that must stop it.
        for (const Case& c : {Case{"server error", R"({"detail":"maintenance"})", 503,
                                   "Could not update atlas data: maintenance"},
                              Case{"newer schema", R"({"schema":"atlas-sync/2.0"})", 200,
                                   "The server sent a newer data version — update the app. "
                                   "Saved data unchanged."}}) {
            Rig rig;
            rig.defaults.setBool("atlasCommunity.debugOn", true);
            const ostrakel::AtlasCache stored{.datasetId = "atlas-main", .seq = 4};
            ostrakel::AtomicFile::write(rig.dir / "atlas-cache.json", stored.toText());
            auto m = rig.model();
            rig.feed(c.body, c.status);
            refreshed(*m);
            QCOMPARE(m->note(), std::optional<std::string>(c.note));
            // Still revision 4, both in memory here and in the file below.
            QCOMPARE(m->cache(), stored);
            QCOMPARE(rig.file(), std::optional<std::string>(stored.toText()));
        }

        // Pages applied before an error are kept and written.
        Rig rig;
        rig.defaults.setBool("atlasCommunity.debugOn", true);
        auto m = rig.model();
        rig.feed(page(0, 2, true));
        // This answer has no body and so no detail to quote; the note falls back to the status,
        // "http_500".
        rig.feed("", 500);
        refreshed(*m);
        // Revision 2 comes from the first page. Keeping it lets the next refresh go on from there.
        QCOMPARE(m->cache().seq, std::int64_t{2});
        QCOMPARE(m->note(), std::optional<std::string>("Could not update atlas data: http_500"));
        QCOMPARE(rig.file(), std::optional<std::string>(m->cache().toText()));
    }

    void offlineKeepsTheCache() {
        Rig rig;
        rig.defaults.setBool("atlasCommunity.debugOn", true);
        const ostrakel::AtlasCache stored{.datasetId = "atlas-main", .seq = 9};
        ostrakel::AtomicFile::write(rig.dir / "atlas-cache.json", stored.toText());
        // Without a set client the refresh makes its own; the isolated one is never online.
        auto m = std::make_unique<AtlasCommunityModel>(AtlasCommunityModel::Setup{
            .dir = rig.dir, .defaults = rig.defaults, .isolated = true, .makeClient = [&rig] {
                return std::make_shared<ostrakel::SyncClient>(
                    rig.dir / "account.json", std::make_shared<ostrakel::CurlHttpClient>(),
                    std::make_shared<ostrakel::tests::MemorySecretStore>(),
                    ostrakel::SyncClientOptions{.isolated = true});
            }});
        refreshed(*m);
        // The revision in the note is that of the stored cache, so the user can tell how old the
        // data is.
        QCOMPARE(m->note(),
                 std::optional<std::string>("Offline — showing saved data (revision 9)"));
        QCOMPARE(m->cache(), stored);
        QCOMPARE(rig.file(), std::optional<std::string>(stored.toText()));
        // The client made for this refresh is not kept as the model's own.
        QVERIFY(!m->client());
    }

    // Destroys the model while its request is held at the server. The pull must be waited for,
    // because its work would otherwise go on with a model that no longer exists.
    void goingAwayWaitsForThePull() {
        Rig rig;
        rig.defaults.setBool("atlasCommunity.debugOn", true);
        auto m = rig.model();
        rig.server.script("GET", feedPath, Server::Reply{.body = page(0, 1, false)});
        rig.server.hold("GET", feedPath, std::chrono::milliseconds(workBoundMs));
        m->refresh();
        // Without this wait the model could go before the request had reached the server, and the
        // test would prove nothing.
        QTRY_COMPARE(rig.server.held(), std::size_t{1});
        // The answer comes as the model goes: the pull ends before the model does, and nothing
        // is delivered or written.
        std::jthread answer([&rig] { rig.server.release(); });
        // Blocks until the pull has ended. The release therefore has to come from another thread,
        // as this one can't do it while it is waiting here.
        m.reset();
        answer.join();
        // Runs what is still queued, so a late delivery or write would show up in the check below.
        settleLayouts();
        QVERIFY(!rig.file());
    }

    // The second install() names another folder but must return the first instance unchanged, so
    // the settings of the first call hold.
    void oneApplicationInstance() {
        Rig rig;
        AtlasCommunityModel& first =
            AtlasCommunityModel::install({.dir = rig.dir, .defaults = rig.defaults});
        QCOMPARE(&AtlasCommunityModel::shared(), &first);
        QCOMPARE(&AtlasCommunityModel::install({.dir = "/elsewhere", .defaults = rig.defaults}),
                 &first);
        // The application is the parent and would delete the model only at exit, long after this
        // test's defaults and folder are gone.
        QCOMPARE(first.parent(), QCoreApplication::instance());
        delete &first; // the test's data folder goes with the rig
    }

    // A second refresh() during a pull is dropped, not queued: one request, one signal and one
    // page applied.
    void aRefreshUnderWayIsNotJoined() {
        Rig rig;
        rig.defaults.setBool("atlasCommunity.debugOn", true);
        auto m = rig.model();
        rig.server.script("GET", feedPath, Server::Reply{.body = page(0, 1, false)});
        rig.server.hold("GET", feedPath, std::chrono::milliseconds(workBoundMs));
        QSignalSpy done(m.get(), &AtlasCommunityModel::refreshed);
        m->refresh();
        // The first request must be waiting at the server, so that the second call surely falls in
        // the middle of a pull.
        QTRY_COMPARE(rig.server.held(), std::size_t{1});
        m->refresh();
        QVERIFY(m->busy());
        rig.server.release();
        QVERIFY(done.wait(workBoundMs));
        // Gives a second signal the chance to arrive before they are counted.
        settleLayouts();
        QCOMPARE(done.count(), 1);
        QCOMPARE(rig.server.count("GET", feedPath), std::size_t{1});
        QCOMPARE(m->cache().seq, std::int64_t{1});
    }
};

TREVANOR_QT_MAIN(AtlasCommunityModelTest)
} // namespace trevanor::tests::atlas_community_model_test
#include "atlas_community_model_test.moc"
