// A state on a fresh temporary data folder, with its own configuration folder.
#pragma once

#include "tests/trevanor/support/wait_bounds.hpp"

#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/state/store_vizu.hpp"

#include "ostrakel/store/json_file_store.hpp"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace trevanor::tests {

namespace fs = std::filesystem;

/// The folders of one test: the data folder (named as the isolated build accepts it) and the
/// configuration folder the defaults file lives in.
struct Folders {
    QTemporaryDir data{QDir::tempPath() + "/trevanor-uitest-XXXXXX"};
    QTemporaryDir config{QDir::tempPath() + "/trevanor-config-XXXXXX"};

    Folders() { qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); }

    fs::path dir() const { return fs::path(data.path().toStdString()); }
    fs::path file(std::string_view name) const { return dir() / name; }
    fs::path configDir() const { return fs::path(config.path().toStdString()) / "trevanor"; }

    void write(std::string_view name, const std::string& text) const {
        std::ofstream out(file(name), std::ios::binary);
        out << text;
    }
    std::string read(std::string_view name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(std::string_view name) const { return fs::exists(file(name)); }
};

/// The state's timing in tests: a calculation may take as long as a test waits for it, so a
/// loaded machine makes a plan slower, never a time-out.
inline StoreTiming testTiming() {
    StoreTiming timing;
    const std::chrono::nanoseconds bound = std::chrono::milliseconds(workBoundMs);
    timing.planTimeout = std::max(timing.planTimeout, bound);
    timing.checkTimeout = std::max(timing.checkTimeout, bound);
    timing.fullCheckTimeout = std::max(timing.fullCheckTimeout, bound);
    timing.cardTimeout = std::max(timing.cardTimeout, bound);
    // The real recognition engine is waited for three bounds.
    timing.recognizeTimeout = std::max(timing.recognizeTimeout, 3 * bound);
    timing.scanLoadTimeout = std::max(timing.scanLoadTimeout, bound);
    return timing;
}

/// A state over `folders`, rebuilt at will to play a relaunch.
struct Session {
    Folders& folders;
    ostrakel::LaunchEnvironment env;
    StoreTiming timing;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    explicit Session(Folders& f, ostrakel::LaunchEnvironment e = {}, StoreTiming t = testTiming())
        : folders(f), env(std::move(e)), timing(t) {
        start();
    }
    void start() {
        store.reset();
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        store = std::make_unique<Store>(Store::Setup{.dir = folders.dir(),
                                                     .defaults = *defaults,
                                                     .env = env,
                                                     .isolated = true,
                                                     .timing = timing});
    }
    /// Waits for the plan runs and the proposal they may write to settle: all idle, and still
    /// idle once the events posted meanwhile (a result handed back) have been handled.
    bool settled(int timeoutMs = workBoundMs) const {
        const auto idle = [this] {
            return !store->plans().techBusy() && !store->recPlanner().recBusy() &&
                   !store->vizu().vizuBusy() && !store->vizu().vizuChecking() &&
                   !store->proposal().proposalBusy() && !store->detachedBusy();
        };
        return waitUntil(
            [&] {
                if (!idle()) {
                    return false;
                }
                QCoreApplication::processEvents();
                return idle();
            },
            timeoutMs);
    }
    Store* operator->() const { return store.get(); }
};

} // namespace trevanor::tests
