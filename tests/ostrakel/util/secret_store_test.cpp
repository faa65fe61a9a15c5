// Secret stores: the private file for desktops without a secret service, and the service.
#include "ostrakel/util/secret_store.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using namespace ostrakel;
namespace fs = std::filesystem;

TEST(FileSecretStore, KeepsSecretsInAPrivateFile) {
    tests::TempDir dir;
    const fs::path file = dir.path() / "nested" / "account.json.secret";
    FileSecretStore store(file);
    EXPECT_FALSE(store.read("a"));
    store.write("a", "token-a");
    store.write("b", "token-b");
    store.write("a", "token-a2");
    EXPECT_EQ(store.read("a"), "token-a2");
    EXPECT_EQ(store.read("b"), "token-b");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    store.remove("a");
    store.remove("never there");
    EXPECT_FALSE(store.read("a"));
    EXPECT_EQ(FileSecretStore(file).read("b"), "token-b");
}

TEST(FileSecretStore, DamagedFileIsUnreadableUntilAFreshSecretReplacesIt) {
    tests::TempDir dir;
    dir.write("s", "{not json");
    FileSecretStore store(dir.path() / "s");
    EXPECT_THROW(store.read("a"), SecretStoreError);
    store.write("a", "fresh");
    EXPECT_EQ(store.read("a"), "fresh");

    fs::create_symlink(dir.path() / "s", dir.path() / "link");
    FileSecretStore linked(dir.path() / "link");
    EXPECT_THROW(linked.read("a"), SecretStoreError);
    EXPECT_THROW(linked.write("a", "x"), SecretStoreError);
}

TEST(SecretService, StoresReadsAndRemovesWhenOneRuns) {
    const auto service = SecretStores::secretService();
    if (!service) {
        GTEST_SKIP() << "no secret service on the session bus";
    }
    const std::string key = "trevanor-test-" + std::to_string(::getpid());
    service->write(key, "value");
    EXPECT_EQ(service->read(key), "value");
    service->remove(key);
    EXPECT_FALSE(service->read(key));
}

TEST(SecretStores, WithoutServiceTheFileIsUsed) {
    tests::TempDir dir;
    const auto store = SecretStores::forDesktop(dir.path() / "fallback");
    ASSERT_TRUE(store);
    if (dynamic_cast<FileSecretStore*>(store.get()) == nullptr) {
        GTEST_SKIP() << "a secret service runs";
    }
    store->write("k", "v");
    EXPECT_TRUE(fs::exists(dir.path() / "fallback"));
}

} // namespace
