// An account server client wired to the stand-in server, a temporary data folder, secrets in
// memory and a clock the test moves.
#pragma once

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/support/memory_secret_store.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace ostrakel::tests {

class SyncRig {
public:
    static constexpr const char* email = "diver@example.org";
    static constexpr const char* password = "correct horse";

    SyncRig() { server.addUser(email, password, "Ada Diver"); }

    std::filesystem::path accountFile() const { return dir.path() / "account.json"; }

    /// A client over the rig's account file; `options.now` is set to the rig's clock.
    SyncClient& open(SyncClient::Options options = {}) {
        options.now = [this] { return Date{clockSeconds.load()}; };
        client.reset();
        client = std::make_unique<SyncClient>(accountFile(), http, secrets, std::move(options));
        return *client;
    }

    /// Opens a client when none is open, points it at the server and signs in.
    SyncClient& signedIn() {
        if (!client) {
            open();
        }
        client->setServer(server.baseUrl());
        client->login(email, password, "Trevanor Linux");
        return *client;
    }

    void advance(double seconds) { clockSeconds = clockSeconds.load() + seconds; }
    Date now() const { return Date{clockSeconds.load()}; }

    TempDir dir;
    FakeAccountServer server;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<HttpClient> http = std::make_shared<CurlHttpClient>();
    std::atomic<double> clockSeconds{Date::now().secondsSince2001};
    std::unique_ptr<SyncClient> client;
};

/// Runs `call`, which must fail with this `SyncError`.
inline void expectSyncError(const std::function<void()>& call, SyncError::Kind kind, int status = 0,
                            const std::string& detail = {}) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const SyncError& e) {
        EXPECT_EQ(e.kind(), kind) << e.what();
        EXPECT_EQ(e.status(), status) << e.what();
        EXPECT_EQ(e.detail(), detail) << e.what();
    }
}

} // namespace ostrakel::tests
