// The account server client's account file, secret entry and request framing.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/network_error.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace ostrakel_tests::sync_client_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::expectSyncError;
using ostrakel::tests::FakeAccountServer;
using ostrakel::tests::SyncRig;
namespace fs = std::filesystem;

json readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return json::parse(in);
}

/// Counts what reaches the network.
class CountingHttp final : public HttpClient {
public:
    HttpReply send(const HttpRequest&) override {
        ++sent;
        throw NetworkError(NetworkError::Code::cannotConnectToHost, "counting only");
    }
    int sent = 0;
};

TEST(SyncClientAccountFile, MissingFileGivesSignedOutClientAndWritesNothing) {
    SyncRig rig;
    SyncClient& client = rig.open();
    EXPECT_EQ(client.account(), SyncAccount{});
    EXPECT_FALSE(fs::exists(rig.accountFile()));
    EXPECT_TRUE(rig.secrets->all().empty());
}

TEST(SyncClientAccountFile, UnreadableFilesStartFresh) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{oops"},
        {"no pendingSwitchDecision",
         R"({"server":"https://x","lastServerTime":1,"hashes":{},"syncOnLaunch":false})"},
        {"a list", "[]"},
    };
    for (const auto& c : cases) {
        SyncRig rig;
        rig.dir.write("account.json", c.text);
        SyncClient& client = rig.open();
        EXPECT_EQ(client.account(), SyncAccount{}) << c.name;
        EXPECT_TRUE(client.account().syncOnLaunch) << c.name;
    }
}

TEST(SyncClientAccountFile, SignInKeepsTokensOutOfTheFile) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const json file = readFile(rig.accountFile());
    EXPECT_FALSE(file.contains("refreshToken"));
    EXPECT_FALSE(file.contains("accessToken"));
    EXPECT_EQ(file["email"], SyncRig::email);
    const std::string text = file.dump();
    EXPECT_EQ(text.find(*client.account().refreshToken), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat(rig.accountFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The secret entry belongs to this account file and holds both tokens.
    const auto secrets = rig.secrets->all();
    ASSERT_EQ(secrets.size(), 1u);
    EXPECT_EQ(fs::path(secrets.begin()->first), fs::absolute(rig.accountFile()));
    const json entry = json::parse(secrets.begin()->second);
    EXPECT_EQ(entry["refreshToken"], *client.account().refreshToken);
    EXPECT_EQ(entry["accessToken"], *client.account().accessToken);

    // A new client over the same file is signed in with the same tokens.
    const SyncAccount before = client.account();
    SyncClient& again = rig.open();
    EXPECT_EQ(again.account(), before);
}

TEST(SyncClientAccountFile, TokensOfAnEarlierBuildMoveToTheSecretStoreAtOnce) {
    SyncRig rig;
    rig.dir.write("account.json", R"({"server":"http://127.0.0.1:1","lastServerTime":7,
        "hashes":{"plans/a":"h"},"syncOnLaunch":true,"pendingSwitchDecision":false,
        "email":"old@x","refreshToken":"rt-old","accessToken":"at-old"})");
    SyncClient& client = rig.open();
    EXPECT_TRUE(client.account().isSignedIn());
    EXPECT_EQ(client.account().refreshToken, "rt-old");
    // Moved before any change or save was asked for.
    const json file = readFile(rig.accountFile());
    EXPECT_FALSE(file.contains("refreshToken"));
    EXPECT_FALSE(file.contains("accessToken"));
    EXPECT_EQ(file["lastServerTime"], 7);
    ASSERT_EQ(rig.secrets->all().size(), 1u);
    EXPECT_EQ(json::parse(rig.secrets->all().begin()->second)["refreshToken"], "rt-old");
    EXPECT_EQ(rig.open().account().refreshToken, "rt-old");
}

TEST(SyncClientAccountFile, MigrationThatCannotStoreTheTokensKeepsThemInTheFile) {
    SyncRig rig;
    rig.dir.write("account.json", R"({"server":"http://127.0.0.1:1","lastServerTime":0,
        "hashes":{},"syncOnLaunch":true,"pendingSwitchDecision":false,"refreshToken":"rt-old"})");
    rig.secrets->failWrites = true;
    int reported = 0;
    SyncClient::Options options;
    options.onSaveFailure = [&](const std::string&) { ++reported; };
    SyncClient& client = rig.open(options);
    EXPECT_TRUE(client.saveFailed());
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(readFile(rig.accountFile())["refreshToken"], "rt-old");

    rig.secrets->failWrites = false;
    client.retrySave();
    EXPECT_FALSE(client.saveFailed());
    EXPECT_FALSE(readFile(rig.accountFile()).contains("refreshToken"));
}

