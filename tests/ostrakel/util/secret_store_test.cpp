// Secret stores: the private file for desktops without a secret service, and the service.
#include "ostrakel/util/secret_store.hpp"

#include "ostrakel/divelog/garmin_connect_client.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/http_client.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace ostrakel_tests::secret_store_test_cpp {

namespace {

using namespace ostrakel;
namespace fs = std::filesystem;

// Tests two places for keeping secrets, a private file and the desktop's secret service, behind
// the same read, write and remove calls. The file tests run anywhere; the service tests first ask
// for a live service and skip without one. Two of them go further up and check that the sync and
// Garmin clients put their tokens in the store they are given and leave none in plain files.
// Persistence is checked by building a new store or client on the same path, so that the answer
// cannot come from the memory of the old one.
TEST(FileSecretStore, KeepsSecretsInAPrivateFile) {
    tests::TempDir dir;
    const fs::path file = dir.path() / "nested" / "account.json.secret";
    FileSecretStore store(file);
    // Neither the file nor its nested folder exists yet; reading gives nothing rather than an
    // error, and the first write creates both.
    EXPECT_FALSE(store.read("a"));
    store.write("a", "token-a");
    store.write("b", "token-b");
    store.write("a", "token-a2");
    EXPECT_EQ(store.read("a"), "token-a2");
    EXPECT_EQ(store.read("b"), "token-b");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps just the permission bits, dropping the file type that st_mode also carries.
    // Only the owner may read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    store.remove("a");
    // Removing an absent key is no error, and the other entry has to survive both removals.
    store.remove("never there");
    EXPECT_FALSE(store.read("a"));
    EXPECT_EQ(FileSecretStore(file).read("b"), "token-b");
}

TEST(FileSecretStore, DamagedFileIsUnreadableUntilAFreshSecretReplacesIt) {
    tests::TempDir dir;
    dir.write("s", "{not json");
    FileSecretStore store(dir.path() / "s");
    EXPECT_THROW(store.read("a"), SecretStoreError);
    // Writing does not need the old content to be readable: the damaged file is replaced, whereas
    // reading it throws rather than passing for an empty store.
    store.write("a", "fresh");
    EXPECT_EQ(store.read("a"), "fresh");

    // The link points to a file that is valid by now, so the errors below come from the link
    // itself and not from damaged content.
    fs::create_symlink(dir.path() / "s", dir.path() / "link");
    FileSecretStore linked(dir.path() / "link");
    EXPECT_THROW(linked.read("a"), SecretStoreError);
    EXPECT_THROW(linked.write("a", "x"), SecretStoreError);
}

/// The desktop's secret service, or a skip; a failure where the run promises one (the test
/// entry that starts its own keyring under a private session bus sets the variable).
std::shared_ptr<SecretStore> serviceOrSkip() {
    // A null result goes back to the caller because GTEST_SKIP only leaves the function it stands
    // in; each test has to check the pointer and skip for itself.
    auto service = SecretStores::secretService();
    if (!service && std::getenv("TREVANOR_SECRET_SERVICE_REQUIRED") != nullptr) {
        ADD_FAILURE() << "no secret service answered on the session bus";
    }
    return service;
}

class NoNetwork final : public HttpClient {
public:
    // Throwing makes a test fail or take its error path if a client tries to send, so the token
    // tests stay independent of a server.
    HttpReply send(const HttpRequest&) override { throw Error("no network in this test"); }
};

TEST(SecretService, StoresReadsReplacesAndRemoves) {
    const auto service = serviceOrSkip();
    if (!service) {
        GTEST_SKIP() << "no secret service on the session bus";
    }
    // The service belongs to the user's session and outlives the test, so the process id keeps
    // parallel runs from sharing an entry.
    const std::string key = "trevanor-test-" + std::to_string(::getpid());
    EXPECT_FALSE(service->read(key));
    service->write(key, "value");
    EXPECT_EQ(service->read(key), "value");
    service->write(key, "second value");
    EXPECT_EQ(service->read(key), "second value");
    service->remove(key);
    EXPECT_FALSE(service->read(key));
    service->remove(key); // nothing there: no error
    // With a service answering, the desktop's store is the service, not the fallback file.
    EXPECT_EQ(dynamic_cast<FileSecretStore*>(SecretStores::forDesktop("/x").get()), nullptr);
}

TEST(SecretService, KeepsTheAccountTokens) {
    const auto service = serviceOrSkip();
    if (!service) {
        GTEST_SKIP() << "no secret service on the session bus";
    }
    tests::TempDir dir;
    const auto file = dir.path() / "account.json";
    const auto http = std::make_shared<NoNetwork>();
    SyncClient::Options options;
    options.isolated = true;
    // The client lives only inside this lambda, so each sign-in ends with its destruction and
    // later checks must load the account anew.
    const auto signIn = [&](const std::string& access, const std::string& refresh) {
        SyncClient client(file, http, service, options);
        client.updatePersisted([&](SyncAccount& account) {
            account.server = "https://account.example";
            account.email = "diver@example.org";
            account.accessToken = access;
            account.refreshToken = refresh;
        });
    };
    signIn("access-1", "refresh-1");
    {
        const SyncClient reopened(file, http, service, options);
        EXPECT_EQ(reopened.account().accessToken, "access-1");
        EXPECT_EQ(reopened.account().refreshToken, "refresh-1");
    }
    // The tokens live in the service, not in the account file or a fallback file.
    const auto text = AtomicFile::read(file, 1 << 20);
    // The account file itself must exist; without this the search for the token below would have
    // no text to look through.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("refresh-1"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / SyncClient::secretFileName));
    signIn("access-2", "refresh-2");
    {
        SyncClient replaced(file, http, service, options);
        EXPECT_EQ(replaced.account().refreshToken, "refresh-2");
        // Signing out has to clear the stored tokens as well as those in memory, which the next
        // client on the same file shows.
        replaced.signOut();
    }
    const SyncClient signedOut(file, http, service, options);
    EXPECT_FALSE(signedOut.account().refreshToken);
    EXPECT_FALSE(signedOut.account().accessToken);
}

TEST(SecretService, KeepsTheGarminTokens) {
    const auto service = serviceOrSkip();
    if (!service) {
        GTEST_SKIP() << "no secret service on the session bus";
    }
    tests::TempDir dir;
    const auto store = dir.path() / "garmin.json";
    const auto http = std::make_shared<NoNetwork>();
    const auto tokens = [](const std::string& access) {
        GarminTokens t;
        t.accessToken = access;
        t.refreshToken = "refresh-" + access;
        t.clientId = "client";
        t.displayName = "Diver";
        return t;
    };
    {
        GarminConnectClient client(store, http, service);
        client.adopt(tokens("a1"));
    }
    EXPECT_EQ(GarminConnectClient(store, http, service).tokens(), tokens("a1"));
    EXPECT_FALSE(fs::exists(store)); // no plain file beside the service
    // The entry's key is derived from the store path, so the path still identifies the tokens
    // although no file is written there.
    EXPECT_TRUE(service->read(GarminConnectClient::secretKey(store)));
    {
        GarminConnectClient client(store, http, service);
        client.adopt(tokens("a2"));
    }
    // Adopting new tokens replaces the whole set under the same key, with nothing left of a1.
    EXPECT_EQ(GarminConnectClient(store, http, service).tokens(), tokens("a2"));
    GarminConnectClient(store, http, service).signOut();
    EXPECT_FALSE(GarminConnectClient(store, http, service).isSignedIn());
    EXPECT_FALSE(service->read(GarminConnectClient::secretKey(store)));
}

TEST(SecretStores, WithoutServiceTheFileIsUsed) {
    tests::TempDir dir;
    const auto store = SecretStores::forDesktop(dir.path() / "fallback");
    ASSERT_TRUE(store);
    // The desktop chooses the store, so a running service is a valid outcome. The skip comes
    // before the write, which would otherwise put a test entry into the user's own keyring.
    if (dynamic_cast<FileSecretStore*>(store.get()) == nullptr) {
        GTEST_SKIP() << "a secret service runs";
    }
    store->write("k", "v");
    EXPECT_TRUE(fs::exists(dir.path() / "fallback"));
}

} // namespace

} // namespace ostrakel_tests::secret_store_test_cpp
