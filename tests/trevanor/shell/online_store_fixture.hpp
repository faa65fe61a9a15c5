// A state whose account client talks to the stand-in account server on this machine.
#pragma once

#include "tests/fake_server/fake_account_server.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <QWidget>

namespace trevanor::tests {

struct OnlineSession {
    Folders folders;
    ostrakel::tests::FakeAccountServer server;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    explicit OnlineSession(StoreTiming timing = {}) {
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        store = std::make_unique<Store>(Store::Setup{
            .dir = folders.dir(),
            .defaults = *defaults,
            .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"}},
            .isolated = false,
            .timing = timing,
            .secrets = std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret")});
        store->sync().client().setServer(server.baseUrl());
        store->sync().publishSyncAccount();
    }
    Store* operator->() const { return store.get(); }
};

/// Saves a picture of `widget` into the folder named by TREVANOR_TEST_SHOTS, when set, for
/// looking at the screens by eye.
inline void keepShot(QWidget* widget, const char* name) {
    const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
}

} // namespace trevanor::tests