TEST(SyncClientAccountFile, FailedWriteIsReportedAndRetriedBeforeTheNextRequest) {
    SyncRig rig;
    std::vector<std::string> reports;
    SyncClient::Options options;
    options.onSaveFailure = [&](const std::string& why) { reports.push_back(why); };
    rig.open(options);
    SyncClient& client = rig.signedIn();

    // Something that is not a file now holds the account file's name.
    fs::remove(rig.accountFile());
    fs::create_directory(rig.accountFile());
    client.update([](SyncAccount& a) { a.lastServerTime = 42; });
    EXPECT_TRUE(client.saveFailed());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(client.account().lastServerTime, 42); // kept in memory

    fs::remove(rig.accountFile());
    (void)client.serverCapabilities();
    EXPECT_FALSE(client.saveFailed());
    EXPECT_EQ(readFile(rig.accountFile())["lastServerTime"], 42);
}

TEST(SyncClientAccountFile, UpdatePersistedChangesTheRecordOnlyOnceWritten) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    client.updatePersisted([](SyncAccount& a) { a.lastServerTime = 5; });
    EXPECT_EQ(readFile(rig.accountFile())["lastServerTime"], 5);

    fs::remove(rig.accountFile());
    fs::create_directory(rig.accountFile());
    EXPECT_THROW(client.updatePersisted([](SyncAccount& a) { a.lastServerTime = 9; }), Error);
    EXPECT_EQ(client.account().lastServerTime, 5);
}

TEST(SyncClientAccountFile, UnreadableSecretEntryIsNotErasedByAnUnrelatedSave) {
    SyncRig rig;
    rig.signedIn();
    rig.secrets->failReads = true;
    SyncClient& locked = rig.open();
    EXPECT_FALSE(locked.account().isSignedIn());
    locked.update([](SyncAccount& a) { a.syncOnLaunch = false; });
    EXPECT_EQ(rig.secrets->all().size(), 1u);

    rig.secrets->failReads = false;
    SyncClient& unlocked = rig.open();
    EXPECT_TRUE(unlocked.account().isSignedIn());
    EXPECT_FALSE(unlocked.account().syncOnLaunch);
    // A sign-out removes the entry whatever was readable.
    unlocked.signOut();
    EXPECT_TRUE(rig.secrets->all().empty());
}

TEST(SyncClientServer, AddressIsTrimmedAndCallsGoRightAfterIt) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer("  " + rig.server.baseUrl() + "//\n");
    EXPECT_EQ(client.account().server, rig.server.baseUrl());
    EXPECT_EQ(client.request("GET", "/v1/sync/capabilities", true).url,
              rig.server.baseUrl() + "/v1/sync/capabilities");
    client.login(SyncRig::email, SyncRig::password, "c");
    (void)client.serverCapabilities();
    const auto seen = rig.server.requests("GET", "/v1/sync/capabilities");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/v1/sync/capabilities");
}

TEST(SyncClientServer, SameAddressChangesNothing) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    client.update([](SyncAccount& a) { a.hashes["plans/a"] = "h"; });
    const SyncAccount before = client.account();
    fs::remove(rig.accountFile());
    client.setServer(rig.server.baseUrl() + "/");
    EXPECT_EQ(client.account(), before);
    EXPECT_FALSE(fs::exists(rig.accountFile())); // nothing written
}

TEST(SyncClientServer, OtherAddressStartsAFreshAccountAndOpensTheSwitchQuestion) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    client.update([](SyncAccount& a) {
        a.syncOnLaunch = false;
        a.lastServerTime = 99;
        a.hashes["plans/a"] = "h";
    });
    client.setServer("https://other.example.org");
    const SyncAccount account = client.account();
    EXPECT_EQ(account.server, "https://other.example.org");
    EXPECT_FALSE(account.refreshToken);
    EXPECT_FALSE(account.accessToken);
    EXPECT_FALSE(account.email);
    EXPECT_EQ(account.lastServerTime, 0);
    EXPECT_TRUE(account.hashes.empty());
    EXPECT_FALSE(account.syncOnLaunch);
    EXPECT_EQ(account.previousEmail, SyncRig::email);
    EXPECT_TRUE(account.pendingSwitchDecision);
    EXPECT_TRUE(rig.secrets->all().empty());

    // Without an e-mail known, no question opens.
    client.setServer("https://third.example.org");
    EXPECT_EQ(client.account().previousEmail, SyncRig::email);
    EXPECT_TRUE(client.account().pendingSwitchDecision);
    SyncRig fresh;
    SyncClient& other = fresh.open();
    other.setServer("https://x.example.org");
    EXPECT_FALSE(other.account().pendingSwitchDecision);
}

TEST(SyncClientServer, UnusableAddressesFailBeforeAnyNetworkAccess) {
    const char* addresses[] = {
        "",
        "ftp://files.example.org",
        "example.org",
        "https://",
        "not an address",
        "HTTPS://example.org",
        // Passwords and tokens never travel in the clear beyond this machine.
        "http://example.org",
        "http://192.168.1.10:8080",
        "http://127.0.0.1.example.org",
        "https://user:secret@example.org",
        "https://example.org?x=1",
        "https://example.org#top",
    };
    for (const char* address : addresses) {
        tests::TempDir dir;
        auto http = std::make_shared<CountingHttp>();
        SyncClient client(dir.path() / "account.json", http,
                          std::make_shared<tests::MemorySecretStore>());
        client.setServer(address);
        client.update([](SyncAccount& a) {
            a.refreshToken = "r";
            a.accessToken = "a";
            a.accessExpiresAt = Date{Date::now().secondsSince2001 + 600};
        });
        expectSyncError([&] { (void)client.pull(0); }, SyncError::Kind::badServer);
        expectSyncError([&] { client.reportProblem("t", "e", "g", "Linux", "1", "1", {}); },
                        SyncError::Kind::badServer);
        client.signOut();
        EXPECT_EQ(http->sent, 0) << address;
    }
}

TEST(SyncClientServer, PlainHttpIsAcceptedForThisMachine) {
    const char* addresses[] = {"http://127.0.0.1:8787", "http://127.9.9.9",
                               "http://localhost:1",    "http://[::1]:8787",
                               "https://example.org",   "https://example.org:8443/base"};
    for (const char* address : addresses) {
        tests::TempDir dir;
        SyncClient client(dir.path() / "account.json", std::make_shared<CountingHttp>(),
                          std::make_shared<tests::MemorySecretStore>());
        client.setServer(address);
        EXPECT_NO_THROW((void)client.request("GET", "/v1/sync/capabilities", false)) << address;
    }
}

TEST(SyncClientServer, DefaultServerIsAUsableHttpsAddress) {
    const std::string server(BuildInfo::defaultServer());
    EXPECT_TRUE(server.starts_with("https://"));
    EXPECT_FALSE(server.ends_with("/"));
    tests::TempDir dir;
    SyncClient client(dir.path() / "account.json", std::make_shared<CountingHttp>(),
                      std::make_shared<tests::MemorySecretStore>());
    client.setServer(server);
    EXPECT_EQ(client.account().server, server);
    EXPECT_EQ(client.request("GET", "/v1/sync/capabilities", false).url,
              server + "/v1/sync/capabilities");
}

TEST(SyncClientFraming, StandardHeadersAndTokenOnlyWhereAsked) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const HttpRequest authed = client.request("POST", "/v1/me/terms", true);
    EXPECT_EQ(authed.method, "POST");
    EXPECT_EQ(authed.timeout, std::chrono::seconds(30));
    EXPECT_EQ(authed.header("User-Agent"), "Trevanor/1.2");
    EXPECT_EQ(authed.header("X-Trevanor-Version"), "1.6");
    EXPECT_EQ(authed.header("X-Trevanor-Capabilities"), "cylinder-body-v1");
    EXPECT_EQ(authed.header("Authorization"), "Bearer " + *client.account().accessToken);
    EXPECT_FALSE(authed.header("Content-Type"));
    EXPECT_FALSE(client.request("GET", "/v1/share/abcdef", false).header("Authorization"));

    client.update([](SyncAccount& a) { a.accessToken.reset(); });
    EXPECT_FALSE(client.request("GET", "/v1/sync/capabilities", true).header("Authorization"));
}

TEST(SyncClientFraming, CapabilitiesHeaderMerges) {
    const struct {
        std::optional<std::string> present;
        std::string expected;
    } cases[] = {
        {std::nullopt, "cylinder-body-v1"},
        {"", "cylinder-body-v1"},
        {" alpha ,, beta\t", "alpha, beta, cylinder-body-v1"},
        {"cylinder-body-v1,alpha", "cylinder-body-v1, alpha"},
        {"alpha,alpha", "alpha, alpha, cylinder-body-v1"},
        {"Cylinder-Body-V1", "Cylinder-Body-V1, cylinder-body-v1"},
        {"\u00A0alpha\u3000", "alpha, cylinder-body-v1"},
        {"alpha\n", "alpha\n, cylinder-body-v1"},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        if (c.present) {
            request.setHeader("x-trevanor-capabilities", *c.present);
        }
        SyncClient::markTrevanorClient(request);
        EXPECT_EQ(request.header("X-Trevanor-Capabilities"), c.expected);
        const auto once = request.headers;
        SyncClient::markTrevanorClient(request);
        EXPECT_EQ(request.headers, once) << "twice differs from once";
    }
}

TEST(SyncClientFraming, IsolatedBuildSendsNothing) {
    SyncRig rig;
    SyncClient::Options options;
    options.isolated = true;
    SyncClient& client = rig.open(options);
    try {
        (void)client.request("GET", "/v1/sync/capabilities", false);
        ADD_FAILURE() << "built a request";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.code(), NetworkError::Code::notConnectedToInternet);
    }
    client.setServer(rig.server.baseUrl());
    EXPECT_THROW(client.login(SyncRig::email, SyncRig::password, "c"), NetworkError);
    EXPECT_THROW(client.fetchShare("abcdef"), NetworkError);
    client.update([](SyncAccount& a) { a.refreshToken = "r"; });
    client.signOut();
    EXPECT_TRUE(rig.server.requests().empty());
}

TEST(SyncClientFraming, StatusOtherThan200FailsWithItsDetail) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    const struct {
        FakeAccountServer::Reply reply;
        int status;
        std::string detail;
    } cases[] = {
        {{201, R"({"capabilities":["a"]})"}, 201, R"({"capabilities":["a"]})"},
        {{204, ""}, 204, ""},
        {{500, R"({"detail":"database down"})"}, 500, "database down"},
        {{500, R"({"detail":{"why":"x"}})"}, 500, R"({"detail":{"why":"x"}})"},
        {{502, "<html>Bad Gateway</html>", "text/html"}, 502, "<html>Bad Gateway</html>"},
        {{401, R"({"detail":"invalid_token"})"}, 401, "invalid_token"},
    };
    for (const auto& c : cases) {
        rig.server.script("GET", "/v1/sync/capabilities", c.reply);
        expectSyncError([&] { (void)client.serverCapabilities(); }, SyncError::Kind::http, c.status,
                        c.detail);
    }
    // A 401 is handed back, not answered by a refresh and a second try.
    EXPECT_EQ(rig.server.count("POST", "/v1/auth/refresh"), 0u);
    EXPECT_TRUE(client.account().isSignedIn());
}

TEST(SyncClientFraming, UnreadableSuccessPassesTheReadersErrorThrough) {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    rig.server.script("GET", "/v1/sync/capabilities", {200, "not json"});
    EXPECT_THROW((void)client.serverCapabilities(), JsonReadError);
    rig.server.script("GET", "/v1/sync/capabilities", {200, R"({"caps":[]})"});
    EXPECT_THROW((void)client.serverCapabilities(), DecodingError);
}

TEST(SyncClientFraming, TransportFailuresPassThrough) {
    SyncRig rig;
    SyncClient& client = rig.open();
    client.setServer("http://127.0.0.1:1"); // nothing listens on port 1
    try {
        client.reportProblem("t", "e", "g", "Linux", "1", "1", {});
        ADD_FAILURE() << "no error";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.code(), NetworkError::Code::cannotConnectToHost);
    }
}

} // namespace

} // namespace ostrakel_tests::sync_client_test_cpp
